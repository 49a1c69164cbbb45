// The battle pass on the server: claims and stage purchases with balances checked after each step, the seasons' start
// and renewal, the levels that rewards grant, and the level reached early.
#include "server/battle_pass/battle_pass_service.h"

#include <limits>

#include <gmock/gmock.h>

#include "battle_pass_world.h"
#include "server/battle_pass/battle_pass_distributor.h"
#include "support/reported_errors.h"

namespace Tavrin::Lumex {
namespace {

using Testing::GoldTrack;
using Testing::PassPoints;
using Testing::PassPremium;
using Testing::PassPremiumPlus;

// Calls the service directly on the server, against one stored pass whose season has three stages
// of 100 points. Claim and Buy each open a context of their own and name the pass through passId,
// so a test that replaces the pass must update passId before it calls them. Tests set the balances
// first, make the request, and then read the balances, the pass or the analytics events.
// BattlePassLevels reuses this setup with a distributor that turns the levels in a reward into
// points.
class BattlePassServiceTest : public testing::Test, public Testing::ClientWorld {
 protected:
  BattlePassServiceTest() {
    Testing::PutPassCurrencies(world.definitions);
    BattlePassDefinition season{.Id = 4,
                                .Name = "Season",
                                .LastRewardClaimLimit = 2,
                                .PremiumBattlePassCurrencyDefinition = PassPremium,
                                .PremiumPlusBattlePassCurrencyDefinition = PassPremiumPlus,
                                .PointsCurrencyDefinition = PassPoints,
                                .DownTime = TimeSpan::FromDays(2),
                                .Duration = TimeSpan::FromDays(28)};
    // Each stage grants its amount on the free track and ten times that on the paid one, so stage
    // 0 gives 10 and 100 gold. Prices are in gold too, so purchases and rewards move the same
    // balance.
    for (const std::int32_t amount : {10, 20, 30}) {
      BattlePassStageDefinition stage{
          .RequiredBattlePassPoints = 100, .FreeReward = GoldTrack(amount), .PaidReward = GoldTrack(amount * 10)};
      stage.Price = MakeTransaction(Testing::Gold, 5);
      season.StageDefinitions.push_back(stage);
    }
    world.definitions.Put(season);
    BattlePass pass{.Id = 3, .UserId = world.session.UserId, .DefinitionId = 4, .StartingDate = world.clock.UtcNow()};
    // The stages are created before Add, because the repository gets a copy and later changes to
    // pass would not reach it. The id is then read from the stored record instead of being taken
    // as the 3 set above.
    BattlePassRules::CreateStages(pass, season);
    passId = passWorld.passes.Add(std::make_shared<BattlePass>(pass))->Id;
  }

  BattlePassClaimResult Claim(std::int32_t stage, bool free, bool paid, bool video = false) {
    Context context = world.NewContext();
    return passWorld.service.ClaimStage(
        context, {.BattlePassId = passId, .StageIndex = stage, .IsFree = free, .IsPaid = paid, .IsVideo = video});
  }
  BattlePassBuyStageResult Buy(std::int32_t stage, bool forFree = false) {
    Context context = world.NewContext();
    return passWorld.service.BuyStage(context, {.BattlePassId = passId, .StageIndex = stage, .ForFree = forFree});
  }

  // Walks back from the newest event, so an earlier one of the same name is passed over.
  // ADD_FAILURE marks the test as failed but does not end the function, so an empty event is
  // returned after it.
  Kestro::InternalAnalyticsEvent LastEvent(std::string_view name) const {
    for (auto each = world.analytics.Events.rbegin(); each != world.analytics.Events.rend(); ++each) {
      if ((*each)->EventName() == name) {
        return *(*each)->ToInternalEvent();
      }
    }
    ADD_FAILURE() << "no event " << name;
    return {};
  }

