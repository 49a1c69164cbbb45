// The daily login track through its client API over the request road, day by day on the virtual clock.
#include <gmock/gmock.h>

#include "client/daily_login/daily_login_api.h"
#include "server/daily_login/daily_login_service.h"
#include "support/client_world.h"

namespace Tavrin::Lumex {
namespace {

// The statistic that the track raises on login days after the first.
constexpr Id LoginDays = 60;

// Fixture with the daily login service over the real dispatcher. The track has three stages, lasts
// seven days and takes players up to level 10; the session is set to level 3 to fall within it.
class DailyLoginRoad : public testing::Test, public Testing::ClientWorld {
 protected:
  DailyLoginRoad() {
    DailyLoginDefinition week{.Id = 1,
                              .Name = "Week",
                              .StatisticDefinition = LoginDays,
                              .MaxLevelRequirement = 10,
                              .ExpirationTime = TimeSpan::FromDays(7)};
    for (const std::int32_t amount : {10, 20, 30}) {
      // The range runs from 1 to the amount, yet tests expect exactly 10, 20 and 30: a stage pays
      // the top of its range and not a roll.
      RewardRowDefinition row{.Min = 1, .Max = amount, .Probability = 1};
      row.Reference.Type = CurrencyRewardType;
      row.Reference.SetDefinition(Testing::Gold);
      week.Rewards.push_back(row);
    }
    world.definitions.Put(week);
    world.session.PlayerLevel = 3;
    dispatcher.Add(std::shared_ptr<IService>(&service, [](IService*) {}));
  }

  // Dereferences the server's track of user 1, so a test has to load once before it calls this.
  const DailyLogin& Stored() const { return *tracks.GetDailyLoginByUserId(1); }
  std::int64_t LoginsCounted() const { return world.collector.GetUserStatistic(world.session, LoginDays).Value; }
  void NextDay(int days = 1) { world.clock.Advance(TimeSpan::FromDays(days)); }
  void ExpectInStep() {
    // Stops this helper before the next line would dereference an empty copy.
    ASSERT_TRUE(api.DailyLogin());
    EXPECT_EQ(*api.DailyLogin(), Stored());
    EXPECT_EQ(currencyApi.Balances().Get(Testing::Gold).Amount, world.Balance(Testing::Gold));
  }

