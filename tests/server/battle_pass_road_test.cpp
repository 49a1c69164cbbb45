// The battle pass through its client API over the request road, on the virtual clock: a season started by a level,
// claimed and bought into, seen to end ten seconds early on the client, renewed into the next season, and found the
// same after a restart.
#include <gmock/gmock.h>

#include "base/json/json.h"
#include "battle_pass_world.h"
#include "client/battle_pass/battle_pass_api.h"
#include "server/battle_pass/battle_pass_service.h"

namespace Tavrin::Lumex {
namespace {

using Testing::GoldTrack;
using Testing::PassPoints;
using Testing::PassPremium;
using Testing::PassPremiumPlus;

// Drives the client API against the server's service in one process and compares both sides along
// the way. The constructor puts two seasons and a schedule into the definitions and hands the
// service to the dispatcher. Tests change balances and the level on both sides with Give and
// LevelUp, call Update or Load so that the client takes notice, and let ExpectInStep compare the
// pass and the balances. Both sides share one clock, which moves when a test advances it.
class BattlePassRoad : public testing::Test, public Testing::ClientWorld {
 protected:
  BattlePassRoad() {
    Testing::PutPassCurrencies(world.definitions);
    for (const Id id : {4, 5}) {
      // The 26 days of play and 2 of downtime fill the schedule's interval of 28, so one season
      // can start as the other's downtime ends. Seasons 4 and 5 name each other as the next, so a
      // renewal finds a successor from either.
      BattlePassDefinition season{.Id = id,
                                  .Name = "Season" + std::to_string(id),
                                  .NextBattlePassDefinition = id == 4 ? 5 : 4,
                                  .IsLastRewardClaimableMultipleTimes = true,
                                  .LastRewardClaimLimit = 2,
                                  .PremiumBattlePassCurrencyDefinition = PassPremium,
                                  .PremiumPlusBattlePassCurrencyDefinition = PassPremiumPlus,
                                  .PointsCurrencyDefinition = PassPoints,
                                  .Requirement = {.RequiredInt = 2},
                                  .DownTime = TimeSpan::FromDays(2),
                                  .Duration = TimeSpan::FromDays(26)};
      for (const std::int32_t amount : {10, 20, 30}) {
        BattlePassStageDefinition stage{
            .RequiredBattlePassPoints = 100, .FreeReward = GoldTrack(amount), .PaidReward = GoldTrack(amount * 10)};
        stage.Price = MakeTransaction(Testing::Gems, 5);
        season.StageDefinitions.push_back(stage);
      }
      world.definitions.Put(season);
    }
    world.definitions.Put(BattlePassSpeedupDefinition{.Id = 1, .Name = "Speedup"});
    world.definitions.Put(
        BattlePassScheduleDefinition{.Id = 1, .InitialStartingDate = start, .Interval = TimeSpan::FromDays(28)});
    // The service is a member of passWorld, so the shared pointer gets a deleter that does
    // nothing; the default one would delete an object that was not allocated on its own.
    dispatcher.Add(std::shared_ptr<IService>(&passWorld.service, [](IService*) {}));
  }

  // Books the amount on the server through the teller and on the client through its stock.
  // Granting on one side alone would make ExpectInStep report different balances.
  void Give(Id currency, std::int32_t amount) {
    EXPECT_FALSE(world.teller.Add(world.session, {MakeTransaction(currency, amount)}).HasError());
    stock.GrantedWithRoom({MakeTransaction(currency, amount)});
  }
  void LevelUp() {
    experience.IncreaseExperience(world.session, 100);
    levelApi.IncreaseExperience(100, "test");
  }
  // Looks the pass up anew on each call, so a test sees the server's present state. The result is
  // dereferenced, so the user must already have a pass.
  const BattlePass& Stored() const { return *passWorld.passes.GetByUserId(world.session.UserId); }
  // A failed ASSERT here leaves just this helper; the calling test goes on.
  void ExpectInStep() {
    ASSERT_TRUE(api.BpModel());
    EXPECT_EQ(ToJson(api.BpModel()->BattlePass), ToJson(Stored()));
    for (const Id currency : {PassPoints, PassPremium, PassPremiumPlus, Testing::Gold, Testing::Gems}) {
      EXPECT_EQ(currencyApi.Balances().Get(currency).Amount, world.Balance(currency)) << currency;
    }
  }

