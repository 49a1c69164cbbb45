/*
 * Turns stored experience into levels, rolls the rewards those levels owe and pays them out on a
 * claim. The record's experience decides the level; the session's level is a working copy that
 * CatchUp and IncreaseExperience raise from it and do not lower. IncreaseExperience leaves the
 * rolled rows in the record through PayLevels, and ClaimLevelUpReward later hands them to the
 * distributor, whose grant may add experience again. The bonus is rolled when it is claimed and is
 * not kept in the record.
 */
#include "server/level/player_level_service.h"

#include <fmt/format.h>

#include "model/common/bounded.h"
#include "model/reward/reward_roll.h"
#include "server/reward/reward_distributor.h"

namespace Tavrin::Lumex {

PlayerLevelRepository::Pointer PlayerLevelRepository::GetPlayerLevelByUserId(Id userId) const {
  return Table().FirstOrDefault([&](Id, const PlayerLevel& record) { return record.UserId == userId; });
}

// The roll takes the player's trains as values, so they are copied out first. The loop passes over
// the trains of all players, so its cost grows with the whole table.
RewardTable ExperienceDistributor::Roll(const Session& session, const RewardTableDefinition& definition) {
  std::vector<Train> owned;
  for (const auto& train : trains.GetAll()) {
    if (train->UserId == session.UserId) {
      owned.push_back(*train);
    }
  }
  return RollReward(definition, random, {.Definitions = definitions, .OwnedTrains = owned});
}

PlayerLevelRepository::Pointer ExperienceDistributor::CatchUp(Session& session) const {
  const auto record = levels.GetPlayerLevelByUserId(session.UserId);
  if (!record) {
    return nullptr;
  }
  // A record without a chart is still returned, with the session's level left as it was; null
  // means that the player has no record.
  if (const PlayerLevelDefinition* chart = ChartOf(*record)) {
    session.PlayerLevel = std::max(session.PlayerLevel, LevelForExperience(*chart, record->Experience));
  }
  return record;
}

bool ExperienceDistributor::IncreaseExperience(Session& session, std::int32_t gained) {
  const auto record = levels.GetPlayerLevelByUserId(session.UserId);
  if (!record) {
    return false;
  }
  const PlayerLevelDefinition* chart = ChartOf(*record);
  bool leveledUp = false;
  if (chart != nullptr) {
    // The level held before counts from the stored experience too, so that a session that has not loaded the level
    // yet does not take the levels already held for new ones.
    session.PlayerLevel = std::max(session.PlayerLevel, LevelForExperience(*chart, record->Experience));
    record->Experience = BoundedAdd(record->Experience, gained);
    // Read after the session was raised to the level already held: if the stored experience is
    // worth level 4 and the gain reaches 6, a session still at 1 starts from 4, and only levels 5
    // and 6 are paid.
    const std::int32_t before = session.PlayerLevel;
    const std::int32_t reached = LevelForExperience(*chart, record->Experience);
    // The level rises by one before each call, so the handler sees every level in turn; a jump to
    // the last one would hide the levels between from it.
    while (session.PlayerLevel < reached) {
      ++session.PlayerLevel;
      leveledUp = true;
      if (onLevelReached) {
        onLevelReached(session);
      }
    }
    if (leveledUp) {
      PayLevels(session, *record, *chart, before);
    }
  } else {
    record->Experience = BoundedAdd(record->Experience, gained);
  }
  // One save after both branches covers the new experience and any reward PayLevels has put into
  // the record.
  levels.Save();
  return leveledUp;
}

// A table that was already received still lies in the record, so the flag decides whether its rows
// are carried over; without that check they would be paid again.
void ExperienceDistributor::PayLevels(const Session& session, PlayerLevel& record, const PlayerLevelDefinition& chart,
                                      std::int32_t before) {
  // The one reward to claim holds the rows of every level reached since the last claim, so that a gain that passes
  // several levels, or one made before the last reward was claimed, loses none; it keeps the table of the last level.
  std::optional<RewardTable> pending = record.RewardReceived ? std::nullopt : record.Reward;
  // From 3 to 5 this rolls levels 4 and 5. A level the chart does not list adds nothing and does
  // not stop the later ones.
  for (std::int32_t level = before + 1; level <= session.PlayerLevel; ++level) {
    const LevelDescriptor* descriptor = chart.Levels.Find(level);
    if (descriptor == nullptr) {
      continue;
    }
    RewardTable rolled = Roll(session, descriptor->RewardDefinition);
    if (pending) {
      rolled.Rewards.insert(rolled.Rewards.begin(), pending->Rewards.begin(), pending->Rewards.end());
    }
    pending = std::move(rolled);
  }
  // With nothing pending the record keeps its flag, so it does not offer a claim without a reward
  // behind it.
  if (pending) {
    record.Reward = std::move(pending);
    record.RewardReceived = false;
  }
}

PlayerLevelService::PlayerLevelService(ExperienceDistributor& experience, RewardDistributor& rewards,
                                       StatisticsCollector& statistics)
    : experience(experience), rewards(rewards), statistics(statistics) {
  Register(PlayerLevelActions::Load, &PlayerLevelService::Load);
  Register(PlayerLevelActions::ClaimLevelUpReward, &PlayerLevelService::ClaimLevelUpReward);
  Register(PlayerLevelActions::ClaimLevelUpBonusReward, &PlayerLevelService::ClaimLevelUpBonusReward);
}

LoadPlayerLevelResult PlayerLevelService::Load(Session& session, const LoadPlayerLevelRequest& /*request*/) {
  const auto record = experience.CatchUp(session);
  if (!record) {
    return LoadPlayerLevelResult(fmt::format("Player level of user {} was not found", session.UserId));
  }
  LoadPlayerLevelResult result;
  result.PlayerLevel = record;
  return result;
}

ClaimLevelUpRewardResult PlayerLevelService::ClaimLevelUpReward(Context& context) {
  const auto record = experience.CatchUp(context.Session);
  if (!record) {
    return ClaimLevelUpRewardResult(fmt::format("Player level of user {} was not found", context.Session.UserId));
  }
  // A claim sets the flag but leaves the table in place, so a table alone does not mean that
  // something is still owed; a player who has reached no new level may have no table at all.
  if (record->RewardReceived || !record->Reward) {
    return ClaimLevelUpRewardResult(std::string(RewardAlreadyReceived));
  }
  const TransactionCauseAnalyticData cause = MakeCause("PlayerLevel", std::to_string(context.Session.PlayerLevel));
  // A copy, because a level reached during the grant makes PayLevels replace the record's table
  // while this one is being distributed.
  const RewardTable reward = *record->Reward;
  // Marked before the grant, whose experience may reach the next level and roll that level's reward.
  record->RewardReceived = true;
  auto granted = rewards.Distribute(context, reward, &cause);
  if (granted.HasError()) {
    // The warehouse could not take it: it stays to be claimed.
    record->RewardReceived = false;
    return ClaimLevelUpRewardResult(granted.Error());
  }
  ClaimLevelUpRewardResult result;
  result.Reward = std::move(granted.Data());
  return result;
}

ClaimLevelUpBonusRewardResult PlayerLevelService::ClaimLevelUpBonusReward(Context& context) {
  const auto record = experience.CatchUp(context.Session);
  // A missing record, a missing chart and a level the chart does not list all end as a null
  // descriptor, so the one check below answers them all.
  const PlayerLevelDefinition* chart = record ? experience.ChartOf(*record) : nullptr;
  const LevelDescriptor* descriptor = chart ? chart->Levels.Find(context.Session.PlayerLevel) : nullptr;
  if (descriptor == nullptr || descriptor->AdBonusRewardDefinition.RewardRowDefinitions.empty()) {
    return ClaimLevelUpBonusRewardResult(std::string(RewardNotDefined));
  }
  const RewardTable bonus = experience.Roll(context.Session, descriptor->AdBonusRewardDefinition);
  const TransactionCauseAnalyticData cause = MakeCause("PlayerLevel", std::to_string(context.Session.PlayerLevel));
  auto granted = rewards.Distribute(context, bonus, &cause);
  if (granted.HasError()) {
    return ClaimLevelUpBonusRewardResult(granted.Error());
  }
  // Counted only after the grant went through, so a refused bonus leaves the statistic unchanged.
  statistics.UpdateStatistic(context, descriptor->AdWatchStatistic.DefinitionId, 1);
  ClaimLevelUpBonusRewardResult result;
  result.Reward = std::move(granted.Data());
  return result;
}

void CreatePlayerLevel(PlayerLevelRepository& levels, Session& session, Id definitionId) {
  PlayerLevel record;
  record.UserId = session.UserId;
  record.DefinitionId = definitionId;
  levels.Add(std::make_shared<PlayerLevel>(record));
  levels.Save();
  session.PlayerLevel = 1;
}

}  // namespace Tavrin::Lumex
