/*
 * Tests a star level or evolution upgrade against the cached train and the definitions, sends it,
 * and repeats its effect on the stock and the train once the server accepts. Both tests start from
 * FindWithDefinition and answer the row of the next level. The sending methods keep that row
 * through the await and take both the payment and the new level from it. A failed test sends
 * nothing, and a refused request changes no copy.
 */
#include "client/train/train_api.h"

#include "client/destination/send_step.h"
#include "model/currency/currency.h"
#include "model/level/level_helper.h"
#include "model/train/train_analytics.h"

namespace Tavrin::Lumex {

Task<Result> TrainApi::Load() {
  // Replace clears the cached map before filling it, so a Train pointer taken before a load must
  // not be used after it.
  co_return co_await SendChecked<Result>(
      {}, [&] { return serviceFacade.Ask(TrainActions::LoadTrains); },
      [&](const LoadTrainsResult& answer) { trains.Replace(answer.Trains); });
}

// The pair points into the cached trains and the definitions instead of copying them, so it suits
// tests that run through without an await.
DataResult<std::pair<const Train*, const TrainDefinition*>> TrainApi::FindWithDefinition(Id trainId) const {
  using Found = DataResult<std::pair<const Train*, const TrainDefinition*>>;
  const Train* train = trains.Trains.Find(trainId);
  if (train == nullptr) {
    return Found::Failure(std::string(TrainDoesNotExist));
  }
  const TrainDefinition* definition = definitions.Find(train->Definition);
  if (definition == nullptr) {
    return Found::Failure(fmt::format("Could not find train definition with id: {}", train->Definition.DefinitionId));
  }
  return Found::Success({train, definition});
}

DataResult<StarLevelPriceDefinition> TrainApi::CanUpgradeTrain(Id trainId, bool softPrice) const {
  using Answer = DataResult<StarLevelPriceDefinition>;
  const auto found = FindWithDefinition(trainId);
  if (found.HasError()) {
    return Answer::Failure(found.Error());
  }
  const auto& [train, definition] = found.Data();
  const StarLevelChartDefinition* chart = definitions.Find(definition->StarLevelChartDefinitionId);
  if (chart == nullptr) {
    return Answer::Failure(fmt::format("Could not find star level chart definition with id: {}",
                                       definition->StarLevelChartDefinitionId.DefinitionId));
  }
  // A train at star level 2 looks for the chart's row of level 3; finding none is how the top
  // level is recognised.
  const StarLevelDefinition* next = FindLevel(chart->StarLevels, train->StarLevel + 1);
  if (next == nullptr) {
    return Answer::Failure(fmt::format("Train: {} is at max level {}", definition->Name, train->StarLevel));
  }
  // The evolution must reach the row's requirement: a row asking for 2 refuses a train at
  // evolution level 1 and admits one at 2.
  if (next->RequiredEvolutionLevel > train->Evolution.Level) {
    return Answer::Failure(
        fmt::format("Can't upgrade to level {} at evolution level {}", next->Level, train->Evolution.Level));
  }
  const TrainStatusDefinition* status = definitions.Find(definition->StatusDefinitionId);
  if (status == nullptr) {
    return Answer::Failure(
        fmt::format("Could not find train status definition with id: {}", definition->StatusDefinitionId.DefinitionId));
  }
  // Prices are kept in the status definition, apart from the chart, so the next level can exist in
  // one and lack a row in the other. Both searches must ask for the same level.
  const StarLevelPriceDefinition* price = FindLevel(status->UpgradeLevelPriceDefinitions, train->StarLevel + 1);
  if (price == nullptr) {
    return Answer::Failure(fmt::format("Train: {} is missing star level price {}", definition->Id, train->StarLevel));
  }
  if (Result enough = stock.HasEnough(price->GetPrice(softPrice)); enough.HasError()) {
    return Answer::Failure(enough.Error);
  }
  // The row is copied into the answer, so the caller can hold it across an await.
  return Answer::Success(*price);
}

Task<Result> TrainApi::UpgradeTrain(Id trainId, bool softPrice) {
  const DataResult<StarLevelPriceDefinition> check = CanUpgradeTrain(trainId, softPrice);
  if (check.HasError()) {
    co_return Result(check.Error());
  }
  // This refers into check, which lives in the coroutine's frame until the end, so the row tested
  // before the request is also the one paid afterwards.
  const StarLevelPriceDefinition& row = check.Data();
  const Result answer =
      co_await serviceFacade.Ask(TrainActions::UpgradeTrainStarLevel, {.TrainId = trainId, .SoftPrice = softPrice});
  if (answer.HasError()) {
    co_return answer;
  }
  SendUpgradeEvent(trainId, row);
  // Looked up again: the train may have left the copy while the request was out, or as the event was sent.
  Train* upgraded = trains.Find(trainId);
  if (upgraded == nullptr) {
    co_return Result(std::string(TrainDoesNotExist));
  }
  // The same softPrice flag chose the price in the test and in the request. A different choice
  // here would take the wrong price from the client's balances.
  stock.Paid(row.GetPrice(softPrice));
  // The level is set from the row, not counted up. If a load during the request has already
  // brought the train from 2 to 3, setting 3 again does no harm, where an increment would give 4.
  upgraded->StarLevel = row.Level;
  co_return Result();
}

// The event names the level before the upgrade, which the copy still holds, and is sent even when the train has left
// the copy, without its name and level then.
void TrainApi::SendUpgradeEvent(Id trainId, const StarLevelPriceDefinition& row) {
  const Train* upgraded = trains.Find(trainId);
  const TrainDefinition* definition = upgraded ? definitions.Find(upgraded->Definition) : nullptr;
  const StarLevelChartDefinition* chart =
      definition ? definitions.Find(definition->StarLevelChartDefinitionId) : nullptr;
  // A missing link leaves every later pointer null. The chart is found only through the train, so
  // upgraded is set whenever chart is.
  const StarLevelDefinition* before = chart ? FindLevel(chart->StarLevels, upgraded->StarLevel) : nullptr;
  UpgradeTrainAnalyticsEvent event;
  event.TrainName = definition ? definition->Name : std::string();
  event.TrainId = trainId;
  // An upgrade from star level 2 to 3 reports level 2 and the cargo of that level; both are 0 when
  // the row was not found.
  event.Level = before ? before->Level : 0;
  event.Capacity = before ? before->Cargo : 0;
  if (!row.UpgradeSoftPrice.empty()) {
    const CurrencyTransactionDefinition& first = row.UpgradeSoftPrice.front();
    event.AmountSpent = first.Amount;
    const CurrencyDefinition* currency = definitions.Find(first.CurrencyDefinitionId);
    event.Currency = currency ? currency->Name : std::string();
  }
  if (analytics == nullptr) {
    return;
  }
  // The server has upgraded the train: a lost event must not keep the copy from following it.
  try {
    analytics->Send(std::move(event));
  } catch (const std::exception&) {
    logger.Error("The train upgrade's event could not be sent", std::current_exception());
  }
}

DataResult<TrainEvolutionLevelDefinition> TrainApi::CanEvolveTrain(Id trainId) const {
  using Answer = DataResult<TrainEvolutionLevelDefinition>;
  const auto found = FindWithDefinition(trainId);
  if (found.HasError()) {
    return Answer::Failure(found.Error());
  }
  const auto& [train, definition] = found.Data();
  const TrainRarityDefinition* rarity = definitions.Find(definition->RarityDefinitionId);
  if (rarity == nullptr) {
    return Answer::Failure(
        fmt::format("Rarity definition with id {} doesn't exist", definition->RarityDefinitionId.DefinitionId));
  }
  // Evolution rows come from the train's rarity, so trains of one rarity share them. Having no
  // next row means that the train cannot evolve further.
  const TrainEvolutionLevelDefinition* next = FindNextLevel(rarity->EvolutionLevels, train->Evolution.Level);
  if (next == nullptr) {
    return Answer::Failure(std::string(NextLevelDoesNotExist));
  }
  return Answer::Success(*next);
}

Task<Result> TrainApi::EvolveTrain(Id trainId) {
  const DataResult<TrainEvolutionLevelDefinition> check = CanEvolveTrain(trainId);
  if (check.HasError()) {
    co_return Result(check.Error());
  }
  const TrainEvolutionLevelDefinition& row = check.Data();
  const Result answer = co_await serviceFacade.Ask(TrainActions::EvolveTrain, {.TrainId = trainId});
  if (answer.HasError()) {
    co_return answer;
  }
  Train* evolved = trains.Find(trainId);
  // The train may have left the copy during the request. Returning before the payment keeps the
  // balances and the level from changing one without the other.
  if (evolved == nullptr) {
    co_return Result(std::string(TrainDoesNotExist));
  }
  // The balance was not tested beforehand, so this payment rests on the server having accepted the
  // evolution.
  stock.Paid(row.UpgradePrice);
  // Taken from the row for the same reason as the star level: repeating it after a load that
  // already brought the new level changes nothing.
  evolved->Evolution.Level = row.Level;
  co_return Result();
}

}  // namespace Tavrin::Lumex