  // Lies a day in the past, so a season started now shows whether its date comes from the schedule
  // or from the clock. It is initialised before the constructor body, which needs it for the
  // schedule.
  const DateTime start = world.clock.UtcNow() - TimeSpan::FromDays(1);
  Testing::BattlePassWorld passWorld{*this};
  Preferences preferences;
  BattlePassClientParts parts{.Stock = stock,
                              .Definitions = world.definitions,
                              .Store = preferences,
                              .Levels = &levelApi,
                              .Rewards = &rewardApi};
  BattlePassApi api{services, parts};
};

TEST_F(BattlePassRoad, FollowsASeasonFromItsStartOverItsEndIntoTheNextAndAcrossARestart) {
  EXPECT_FALSE(api.IsBattlePassActive());
  EXPECT_EQ(api.ClaimStage(0, StageTracks::Free, ClaimVideo::NotWatched).Result().ErrorType,
            ClaimResultErrorType::NotActive);
  ASSERT_FALSE(api.Load(false).Result().HasError());
  EXPECT_EQ(api.BpModel()->BattlePass.Status, BattlePassStatus::Inactive);
  EXPECT_FALSE(api.IsBattlePassActive());
  EXPECT_EQ(api.ClaimStage(0, StageTracks::Free, ClaimVideo::NotWatched).Result().ErrorType,
            ClaimResultErrorType::NotActive);

  // Points earned before the season starts are zeroed when it does, on both sides.
  Give(PassPoints, 150);
  LevelUp();
  api.Update();
  EXPECT_EQ(Stored().Status, BattlePassStatus::Active);
  EXPECT_EQ(Stored().StartingDate, start);
  EXPECT_EQ(world.Balance(PassPoints), 0);
  ExpectInStep();

  // 150 points cover stage 0 at 100 but not stage 1 at 100 + 100 = 200. Index 3, tried further
  // down, is one past the last of three stages.
  Give(PassPoints, 150);
  const auto free = api.ClaimStage(0, StageTracks::Free, ClaimVideo::NotWatched).Result();
  ASSERT_FALSE(free.HasError()) << free.Error;
  EXPECT_EQ(free.Rewards.size(), 1U);
  EXPECT_EQ(api.ClaimStage(0, StageTracks::Paid, ClaimVideo::NotWatched).Result().ErrorType,
            ClaimResultErrorType::PremiumNotActive);
  EXPECT_EQ(api.ClaimStage(1, StageTracks::Free, ClaimVideo::NotWatched).Result().ErrorType,
            ClaimResultErrorType::NotEnoughPoints);
  EXPECT_THAT(api.ClaimStage(3, StageTracks::Free, ClaimVideo::NotWatched).Result().Error,
              testing::HasSubstr("has no stage 3"));
  ExpectInStep();

  // The premium-plus pass opens the premium track on the client too.
  Give(PassPremiumPlus, 1);
  api.Update();
  EXPECT_TRUE(api.BpModel()->BattlePass.IsPremiumPassActive);
  // The watched video doubles the paid 100 gold to 200, while the free 10 were claimed without
  // one, which gives the 210 checked below.
  ASSERT_FALSE(api.ClaimStage(0, StageTracks::Paid, ClaimVideo::Watched).Result().HasError());
  EXPECT_EQ(api.ClaimStage(0, StageTracks::Both, ClaimVideo::NotWatched).Result().ErrorType,
            ClaimResultErrorType::AlreadyClaimed);
  EXPECT_EQ(world.Balance(Testing::Gold), 10 + 200);

  // 50 points missing at 5 gems the stage: 2.5 rounds to 2.
  world.SetBalance(Testing::Gems, 0);
  // The client keeps its own balance, so it is emptied along with the server's; otherwise the two
  // sides would disagree.
  currencyApi.Balances().Get(Testing::Gems).Amount = 0;
  const auto refused = api.BuyStage(1, false).Result();
  EXPECT_TRUE(refused.NotEnoughCurrency);
  // Taken for free, the stage grants the missing 50 points although no gems are left: 150 + 50 =
  // 200, just enough for the claim of stage 1.
  EXPECT_FALSE(api.BuyStage(1, true).Result().HasError());
  EXPECT_EQ(world.Balance(PassPoints), 200);
  ASSERT_FALSE(api.ClaimStage(1, StageTracks::Both, ClaimVideo::NotWatched).Result().HasError());
  ExpectInStep();

  // Ten seconds before the season's end the client sees it over; the server still takes claims.
  const DateTime end = start + TimeSpan::FromDays(28);
  // Advance takes a span, so the present time is subtracted to land five seconds before the end,
  // inside the client's margin of ten.
  world.clock.Advance(end - TimeSpan::FromSeconds(5) - world.clock.UtcNow());
  api.Update();
  EXPECT_EQ(api.BpModel()->BattlePass.Status, BattlePassStatus::Expired);
  EXPECT_FALSE(api.IsBattlePassActive());
  // Brings the points to 300, enough for stage 2, so the refusal below comes from the ended season
  // and not from a lack of points.
  Give(PassPoints, 100);
  EXPECT_EQ(api.ClaimStage(2, StageTracks::Free, ClaimVideo::NotWatched).Result().ErrorType,
            ClaimResultErrorType::NotActive);
  // The load replaces the client's early Expired with the server's own status: five seconds before
  // day 28 still lies in the downtime.
  ASSERT_FALSE(api.Load(false).Result().HasError());
  EXPECT_EQ(api.BpModel()->BattlePass.Status, BattlePassStatus::Downtime);

  // Past the end, an ordinary load keeps the expired season; the season-ended dialog's load renews it.
  world.clock.Advance(TimeSpan::FromHours(1));
  ASSERT_FALSE(api.Load(false).Result().HasError());
  EXPECT_EQ(Stored().Status, BattlePassStatus::Expired);
  EXPECT_EQ(world.Balance(PassPoints), 300);
  // Marks the season as visited beforehand, so that the check after the renewal can show the mark
  // being cleared.
  preferences.SetInt(BattlePassPreferenceKeys::SeasonVisited, 1);
  ASSERT_FALSE(api.Load(true).Result().HasError());
  EXPECT_EQ(Stored().DefinitionId, Selection<BattlePassDefinition>(5));
  // The new season begins where the old one ended, not at the time of the load almost an hour
  // later.
  EXPECT_EQ(Stored().StartingDate, end);
  EXPECT_EQ(Stored().Status, BattlePassStatus::Active);
  EXPECT_FALSE(Stored().IsPremiumPassActive);
  EXPECT_EQ(world.Balance(PassPoints), 0);
  EXPECT_EQ(world.Balance(PassPremiumPlus), 0);
  EXPECT_FALSE(api.SeasonVisited());
  ExpectInStep();
  Give(PassPoints, 100);
  ASSERT_FALSE(api.ClaimStage(0, StageTracks::Free, ClaimVideo::NotWatched).Result().HasError());

  // Restarted: the table reads back the same, and a new client finds the same pass.
  BattlePassRepository reloaded{passWorld.table};
  // Fills a second repository from the same table, so the comparison goes through the stored rows
  // and not through the live objects.
  reloaded.Load();
  EXPECT_EQ(*reloaded.GetByUserId(world.session.UserId), Stored());
  BattlePassApi restarted{services, parts};
  ASSERT_FALSE(restarted.Load(false).Result().HasError());
  EXPECT_EQ(ToJson(restarted.BpModel()->BattlePass), ToJson(api.BpModel()->BattlePass));
  // Compares addresses, not contents: the restarted client has to refer to the definition object
  // that is in the set.
  EXPECT_EQ(restarted.BpModel()->Definition.get(), world.definitions.Find<BattlePassDefinition>(5));
}

// The loading screen copies the content's definitions anew on every start, a reload of the game included, while the
// pass loaded before it still follows its season frame by frame.
TEST_F(BattlePassRoad, KeepsItsSeasonWhileNewContentReplacesTheDefinitions) {
  LevelUp();
  ASSERT_FALSE(api.Load(false).Result().HasError());
  SerializableDataTable<BattlePassDefinition>::Records records;
  for (const auto& season : world.definitions.All<BattlePassDefinition>()) {
    // Copies each season into a new object, so after SetTable the definition that the pass was
    // loaded with is no longer the one in the set.
    records.insert_or_assign(season->Id, std::make_shared<BattlePassDefinition>(*season));
  }
  world.definitions.SetTable(SerializableDataTable<BattlePassDefinition>(std::move(records), 5, 2));
  api.Update();
  EXPECT_TRUE(api.IsBattlePassActive());
  Give(PassPoints, 100);
  EXPECT_FALSE(api.ClaimStage(0, StageTracks::Free, ClaimVideo::NotWatched).Result().HasError());
}

TEST_F(BattlePassRoad, TheLastStageRepeatsForMorePointsEachTimeUpToItsLimit) {
  LevelUp();
  ASSERT_FALSE(api.Load(false).Result().HasError());
  // Three stages of 100 put the last one at 300. A repeat asks for 100 more, so the second claim
  // goes through at 400.
  Give(PassPoints, 300);
  ASSERT_FALSE(api.ClaimStage(2, StageTracks::Free, ClaimVideo::NotWatched).Result().HasError());
  EXPECT_EQ(api.ClaimStage(2, StageTracks::Free, ClaimVideo::NotWatched).Result().ErrorType,
            ClaimResultErrorType::NotEnoughPoints);
  // The last stage cannot be bought; its points come from play.
  EXPECT_EQ(api.BuyStage(2, true).Result().Error, "You cannot buy last reward stage with currency!");
  Give(PassPoints, 100);
  ASSERT_FALSE(api.ClaimStage(2, StageTracks::Free, ClaimVideo::NotWatched).Result().HasError());
  // 500 points would cover a third claim, so it is the limit of 2 that refuses it. The two granted
  // claims make 30 + 30 = 60 gold.
  Give(PassPoints, 100);
  EXPECT_THAT(api.ClaimStage(2, StageTracks::Free, ClaimVideo::NotWatched).Result().Error,
              testing::HasSubstr("reached it's last reward claim limit"));
  EXPECT_EQ(world.Balance(Testing::Gold), 60);
  ExpectInStep();
}

TEST_F(BattlePassRoad, KeepsTheScreensValuesInThePreferences) {
  EXPECT_EQ(api.OnboardingIndex(), 0);
  EXPECT_FALSE(api.SeasonVisited());
  EXPECT_EQ(api.SpeedupDialogLastShown(), DateTime::MinValue());
  api.SetOnboardingIndex(3);
  api.SetSeasonVisited(true);
  api.SetOfferDialogLastShown(world.clock.UtcNow());
  EXPECT_EQ(preferences.GetInt(BattlePassPreferenceKeys::SeasonVisited), 1);
  // The date is stored as its tick count in decimal text, so it reads back without loss.
  EXPECT_EQ(preferences.GetString(BattlePassPreferenceKeys::OfferDialogLastShownTicks),
            std::to_string(world.clock.UtcNow().Ticks()));
  EXPECT_EQ(api.OfferDialogLastShown(), world.clock.UtcNow());
  EXPECT_EQ(api.OnboardingIndex(), 3);
  // Only a stored 1 is a visit; a damaged date counts as never.
  preferences.SetInt(BattlePassPreferenceKeys::SeasonVisited, 2);
  EXPECT_FALSE(api.SeasonVisited());
  preferences.SetString(BattlePassPreferenceKeys::SpeedupDialogLastShownTicks, "soon");
  EXPECT_EQ(api.SpeedupDialogLastShown(), DateTime::MinValue());
}

}  // namespace
}  // namespace Tavrin::Lumex
