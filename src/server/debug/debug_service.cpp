/*
 * Carries out the tester's actions through the server's ordinary parts and answers with their
 * results or errors. Currency changes go through the teller, and for a resource the warehouse
 * booking follows only after the teller has agreed. The experience, construction and train actions
 * hand the work to their own distributor, service or creator. The service keeps no game state of
 * its own, only references to parts that must outlive it.
 */
#include "server/debug/debug_service.h"

#include <fmt/format.h>

namespace Tavrin::Lumex {

namespace {

// Passed with the sell prices that AddTrain credits; the other currency actions here give the
// teller no cause.
const TransactionCauseAnalyticData DebugMenuCause{.Cause = "DebugMenu", .CauseSubcategory = {}};

}  // namespace

DebugService::DebugService(DebugServiceParts parts) : parts(parts) {
  Register(DebugActions::ProceedCurrencyTransaction, &DebugService::ProceedCurrencyTransaction);
  Register(DebugActions::ProceedFakeCurrencyTransaction, &DebugService::ProceedFakeCurrencyTransaction);
  Register(DebugActions::ProceedFakeExperience, &DebugService::ProceedFakeExperience);
  Register(DebugActions::UnlockAll, &DebugService::UnlockAll);
  Register(DebugActions::AddTrain, &DebugService::AddTrain);
}

ProceedCurrencyTransactionResult DebugService::ProceedCurrencyTransaction(
    Context& context, const ProceedCurrencyTransactionRequest& request) {
  const CurrencyTransactionDefinition& transaction = request.Transaction;
  const auto* currency = parts.Definitions.Find<CurrencyDefinition>(transaction.DefinitionId());
  if (currency == nullptr) {
    return ProceedCurrencyTransactionResult(std::string(DebugCurrencyDefinitionNotFound));
  }
  const Price price{transaction};
  // Stays null for a currency that is not a resource, and so serves below as the sign that room
  // has to be tested and booked. It is fetched before the teller is called, so a failed lookup
  // leaves the balance unchanged.
  std::shared_ptr<Warehouse> warehouse;
  if (currency->IsResource()) {
    auto found = parts.Keeper.GetWarehouse(context.Session);
    if (found.HasError()) {
      return ProceedCurrencyTransactionResult(found.Error());
    }
    warehouse = found.Data();
  }

  if (request.IsPayment) {
    // Room is freed only after the payment succeeds; a refused payment leaves the booked amount as
    // it was.
    if (Result paid = parts.Teller.Subtract(context, price); paid.HasError()) {
      return ProceedCurrencyTransactionResult(paid.Error);
    }
    if (warehouse) {
      ReleaseCapacity(*warehouse, transaction.Amount);
      parts.Keeper.Save();
    }
    return {};
  }

  // The room is tested first and booked only once the teller took the grant, so that a refused grant books nothing.
  if (warehouse && transaction.Amount > 0 &&
      !HasEnoughSpaceForTrade(*warehouse, 0, transaction.Amount, parts.Keeper.CapacityBonus(context.Session))) {
    return ProceedCurrencyTransactionResult(std::string(DebugNotEnoughCapacity));
  }
  if (Result granted = parts.Teller.Add(context, price); granted.HasError()) {
    return ProceedCurrencyTransactionResult(granted.Error);
  }
  if (warehouse && transaction.Amount > 0) {
    ReserveCapacity(*warehouse, transaction.Amount);
    parts.Keeper.Save();
  }
  return {};
}

ProceedCurrencyTransactionResult DebugService::ProceedFakeCurrencyTransaction(
    Context& context, const ProceedCurrencyTransactionRequest& request) {
  const Price price{request.Transaction};
  // The grant comes first so that the payment is covered even from an empty balance: with 0 held
  // and an amount of 100, the balance goes to 100 and back to 0. A refused grant returns before
  // anything is taken. The warehouse is not touched, since the two changes cancel out.
  if (Result granted = parts.Teller.Add(context, price); granted.HasError()) {
    return ProceedCurrencyTransactionResult(granted.Error);
  }
  if (Result paid = parts.Teller.Subtract(context, price); paid.HasError()) {
    return ProceedCurrencyTransactionResult(paid.Error);
  }
  return {};
}

ProceedExperienceResult DebugService::ProceedFakeExperience(Session& session, const ProceedExperienceRequest& request) {
  parts.Experience.IncreaseExperience(session, request.ExperienceAmount);
  ProceedExperienceResult result;
  // Read after the increase, so the answer carries the level the player has reached with the new
  // experience.
  result.PlayerLevel = parts.Levels.GetPlayerLevelByUserId(session.UserId);
  return result;
}

UnlockAllResult DebugService::UnlockAll(Context& context, const UnlockAllRequest& /*request*/) {
  UnlockAllResult result;
  for (const auto& site : parts.Constructions.GetByMapId(context.Session.ActiveMapId)) {
    const auto* definition = parts.Definitions.Find(site->DefinitionId);
    if (definition == nullptr) {
      logger.Warning("Contruction definition {0} not found", site->DefinitionId.DefinitionId);
      continue;
    }
    CurrentConstructionTask& task = site->CurrentConstructionTask;
    // An index of -1 marks a site with no task left to complete. An empty task list must be
    // skipped too, because the code below takes its last element.
    if (task.DefinitionIndex == -1 || definition->TaskDefinitions.empty()) {
      continue;
    }
    // With four tasks the index becomes 3 and the progress becomes the fourth task's full amount,
    // which puts the site at the end of its last task before CompleteConstruction is called.
    task.DefinitionIndex = static_cast<std::int32_t>(definition->TaskDefinitions.size()) - 1;
    task.CurrentProgress = definition->TaskDefinitions.back().Amount;
    parts.Constructions.Save();
    result.ConstructionResults.push_back(
        parts.Construction.CompleteConstruction(context, {.ConstructionId = site->Id}));
  }
  return result;
}

AddTrainResult DebugService::AddTrain(Context& context, const AddTrainRequest& request) {
  const Id definitionId = request.TrainDefinition.DefinitionId;
  // Checked before the creator runs, so an unknown id creates nothing.
  if (parts.Definitions.Find<TrainDefinition>(definitionId) == nullptr) {
    return AddTrainResult(fmt::format("Train definition {0} not found", definitionId));
  }
  AddTrainResult result;
  result.TrainReceiveResults = parts.Trains.Create(context, {definitionId}, context.Session.ActiveMapId,
                                                   context.Session.ActiveContinentId, true);
  // A duplicate is answered as converted into its sell price, which the player must then hold, as after a reward.
  Price converted;
  // The sell prices are gathered into one price, so that the teller tests rows of the same
  // currency together and saves the balances once.
  for (const TrainReceiveResult& given : result.TrainReceiveResults) {
    if (given.ConvertReward) {
      converted.insert(converted.end(), given.ConvertReward->begin(), given.ConvertReward->end());
    }
  }
  if (!converted.empty()) {
    // A sell price the balance cannot hold refuses the whole action, so that nothing is answered as given.
    if (const Result added = parts.Teller.Add(context, converted, &DebugMenuCause); added.HasError()) {
      return AddTrainResult(added.Error);
    }
  }
  return result;
}

}  // namespace Tavrin::Lumex