  Id passId = 0;
  Testing::BattlePassWorld passWorld{*this};
};

TEST_F(BattlePassServiceTest, ClaimATrackOnceThePointsReachTheStage) {
  world.SetBalance(Testing::Gold, 0);
  EXPECT_THAT(Claim(0, true, false).Error, testing::HasSubstr("doesnt have enough points to claim stage 0"));
  world.SetBalance(PassPoints, 100);
  const auto claimed = Claim(0, true, false);
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  EXPECT_EQ(claimed.Rewards.size(), 1U);
  EXPECT_EQ(world.Balance(Testing::Gold), 10);
  EXPECT_TRUE(passWorld.passes.GetByUserId(world.session.UserId)->Stages[0].ClaimedFree);
  // Claimed again: success without a reward.
  EXPECT_TRUE(Claim(0, true, false).Rewards.empty());
  EXPECT_EQ(world.Balance(Testing::Gold), 10);
  // Points are never spent by a claim.
  EXPECT_EQ(world.Balance(PassPoints), 100);
}

TEST_F(BattlePassServiceTest, GrantNothingWhenThePremiumTrackIsAskedForWithoutIt) {
  world.SetBalance(Testing::Gold, 0);
  world.SetBalance(PassPoints, 100);
  // The refusal covers the free track as well, although its points are there and it would be
  // granted if asked for alone.
  EXPECT_THAT(Claim(0, true, true).Error, testing::HasSubstr("doesnt have premium pass active"));
  EXPECT_EQ(world.Balance(Testing::Gold), 0);
  // Premium plus unlocks the track as well; the video doubles what is rolled.
  world.SetBalance(PassPremiumPlus, 1);
  const auto claimed = Claim(0, true, true, true);
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  EXPECT_EQ(claimed.Rewards.size(), 2U);
  // The video doubles both tracks: 2 * (10 + 100) = 220.
  EXPECT_EQ(world.Balance(Testing::Gold), 220);
  // Once both tracks are claimed, a further claim is an error. Repeating the free claim while the
  // paid track is still open merely yields no reward.
  EXPECT_THAT(Claim(0, true, true).Error, testing::HasSubstr("stage 0 is already claimed"));
}

TEST_F(BattlePassServiceTest, RefuseTheWholeClaimWhenTheFreeRewardCannotBeHeldAfterThePremiumOne) {
  world.SetBalance(PassPoints, 100);
  world.SetBalance(PassPremium, 1);
  // Room for the premium track's 100 gold, and then not for the free track's 10.
  world.SetBalance(Testing::Gold, std::numeric_limits<std::int32_t>::max() - 105);
  const Tavrin::Testing::ReportedErrors errors;

  // After the premium 100 there is room for 5 more gold, too little for the free 10, so the claim
  // fails halfway. Dropping what was already granted is the host's part, so the test looks at the
  // result and not at the balance.
  const auto refused = Claim(0, true, true);

  EXPECT_EQ(refused.Error, "UI/Toasts/Currency/BalanceFull") << "a refusal, so that the host keeps nothing of it";
  EXPECT_TRUE(refused.Rewards.empty());
}

TEST_F(BattlePassServiceTest, RefuseStagesThatDoNotExistAndPassesOfOthers) {
  // More points than the three stages need, so a refusal comes from the index or the pass id and
  // not from a lack of points. The index is tried beyond both ends.
  world.SetBalance(PassPoints, 1000);
  EXPECT_THAT(Claim(3, true, false).Error, testing::HasSubstr("has no stage 3"));
  EXPECT_THAT(Claim(-1, true, false).Error, testing::HasSubstr("has no stage -1"));
  EXPECT_THAT(Buy(7).Error, testing::HasSubstr("has no stage 7"));
  Context context = world.NewContext();
  EXPECT_THAT(passWorld.service.ClaimStage(context, {.BattlePassId = 99, .IsFree = true}).Error,
              testing::HasSubstr("BattlePass with id 99 was not found"));
}

TEST_F(BattlePassServiceTest, CountOnlyLastStageClaimsThatGrantAndStopAtTheLimit) {
  world.SetBalance(PassPoints, 300);
  world.SetBalance(Testing::Gold, 0);
  // This season does not set IsLastRewardClaimableMultipleTimes, and the second claim goes through
  // on the same 300 points. The count kept in the pass is what stops the third.
  EXPECT_FALSE(Claim(2, true, false).HasError());
  EXPECT_FALSE(Claim(2, true, false).HasError());
  EXPECT_EQ(world.Balance(Testing::Gold), 60);
  EXPECT_THAT(Claim(2, true, false).Error, testing::HasSubstr("reached it's last reward claim limit"));
  // Puts the count back below the limit of 2, so the error that follows comes from asking for no
  // track and not from the limit.
  passWorld.passes.GetByUserId(world.session.UserId)->LastRewardClaimedCount = 1;
  // A claim that asks for no track grants nothing and so uses up none of the limit.
  EXPECT_TRUE(Claim(2, false, false).HasError());
  EXPECT_EQ(passWorld.passes.GetByUserId(world.session.UserId)->LastRewardClaimedCount, 1);
}

TEST_F(BattlePassServiceTest, SellOnlyTheMissingPointsOfAStageNotYetReached) {
  world.SetBalance(PassPoints, 50);
  world.SetBalance(Testing::Gold, 100);
  // 50 of 100 points at a price of 5: 2.5 rounds to 2.
  const auto bought = Buy(0);
  ASSERT_FALSE(bought.HasError()) << bought.Error;
  EXPECT_EQ(bought.BattlePassPointsReward.Amount, 50);
  EXPECT_EQ(world.Balance(PassPoints), 100);
  EXPECT_EQ(world.Balance(Testing::Gold), 98);
  // Already covered: no price, and no currency minted.
  EXPECT_THAT(Buy(0).Error, testing::HasSubstr("stage 0 is already reached"));
  EXPECT_EQ(world.Balance(Testing::Gold), 98);
  EXPECT_EQ(Buy(2, true).Error, "You cannot buy last reward stage with currency!");
  // Stage 1 lacks a full 100 points, so its whole price of 5 is due and 1 gold is too little.
  // ForFree then grants the points and leaves the gold alone.
  world.SetBalance(Testing::Gold, 1);
  EXPECT_EQ(Buy(1).Error, "You don't have enough currencies");
  EXPECT_FALSE(Buy(1, true).HasError());
  EXPECT_EQ(world.Balance(PassPoints), 200);
  EXPECT_EQ(world.Balance(Testing::Gold), 1);
}

TEST_F(BattlePassServiceTest, StartTheFirstSeasonAndMoveOnToTheNextOnceExpired) {
  world.definitions.Put(BattlePassSpeedupDefinition{.Id = 1});
  const DateTime start = world.clock.UtcNow();
  world.definitions.Put(
      BattlePassScheduleDefinition{.Id = 1, .InitialStartingDate = start, .Interval = TimeSpan::FromDays(30)});
  // Both records are copied, changed and put back, so that 4 leads to 5 and 5 back to 4. Putting a
  // record under an id that is already in the set replaces it.
  BattlePassDefinition second = *world.definitions.Find<BattlePassDefinition>(4);
  second.Id = 5;
  second.NextBattlePassDefinition = 4;
  world.definitions.Put(second);
  BattlePassDefinition first = *world.definitions.Find<BattlePassDefinition>(4);
  first.NextBattlePassDefinition = 5;
  world.definitions.Put(first);
  // With no pass stored, the first load has to create one and start its season.
  passWorld.passes.Remove(passId);

  Context context = world.NewContext();
  const auto loaded = passWorld.service.LoadBattlePass(context, {});
  ASSERT_FALSE(loaded.HasError()) << loaded.Error;
  EXPECT_EQ(loaded.CurrentBattlePass->Status, BattlePassStatus::Active);
  EXPECT_EQ(loaded.CurrentBattlePass->StartingDate, start);
  EXPECT_EQ(loaded.CurrentBattlePass->Stages.size(), 3U);
  passId = loaded.CurrentBattlePass->Id;
  world.SetBalance(PassPoints, 250);

  // Day 31 lies past the 30-day interval. The ordinary load reports the pass as expired but keeps
  // it and its 250 points, which is why stage 0 can still be claimed.
  world.clock.Advance(TimeSpan::FromDays(31));
  const auto expired = passWorld.service.LoadBattlePass(context, {});
  EXPECT_EQ(expired.CurrentBattlePass->Status, BattlePassStatus::Expired);
  EXPECT_FALSE(expired.ResetCurrencies);
  // Claims on an expired pass stay allowed.
  EXPECT_FALSE(Claim(0, true, false).HasError());

  const auto renewed = passWorld.service.LoadBattlePass(context, {.ShouldReloadExpired = true});
  EXPECT_TRUE(renewed.ResetCurrencies);
  EXPECT_EQ(renewed.CurrentBattlePass->DefinitionId, Selection<BattlePassDefinition>(5));
  // The start follows the schedule's interval and so lies a day before this load.
  EXPECT_EQ(renewed.CurrentBattlePass->StartingDate, start + TimeSpan::FromDays(30));
  // Equal to a fresh stage 0, so the claim made on the expired pass is not carried over.
  EXPECT_EQ(renewed.CurrentBattlePass->Stages[0], BattlePassStage{0});
  EXPECT_EQ(world.Balance(PassPoints), 0);
}

TEST_F(BattlePassServiceTest, TellTheEventLogWhatWasClaimedAndWhatAStagesPointsCost) {
  world.SetBalance(PassPoints, 150);
  world.SetBalance(PassPremium, 1);
  world.SetBalance(Testing::Gold, 100);
  ASSERT_FALSE(Claim(0, true, false, true).HasError());
  Kestro::InternalAnalyticsEvent claimed = LastEvent("ClaimBattlePassStage");
  EXPECT_EQ(claimed.Subcategory, "BattlePassGroup");
  EXPECT_EQ(std::tuple(claimed.V1, claimed.V2, claimed.V3, claimed.V4), std::tuple(4, 0, 0, 0));
  EXPECT_EQ(std::tuple(claimed.S1, claimed.S2, claimed.S3), std::tuple("true", "false", "true"));
  // Asked for both tracks, the free one claimed before: only the premium one counts as granted.
  ASSERT_FALSE(Claim(0, true, true).HasError());
  claimed = LastEvent("ClaimBattlePassStage");
  EXPECT_EQ(std::tuple(claimed.S1, claimed.S2, claimed.S3), std::tuple("false", "true", "false"));
  // Counted before a claim that is refused, to show that a refusal adds no event.
  const std::size_t sent = world.analytics.Events.size();
  EXPECT_TRUE(Claim(0, true, false).HasError());
  EXPECT_EQ(world.analytics.Events.size(), sent);

  // 150 points are 50 short of the 200 that stage 1 needs. The event then carries season 4, stage
  // 1 and the 2 gold paid, since 2.5 comes down to 2.
  ASSERT_FALSE(Buy(1).HasError());
  const Kestro::InternalAnalyticsEvent bought = LastEvent("BuyBattlePassStage");
  // 50 of 100 points missing at a price of 5.
  EXPECT_EQ(std::tuple(bought.V1, bought.V2, bought.V3, bought.V4), std::tuple(0, 4, 1, 2));
}

TEST_F(BattlePassServiceTest, StartASeasonByTheLastMapOfTheContinentWhenTheLevelTestIsOff) {
  // The checker is given the addresses of both repositories, so they are declared before it and
  // outlive it.
  MapRepository maps{std::make_shared<Testing::MemoryTable>("MapsTable")};
  ContinentRepository continents{std::make_shared<Testing::MemoryTable>("ContinentTable")};
  world.definitions.Put(MapDefinition{.Id = 2, .Name = "California"});
  world.definitions.Put(MapDefinition{.Id = 3, .Name = "Ohio"});
  const Id first = maps.Add(std::make_shared<Map>(Map{.UserId = world.session.UserId, .Definition = 2}))->Id;
  continents.Add(std::make_shared<Continent>(Continent{.UserId = world.session.UserId, .Maps = {first}}));
  const BattlePassRequirementChecker checker{world.definitions, &continents, &maps};
  // A RequiredInt of -1 switches the level test off and leaves the name of the map to decide.
  const BattlePassRequirement ohio{.RequiredInt = -1, .RequiredString = "Ohio"};
  EXPECT_FALSE(checker.IsRequirementSatisfied(world.session, ohio));
  const Id last = maps.Add(std::make_shared<Map>(Map{.UserId = world.session.UserId, .Definition = 3}))->Id;
  // Changes the stored continent in place, so its last map is now Ohio instead of California. The
  // same checker then gives a new answer, which shows that it reads the repositories at each call.
  continents.GetContinentByUserId(world.session.UserId)->Maps.push_back(last);
  EXPECT_TRUE(checker.IsRequirementSatisfied(world.session, ohio));
  // The continents of other players do not count.
  Session stranger = world.session;
  stranger.UserId = 77;
  EXPECT_FALSE(checker.IsRequirementSatisfied(stranger, ohio));
}

class BattlePassLevels : public BattlePassServiceTest {
 protected:
  // AddLevels edits the price it is given, so the helper works on its own copy and returns that.
  Price Converted(Price reward) {
    distributor.AddLevels(world.session, reward);
    return reward;
  }

