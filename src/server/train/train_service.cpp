/*
 * Serves three train actions: listing the trains of the active continent, raising a star level and
 * evolving. The two changing actions share one path: find the user's train and its definition,
 * work out the next level, pay through the stock, then change and save the train and send an
 * analytics event. Each refusal returns before the train is touched, so a failed payment leaves
 * its level as it was.
 */
#include "server/train/train_service.h"

#include <fmt/format.h>

#include "model/level/level_helper.h"
#include "model/train/train_analytics.h"
#include "server/assignment/destination_records.h"

namespace Tavrin::Lumex {

namespace {

std::string MissingTrain(Id trainId) {
  return fmt::format("Missing Train with id: {}", trainId);
}

std::string MissingDefinition(std::string_view kind, Id definitionId, Id trainId) {
  return fmt::format("Can't find {} with id {} for train with id {}", kind, definitionId, trainId);
}

// A train that an action changes, with its definition.
struct FoundTrain {
  std::shared_ptr<Train> Train;
  const TrainDefinition* Definition = nullptr;
};

// The refusal names the train or the definition that is missing; another player's train counts as missing.
DataResult<FoundTrain> FindWithDefinition(const TrainRepository& trains, const DefinitionSet& definitions,
                                          const Session& session, Id trainId) {
  const auto train = FindOwned(trains, trainId, session.UserId);
  if (!train) {
    return DataResult<FoundTrain>::Failure(MissingTrain(trainId));
  }
  const TrainDefinition* definition = definitions.Find(train->Definition);
  if (definition == nullptr) {
    return DataResult<FoundTrain>::Failure(
        MissingDefinition("ITrainDefinition", train->Definition.DefinitionId, train->Id));
  }
  return DataResult<FoundTrain>::Success({.Train = train, .Definition = definition});
}

}  // namespace

TrainService::TrainService(TrainRepository& trains, const DefinitionSet& definitions, Stock& stock,
                           StatisticsCollector& statistics, IGameAnalytics& analytics)
    : trains(trains), definitions(definitions), stock(stock), statistics(statistics), analytics(analytics) {
  // Ties each action to its method; an action added to the service needs its own line here.
  Register(TrainActions::LoadTrains, &TrainService::LoadTrains);
  Register(TrainActions::UpgradeTrainStarLevel, &TrainService::UpgradeTrainStarLevel);
  Register(TrainActions::EvolveTrain, &TrainService::EvolveTrain);
}

LoadTrainsResult TrainService::LoadTrains(Session& session) {
  LoadTrainsResult result;
  for (const auto& train : trains.GetAll()) {
    // Trains on the user's other continents are left out, so the answer depends on which continent
    // the session has active.
    if (train->UserId == session.UserId && train->ContinentId == session.ActiveContinentId) {
      // The result gets a copy of the train, not the shared pointer.
      result.Trains.push_back(*train);
    }
  }
  return result;
}

// Raises the star level by one step of the train's chart. The level, the price and the refusal all
// come from `NextStarLevel`.
Result TrainService::UpgradeTrainStarLevel(Context& context, const UpgradeTrainStarLevelRequest& request) {
  const auto found = FindWithDefinition(trains, definitions, context.Session, request.TrainId);
  if (found.HasError()) {
    return Result(found.Error());
  }
  // The bound `train` is a const shared pointer, but the train behind it is not const, which is
  // what lets the level be written below.
  const auto& [train, definition] = found.Data();
  // The status and the chart may be null here; neither is tested before the call.
  const StarLevelStep step = NextStarLevel(*train, *definition, definitions.Find(definition->StatusDefinitionId),
                                           definitions.Find(definition->StarLevelChartDefinitionId));
  // `step.Price` is dereferenced from here on with no null test of its own, so an empty error has
  // to mean that a price row is present.
  if (!step.Error.empty()) {
    return Result(step.Error);
  }
  const TransactionCauseAnalyticData cause = MakeCause("TrainUpgrades", definition->Name);
  // `SoftPrice` from the request selects which of the row's prices is charged. Payment comes
  // before the level change, so a player who cannot pay keeps the old level.
  if (Result paid = stock.Pay(context, step.Price->GetPrice(request.SoftPrice), &cause); paid.HasError()) {
    return paid;
  }
  // The new level is read from the row that was just paid for, not counted up by one, so price and
  // level cannot drift apart.
  train->StarLevel = step.Price->Level;
  trains.Save();
  statistics.UpdateStatistic(context, definition->UpgradeTrainStatistic.DefinitionId, 1);
  const TrainStatusDefinition* status = definitions.Find(definition->StatusDefinitionId);
  UpgradeTrainStarLevelAnalyticsEvent upgraded;
  // The event data is taken after the raise and therefore describes the train at its new level.
  static_cast<TrainEventData&>(upgraded) = TrainEventDataOf(*train, definition);
  upgraded.StarLevel = train->StarLevel;
  // A missing status does not stop the upgrade at this point, as the payment is already made; the
  // event then carries an empty name.
  upgraded.TrainStatus = status != nullptr ? status->Name : std::string();
  upgraded.TrainRarity = definition->RarityDefinitionId.DefinitionId;
  upgraded.SoftPriceUsed = request.SoftPrice;
  analytics.Send(std::move(upgraded));
  return {};
}

// Evolution levels belong to the train's rarity, so trains of one rarity share the same steps and
// prices. Unlike a star level upgrade, this action updates no statistic.
Result TrainService::EvolveTrain(Context& context, const EvolveTrainRequest& request) {
  const auto found = FindWithDefinition(trains, definitions, context.Session, request.TrainId);
  if (found.HasError()) {
    return Result(found.Error());
  }
  const auto& [train, definition] = found.Data();
  const TrainRarityDefinition* rarity = definitions.Find(definition->RarityDefinitionId);
  if (rarity == nullptr) {
    return Result(MissingDefinition("ITrainRarityDefinition", definition->RarityDefinitionId.DefinitionId, train->Id));
  }
  const TrainEvolutionLevelDefinition* next = FindNextLevel(rarity->EvolutionLevels, train->Evolution.Level);
  // No next row means the train is at the top of its rarity's levels. This is tested before
  // payment, so nothing is charged for it.
  if (next == nullptr) {
    return Result(fmt::format("Can't evolve train with id {}, it already reached maximum level: {}", train->Id,
                              train->Evolution.Level));
  }
  const TransactionCauseAnalyticData cause = MakeCause("TrainEvolves", definition->Name);
  if (Result paid = stock.Pay(context, next->UpgradePrice, &cause); paid.HasError()) {
    return paid;
  }
  // Only the evolution level changes; the star level stays and is reported as it is.
  train->Evolution.Level = next->Level;
  trains.Save();
  EvolveTrainAnalyticsEvent evolved;
  static_cast<TrainEventData&>(evolved) = TrainEventDataOf(*train, definition);
  evolved.StarLevel = train->StarLevel;
  evolved.TrainRarity = rarity->Id;
  analytics.Send(std::move(evolved));
  return {};
}

}  // namespace Tavrin::Lumex
