/*
 * Lists the definitions tables in a catalog, from which the version records and the content and
 * configuration services are made. Building it does not fill the shared definition set; a step run
 * at server start does, so rules that read definitions have to wait for that step.
 */
#include "server/host/content_wiring.h"

#include "model/common/definition_kinds.h"
#include "model/episode/onboarding.h"

namespace Tavrin::Lumex {

DefinitionCatalog GameDefinitions(const DefinitionFolders& folders) {
  DefinitionCatalog catalog(folders);
  ForEachDefinitionKind([&catalog]<typename T>(const char* dataKey, DefinitionReaders readers) {
    if (readers == DefinitionReaders::Client) {
      catalog.Add<T>(dataKey);
    } else {
      catalog.AddServerOnly<T>(dataKey);
    }
  });
  return catalog;
}

ContentWiring::ContentWiring(ServerParts& parts)
    : Catalog(GameDefinitions(parts.Folders)),
      Versions(parts.Table("VersionTable"), parts.Environment.ClientVersion, Catalog.ContentVersion(),
               parts.Environment.MachineName, parts.Environment.Clock),
      VersionContent(Catalog.Sources(), Versions),
      GeneralConfig(Catalog.Find<GeneralConfigDefinition>()),
      UiConfig(Catalog.Find<UiConfigDefinition>()) {
  // The environment is read now: the server may outlive the record it was made from.
  parts.Server.AddStartStep([this, &parts, untaught = parts.Environment.Untaught] {
    // Loading comes first because the tutorial is taken out of the loaded episodes themselves;
    // done before it, the loop would miss the episodes that this load brings in.
    Catalog.LoadInto(parts.Definitions);
    if (untaught) {
      for (const auto& episode : parts.Definitions.All<EpisodeDefinition>()) {
        LeaveOutTutorial(*episode);
      }
    }
  });
  parts.Keep(Versions);
  parts.Serve(VersionContent);
  parts.Serve(GeneralConfig);
  parts.Serve(UiConfig);
}

}  // namespace Tavrin::Lumex
