// The player's trains on the server.
#pragma once

#include <vector>

#include "framework/data_repository.h"
#include "model/common/definition_set.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

class TrainRepository final : public ADataRepository<Train> {
 public:
  using ADataRepository::ADataRepository;

  // The trains of a map together with those that belong to none.
  std::vector<Pointer> GetTrainsOfMap(Id userId, Id mapId) const;
};

// The row of the train's chart for its current star level; null when the definitions lack it.
const StarLevelDefinition* StarLevelOf(const Train& train, const DefinitionSet& definitions);

}  // namespace Tavrin::Lumex
