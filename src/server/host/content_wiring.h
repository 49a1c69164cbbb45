// The game definitions on the server: the list of definitions files, copied into the definition set that every rule
// reads as the server starts, the version table that gives each client version the content version of those files, and
// the services that send the content and the configurations.
#pragma once

#include "framework/content/game_configuration.h"
#include "framework/content/version_content_service.h"
#include "server/host/server_parts.h"
#include "server/session/session.h"

namespace Tavrin::Lumex {

// Every definitions table of the game with its data key.
DefinitionCatalog GameDefinitions(const DefinitionFolders& folders);

struct ContentWiring {
  explicit ContentWiring(ServerParts& parts);

  DefinitionCatalog Catalog;
  VersionRepository Versions;
  VersionContentService<Session> VersionContent;
  GeneralConfigService<Session> GeneralConfig;
  UiConfigService<Session> UiConfig;
};

}  // namespace Tavrin::Lumex
