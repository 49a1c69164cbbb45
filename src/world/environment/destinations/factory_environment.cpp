/*
 * Stands the player's factory on the map, or a locked one in its place while there is none.
 * LoadAll tries the real factory first and falls back to StandLockedFactory only when nothing was
 * placed; a later Load swaps the locked one for the real one. The flag lockedFactoryShown tells
 * the two cases apart for taps, pins and that swap. WhereTheFactoryIsBuilt stands alone and works
 * from the definitions only.
 */
#include "world/environment/destinations/factory_environment.h"

#include <algorithm>

#include "model/construction/construction.h"
#include "model/map/continent.h"

namespace Tavrin::Lumex {

// Follows the definitions from the site that becomes a factory to a spawn that places it, then to
// the mini-zone that lists that spawn. The first full match wins; a site without one is passed
// over, and with no match at all the answer is empty.
std::optional<FactoryBuilding> WhereTheFactoryIsBuilt(const DefinitionSet& definitions) {
  for (const auto& site : definitions.All<ConstructionDefinition>()) {
    if (site->CompletedDefinition.Type != Factory::DestinationType) {
      continue;
    }
    for (const auto& spawn : definitions.All<SpawnDefinition>()) {
      if (spawn->Type != Construction::DestinationType || spawn->Selection.DefinitionId != site->Id) {
        continue;
      }
      for (const auto& map : definitions.All<MapDefinition>()) {
        for (const ZoneDefinition& zone : map->ZoneDefinitions) {
          for (const MiniZoneDefinition& miniZone : zone.MiniZoneDefinitions) {
            // A mini-zone lists its constructions by spawn definition, so the id compared is the
            // spawn's and not the site's.
            const bool placed = std::ranges::any_of(
                miniZone.Constructions, [&](const auto& selection) { return selection.DefinitionId == spawn->Id; });
            if (placed) {
              // The stricter of the two levels counts: a zone that needs 12 on a map that needs 10
              // gives 12.
              return FactoryBuilding{.BuilderNameKey = site->NpcNameKey,
                                     .MapName = map->Name,
                                     .Level = std::max<std::int32_t>(zone.LevelRequirement,
                                                                     static_cast<std::int32_t>(map->RequiredLevel))};
            }
          }
        }
      }
    }
  }
  return std::nullopt;
}

void FactoryEnvironmentSubSystem::LoadAll(Id /*mapId*/) {
  LoadFactory();
  if (destinations.empty()) {
    StandLockedFactory();
  }
}

void FactoryEnvironmentSubSystem::Unload() {
  AEnvironmentSubSystem::Unload();
  // Cleared with the destinations, or the next map's factory would be taken for a locked one.
  lockedFactoryShown = false;
}

void FactoryEnvironmentSubSystem::TapModel(Id key) {
  // The locked factory was placed without a destination to refer to, so its tap opens the screen
  // directly from the point.
  if (!lockedFactoryShown) {
    AEnvironmentSubSystem::TapModel(key);
    return;
  }
  if (SpawnPointComponent* point = TappedPoint(key)) {
    Open(key, *point);
  }
}

void FactoryEnvironmentSubSystem::StandLockedFactory() {
  for (const auto& site : definitions.All<ConstructionDefinition>()) {
    if (site->CompletedDefinition.Type != Factory::DestinationType) {
      continue;
    }
    const auto* definition = definitions.Find<FactoryDefinition>(site->CompletedDefinition.DefinitionId);
    // Held in a local so that the iterator found below stays valid while it is used.
    const auto spawns = definitions.All<SpawnDefinition>();
    const auto spawn = std::ranges::find_if(spawns, [&](const auto& candidate) {
      return candidate->Type == Construction::DestinationType && candidate->Selection.DefinitionId == site->Id;
    });
    // The end test must come before the iterator is read. A point that already has a model is
    // taken, so the search moves on to the next site.
    if (definition == nullptr || spawn == spawns.end() || !context.SpawnPoints->DoesSpawnPointExist((*spawn)->Name) ||
        context.SpawnPoints->GetSpawnPoint((*spawn)->Name).Model() != nullptr) {
      continue;
    }
    // No factory stands there yet, so none is told to the map.
    if (Place(definition->Id, {}, **spawn, definition->Asset3DKey, definition->Name,
              {.AssetKey = std::string(AssetKey), .ImageKey = definition->Asset2DKeyDefinitionPinPoint.Asset2DKey}) !=
        nullptr) {
      lockedFactoryShown = true;
    }
    // One locked factory at most: the search ends at the first site that fits, even if Place
    // failed.
    return;
  }
}

void FactoryEnvironmentSubSystem::Load(Id /*id*/) {
  LoadFactory();
}

// Every lookup comes before the locked factory is removed, so a missing record or definition
// leaves it standing.
void FactoryEnvironmentSubSystem::LoadFactory() {
  const Factory* factory = currentFactory ? currentFactory() : nullptr;
  if (factory == nullptr) {
    return;
  }
  const FactoryDefinition* definition = FindDefinitionOf(definitions, factory->DefinitionId, "factory");
  if (definition == nullptr) {
    return;
  }
  const SpawnDefinition* spawn = FindSpawnOf(definitions, factory->SpawnInfo);
  if (spawn == nullptr) {
    return;
  }
  // Both are kept under the definition's id, so the locked entry has to go before the real one
  // takes that key.
  if (lockedFactoryShown) {
    destinations.erase(definition->Id);
    lockedFactoryShown = false;
  }
  SpawnPointComponent* point =
      Place(definition->Id, {Factory::DestinationType, factory->Id}, *spawn, definition->Asset3DKey, definition->Name,
            {.AssetKey = std::string(AssetKey), .ImageKey = definition->Asset2DKeyDefinitionPinPoint.Asset2DKey});
  if (point == nullptr) {
    return;
  }
  // Told to the validator only once the real factory stands; the locked one is not, so spawns that
  // depend on a factory stay out of reach until then.
  context.Validator->AddDestination(std::string(Factory::DestinationType), definition->Id);
  AttachOnboardingMark(*point, fmt::format("Factory_{}_exist", definition->Id));
}

std::unique_ptr<APinState> FactoryEnvironmentSubSystem::GetMapPinState(std::string_view mapName, bool available) {
  // The pin is hidden only on the gated map, and there only while its point is out of reach; on
  // other maps it shows either way.
  if (mapName != GatedMapName || available) {
    return std::make_unique<DefaultFactoryPinState>();
  }
  return std::make_unique<HidePinState>();
}

void FactoryEnvironmentSubSystem::Update() {
  const std::string mapName = activeMapName ? activeMapName() : std::string();
  OfferPinStates([&](Id /*key*/, SpawnPointComponent& point) -> std::unique_ptr<APinState> {
    // Comes before the map's own rule, so a locked factory shows its lock even where the real
    // one's pin would be hidden.
    if (lockedFactoryShown) {
      return std::make_unique<LockedPinState>();
    }
    return GetMapPinState(mapName, IsAvailable(point));
  });
}

}  // namespace Tavrin::Lumex
