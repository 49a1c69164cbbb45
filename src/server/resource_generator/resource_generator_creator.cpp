/*
 * Turns spawn points into stored resource generators and removes those of a map. Both ways of
 * creating go through Place, which adds records without saving; the caller then saves the table
 * and only afterwards sends one analytics event per generator.
 */
#include "server/resource_generator/resource_generator_creator.h"

#include "model/resource_generator/resource_generator_analytics.h"
#include "server/assignment/map_removal.h"

namespace Tavrin::Lumex {

std::shared_ptr<ResourceGenerator> ResourceGeneratorCreator::Place(const SpawnDefinition& spawn, Id mapId) {
  const auto* definition = definitions.Find<ResourceGeneratorDefinition>(spawn.Selection.DefinitionId);
  if (definition == nullptr) {
    return nullptr;
  }
  auto generator = std::make_shared<ResourceGenerator>();
  generator->DefinitionId = definition->Id;
  // Must be set before Add, because the index files the record under the map it has at that
  // moment.
  generator->MapId = mapId;
  generator->LastClaimed = clock.UtcNow() - TimeSpan::FromDays(10);
  generator->SpawnInfo.SpawnDefinitionSelection = spawn.Id;
  return generators.Add(std::move(generator));
}

void ResourceGeneratorCreator::Announce(const std::vector<std::shared_ptr<ResourceGenerator>>& created) {
  for (const auto& generator : created) {
    // Not checked for null: Place makes a generator only after finding the definition with this
    // id.
    const ResourceGeneratorDefinition* definition = definitions.Find(generator->DefinitionId);
    CreateResourceGeneratorAnalyticsEvent event;
    event.ResourceGeneratorId = generator->Id;
    event.ResourceGeneratorDefinitionId = definition->Id;
    event.ResourceGeneratorName = definition->Name;
    event.MapId = generator->MapId;
    analytics.Send(std::move(event));
  }
}

std::shared_ptr<ResourceGenerator> ResourceGeneratorCreator::Create(const SpawnDefinition& spawn, Id mapId) {
  auto generator = Place(spawn, mapId);
  if (generator) {
    generators.Save();
    Announce({generator});
  }
  return generator;
}

std::vector<std::shared_ptr<ResourceGenerator>> ResourceGeneratorCreator::Create(
    const std::vector<const SpawnDefinition*>& spawns, Id mapId) {
  std::vector<std::shared_ptr<ResourceGenerator>> created;
  for (const SpawnDefinition* spawn : spawns) {
    if (auto generator = Place(*spawn, mapId)) {
      created.push_back(std::move(generator));
    }
  }
  // One write covers the whole batch: three spawn points of which one names no generator give two
  // records, one save and two events.
  generators.Save();
  Announce(created);
  return created;
}

Result ResourceGeneratorCreator::Delete(const Session& session) {
  // The map comes from the session, so a caller cannot choose another one.
  return RemoveMapSites(generators, session.ActiveMapId, ResourceGeneratorTexts::NoneOnMap(session.ActiveMapId),
                        DeleteEventsOf(analytics, &DeleteResourceGeneratorAnalyticsEvent::ResourceGeneratorId));
}

}  // namespace Tavrin::Lumex
