#include "client/train/train_api.h"

#include "model/currency/currency.h"
#include "model/level/level_helper.h"
#include "model/train/train_analytics.h"

namespace Tavrin::Lumex {

Task<Result> TrainApi::Load() {
  const LoadTrainsResult loaded = co_await serviceFacade.LoadTrains();
  if (loaded.HasError()) {
    co_return Result(loaded.Error);
  }
  const LoadTrainDispatchingCentersResult center = co_await serviceFacade.LoadTrainDispatchingCenter();
  if (center.HasError()) {
    co_return Result(center.Error);
  }
  trains.Replace(loaded.Trains);
  trains.Center = *center.TrainDispatchingCenter;
  co_return Result();
}

Result TrainApi::CheckUpgrade(Id trainId, bool softPrice) const {
  const Train* train = trains.Trains.Find(trainId);
  const TrainDefinition* definition = train ? definitions.Find(train->Definition) : nullptr;
  if (definition == nullptr) {
    return Result(std::string(TrainDoesNotExist));
  }
  const StarLevelStep step = NextStarLevel(*train, *definition, definitions.Find(definition->StatusDefinitionId),
                                           definitions.Find(definition->StarLevelChartDefinitionId));
  if (!step.Error.empty()) {
    return Result(step.Error);
  }
  return stock.HasEnough(step.Price->GetPrice(softPrice));
}

Task<Result> TrainApi::UpgradeStarLevel(Id trainId, bool softPrice) {
  if (Result check = CheckUpgrade(trainId, softPrice); check.HasError()) {
    co_return check;
  }
  Train* train = trains.Find(trainId);
  const TrainDefinition* definition = definitions.Find(train->Definition);
  const StarLevelStep step = NextStarLevel(*train, *definition, definitions.Find(definition->StatusDefinitionId),
                                           definitions.Find(definition->StarLevelChartDefinitionId));
  const Price price = step.Price->GetPrice(softPrice);
  const std::int32_t level = step.Price->Level;
  const StarLevelChartDefinition* chart = definitions.Find(definition->StarLevelChartDefinitionId);
  const StarLevelDefinition* before = chart ? FindLevel(chart->StarLevels, train->StarLevel) : nullptr;
  UpgradeTrainAnalyticsEvent event;
  event.TrainName = definition->Name;
  event.TrainId = trainId;
  event.Level = before ? before->Level : train->StarLevel;
  event.Capacity = before ? before->Cargo : 0;
  if (!step.Price->UpgradeSoftPrice.empty()) {
    const CurrencyTransactionDefinition& first = step.Price->UpgradeSoftPrice.front();
    event.AmountSpent = first.Amount;
    const CurrencyDefinition* currency = definitions.Find(first.CurrencyDefinitionId);
    event.Currency = currency ? currency->Name : std::string();
  }
  const Result answer = co_await serviceFacade.UpgradeTrainStarLevel({.TrainId = trainId, .SoftPrice = softPrice});
  if (answer.HasError()) {
    co_return answer;
  }
  // The copy follows the server first, so that nothing the event does can leave it behind.
  Train* upgraded = trains.Find(trainId);
  if (upgraded == nullptr) {
    co_return Result(std::string(TrainDoesNotExist));
  }
  stock.Paid(price);
  upgraded->StarLevel = level;
  if (analytics != nullptr) {
    try {
      analytics->Send(std::move(event));
    } catch (const std::exception&) {
      logger.Error("The train upgrade's event could not be sent", std::current_exception());
    }
  }
  co_return Result();
}

Task<Result> TrainApi::Evolve(Id trainId) {
  Train* train = trains.Find(trainId);
  const TrainDefinition* definition = train ? definitions.Find(train->Definition) : nullptr;
  const TrainRarityDefinition* rarity = definition ? definitions.Find(definition->RarityDefinitionId) : nullptr;
  const TrainEvolutionLevelDefinition* next =
      rarity ? FindNextLevel(rarity->EvolutionLevels, train->Evolution.Level) : nullptr;
  if (next == nullptr) {
    co_return Result(std::string(NextLevelDoesNotExist));
  }
  if (Result check = stock.HasEnough(next->UpgradePrice); check.HasError()) {
    co_return check;
  }
  const Price price = next->UpgradePrice;
  const std::int32_t level = next->Level;
  const Result answer = co_await serviceFacade.EvolveTrain({.TrainId = trainId});
  if (answer.HasError()) {
    co_return answer;
  }
  Train* evolved = trains.Find(trainId);
  if (evolved == nullptr) {
    co_return Result(std::string(TrainDoesNotExist));
  }
  stock.Paid(price);
  evolved->Evolution.Level = level;
  co_return Result();
}

}  // namespace Tavrin::Lumex