  BattlePassDistributor distributor{passWorld.passes, world.definitions, world.currencies};
};

TEST_F(BattlePassLevels, CompleteTheStageInProgressAndTheOnesAfterItButNeverPastTheLast) {
  // Granted is what the levels are worth in points. From 50 points, 2 levels lead to the 200 mark
  // and give 150, while 9 levels stop at 300 and give 250. At 300 points or above, and for zero or
  // negative levels, the grant is 0 and does not turn negative.
  struct Case {
    std::int32_t Points;
    std::int32_t Levels;
    std::int32_t Granted;
  };
  // Stages of 100 points each: 100, 200 and 300 in all.
  for (const Case& each : {Case{50, 1, 50}, Case{100, 1, 100}, Case{50, 2, 150}, Case{50, 3, 250}, Case{50, 9, 250},
                           Case{300, 1, 0}, Case{400, 2, 0}, Case{0, 0, 0}, Case{150, -3, 0}}) {
    world.SetBalance(PassPoints, each.Points);
    // The levels entry is taken out of the price and the points are appended at the end, even when
    // they amount to 0.
    EXPECT_THAT(
        Converted({MakeTransaction(Testing::Gold, 5), MakeTransaction(BattlePassLevelsCurrencyId, each.Levels)}),
        testing::ElementsAre(MakeTransaction(Testing::Gold, 5), MakeTransaction(PassPoints, each.Granted)))
        << each.Points << " points, " << each.Levels << " levels";
  }
  // Only the first levels are converted; a reward without levels is left alone.
  world.SetBalance(PassPoints, 0);
  EXPECT_THAT(
      Converted({MakeTransaction(BattlePassLevelsCurrencyId, 1), MakeTransaction(BattlePassLevelsCurrencyId, 2)}),
      testing::ElementsAre(MakeTransaction(BattlePassLevelsCurrencyId, 2), MakeTransaction(PassPoints, 100)));
  EXPECT_THAT(Converted({MakeTransaction(Testing::Gold, 5)}), testing::ElementsAre(MakeTransaction(Testing::Gold, 5)));
  // The repeats of a repeatable last stage count towards it.
  BattlePassDefinition season = *world.definitions.Find<BattlePassDefinition>(4);
  season.IsLastRewardClaimableMultipleTimes = true;
  world.definitions.Put(season);
  // Two claimed repeats move the mark from 300 to 300 + 2 * 100 = 500, so one level at 300 points
  // is worth 200.
  passWorld.passes.Get(passId)->LastRewardClaimedCount = 2;
  world.SetBalance(PassPoints, 300);
  EXPECT_THAT(Converted({MakeTransaction(BattlePassLevelsCurrencyId, 1)}),
              testing::ElementsAre(MakeTransaction(PassPoints, 200)));
}

TEST_F(BattlePassLevels, ARewardOfLevelsGrantsItsPointsWholeAndWithoutAPassStaysAPlainBalance) {
  // Connects the distributor to the rewards, so that Distribute turns levels into points before it
  // books them.
  rewards.UseBattlePass(distributor);
  world.SetBalance(PassPoints, 120);
  RewardRow levels{.Amount = 12};
  levels.Reference.Type = CurrencyRewardType;
  levels.Reference.SetDefinition(BattlePassLevelsCurrencyId);
  Context context = world.NewContext();
  // 12 levels from 120 points stop at the season's 300, so 300 - 120 = 180 points are granted, and
  // the result reports them in place of the levels.
  const auto granted = rewards.Distribute(context, RewardTable{.Rewards = {levels}}, nullptr);
  ASSERT_FALSE(granted.HasError()) << granted.Error();
  EXPECT_THAT(granted.Data().CurrencyTransactionDefinitions, testing::ElementsAre(MakeTransaction(PassPoints, 180)));
  EXPECT_EQ(world.Balance(PassPoints), 300);
  EXPECT_EQ(world.Balance(BattlePassLevelsCurrencyId), 0);

  // Without a pass there are no stages to fill, so the 12 levels are booked as they are and the
  // points stay at 300.
  passWorld.passes.Remove(passId);
  ASSERT_FALSE(rewards.Distribute(context, RewardTable{.Rewards = {levels}}, nullptr).HasError());
  EXPECT_EQ(world.Balance(BattlePassLevelsCurrencyId), 12);
  EXPECT_EQ(world.Balance(PassPoints), 300);
}

TEST_F(BattlePassLevels, ALevelReachedWithinTheOffersDaysOfJoiningCountsItsStatistic) {
  constexpr Id Reached = 90;
  // The name itself carries the two limits: level 5, and 7 days from joining.
  world.definitions.Put(StatisticDefinition{.Id = Reached, .Name = "LevelReached_5_7"});
  world.definitions.Put(BattlePassSpeedupDefinition{.Id = 1, .LevelReachedStatistic = Reached});
  // The handler gets from the pass to the speedup definition and from there to the statistic, so
  // the pass needs this link.
  passWorld.passes.Get(passId)->SpeedupDefinition = 1;
  // Has to equal the identifier of the user added below, whose join time the days are counted
  // from.
  world.session.UserUniqueId = "player";
  UserRepository users{std::make_shared<Testing::MemoryTable>("UserTable")};
  users.Add(std::make_shared<User>(User{.UserUniqueIdentifier = "player", .JoinTime = world.clock.UtcNow()}));
  BattlePassLevelHandler handler{world.collector, passWorld.passes, users, world.definitions, world.clock};
  const auto counted = [&] { return world.collector.GetUserStatistic(world.session, Reached).Value; };

  world.session.PlayerLevel = 4;
  handler.LevelIncreased(world.session);
  EXPECT_EQ(counted(), 0);
  world.session.PlayerLevel = 5;
  // Exactly seven days after joining still counts; the one second added next is too late.
  world.clock.Advance(TimeSpan::FromDays(7));
  handler.LevelIncreased(world.session);
  EXPECT_EQ(counted(), 1);
  world.clock.Advance(TimeSpan::FromSeconds(1));
  handler.LevelIncreased(world.session);
  EXPECT_EQ(counted(), 1);
  // A name without its two numbers counts nothing.
  world.definitions.Put(StatisticDefinition{.Id = Reached, .Name = "LevelReached_five"});
  // Goes back to one second after joining with the level still at 5, so the malformed name is what
  // keeps the count at 1.
  world.clock.Advance(TimeSpan::FromDays(-7));
  handler.LevelIncreased(world.session);
  EXPECT_EQ(counted(), 1);
}

}  // namespace
}  // namespace Tavrin::Lumex
