/*
 * Sets the station down with a pin when the player has a line on the map, or as a bare model when
 * not, and turns a tap on pin or model into the event that opens the line. The map's id is the key
 * given to Place, so the key of a tap serves directly as the event's `MapId`.
 */
#include "world/environment/destinations/long_distance_environment.h"

namespace Tavrin::Lumex {

void LongDistanceEnvironmentSubSystem::LoadAll(Id mapId) {
  const LongDistanceDestination* destination = line ? line(mapId) : nullptr;
  const auto* definition =
      destination != nullptr ? definitions.Find<LongDistanceDestinationDefinition>(destination->DefinitionId) : nullptr;
  // Without a definition the loop runs on and can stand a model at several stations; with one it
  // stops after the first existing spawn point.
  for (const SpawnDefinition* spawn : stations) {
    if (!context.SpawnPoints->DoesSpawnPointExist(spawn->Name)) {
      continue;
    }
    if (definition == nullptr) {
      // The player has no line on this map yet: the station stands without a pin.
      if (context.Models != nullptr) {
        context.SpawnPoints->GetSpawnPoint(spawn->Name).LoadModel(*context.Models, ModelKey, spawn->Name);
      }
      continue;
    }
    Place(mapId, {LongDistanceDestinationSlot::DestinationType, destination->Id}, *spawn, ModelKey, definition->Name,
          {.AssetKey = std::string(AssetKey), .ImageKey = definition->Asset2DKey});
    // One line a map: a second station would open the same screen.
    break;
  }
}

void LongDistanceEnvironmentSubSystem::Load(Id id) {
  Log::Error(fmt::format("A long-distance line is not added during play (asked for {})", id));
}

void LongDistanceEnvironmentSubSystem::Update() {
  OfferPlainPins();
}

void LongDistanceEnvironmentSubSystem::TapPin(Id key) {
  if (SpawnPointComponent* point = TappedPoint(key)) {
    OpenLine(key, *point);
  }
}

void LongDistanceEnvironmentSubSystem::TapModel(Id key) {
  if (SpawnPointComponent* point = TappedModel(key)) {
    OpenLine(key, *point);
  }
}

void LongDistanceEnvironmentSubSystem::OpenLine(Id mapId, SpawnPointComponent& point) {
  // The camera hook may be unset; the event is sent either way.
  if (context.SetCameraTarget) {
    context.SetCameraTarget(point);
  }
  Fire(OpenLongDistanceDestinationEvent{.MapId = mapId});
}

}  // namespace Tavrin::Lumex
