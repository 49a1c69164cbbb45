// The player's trains on the server.
#pragma once

#include <vector>

#include "model/common/definition_set.h"
#include "model/train/train.h"
#include "server/repositories/indexed_repository.h"

namespace Tavrin::Lumex {

// Whether a map's trains come with those that belong to no map.
enum class IndependentTrains { Excluded, Included };

// The trains, indexed by map; the independent ones form the group of `IndependentMapId`.
class TrainRepository final : public GroupedRepository<Train, &Train::MapId> {
 public:
  explicit TrainRepository(std::shared_ptr<ITableSource> source) : GroupedRepository(std::move(source), "train") {}

  // The user's trains of a map by id, with those that belong to no map when asked; a map without trains of its own
  // has none at all. A request that names another user finds none.
  std::vector<Pointer> GetTrainsByMapId(Id userId, Id mapId, IndependentTrains independent) const;
};

// The row of the train's chart for its current star level; null when the definitions lack it.
const StarLevelDefinition* StarLevelOf(const Train& train, const DefinitionSet& definitions);

}  // namespace Tavrin::Lumex
