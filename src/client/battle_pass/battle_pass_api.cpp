/*
 * Keeps a local copy of the player's pass and its season, which Load fills and the season, claim
 * and purchase steps read. OnUpdate moves that copy along by the clock between answers; a season
 * start zeroes the season's cached currencies and asks the server for a fresh copy. ClaimStage and
 * BuyStage bring the season up to date first, test the request against the copy, and apply its
 * effects only after the server accepts it. The onboarding, visited and dialog values are kept in
 * the preferences and can be read without a loaded pass.
 */
#include "client/battle_pass/battle_pass_api.h"

#include <charconv>

#include <fmt/format.h>

namespace Tavrin::Lumex {

namespace {

// The season's definition, shared with its table so that it outlives a content reload that replaces the table.
std::shared_ptr<const BattlePassDefinition> SeasonOf(const DefinitionSet& definitions,
                                                     Selection<BattlePassDefinition> season) {
  for (auto& definition : definitions.All<BattlePassDefinition>()) {
    if (definition->Id == season.DefinitionId) {
      return definition;
    }
  }
  // Callers store this null in the model, where it stands for a pass without a known season:
  // updates, claims and purchases all stop on it.
  return nullptr;
}

}  // namespace

// The rules compare the last map by its definition's name, so the last id in the continent's list
// is resolved through the cached maps to a definition. If either lookup finds nothing, the name
// stays empty and the requirement is judged with the level and that empty name.
bool BattlePassApi::IsRequirementMet(const BattlePassRequirement& requirement) const {
  const std::int32_t level = parts.Levels != nullptr ? parts.Levels->Level() : 1;
  std::string lastMap;
  if (parts.Continents != nullptr && parts.Continents->Continent() && !parts.Continents->Continent()->Maps.empty()) {
    const Id lastId = parts.Continents->Continent()->Maps.back();
    for (const auto& map : parts.Continents->Maps()) {
      if (map->Id == lastId) {
        if (const MapDefinition* definition = parts.Definitions.Find(map->Definition)) {
          lastMap = definition->Name;
        }
      }
    }
  }
  return BattlePassRules::IsRequirementSatisfied(requirement, level, lastMap);
}

Task<Result> BattlePassApi::Load(bool shouldReloadExpired) {
  const LoadBattlePassResult answer = co_await serviceFacade.Ask(BattlePassActions::Load, {shouldReloadExpired});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  // An answer with neither an error nor a pass counts as a failure, so the copy is not replaced by
  // an empty one.
  if (!answer.CurrentBattlePass) {
    co_return Result("The battle pass was not answered");
  }
  model =
      BattlePassModel{*answer.CurrentBattlePass, SeasonOf(parts.Definitions, answer.CurrentBattlePass->DefinitionId)};
  // Has to come after the model is replaced, because the currencies to zero are read from the new
  // season's definition.
  if (answer.ResetCurrencies) {
    ResetAccumulatedPoints();
  }
  co_return Result();
}

// Empties the season's points and pass currencies in the cached balances, then marks the season as
// not yet visited. Without a season definition it does neither.
void BattlePassApi::ResetAccumulatedPoints() {
  if (!model || model->Definition == nullptr) {
    return;
  }
  const BattlePassDefinition& definition = *model->Definition;
  // The server zeroes the premium-plus pass with the others, so the copy does too.
  for (const Id currency :
       {definition.PointsCurrencyDefinition.DefinitionId, definition.PremiumBattlePassCurrencyDefinition.DefinitionId,
        definition.PremiumPlusBattlePassCurrencyDefinition.DefinitionId}) {
    if (currency == 0) {
      continue;
    }
    Currency& balance = parts.Stock.Balances().Get(currency);
    // Charging the whole amount held leaves zero: a balance of 340 is charged 340.
    parts.Stock.Balances().ProceedPayment({MakeTransaction(currency, balance.Amount)});
  }
  SetSeasonVisited(false);
}

Task<> BattlePassApi::RefreshFromServer() {
  // A refresh that fails leaves the copy as it was, and the next season check asks again.
  static_cast<void>(co_await Load(false));
}

bool BattlePassApi::UpdateSeason(Refresh refresh) {
  if (!model || model->Definition == nullptr) {
    return false;
  }
  BattlePass& pass = model->BattlePass;
  // The status is settled before the start is tried, since only an inactive pass can start. With
  // the 10-second lead, a season that ends at 12:00:00 is already over for this copy at 11:59:55.
  // The update below gets the plain time, without the lead.
  BattlePassRules::UpdateStatus(pass, *model->Definition, clock.UtcNow(), TimeOffset);
  const BattlePassScheduleDefinition* schedule = parts.Definitions.Find(pass.ScheduleDefinition);
  // The status written above stays in the copy even when the schedule is unknown; only the start
  // is skipped.
  if (schedule == nullptr) {
    return false;
  }
  const bool changed = BattlePassRules::UpdateBattlePass(
      pass, *model->Definition, *schedule, parts.Definitions,
      [this](const BattlePassRequirement& requirement) { return IsRequirementMet(requirement); }, clock.UtcNow(),
      false);
  if (!changed) {
    return false;
  }
  // The started pass may name another season, so its definition is looked up again before the
  // reset, which takes the currencies from it.
  model->Definition = SeasonOf(parts.Definitions, pass.DefinitionId);
  ResetAccumulatedPoints();
  if (refresh == Refresh::Yes) {
    // Detached because the frame update cannot wait for an answer. Callers that can wait pass
    // `Refresh::No` and load for themselves.
    Detach(RefreshFromServer());
  }
  return true;
}

Task<> BattlePassApi::UpdateSeasonBeforeRequest() {
  if (UpdateSeason(Refresh::No)) {
    // A refresh that fails leaves the copy as it was: the request that follows is answered by the server all the same.
    static_cast<void>(co_await Load(false));
  }
}

void BattlePassApi::OnUpdate() {
  if (!model) {
    return;
  }
  // The season goes first: a start zeroes the pass currencies, and the premium check should see
  // the balances as they are after that.
  UpdateSeason(Refresh::Yes);
  PremiumCheck();
}

// Only ever turns the premium track on. It goes off again when the pass itself is changed by the
// season rules or replaced by an answer.
void BattlePassApi::PremiumCheck() {
  if (!model || model->Definition == nullptr || model->BattlePass.IsPremiumPassActive) {
    return;
  }
  const BattlePassDefinition& definition = *model->Definition;
  for (const Id currency : {definition.PremiumBattlePassCurrencyDefinition.DefinitionId,
                            definition.PremiumPlusBattlePassCurrencyDefinition.DefinitionId}) {
    if (currency != 0 && parts.Stock.Balances().Get(currency).Amount >= 1) {
      model->BattlePass.IsPremiumPassActive = true;
    }
  }
}

bool BattlePassApi::IsBattlePassActive() const {
  return model && BattlePassRules::IsBattlePassActive(model->BattlePass);
}

// Needs a model with a definition, which it does not test; claims and purchases check both before
// they call it.
std::int32_t BattlePassApi::PointsHeld() const {
  return parts.Stock.Balances().Get(model->Definition->PointsCurrencyDefinition.DefinitionId).Amount;
}

Task<BattlePassClaimResult> BattlePassApi::ClaimStage(std::int32_t stageIndex, StageTracks tracks, ClaimVideo video) {
  if (!model || model->Definition == nullptr) {
    co_return BattlePassClaimResult("The battle pass is not loaded", ClaimResultErrorType::NotActive);
  }
  co_await UpdateSeasonBeforeRequest();
  // Tested again because the wait may have replaced the model, and the new pass may name a season
  // that the definitions do not hold.
  if (!model || model->Definition == nullptr) {
    co_return BattlePassClaimResult("The battle pass is not loaded", ClaimResultErrorType::NotActive);
  }
  const BattlePass& pass = model->BattlePass;
  const Id id = pass.Id;
  if (!BattlePassRules::IsBattlePassActive(pass)) {
    std::string error = fmt::format("BattlePass with id {0} is {1} while trying to claim stage {2}", id,
                                    BattlePassStatusName(pass.Status), stageIndex);
    logger.Warning(error);
    co_return BattlePassClaimResult(std::move(error), ClaimResultErrorType::NotActive);
  }
  if (!BattlePassRules::HasStage(pass, *model->Definition, stageIndex)) {
    std::string error = fmt::format("BattlePass with id {0} has no stage {1}", id, stageIndex);
    logger.Error(error);
    co_return BattlePassClaimResult(std::move(error));
  }
  // The index is usable only because HasStage has just accepted it; a negative one would turn into
  // a huge position in this cast.
  const BattlePassStage& stage = pass.Stages[static_cast<std::size_t>(stageIndex)];
  // Refuses only when both tracks are taken. With just one taken the claim goes on, and the server
  // decides on the track asked for.
  if (stage.ClaimedFree && stage.ClaimedPaid) {
    std::string error = fmt::format("BattlePass with id {0} stage {1} is already claimed", id, stageIndex);
    logger.Debug(error);
    co_return BattlePassClaimResult(std::move(error), ClaimResultErrorType::AlreadyClaimed);
  }
  if (TakesPaid(tracks) && !pass.IsPremiumPassActive) {
    std::string error = fmt::format(
        "BattlePass with id {0} doesnt have PremiumPassActive while trying to claim stage {1}", id, stageIndex);
    logger.Debug(error);
    co_return BattlePassClaimResult(std::move(error), ClaimResultErrorType::PremiumNotActive);
  }
  // Filled in by GetRequiredAmount, whose signature asks for it; the claim has no use for it.
  bool isLast = false;
  if (PointsHeld() < BattlePassRules::GetRequiredAmount(pass, *model->Definition, stageIndex, isLast)) {
    std::string error =
        fmt::format("BattlePass with id {0} doesnt have enough points to claim stage {1}", id, stageIndex);
    logger.Debug(error);
    co_return BattlePassClaimResult(std::move(error), ClaimResultErrorType::NotEnoughPoints);
  }
  BattlePassClaimResult answer =
      co_await serviceFacade.Ask(BattlePassActions::ClaimStage,
                                 {id, stageIndex, TakesFree(tracks), TakesPaid(tracks), video == ClaimVideo::Watched});
  if (answer.HasError()) {
    logger.Error(answer.Error);
    co_return answer;
  }
  // Reported after the server has accepted the claim, so refused claims do not count towards the
  // milestones.
  if (parts.Analytics != nullptr) {
    parts.Analytics->ClaimBattlePassStage(stageIndex);
  }
  if (parts.Rewards != nullptr) {
    // The stage number goes into the cause, so a reward of stage 4 is distributed as
    // "BattlePassStage_4".
    for (const Reward& reward : answer.Rewards) {
      parts.Rewards->Distribute(reward, fmt::format("BattlePassStage_{0}", stageIndex));
    }
  }
  // The answered pass carries the new claim marks, which the test for a claimed stage reads next
  // time. Its definition is found again in case the answer names another season. Without a pass in
  // the answer the old copy stays.
  if (answer.BattlePass && model) {
    model->BattlePass = *answer.BattlePass;
    model->Definition = SeasonOf(parts.Definitions, answer.BattlePass->DefinitionId);
  }
  co_return answer;
}

Task<BattlePassBuyStageResult> BattlePassApi::BuyStage(std::int32_t stageIndex, bool free) {
  if (!model || model->Definition == nullptr) {
    co_return BattlePassBuyStageResult(std::string("The battle pass is not loaded"));
  }
  co_await UpdateSeasonBeforeRequest();
  if (!model || model->Definition == nullptr) {
    co_return BattlePassBuyStageResult(std::string("The battle pass is not loaded"));
  }
  const BattlePass& pass = model->BattlePass;
  const BattlePassDefinition& definition = *model->Definition;
  if (!BattlePassRules::HasStage(pass, definition, stageIndex)) {
    std::string error = fmt::format("BattlePass with id {0} has no stage {1}", pass.Id, stageIndex);
    logger.Error(error);
    co_return BattlePassBuyStageResult(std::move(error));
  }
  bool isLast = false;
  // The gap between what the stage requires and what is held: with 300 required and 180 held, 120
  // points are missing.
  const std::int32_t missing = BattlePassRules::GetRequiredAmount(pass, definition, stageIndex, isLast) - PointsHeld();
  const BattlePassStageDefinition& stage = definition.StageDefinitions[static_cast<std::size_t>(stageIndex)];
  CurrencyTransactionDefinition price = stage.Price;
  // The price keeps the currency of the stage's own price and replaces only the amount. A free
  // purchase costs 0 but still brings in the missing points.
  price.Amount = free ? 0 : BattlePassRules::GetMissingPointsPrice(stage, missing);
  // Price and points are values worked out before the request, so what is booked afterwards does
  // not depend on a season that changes during the wait.
  const CurrencyTransactionDefinition points =
      MakeTransaction(definition.PointsCurrencyDefinition.DefinitionId, missing);
  if (price.Amount > 0 && parts.Stock.HasEnough({price}).HasError()) {
    co_return BattlePassBuyStageResult("You don't have enough currencies", true);
  }
  BattlePassBuyStageResult answer =
      co_await serviceFacade.Ask(BattlePassActions::BuyStage, {pass.Id, stageIndex, free});
  // The answer's success is mirrored in the balances alone: the price goes out and the points come
  // in. The pass is untouched, and its stage still has to be claimed.
  if (!answer.HasError()) {
    parts.Stock.Paid({price});
    parts.Stock.Balances().ProceedIncome({points});
  }
  co_return answer;
}

std::int32_t BattlePassApi::OnboardingIndex() const {
  return parts.Store.GetInt(BattlePassPreferenceKeys::OnboardingIndex, 0);
}

void BattlePassApi::SetOnboardingIndex(std::int32_t index) {
  parts.Store.SetInt(BattlePassPreferenceKeys::OnboardingIndex, index);
  parts.Store.Save();
}

bool BattlePassApi::SeasonVisited() const {
  // Any stored number other than 1, like a missing one, reads as not visited.
  return parts.Store.GetInt(BattlePassPreferenceKeys::SeasonVisited, 0) == 1;
}

void BattlePassApi::SetSeasonVisited(bool visited) {
  parts.Store.SetInt(BattlePassPreferenceKeys::SeasonVisited, visited ? 1 : 0);
  parts.Store.Save();
}

DateTime BattlePassApi::TicksAt(std::string_view key) const {
  const std::string text = parts.Store.GetString(key, "0");
  std::int64_t ticks = 0;
  // The whole text has to be a number, so "12abc" is refused by the test on `end`. The sign is
  // tested separately because from_chars accepts a leading minus.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ticks);
  // A value that is no date in the calendar counts as never shown.
  if (error != std::errc() || end != text.data() + text.size() || ticks < 0 || ticks > DateTime::MaxValue().Ticks()) {
    return DateTime();
  }
  return DateTime::FromTicks(ticks);
}

void BattlePassApi::SetTicks(std::string_view key, DateTime value) {
  // Written as plain decimal text, the form that TicksAt parses back.
  parts.Store.SetString(key, std::to_string(value.Ticks()));
  parts.Store.Save();
}

DateTime BattlePassApi::SpeedupDialogLastShown() const {
  return TicksAt(BattlePassPreferenceKeys::SpeedupDialogLastShownTicks);
}

void BattlePassApi::SetSpeedupDialogLastShown(DateTime shown) {
  SetTicks(BattlePassPreferenceKeys::SpeedupDialogLastShownTicks, shown);
}

DateTime BattlePassApi::OfferDialogLastShown() const {
  return TicksAt(BattlePassPreferenceKeys::OfferDialogLastShownTicks);
}

void BattlePassApi::SetOfferDialogLastShown(DateTime shown) {
  SetTicks(BattlePassPreferenceKeys::OfferDialogLastShownTicks, shown);
}

}  // namespace Tavrin::Lumex