  std::shared_ptr<Testing::MemoryTable> table = std::make_shared<Testing::MemoryTable>("DailyLoginTable");
  DailyLoginRepository tracks{table};
  // A fixed seed makes the rolls the same in each run.
  Xoshiro256p dice{5};
  DailyLoginCreator creator{tracks, world.definitions, dice, world.clock};
  DailyLoginService service{tracks, world.collector, world.clock, creator, rewards, world.definitions};
  DailyLoginApi api{services, stock, world.definitions, &levelApi};
};

TEST_F(DailyLoginRoad, PaysEachDaysStageOnceAtItsMostAndCountsEveryLaterLoginDay) {
  ASSERT_FALSE(api.Load().Result().HasError());
  EXPECT_TRUE(api.IsAutoPopupAvailable());
  // -1 means that no stage is claimed yet, since stages count from 0.
  EXPECT_EQ(Stored().LastClaimedStage, -1);
  EXPECT_EQ(LoginsCounted(), 0);
  const std::int32_t gold = world.Balance(Testing::Gold);

  ASSERT_FALSE(api.ClaimStage(0).Result().HasError());
  EXPECT_EQ(world.Balance(Testing::Gold), gold + 10);
  EXPECT_EQ(api.ClaimStage(0).Result().Error, "Stage was already claimed");
  const int saves = table->Saves;
  ASSERT_FALSE(api.Load().Result().HasError());
  // A second load on the same day finds nothing to change and so writes nothing.
  EXPECT_EQ(table->Saves, saves);
  EXPECT_FALSE(api.IsAutoPopupAvailable());
  ExpectInStep();

  NextDay();
  ASSERT_FALSE(api.Load().Result().HasError());
  EXPECT_EQ(LoginsCounted(), 1);
  EXPECT_TRUE(api.IsAutoPopupAvailable());
  ASSERT_FALSE(api.ClaimStage(1).Result().HasError());
  // Stage 1 adds 20 to the 10 of stage 0.
  EXPECT_EQ(world.Balance(Testing::Gold), gold + 30);
  ExpectInStep();

  // The clock set back two days gives a stage already paid, or one below the first: neither pays.
  world.clock.Advance(TimeSpan::FromDays(-1));
  // The track is on its second day. One day back is stage 0, below the last claimed stage 1; two
  // more days back make stage -2. Both get the same refusal, and the three days are then put back
  // so that the track continues unbroken.
  EXPECT_EQ(api.ClaimStage(0).Result().Error, "Stage was already claimed");
  world.clock.Advance(TimeSpan::FromDays(-2));
  EXPECT_EQ(api.ClaimStage(0).Result().Error, "Stage was already claimed");
  EXPECT_EQ(world.Balance(Testing::Gold), gold + 30);
  world.clock.Advance(TimeSpan::FromDays(3));

  NextDay();
  ASSERT_FALSE(api.Load().Result().HasError());
  ASSERT_FALSE(api.ClaimStage(2).Result().HasError());
  EXPECT_EQ(world.Balance(Testing::Gold), gold + 60);
  NextDay();
  ASSERT_FALSE(api.Load().Result().HasError());
  // The fourth day in a row is stage 3, but three rewards give stages 0 to 2.
  EXPECT_EQ(api.ClaimStage(3).Result().Error, "Missing reward stage 3");
  ExpectInStep();
}

TEST_F(DailyLoginRoad, AMissedDayOrAnExpiredTrackStartsAgainAtTheFirstStage) {
  ASSERT_FALSE(api.Load().Result().HasError());
  NextDay();
  ASSERT_FALSE(api.Load().Result().HasError());
  // Yesterday's stage was left unclaimed.
  EXPECT_EQ(Stored().LastResetDate, world.clock.UtcNow().Date());
  // The second day would have been stage 1. Because stage 0 was never claimed, the track is reset
  // to today and stage 0 can be claimed now.
  EXPECT_EQ(Stored().LastClaimedStage, -1);
  ASSERT_FALSE(api.ClaimStage(0).Result().HasError());

  NextDay(3);
  ASSERT_FALSE(api.Load().Result().HasError());
  // Counts loads on new days and not the days passed: the second load made it 1, and this one,
  // three days later, makes it 2.
  EXPECT_EQ(LoginsCounted(), 2);
  EXPECT_EQ(DailyLoginRules::GetCurrentStage(Stored(), world.clock.UtcNow()), 0);
  ExpectInStep();

  // A restart the same day: the server reads its table again, counts no second login and pays today's stage once.
  const DailyLogin before = Stored();
  // Replaces the records in memory with the stored ones, so the comparison shows that the whole
  // track was saved.
  tracks.Load();
  EXPECT_EQ(Stored(), before);
  DailyLoginApi restarted{services, stock, world.definitions, &levelApi};
  ASSERT_FALSE(restarted.Load().Result().HasError());
  EXPECT_EQ(*restarted.DailyLogin(), before);
  EXPECT_EQ(LoginsCounted(), 2);
  EXPECT_TRUE(restarted.IsAutoPopupAvailable());
  ASSERT_FALSE(restarted.ClaimStage(0).Result().HasError());
  EXPECT_EQ(restarted.ClaimStage(0).Result().Error, "Stage was already claimed");
  EXPECT_EQ(restarted.DailyLogin()->LastClaimedStage, 0);
}

TEST_F(DailyLoginRoad, APlayerAboveEveryLevelRangeGetsATrackWithoutStages) {
  // One above the track's highest level of 10. A record is still created, with an empty
  // definition, so there is no stage to claim and no popup.
  world.session.PlayerLevel = 11;
  ASSERT_FALSE(api.Load().Result().HasError());
  EXPECT_TRUE(Stored().Definition.IsEmpty());
  EXPECT_FALSE(api.IsAutoPopupAvailable());
  EXPECT_EQ(api.ClaimStage(0).Result().Error, "Missing reward stage 0");
}

}  // namespace
}  // namespace Tavrin::Lumex
