/*
 * Checks quest progress, the lifetime of a quest collection and the reward a quest pays. Progress
 * is measured from the statistic's value when the quest was drawn, and the expiration is computed
 * once and stored in the collection, where the time checks read it. Absent values matter
 * throughout: no statistic, no expiration and no reward each have their own outcome.
 */
#include "model/personal_quest/personal_quest.h"

#include <gmock/gmock.h>

#include "base/json/json.h"

namespace Tavrin::Lumex {
namespace {

TEST(PersonalQuestRules, ProgressCountsFromTheDrawnValueAndStopsAtTheTarget) {
  const PersonalQuestDefinition definition{.Id = 1, .StatisticDefinition = 5, .Amount = 10};
  const PersonalQuest quest{.Id = 1, .Definition = 1, .InitialStatisticValue = 40};
  struct Case {
    std::optional<std::int64_t> Value;
    std::int32_t Progress;
    bool Completed;
  };
  // From 40, a value of 49 gives 9 and 50 reaches the target of 10. The growth from 5000000000
  // doesn't fit in 32 bits, so the cap has to come before the narrowing. A value of 30 would give
  // -10 but is floored at 0.
  for (const Case& each : {Case{std::nullopt, 0, false}, Case{40, 0, false}, Case{49, 9, false}, Case{50, 10, true},
                           Case{5000000000, 10, true}, Case{30, 0, false}}) {
    const Statistic statistic{.StatisticDefinitionId = 5, .Value = each.Value.value_or(0)};
    const Statistic* held = each.Value ? &statistic : nullptr;
    EXPECT_EQ(PersonalQuestRules::GetCurrentProgress(quest, definition, held), each.Progress)
        << each.Value.value_or(-1);
    EXPECT_EQ(PersonalQuestRules::IsCompleted(quest, definition, held), each.Completed) << each.Value.value_or(-1);
  }
}

TEST(PersonalQuestRules, ACollectionEndsItsHoursAfterTheMidnightThatBeganItsDay) {
  const DateTime noon = DateTime::FromDate(2027, 1, 4, 12);
  PersonalQuestCollectionDefinition daily{.Id = 1, .DurationInHours = 24};
  // The 24 hours run from midnight of January 4, not from noon, so they end at midnight of January
  // 5 and a collection made at noon has 12 hours left.
  PersonalQuestCollection collection{.Created = noon, .ExpirationDate = PersonalQuestRules::ExpirationOf(daily, noon)};
  EXPECT_EQ(collection.ExpirationDate, DateTime::FromDate(2027, 1, 5));
  EXPECT_EQ(PersonalQuestRules::GetTimeLeft(collection, noon), TimeSpan::FromHours(12));
  EXPECT_FALSE(PersonalQuestRules::IsExpired(collection, DateTime::FromDate(2027, 1, 4, 23, 59, 59)));
  // The expiration instant itself already counts as expired; one second earlier doesn't.
  EXPECT_TRUE(PersonalQuestRules::IsExpired(collection, DateTime::FromDate(2027, 1, 5)));
  EXPECT_EQ(PersonalQuestRules::GetTimeLeft(collection, DateTime::FromDate(2027, 1, 6)), TimeSpan());

  // Zero hours means no expiration at all. It is stored as an empty optional, and the JSON writes
  // an explicit null rather than leaving the key out.
  daily.DurationInHours = 0;
  collection.ExpirationDate = PersonalQuestRules::ExpirationOf(daily, noon);
  EXPECT_FALSE(collection.ExpirationDate.has_value());
  EXPECT_FALSE(PersonalQuestRules::IsExpired(collection, DateTime::FromDate(2099, 1, 1)));
  EXPECT_EQ(
      ToJson(collection),
      R"({"Id":0,"UserId":0,"Definition":{"DefinitionId":0},"Created":"2027-01-04T12:00:00Z","ExpirationDate":null})");
}

TEST(PersonalQuestRules, AQuestWithoutACurrencyOrAmountPaysNothing) {
  EXPECT_EQ(PersonalQuestRules::GetReward({.CurrencyRewardSelection = 1, .RewardAmount = 20}), MakeTransaction(1, 20));
  // Both parts are required: an amount of 0 or a currency left at its default gives an empty
  // optional, not a transaction worth nothing.
  EXPECT_FALSE(PersonalQuestRules::GetReward({.CurrencyRewardSelection = 1, .RewardAmount = 0}).has_value());
  EXPECT_FALSE(PersonalQuestRules::GetReward({.RewardAmount = 20}).has_value());
}

}  // namespace
}  // namespace Tavrin::Lumex
