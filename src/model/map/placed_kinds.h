// The kinds of place that the maps set down, each known by the type text that its spawn points, pins and trips carry
// ("Mine"). Each feature registers its kind once, with its model (`RegisterMineModel`); the layers above find a kind
// here, and the test of the layers holds each of them to this list.
#pragma once

#include <optional>
#include <string_view>
#include <typeindex>
#include <vector>

namespace Tavrin::Lumex {

struct MiniZoneDefinition;
struct SpawnDefinition;
template <typename Definition>
struct Selection;

// A mini-zone's list of the spawn points of one kind.
using MiniZoneSpawnList = std::vector<Selection<SpawnDefinition>> MiniZoneDefinition::*;

struct PlacedKind {
  std::string_view Type;
  // Trains are sent to it, and their trips carry its type.
  bool TakesTrains = false;
  // A trip to it holds one of the continent's dispatchers until it ends, so the dispatchers' window shows it and a
  // followed train on it has a panel of the kind's own.
  bool HoldsADispatcher = false;
  // The kind of definition that its spawn points select; none for a kind that no spawn point carries.
  std::optional<std::type_index> SpawnSelects;
  // The map sets it down through an environment of its own; the depot stands in the map's own scene.
  bool HasEnvironment = true;
  // The mini-zones' list of its spawn points, which the content check holds to the spawns' own kind and mini-zone.
  MiniZoneSpawnList MiniZoneSpawns = nullptr;
};

class PlacedKindRegistry {
 public:
  // Adding a type twice throws.
  void Add(PlacedKind kind);
  // In the order added, which is the order in which the map sets the kinds down.
  const std::vector<PlacedKind>& Kinds() const { return kinds; }
  // Null for a type that no feature registered.
  const PlacedKind* Find(std::string_view type) const;

 private:
  std::vector<PlacedKind> kinds;
};

// Every feature's kind, from the features' registrations (`RegisterFeatureModels`), made once on first use.
const PlacedKindRegistry& PlacedKinds();

}  // namespace Tavrin::Lumex
