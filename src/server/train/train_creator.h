// Gives the player trains by definition. A train the player already owns on that map is given as another of the
// store's trains of its rarity when there is one, and otherwise converted into its sell price, which the caller pays.
#pragma once

#include <vector>

#include "kernel/collections/random.h"
#include "model/common/definition_set.h"
#include "model/common/game_analytics.h"
#include "server/session/session.h"
#include "server/train/train_repository.h"

namespace Tavrin::Lumex {

class TrainCreator {
 public:
  TrainCreator(TrainRepository& trains, const DefinitionSet& definitions, IRandom& random, IGameAnalytics& analytics)
      : trains(trains), definitions(definitions), random(random), analytics(analytics) {}

  // One result per id given, in order; ids without a definition give none. The store's guaranteed trains or change
  // list come from the context's data. Each new train is told to analytics once all are saved.
  std::vector<TrainReceiveResult> Create(const Context& context, std::vector<Id> definitionIds, Id mapId,
                                         Id continentId, bool includeIndependent);

 private:
  std::shared_ptr<Train> NewTrain(const Session& session, const TrainDefinition& definition, Id mapId, Id continentId);

  TrainRepository& trains;
  const DefinitionSet& definitions;
  IRandom& random;
  IGameAnalytics& analytics;
};

}  // namespace Tavrin::Lumex
