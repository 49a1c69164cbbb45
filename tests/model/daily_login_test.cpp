/*
 * Checks the daily login track's day counting, missed days and expiry against fixed clock times,
 * with a three-reward definition that lasts seven days.
 */
#include "model/daily_login/daily_login.h"

#include <gmock/gmock.h>

namespace Tavrin::Lumex {
namespace {

TEST(DailyLoginRules, CountWholeDaysFromTheTracksStartAndItsLastLogin) {
  DefinitionSet definitions;
  DailyLoginDefinition week{
      .Id = 1, .Rewards = std::vector<RewardRowDefinition>(3), .ExpirationTime = TimeSpan::FromDays(7)};
  definitions.Put(week);
  const DateTime start = DateTime::FromDate(2027, 1, 4);
  DailyLogin track{.LastResetDate = start, .LastLoginDay = start, .Definition = 1};

  EXPECT_EQ(DailyLoginRules::GetCurrentStage(track, start + TimeSpan::FromHours(23)), 0);
  EXPECT_EQ(DailyLoginRules::GetCurrentStage(track, start + TimeSpan::FromHours(49)), 2);
  // A clock set back gives a negative stage, which no claim may pay.
  EXPECT_EQ(DailyLoginRules::GetCurrentStage(track, start - TimeSpan::FromHours(25)), -1);
  EXPECT_EQ(DailyLoginRules::GetNextStage(track, definitions), 0);
  // Day 0 was not claimed.
  EXPECT_TRUE(DailyLoginRules::DoesUserMissedStage(track, start + TimeSpan::FromHours(25)));
  track.LastClaimedStage = 0;
  // At 25 hours day 1 is running and can still be claimed; at 49 hours it is day 2, and day 1 was
  // missed.
  EXPECT_FALSE(DailyLoginRules::DoesUserMissedStage(track, start + TimeSpan::FromHours(25)));
  EXPECT_TRUE(DailyLoginRules::DoesUserMissedStage(track, start + TimeSpan::FromHours(49)));
  EXPECT_EQ(DailyLoginRules::GetTimeLeftToNextStage(track, start + TimeSpan::FromHours(20)), TimeSpan::FromHours(4));
  // The next stage is already due, so the wait is zero and not negative.
  EXPECT_EQ(DailyLoginRules::GetTimeLeftToNextStage(track, start + TimeSpan::FromHours(30)), TimeSpan());
  // The last instant still belongs to the track, which expires one tick later.
  EXPECT_FALSE(DailyLoginRules::IsExpired(track, definitions, start + TimeSpan::FromDays(7)));
  EXPECT_TRUE(DailyLoginRules::IsExpired(track, definitions, start + TimeSpan::FromDays(7) + TimeSpan::FromTicks(1)));

  track.LastClaimedStage = 2;
  // Stage 2 is the last of three rewards, so no stage follows it.
  EXPECT_EQ(DailyLoginRules::GetNextStage(track, definitions), DailyLoginRules::NoNextStage);
  track.Definition = 9;
  // Definition 9 is not in the set, and a track without its definition has no time left.
  EXPECT_EQ(DailyLoginRules::GetTimeLeft(track, definitions, start), TimeSpan());
  EXPECT_EQ(FromJson<DailyLoginDefinition>(R"({"Id":2})").ExpirationTime, TimeSpan::FromDays(1));
}

}  // namespace
}  // namespace Tavrin::Lumex
