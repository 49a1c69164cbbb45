#include "server/battle_pass/battle_pass_service.h"

#include <fmt/format.h>

namespace Tavrin::Lumex {

namespace {

std::string_view StatusName(BattlePassStatus status) {
  switch (status) {
    case BattlePassStatus::Active:
      return "Active";
    case BattlePassStatus::Inactive:
      return "Inactive";
    case BattlePassStatus::Downtime:
      return "Downtime";
    case BattlePassStatus::Expired:
      return "Expired";
  }
  return "Unknown";
}

}  // namespace

BattlePassService::BattlePassService(BattlePassServiceParts parts)
    : AService(BattlePassActions::ServiceId), parts(parts) {
  Register(BattlePassActions::Load, &BattlePassService::LoadBattlePass);
  Register(BattlePassActions::ClaimStage, &BattlePassService::ClaimStage);
  Register(BattlePassActions::BuyStage, &BattlePassService::BuyStage);
}

bool BattlePassService::IsRequirementSatisfied(const Session& session, const BattlePassRequirement& requirement) const {
  return requirement.RequiredInt != -1 && session.PlayerLevel >= requirement.RequiredInt;
}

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

bool BattlePassService::UpdateBattlePass(Context& context, BattlePass& pass, const BattlePassDefinition& current,
                                         const BattlePassScheduleDefinition& schedule, bool reloadExpired) {
  const DateTime now = parts.Clock.UtcNow();
  if (pass.Status == BattlePassStatus::Inactive) {
    if (!IsRequirementSatisfied(context.Session, current.Requirement)) {
      return false;
    }
    BattlePassRules::ActivateBattlePass(pass, current, schedule, now);
  } else if (pass.Status == BattlePassStatus::Expired && reloadExpired) {
    const BattlePassDefinition* next = parts.Definitions.Find(current.NextBattlePassDefinition);
    if (next == nullptr) {
      return false;
    }
    const BattlePassDefinition* afterNext = parts.Definitions.Find(next->NextBattlePassDefinition);
    if (IsRequirementSatisfied(context.Session, next->Requirement)) {
      BattlePassRules::ActivateBattlePass(pass, *next, schedule, now);
    } else if (afterNext != nullptr && IsRequirementSatisfied(context.Session, afterNext->Requirement)) {
      BattlePassRules::ActivateBattlePass(pass, *afterNext, schedule, now);
    } else {
      BattlePassRules::ClearBattlePass(pass, *next);
    }
  } else {
    return false;
  }
  ResetAccumulatedPoints(current, context.Session);
  return true;
}

LoadBattlePassResult BattlePassService::LoadBattlePass(Context& context, const LoadBattlePassRequest& request) {
  const auto speedups = parts.Definitions.All<BattlePassSpeedupDefinition>();
  const auto schedules = parts.Definitions.All<BattlePassScheduleDefinition>();
  auto pass = parts.Passes.GetByUserId(context.Session.UserId);
  LoadBattlePassResult result;
  if (!pass) {
    const BattlePassDefinition* first = parts.Definitions.Find<BattlePassDefinition>(FirstBattlePassDefinitionId);
    if (first == nullptr) {
      return LoadBattlePassResult(std::string("BattlePass definition was not found"));
    }
    if (speedups.empty()) {
      return LoadBattlePassResult(std::string("BattlePassSpeedup definition was not found"));
    }
    if (schedules.empty()) {
      return LoadBattlePassResult(std::string("BattlePass Schedule definition was not found"));
    }
    BattlePass created{.UserId = context.Session.UserId,
                       .DefinitionId = first->Id,
                       .Status = BattlePassStatus::Inactive,
                       .SpeedupDefinition = speedups.front()->Id,
                       .ScheduleDefinition = schedules.front()->Id};
    BattlePassRules::CreateStages(created, *first);
    pass = parts.Passes.Add(std::make_shared<BattlePass>(created));
    parts.Passes.Save();
    if (IsRequirementSatisfied(context.Session, first->Requirement)) {
      pass->StartingDate = BattlePassRules::GetLatestTimePoint(*schedules.front(), parts.Clock.UtcNow());
      pass->Status = BattlePassStatus::Active;
    }
  } else {
    const BattlePassDefinition* definition = parts.Definitions.Find(pass->DefinitionId);
    if (definition == nullptr) {
      return LoadBattlePassResult(
          fmt::format("BattlePass definition with id {0} was not found", pass->DefinitionId.DefinitionId));
    }
    if (parts.Definitions.Find(pass->SpeedupDefinition) == nullptr && !speedups.empty()) {
      pass->SpeedupDefinition = speedups.front()->Id;
    }
    const BattlePassScheduleDefinition* schedule = parts.Definitions.Find(pass->ScheduleDefinition);
    if (schedule == nullptr && !schedules.empty()) {
      schedule = schedules.front().get();
      pass->ScheduleDefinition = schedule->Id;
      pass->StartingDate = BattlePassRules::GetLatestTimePoint(*schedule, parts.Clock.UtcNow());
    }
    if (schedule == nullptr) {
      return LoadBattlePassResult(std::string("BattlePass Schedule definition was not found"));
    }
    BattlePassRules::UpdateStatus(*pass, *definition, parts.Clock.UtcNow(), TimeSpan());
    result.ResetCurrencies = UpdateBattlePass(context, *pass, *definition, *schedule, request.ShouldReloadExpired);
  }
  FindPass(context.Session, pass->Id);
  parts.Passes.Save();
  result.CurrentBattlePass = *pass;
  return result;
}

std::int32_t BattlePassService::BalanceOf(const Session& session, Id currencyId) const {
  const auto balance = parts.Currencies.GetCurrencyByDefinition(session.UserId, currencyId);
  return balance ? balance->Amount : 0;
}

BattlePassRepository::Pointer BattlePassService::FindPass(const Session& session, Id passId) {
  auto pass = parts.Passes.GetByUserId(session.UserId);
  // Another player's pass is as good as none.
  if (!pass || pass->Id != passId) {
    return nullptr;
  }
  const BattlePassDefinition* definition = parts.Definitions.Find(pass->DefinitionId);
  if (definition == nullptr) {
    return nullptr;
  }
  BattlePassRules::UpdateStatus(*pass, *definition, parts.Clock.UtcNow(), TimeSpan());
  const bool premium = BalanceOf(session, definition->PremiumBattlePassCurrencyDefinition.DefinitionId) >= 1 ||
                       BalanceOf(session, definition->PremiumPlusBattlePassCurrencyDefinition.DefinitionId) >= 1;
  if (premium && !pass->IsPremiumPassActive) {
    pass->IsPremiumPassActive = true;
    parts.Passes.Save();
  }
  return pass;
}

DataResult<Reward> BattlePassService::Grant(Context& context, const BattlePassStageReward& track, bool video) {
  const RewardTableDefinition* table =
      track.IsSelectionReward ? parts.Definitions.Find(track.SelectionRewardDefinition) : &track.RewardDefinition;
  if (table == nullptr) {
    return DataResult<Reward>::Failure("Reward table not found");
  }
  RewardTable rolled = parts.Roller.Roll(context.Session, *table);
  for (RewardRow& row : rolled.Rewards) {
    row.Amount *= video ? 2 : 1;
  }
  const TransactionCauseAnalyticData cause = MakeCause("BattlePass");
  return parts.Rewards.Distribute(context, rolled, &cause);
}

BattlePassClaimResult BattlePassService::ClaimStage(Context& context, const BattlePassClaimRequest& request) {
  const auto pass = FindPass(context.Session, request.BattlePassId);
  if (!pass) {
    return BattlePassClaimResult(fmt::format("BattlePass with id {0} was not found", request.BattlePassId));
  }
  const BattlePassDefinition& definition = *parts.Definitions.Find(pass->DefinitionId);
  if (pass->Status == BattlePassStatus::Inactive) {
    parts.Passes.Save();
    return BattlePassClaimResult(fmt::format("BattlePass with id {0} is {1} while trying to claim stage {2}",
                                             request.BattlePassId, StatusName(pass->Status), request.StageIndex));
  }
  if (!BattlePassRules::HasStage(*pass, definition, request.StageIndex)) {
    return BattlePassClaimResult(
        fmt::format("BattlePass with id {0} has no stage {1}", request.BattlePassId, request.StageIndex));
  }
  bool isLast = false;
  const std::int32_t required = BattlePassRules::GetRequiredAmount(*pass, definition, request.StageIndex, isLast);
  if (required >= 1 && BalanceOf(context.Session, definition.PointsCurrencyDefinition.DefinitionId) < required) {
    return BattlePassClaimResult(fmt::format("BattlePass with id {0} doesnt have enough points to claim stage {1}",
                                             request.BattlePassId, request.StageIndex));
  }
  BattlePassStage& stage = pass->Stages[static_cast<std::size_t>(request.StageIndex)];
  if (stage.ClaimedFree && stage.ClaimedPaid) {
    return BattlePassClaimResult(
        fmt::format("BattlePass with id {0} stage {1} is already claimed", request.BattlePassId, request.StageIndex));
  }
  if (isLast && pass->LastRewardClaimedCount >= definition.LastRewardClaimLimit) {
    return BattlePassClaimResult(
        fmt::format("BattlePass with id {0} reached it's last reward claim limit", request.BattlePassId));
  }
  const bool paid = request.IsPaid && !stage.ClaimedPaid;
  const bool free = request.IsFree && !stage.ClaimedFree;
  if (paid && !pass->IsPremiumPassActive) {
    return BattlePassClaimResult(
        fmt::format("BattlePass with id {0} doesnt have premium pass active", request.BattlePassId));
  }
  // A last-stage claim that grants nothing would use up one of the season's claims for nothing.
  if (isLast && !paid && !free) {
    return BattlePassClaimResult(
        fmt::format("BattlePass with id {0} stage {1} is already claimed", request.BattlePassId, request.StageIndex));
  }
  BattlePassClaimResult result;
  const auto grant = [&](const BattlePassStageReward& track) {
    auto granted = Grant(context, track, request.IsVideo);
    if (granted.HasError) {
      result.Error = granted.Error;
      return false;
    }
    result.Rewards.push_back(std::move(*granted.Data));
    return true;
  };
  if (paid && grant(definition.StageDefinitions[stage.DefinitionSlotIndex].PaidReward) && !isLast) {
    stage.ClaimedPaid = true;
  }
  if (!result.HasError() && free && grant(definition.StageDefinitions[stage.DefinitionSlotIndex].FreeReward) &&
      !isLast) {
    stage.ClaimedFree = true;
  }
  if (isLast && !result.Rewards.empty()) {
    ++pass->LastRewardClaimedCount;
  }
  if (request.IsVideo) {
    parts.Statistics.UpdateStatistic(context, AdWatchStatisticId, 1);
  }
  parts.Passes.Save();
  result.BattlePass = *pass;
  return result;
}

BattlePassBuyStageResult BattlePassService::BuyStage(Context& context, const BattlePassBuyStageRequest& request) {
  const auto pass = FindPass(context.Session, request.BattlePassId);
  if (!pass) {
    return BattlePassBuyStageResult(fmt::format("BattlePass with id {0} was not found", request.BattlePassId));
  }
  const BattlePassDefinition& definition = *parts.Definitions.Find(pass->DefinitionId);
  if (!BattlePassRules::HasStage(*pass, definition, request.StageIndex)) {
    return BattlePassBuyStageResult(
        fmt::format("BattlePass with id {0} has no stage {1}", request.BattlePassId, request.StageIndex));
  }
  bool isLast = false;
  const std::int32_t required = BattlePassRules::GetRequiredAmount(*pass, definition, request.StageIndex, isLast);
  if (isLast) {
    return BattlePassBuyStageResult(std::string("You cannot buy last reward stage with currency!"));
  }
  const Id pointsId = definition.PointsCurrencyDefinition.DefinitionId;
  const std::int32_t missing = required - BalanceOf(context.Session, pointsId);
  // A stage the points already cover has nothing to sell, and its price would be negative.
  if (missing <= 0) {
    return BattlePassBuyStageResult(
        fmt::format("BattlePass with id {0} stage {1} is already reached", request.BattlePassId, request.StageIndex));
  }
  const BattlePassStageDefinition& stage = definition.StageDefinitions[static_cast<std::size_t>(request.StageIndex)];
  CurrencyTransactionDefinition price = stage.Price;
  price.Amount = request.ForFree ? 0 : BattlePassRules::GetMissingPointsPrice(stage, missing);
  const TransactionCauseAnalyticData cause =
      MakeCause("BattlePassStagePurchase", fmt::format("{0}_{1}", definition.Name, request.StageIndex));
  if (!request.ForFree) {
    if (BalanceOf(context.Session, price.DefinitionId()) < price.Amount) {
      return BattlePassBuyStageResult(std::string("You don't have enough currencies"));
    }
    parts.Teller.Subtract(context, {price}, &cause);
  }
  const CurrencyTransactionDefinition points = MakeTransaction(pointsId, missing);
  parts.Teller.Add(context, {points}, &cause);
  parts.Passes.Save();
  BattlePassBuyStageResult result;
  result.BattlePass = *pass;
  result.BattlePassPointsReward = points;
  return result;
}

}  // namespace Tavrin::Lumex
