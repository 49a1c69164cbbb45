/*
 * Keeps a player's seasonal pass in step with the clock and turns its points into stage rewards.
 * Claims and purchases begin in FindPass, which works out the status, lets the season change and
 * then looks at the premium track; a load takes the same steps in the same order, but can also
 * create a pass, replace lost definitions and renew an expired season. The season arithmetic lives
 * in BattlePassRules, while points and premium ownership are plain currency balances read by user
 * and definition id. The handlers edit the repository's pass through its pointer, save, and answer
 * with the pass as it then stands.
 */
#include "server/battle_pass/battle_pass_service.h"

#include <optional>

#include <fmt/format.h>

#include "model/battle_pass/battle_pass_analytics.h"

namespace Tavrin::Lumex {

BattlePassRepository::Pointer BattlePassCreator::Create(const Session& session, const BattlePassDefinition& definition,
                                                        const BattlePassSpeedupDefinition& speedup,
                                                        const BattlePassScheduleDefinition& schedule) {
  BattlePass created{.UserId = session.UserId,
                     .DefinitionId = definition.Id,
                     .StartingDate = DateTime(),
                     .Status = BattlePassStatus::Inactive,
                     .SpeedupDefinition = speedup.Id,
                     .ScheduleDefinition = schedule.Id};
  // The stages are filled in while the pass is still a local value, so the repository is given a
  // complete record.
  BattlePassRules::CreateStages(created, definition);
  auto pass = passes.Add(std::make_shared<BattlePass>(std::move(created)));
  passes.Save();
  return pass;
}

std::string BattlePassRequirementChecker::LastMapName(const Session& session) const {
  // An empty name stands for "no map known" throughout this method: missing repositories, no
  // continent, a continent without maps, or a map or definition that can't be found.
  if (continents == nullptr || maps == nullptr) {
    return {};
  }
  const auto continent = continents->GetContinentByUserId(session.UserId);
  if (!continent || continent->Maps.empty()) {
    return {};
  }
  // The back of the list is the newest map, because BranchOfficeCompleter::CompleteMap appends a
  // map when it opens it. Reordering that list would change which map requirement a player meets.
  const auto map = maps->Get(continent->Maps.back());
  const MapDefinition* definition = map ? definitions.Find(map->Definition) : nullptr;
  return definition ? definition->Name : std::string();
}

bool BattlePassRequirementChecker::IsRequirementSatisfied(const Session& session,
                                                          const BattlePassRequirement& requirement) const {
  return BattlePassRules::IsRequirementSatisfied(requirement, session.PlayerLevel, LastMapName(session));
}

BattlePassService::BattlePassService(BattlePassServiceParts parts) : parts(parts) {
  Register(BattlePassActions::Load, &BattlePassService::LoadBattlePass);
  Register(BattlePassActions::ClaimStage, &BattlePassService::ClaimStage);
  Register(BattlePassActions::BuyStage, &BattlePassService::BuyStage);
}

// Clears the points and both premium currencies together, so neither progress nor a premium pass
// carries over into the next season. A currency the player has no balance for is skipped, and one
// save covers all three.
void BattlePassService::ResetAccumulatedPoints(const BattlePassDefinition& definition, const Session& session) {
  for (const Id currency :
       {definition.PointsCurrencyDefinition.DefinitionId, definition.PremiumBattlePassCurrencyDefinition.DefinitionId,
        definition.PremiumPlusBattlePassCurrencyDefinition.DefinitionId}) {
    if (const auto balance = parts.Currencies.GetCurrencyByDefinition(session.UserId, currency)) {
      balance->Amount = 0;
    }
  }
  parts.Currencies.Save();
}

// The rules decide whether anything changes; the callback lets them test a requirement without
// knowing the session. The balances cleared are those of `current`, the season the caller looked
// up beforehand, even when the pass has since moved to another definition.
bool BattlePassService::UpdateBattlePass(Context& context, BattlePass& pass, const BattlePassDefinition& current,
                                         const BattlePassScheduleDefinition& schedule, bool reloadExpired) {
  const Session& session = context.Session;
  const bool changed = BattlePassRules::UpdateBattlePass(
      pass, current, schedule, parts.Definitions,
      [&](const BattlePassRequirement& requirement) {
        return parts.Requirements.IsRequirementSatisfied(session, requirement);
      },
      parts.Clock.UtcNow(), reloadExpired);
  if (changed) {
    ResetAccumulatedPoints(current, session);
  }
  return changed;
}

// Switches the premium track on but not off: one unit of either currency is enough, so balances of
// 0 and 1 activate it. It has to run after UpdateBattlePass, since before a reset the old season's
// premium balance would still count. It saves by itself because its callers may refuse or return
// without a save of their own.
void BattlePassService::PremiumCheck(const Session& session, BattlePass& pass, const BattlePassDefinition& definition) {
  if (pass.IsPremiumPassActive) {
    return;
  }
  if (BalanceOf(session, definition.PremiumBattlePassCurrencyDefinition.DefinitionId) >= 1 ||
      BalanceOf(session, definition.PremiumPlusBattlePassCurrencyDefinition.DefinitionId) >= 1) {
    pass.IsPremiumPassActive = true;
    parts.Passes.Save();
  }
}

LoadBattlePassResult BattlePassService::LoadBattlePass(Context& context, const LoadBattlePassRequest& request) {
  // The front entry of each list is the default for a new pass and the replacement when a stored
  // pass names a definition that no longer exists.
  const auto speedups = parts.Definitions.All<BattlePassSpeedupDefinition>();
  const auto schedules = parts.Definitions.All<BattlePassScheduleDefinition>();
  // The message is logged before it is moved into the result; the other way round the log would
  // get a moved-from string.
  const auto refuse = [&](std::string error, LogLevel level) {
    level == LogLevel::Error ? logger.Error(error) : logger.Warning(error);
    return LoadBattlePassResult(std::move(error));
  };
  auto pass = parts.Passes.GetByUserId(context.Session.UserId);
  LoadBattlePassResult result;
  if (!pass) {
    const BattlePassDefinition* first = parts.Definitions.Find<BattlePassDefinition>(FirstBattlePassDefinitionId);
    if (first == nullptr) {
      return refuse("BattlePass definition was not found", LogLevel::Warning);
    }
    if (speedups.empty()) {
      return refuse("BattlePassSpeedup definition was not found", LogLevel::Warning);
    }
    if (schedules.empty()) {
      return refuse("BattlePass Schedule definition was not found", LogLevel::Warning);
    }
    // Create saves the pass at once, which is why the season, speedup and schedule are all tested
    // above it.
    pass = parts.Creator.Create(context.Session, *first, *speedups.front(), *schedules.front());
    // A player who already meets the requirement starts the season on this first load. Otherwise
    // the pass stays inactive with its default starting date, and a later UpdateBattlePass can
    // activate it.
    if (parts.Requirements.IsRequirementSatisfied(context.Session, first->Requirement)) {
      // The season starts at the schedule's own time point for the current time, not at the moment
      // the player happened to load.
      pass->StartingDate = BattlePassRules::GetLatestTimePoint(*schedules.front(), parts.Clock.UtcNow());
      pass->Status = BattlePassStatus::Active;
    }
  } else {
    const BattlePassDefinition* definition = parts.Definitions.Find(pass->DefinitionId);
    if (definition == nullptr) {
      return refuse(fmt::format("BattlePass definition with id {0} was not found", pass->DefinitionId.DefinitionId),
                    LogLevel::Error);
    }
    const BattlePassScheduleDefinition* schedule = parts.Definitions.Find(pass->ScheduleDefinition);
    // With nothing to fall back on, the pass is left as it is.
    if (schedule == nullptr && schedules.empty()) {
      return refuse("BattlePass Schedule definition was not found", LogLevel::Error);
    }
    // A lost speedup is replaced by the first one, or left alone when there is none; unlike a lost
    // schedule, it does not stop the load.
    if (parts.Definitions.Find(pass->SpeedupDefinition) == nullptr && !speedups.empty()) {
      pass->SpeedupDefinition = speedups.front()->Id;
    }
    if (schedule == nullptr) {
      schedule = schedules.front().get();
      pass->ScheduleDefinition = schedule->Id;
      // The stored starting date belonged to the lost schedule, so it is worked out again from the
      // replacement. This comes before UpdateStatus so that the status is judged on the repaired
      // pass.
      pass->StartingDate = BattlePassRules::GetLatestTimePoint(*schedule, parts.Clock.UtcNow());
    }
    BattlePassRules::UpdateStatus(*pass, *definition, parts.Clock.UtcNow(), TimeSpan());
    // ResetCurrencies tells the caller that the season's balances were zeroed on this load. For a
    // pass created just now it keeps its default.
    result.ResetCurrencies = UpdateBattlePass(context, *pass, *definition, *schedule, request.ShouldReloadExpired);
    // The season in force when the load began: after a renewal its premium balances have just been zeroed.
    PremiumCheck(context.Session, *pass, *definition);
  }
  // Covers the edits of both branches: the start and status set after Create's own save, and the
  // repairs made to an existing pass.
  parts.Passes.Save();
  result.CurrentBattlePass = *pass;
  return result;
}

// A player who has never held the currency has no balance record, which counts as 0.
std::int32_t BattlePassService::BalanceOf(const Session& session, Id currencyId) const {
  const auto balance = parts.Currencies.GetCurrencyByDefinition(session.UserId, currencyId);
  return balance ? balance->Amount : 0;
}

// Looks the pass up by the session's user and only then compares ids, so the id in a request can't
// reach another player's record. Callers dereference the pass's definition without a null test,
// relying on the null returned here when it is unknown.
BattlePassRepository::Pointer BattlePassService::FindPass(Context& context, Id passId) {
  auto pass = parts.Passes.GetByUserId(context.Session.UserId);
  // Another player's pass is as good as none.
  if (!pass || pass->Id != passId) {
    return nullptr;
  }
  const BattlePassDefinition* definition = parts.Definitions.Find(pass->DefinitionId);
  if (definition == nullptr) {
    return nullptr;
  }
  BattlePassRules::UpdateStatus(*pass, *definition, parts.Clock.UtcNow(), TimeSpan());
  // Without its schedule an inactive pass has no season to start; the next load repairs it.
  if (const BattlePassScheduleDefinition* schedule = parts.Definitions.Find(pass->ScheduleDefinition)) {
    // With reloadExpired false an expired season stays in place, so the stage index in the request
    // still refers to the season the player sees.
    UpdateBattlePass(context, *pass, *definition, *schedule, false);
  }
  PremiumCheck(context.Session, *pass, *definition);
  return pass;
}

DataResult<Reward> BattlePassService::Grant(Context& context, const BattlePassStageReward& track, bool video) {
  // A track either names a table kept among the definitions or carries its own. Just the named one
  // can be missing, so the null test below concerns selection rewards.
  const RewardTableDefinition* table =
      track.IsSelectionReward ? parts.Definitions.Find(track.SelectionRewardDefinition) : &track.RewardDefinition;
  if (table == nullptr) {
    return DataResult<Reward>::Failure("Reward table not found");
  }
  RewardTable rolled = parts.Roller.Roll(context.Session, *table);
  for (RewardRow& row : rolled.Rewards) {
    // The doubling is done on the rolled copy before it is distributed, so a rolled 50 is handed
    // out as 100 while the definition keeps its amounts.
    row.Amount *= video ? 2 : 1;
  }
  const TransactionCauseAnalyticData cause = MakeCause("BattlePass");
  return parts.Rewards.Distribute(context, rolled, &cause);
}

BattlePassClaimResult BattlePassService::ClaimStage(Context& context, const BattlePassClaimRequest& request) {
  // Refusals of the player's own doing are not logged.
  const auto refuse = [&](std::string error, std::optional<LogLevel> level = std::nullopt) {
    if (level == LogLevel::Error) {
      logger.Error(error);
    } else if (level == LogLevel::Warning) {
      logger.Warning(error);
    } else if (level == LogLevel::Debug) {
      logger.Debug(error);
    }
    return BattlePassClaimResult(std::move(error));
  };
  const auto pass = FindPass(context, request.BattlePassId);
  if (!pass) {
    return refuse(fmt::format("BattlePass with id {0} was not found", request.BattlePassId), LogLevel::Error);
  }
  const BattlePassDefinition& definition = *parts.Definitions.Find(pass->DefinitionId);
  // A refusal keeps nothing, not even the status just worked out: the host discards what a refused request saved, and
  // the next request works the status out again from the clock.
  if (pass->Status == BattlePassStatus::Inactive) {
    return refuse(fmt::format("BattlePass with id {0} is {1} while trying to claim stage {2}", request.BattlePassId,
                              BattlePassStatusName(pass->Status), request.StageIndex),
                  LogLevel::Warning);
  }
  // Must come before the stage is fetched below, because the request's index is then used on the
  // vector without another bounds check.
  if (!BattlePassRules::HasStage(*pass, definition, request.StageIndex)) {
    return refuse(fmt::format("BattlePass with id {0} has no stage {1}", request.BattlePassId, request.StageIndex),
                  LogLevel::Error);
  }
  bool isLast = false;
  const std::int32_t required = BattlePassRules::GetRequiredAmount(*pass, definition, request.StageIndex, isLast);
  // Points are a threshold and are not spent: with 300 points, stages requiring 100 and 300 both
  // pass, and one requiring 350 is refused. A requirement of 0 or less needs no balance at all.
  if (required >= 1 && BalanceOf(context.Session, definition.PointsCurrencyDefinition.DefinitionId) < required) {
    return refuse(fmt::format("BattlePass with id {0} doesnt have enough points to claim stage {1}",
                              request.BattlePassId, request.StageIndex),
                  LogLevel::Warning);
  }
  BattlePassStage& stage = pass->Stages[static_cast<std::size_t>(request.StageIndex)];
  if (stage.ClaimedFree && stage.ClaimedPaid) {
    return refuse(
        fmt::format("BattlePass with id {0} stage {1} is already claimed", request.BattlePassId, request.StageIndex),
        LogLevel::Debug);
  }
  // The last stage can be claimed repeatedly, so a counter limits it instead of the claimed flags.
  // With a limit of 3, counts 0, 1 and 2 pass and a count of 3 is refused.
  if (isLast && pass->LastRewardClaimedCount >= definition.LastRewardClaimLimit) {
    return refuse(fmt::format("BattlePass with id {0} reached it's last reward claim limit", request.BattlePassId));
  }
  // A track that was already claimed is dropped from the request, not refused. Asking for both
  // after the free one was taken grants the premium one alone, and the premium test below applies
  // just when that track is really due.
  const bool paid = request.IsPaid && !stage.ClaimedPaid;
  const bool free = request.IsFree && !stage.ClaimedFree;
  if (paid && !pass->IsPremiumPassActive) {
    return refuse(fmt::format("BattlePass with id {0} doesnt have premium pass active", request.BattlePassId));
  }
  // A last-stage claim that grants nothing would use up one of the season's claims for nothing.
  if (isLast && !paid && !free) {
    return refuse(
        fmt::format("BattlePass with id {0} stage {1} is already claimed", request.BattlePassId, request.StageIndex),
        LogLevel::Debug);
  }
  // The rewards are found through the slot stored in the stage, not through the request's index.
  const BattlePassStageDefinition& stageDefinition = definition.StageDefinitions[stage.DefinitionSlotIndex];
  BattlePassClaimResult result;
  bool paidGranted = false;
  bool freeGranted = false;
  if (paid) {
    auto granted = Grant(context, stageDefinition.PaidReward, request.IsVideo);
    if (granted.HasError()) {
      return refuse(granted.Error(), LogLevel::Warning);
    }
    result.Rewards.push_back(std::move(granted.Data()));
    paidGranted = true;
    // On the last stage the flag stays false, which is what keeps it open for the next claim.
    stage.ClaimedPaid = !isLast;
  }
  if (free) {
    // A free reward that cannot be granted refuses the whole claim, the premium one granted above included: the host
    // keeps nothing of a refused request, so the player can claim both once there is room.
    auto granted = Grant(context, stageDefinition.FreeReward, request.IsVideo);
    if (granted.HasError()) {
      return refuse(granted.Error(), LogLevel::Warning);
    }
    result.Rewards.push_back(std::move(granted.Data()));
    freeGranted = true;
    stage.ClaimedFree = !isLast;
  }
  if (isLast) {
    // Counts claims, not tracks: taking the free and premium rewards in one request uses up one
    // claim.
    ++pass->LastRewardClaimedCount;
  }
  // The event reports the tracks that were granted, which can be fewer than the request asked for.
  if (!result.Rewards.empty()) {
    ClaimBattlePassStageAnalyticsEvent event;
    event.BattlePassDefinitionId = pass->DefinitionId.DefinitionId;
    event.StageIndex = request.StageIndex;
    event.IsFree = freeGranted;
    event.IsPaid = paidGranted;
    event.IsVideo = request.IsVideo;
    parts.Analytics.Send(std::move(event));
  }
  if (request.IsVideo) {
    parts.Statistics.UpdateStatistic(context, AdWatchStatisticId, 1);
  }
  // Saved after the grants so that the flags and the counter are stored together; the answer is
  // copied last and shows both.
  parts.Passes.Save();
  result.BattlePass = *pass;
  return result;
}

BattlePassBuyStageResult BattlePassService::BuyStage(Context& context, const BattlePassBuyStageRequest& request) {
  const auto refuse = [&](std::string error) {
    logger.Error(error);
    return BattlePassBuyStageResult(std::move(error));
  };
  const auto pass = FindPass(context, request.BattlePassId);
  if (!pass) {
    return refuse(fmt::format("BattlePass with id {0} was not found", request.BattlePassId));
  }
  const BattlePassDefinition& definition = *parts.Definitions.Find(pass->DefinitionId);
  if (!BattlePassRules::HasStage(*pass, definition, request.StageIndex)) {
    return refuse(fmt::format("BattlePass with id {0} has no stage {1}", request.BattlePassId, request.StageIndex));
  }
  bool isLast = false;
  const std::int32_t required = BattlePassRules::GetRequiredAmount(*pass, definition, request.StageIndex, isLast);
  if (isLast) {
    return refuse("You cannot buy last reward stage with currency!");
  }
  const Id pointsId = definition.PointsCurrencyDefinition.DefinitionId;
  // With 300 points required and 120 held, 180 are missing; that amount sets the price and is
  // later added.
  const std::int32_t missing = required - BalanceOf(context.Session, pointsId);
  // A stage the points already cover has nothing to sell, and its price would be negative.
  if (missing <= 0) {
    return refuse(
        fmt::format("BattlePass with id {0} stage {1} is already reached", request.BattlePassId, request.StageIndex));
  }
  const BattlePassStageDefinition& stage = definition.StageDefinitions[static_cast<std::size_t>(request.StageIndex)];
  // A copy keeps the currency of the stage's price while its amount is replaced, leaving the
  // shared definition untouched.
  CurrencyTransactionDefinition price = stage.Price;
  price.Amount = request.ForFree ? 0 : BattlePassRules::GetMissingPointsPrice(stage, missing);
  // One cause serves both the charge and the added points, so they can be matched in analytics.
  // For a season named "Spring" and stage 4 its detail is "Spring_4".
  const TransactionCauseAnalyticData cause =
      MakeCause("BattlePassStagePurchase", fmt::format("{0}_{1}", definition.Name, request.StageIndex));
  if (!request.ForFree) {
    if (BalanceOf(context.Session, price.DefinitionId()) < price.Amount) {
      return refuse("You don't have enough currencies");
    }
    // The charge comes first, so points are not added when the payment fails.
    if (Result paid = parts.Teller.Subtract(context, {price}, &cause); paid.HasError()) {
      return refuse(paid.Error);
    }
  }
  // Adds exactly the shortfall, bringing 120 points to 300. The stage is then reached but not
  // claimed; its rewards still go through ClaimStage.
  const CurrencyTransactionDefinition points = MakeTransaction(pointsId, missing);
  if (Result added = parts.Teller.Add(context, {points}, &cause); added.HasError()) {
    return refuse(added.Error);
  }
  parts.Passes.Save();
  BuyStageBattlePassAnalyticsEvent event;
  event.BattlePassDefinitionId = pass->DefinitionId.DefinitionId;
  event.StageIndex = request.StageIndex;
  event.Price = price.Amount;
  parts.Analytics.Send(std::move(event));
  BattlePassBuyStageResult result;
  result.BattlePass = *pass;
  result.BattlePassPointsReward = points;
  return result;
}

}  // namespace Tavrin::Lumex
