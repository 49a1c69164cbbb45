/*
 * Loads the player's achievements from the service, wraps each in a listener registered with the
 * statistics, and claims completed stages. The listeners get their statistic, progress and
 * completion from the AchievementListening rules, which look definitions up by id. A claim writes
 * the new stage back into the listener, which HasUnclaimedAchievements then reads.
 */
#include "client/achievements/achievement_api.h"

#include <fmt/format.h>

#include "client/reward/reward_api.h"

namespace Tavrin::Lumex {

// An achievement whose definition is unknown follows statistic Id(0), and Completed answers false
// for it.
Id AchievementListening::StatisticOf(const Achievement& achievement, const DefinitionSet& definitions) {
  const AchievementDefinition* definition = definitions.Find(achievement.Definition);
  return definition ? definition->StatisticDefinition.DefinitionId : Id(0);
}

std::int32_t AchievementListening::Progress(const Achievement& achievement, const DefinitionSet& /*definitions*/,
                                            const Statistic* statistic) {
  return AchievementRules::GetCurrentProgress(achievement, statistic);
}

bool AchievementListening::Completed(const Achievement& achievement, const DefinitionSet& definitions,
                                     const Statistic* statistic) {
  const AchievementDefinition* definition = definitions.Find(achievement.Definition);
  return definition != nullptr && AchievementRules::IsCompleted(achievement, *definition, statistic);
}

void AchievementApi::Forget() {
  statistics.RemoveListeners(listeners);
}

Task<Result> AchievementApi::Load() {
  const LoadAchievementsResult answer = co_await serviceFacade.Ask(AchievementActions::LoadAchievements, {});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  // Done only once the answer is known to be good, so a failed load leaves the earlier listeners
  // at work.
  Forget();
  for (const Achievement& record : answer.Achievements) {
    // The listener lives on the heap, so the reference registered here still holds after the
    // pointer moves into the map.
    auto listener = std::make_unique<AchievementStatisticListener>(record, definitions);
    statistics.RegisterListener(*listener);
    listeners.insert_or_assign(record.Id, std::move(listener));
  }
  co_return Result();
}

Task<ClaimAchievementResult> AchievementApi::CollectAchievement(Id achievementId) {
  if (!listeners.contains(achievementId)) {
    co_return ClaimAchievementResult(std::string(AchievementNotFound));
  }
  ClaimAchievementResult answer = co_await serviceFacade.Ask(AchievementActions::CollectAchievements, {achievementId});
  if (answer.HasError()) {
    co_return answer;
  }
  // Looked up again: a load while the claim was on its way replaces the listeners.
  if (const auto found = listeners.find(achievementId); found != listeners.end() && answer.Achievement) {
    // Only the stage is copied; the listener keeps the rest of its record.
    found->second->Followed().Stage = answer.Achievement->Stage;
  }
  // The currency is taken even when the listener has gone in the meantime, since the service has
  // already granted it. Without a known definition the cause ends in a bare underscore.
  if (answer.Reward.Amount != 0) {
    const AchievementDefinition* definition =
        answer.Achievement ? definitions.Find(answer.Achievement->Definition) : nullptr;
    RewardApi::TakeCurrency(rewards, balances, answer.Reward,
                            fmt::format("{}_{}", AchievementCause, definition ? definition->Name : ""));
  }
  co_return answer;
}

bool AchievementApi::HasUnclaimedAchievements() const {
  for (const auto& [id, listener] : listeners) {
    if (listener->IsCompleted()) {
      return true;
    }
  }
  return false;
}

}  // namespace Tavrin::Lumex
