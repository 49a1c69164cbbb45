/*
 * Works out a quest's progress, completion and reward, and a collection's end. It reads the
 * records the caller passes in and changes none of them. Progress and completion both rest on
 * `Growth`, the statistic's value less the value kept at the draw.
 */
#include "model/personal_quest/personal_quest.h"

#include <algorithm>

namespace Tavrin::Lumex::PersonalQuestRules {

std::int64_t GetCurrentTarget(const PersonalQuestDefinition& definition) {
  return definition.Amount;
}

namespace {

std::int64_t Growth(const PersonalQuest& quest, const Statistic* statistic) {
  return statistic == nullptr ? 0 : statistic->Value - quest.InitialStatisticValue;
}

}  // namespace

std::int32_t GetCurrentProgress(const PersonalQuest& quest, const PersonalQuestDefinition& definition,
                                const Statistic* statistic) {
  const std::int64_t target = std::max<std::int64_t>(GetCurrentTarget(definition), 0);
  // With a target of 5, a growth of 8 shows 5 and a growth of -2 shows 0; the cap at a 32-bit
  // target also keeps the cast in range.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(Growth(quest, statistic), 0, target));
}

bool IsCompleted(const PersonalQuest& quest, const PersonalQuestDefinition& definition, const Statistic* statistic) {
  // Uses the growth unclamped; a missing statistic counts as 0, which meets a target of 0 or less.
  return Growth(quest, statistic) >= GetCurrentTarget(definition);
}

std::optional<DateTime> ExpirationOf(const PersonalQuestCollectionDefinition& definition, DateTime now) {
  if (definition.DurationInHours <= 0) {
    return std::nullopt;
  }
  // Drawn at 18:00 with 24 hours, it ends at the next midnight, 6 hours later.
  return now.Date() + TimeSpan::FromHours(definition.DurationInHours);
}

bool IsExpired(const PersonalQuestCollection& collection, DateTime now) {
  // The end moment itself already counts as expired, as in `GetTimeLeft`.
  return collection.ExpirationDate && *collection.ExpirationDate <= now;
}

TimeSpan GetTimeLeft(const PersonalQuestCollection& collection, DateTime now) {
  if (!collection.ExpirationDate || *collection.ExpirationDate <= now) {
    return TimeSpan();
  }
  return *collection.ExpirationDate - now;
}

std::optional<CurrencyTransactionDefinition> GetReward(const PersonalQuestDefinition& definition) {
  if (definition.CurrencyRewardSelection.IsEmpty() || definition.RewardAmount <= 0) {
    return std::nullopt;
  }
  return MakeTransaction(definition.CurrencyRewardSelection.DefinitionId, definition.RewardAmount);
}

}  // namespace Tavrin::Lumex::PersonalQuestRules
