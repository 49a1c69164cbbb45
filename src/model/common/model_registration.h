// What a feature declares of itself to the model: the kinds of definition it ships and the kind of place that the maps
// set down for it. Each feature does so once, in `Register<Feature>Model(model)` in its own model folder, by handing
// each of them to `model.Add`; the list of features (`model/common/feature_models.h`) calls every registration, and
// the layers above read what they declared (`ForEachDefinitionKind`, `PlacedKinds`).
#pragma once

#include <typeinfo>

#include "model/map/placed_kinds.h"

namespace Tavrin::Lumex {

// Who reads a kind of definition.
enum class DefinitionReaders {
  // Both sides: the server sends it with the content.
  Client,
  // The server, which answers it through an action of its own; the client keeps a table of the kind as well.
  ServerApart,
  // The server alone.
  Server,
};

constexpr bool ReadByClient(DefinitionReaders readers) {
  return readers != DefinitionReaders::Server;
}

// A kind of definition: its record, the data key of its file (`content/definitions/<DataKey>.json`), its place and who
// reads it. The server reads the tables in the order of their places and sends the client's in it, which fixes the
// content's version: a place is never moved, and a new kind takes the place after the last.
template <typename Record>
struct DefinitionKind {
  const char* DataKey;
  int Place;
  DefinitionReaders Readers = DefinitionReaders::Client;
};

// A kind that trains are sent to and whose trips hold one of the continent's dispatchers, set down where a spawn point
// selects its definition: the mine, the refinery, the quest station and the building site.
template <typename Place, typename Definition>
PlacedKind DispatchedKind(MiniZoneSpawnList spawns) {
  return PlacedKind{.Type = Place::DestinationType,
                    .TakesTrains = true,
                    .HoldsADispatcher = true,
                    .SpawnSelects = typeid(Definition),
                    .MiniZoneSpawns = spawns};
}

}  // namespace Tavrin::Lumex
