/*
 * Keeps the client's level in step with its experience between answers of the server. Load takes
 * the record and derives the level from it; after that IncreaseExperience adds each gain and
 * climbs one level at a time, telling the handlers. The two claims send a request and, on success,
 * hand the reward to RewardApi::Take together with this object, so that experience in a reward can
 * raise the level too. The progress and threshold queries work from the cached level, so the level
 * and the record have to move together.
 */
#include "client/level/player_level_api.h"

#include "client/reward/reward_api.h"
#include "model/common/bounded.h"

namespace Tavrin::Lumex {

// An error keeps the old record and level. An answer without a record clears it and puts the level
// back to 1. The level is set directly, so the level handlers hear nothing of a load.
Task<Result> PlayerLevelApi::Load() {
  const LoadPlayerLevelResult answer = co_await serviceFacade.Ask(PlayerLevelActions::Load, {});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  record = answer.PlayerLevel ? std::optional(*answer.PlayerLevel) : std::nullopt;
  const PlayerLevelDefinition* chart = Chart();
  level = chart && record ? LevelForExperience(*chart, record->Experience) : 1;
  co_return Result();
}

// Without a record, or for a gain of 0, nothing happens at all: no handler is told and no
// analytics event goes out.
void PlayerLevelApi::IncreaseExperience(std::int32_t gained, std::string source) {
  if (gained == 0 || !record) {
    return;
  }
  record->Experience = BoundedAdd(record->Experience, gained);
  if (const PlayerLevelDefinition* chart = Chart()) {
    // With thresholds of 100 for level 4 and 250 for level 5, a player of level 3 with 90
    // experience who gains 200 has 290 and reaches 5: the handlers hear 4, then 5.
    const std::int32_t reached = LevelForExperience(*chart, record->Experience);
    // As the server does: the last level reached holds a reward to claim, which the server has rolled.
    if (level < reached && chart->Levels.Find(reached) != nullptr) {
      record->RewardReceived = false;
    }
    while (level < reached) {
      // Raised before the handlers run, so that one asking for Level() gets the number it is told.
      ++level;
      // A handler may unregister while it is told.
      const auto told = handlers;
      for (const auto& [registration, handler] : told) {
        handler(level);
      }
    }
  }
  // One event for the whole gain, with the level after the climb. It is sent even when no chart
  // was found and the level could not move.
  ExperienceGainedAnalyticsEvent event;
  event.Amount = gained;
  event.Trigger = std::move(source);
  event.PlayerLevel = level;
  analytics.Send(std::move(event));
}

std::uint64_t PlayerLevelApi::RegisterLevelHandler(ClientLevelHandler handler) {
  handlers.emplace_back(++lastRegistration, std::move(handler));
  return lastRegistration;
}

void PlayerLevelApi::UnregisterLevelHandler(std::uint64_t registration) {
  std::erase_if(handlers, [registration](const auto& entry) { return entry.first == registration; });
}

void PlayerLevelApi::ReplaceRecord(const Lumex::PlayerLevel& answered) {
  record = answered;
}

void PlayerLevelApi::MirrorReward(const Reward& reward, std::string source) {
  RewardApi::Take(rewards, stock, this, reward, source);
}

Task<ClaimLevelUpRewardResult> PlayerLevelApi::ClaimLevelUpReward() {
  ClaimLevelUpRewardResult answer = co_await serviceFacade.Ask(PlayerLevelActions::ClaimLevelUpReward);
  if (answer.HasError()) {
    co_return ClaimLevelUpRewardResult(answer.Error);
  }
  // Claimed before its experience is taken in, which may reach a level with a reward of its own.
  if (record) {
    record->RewardReceived = true;
  }
  if (answer.Reward) {
    MirrorReward(*answer.Reward, "level_up_reward");
  }
  co_return answer;
}

Task<ClaimLevelUpBonusRewardResult> PlayerLevelApi::ClaimLevelUpBonusReward() {
  ClaimLevelUpBonusRewardResult answer = co_await serviceFacade.Ask(PlayerLevelActions::ClaimLevelUpBonusReward);
  if (answer.HasError()) {
    co_return ClaimLevelUpBonusRewardResult(answer.Error);
  }
  if (answer.Reward) {
    MirrorReward(*answer.Reward, "level_up_bonus_reward");
  }
  co_return answer;
}

float PlayerLevelApi::CurrentLevelProgress() const {
  const PlayerLevelDefinition* chart = Chart();
  if (chart == nullptr || !record) {
    return 0;
  }
  const LevelDescriptor* current = chart->Levels.Find(level);
  const LevelDescriptor* next = chart->Levels.Find(level + 1);
  // The top level has no next row. The test on the thresholds also keeps the divisor below above
  // zero.
  if (current == nullptr || next == nullptr || next->Experience <= current->Experience) {
    return 1;
  }
  // With 100 for this level, 300 for the next and 150 experience, this is 50 / 200 = 0.25.
  return static_cast<float>(record->Experience - current->Experience) /
         static_cast<float>(next->Experience - current->Experience);
}

const LevelDescriptor* PlayerLevelApi::FindLevel(std::int32_t number, std::string_view missing) const {
  const PlayerLevelDefinition* chart = Chart();
  if (chart == nullptr) {
    logger.Error("PlayerLevel with definitionId {0} was not found", record ? record->DefinitionId.DefinitionId : 0);
    return nullptr;
  }
  const LevelDescriptor* row = chart->Levels.Find(number);
  if (row == nullptr) {
    logger.Error(missing);
  }
  return row;
}

std::int32_t PlayerLevelApi::CurrentLevelExperience() const {
  const LevelDescriptor* row = FindLevel(level, "Could not find current level experience");
  return row ? row->Experience : 0;
}

std::int32_t PlayerLevelApi::NextLevelExperience() const {
  const LevelDescriptor* row = FindLevel(level + 1, "Could not find next level experience");
  return row ? row->Experience : 0;
}

const RewardTableDefinition* PlayerLevelApi::CurrentLevelAdRewards() const {
  const LevelDescriptor* row = FindLevel(level, "Could not find current level ad rewards");
  // Points into the chart that the definitions hold, so the caller does not own it.
  return row ? &row->AdBonusRewardDefinition : nullptr;
}

}  // namespace Tavrin::Lumex
