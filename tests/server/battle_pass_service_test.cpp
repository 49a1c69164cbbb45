// The battle pass's claims and stage purchases on the server, with balances checked after each step.
#include "server/battle_pass/battle_pass_service.h"

#include <gmock/gmock.h>

#include "client_world.h"

namespace Tavrin::Lumex {
namespace {

constexpr Id Points = 66;
constexpr Id Premium = 67;
constexpr Id PremiumPlus = 68;

BattlePassStageReward Gold(std::int32_t amount) {
  BattlePassStageReward track;
  RewardRowDefinition row{.Min = amount, .Max = amount, .Probability = 1};
  row.Reference.Type = CurrencyRewardType;
  row.Reference.SetDefinition(Testing::Gold);
  track.RewardDefinition.RewardRowDefinitions = {row};
  return track;
}

class BattlePassServiceTest : public testing::Test, public Testing::ClientWorld {
 protected:
  BattlePassServiceTest() {
    for (const Id id : {Points, Premium, PremiumPlus}) {
      CurrencyDefinition currency;
      currency.Id = id;
      currency.Name = "Pass" + std::to_string(id);
      world.definitions.Put(currency);
    }
    BattlePassDefinition season{.Id = 4,
                                .Name = "Season",
                                .LastRewardClaimLimit = 2,
                                .PremiumBattlePassCurrencyDefinition = Premium,
                                .PremiumPlusBattlePassCurrencyDefinition = PremiumPlus,
                                .PointsCurrencyDefinition = Points,
                                .DownTime = TimeSpan::FromDays(2),
                                .Duration = TimeSpan::FromDays(28)};
    for (const std::int32_t amount : {10, 20, 30}) {
      BattlePassStageDefinition stage{
          .RequiredBattlePassPoints = 100, .FreeReward = Gold(amount), .PaidReward = Gold(amount * 10)};
      stage.Price = MakeTransaction(Testing::Gold, 5);
      season.StageDefinitions.push_back(stage);
    }
    world.definitions.Put(season);
    BattlePass pass{.Id = 3, .UserId = world.session.UserId, .DefinitionId = 4, .StartingDate = world.clock.UtcNow()};
    BattlePassRules::CreateStages(pass, season);
    passId = passes.Add(std::make_shared<BattlePass>(pass))->Id;
  }

  BattlePassClaimResult Claim(std::int32_t stage, bool free, bool paid, bool video = false) {
    Context context = world.NewContext();
    return service.ClaimStage(
        context, {.BattlePassId = passId, .StageIndex = stage, .IsFree = free, .IsPaid = paid, .IsVideo = video});
  }
  BattlePassBuyStageResult Buy(std::int32_t stage, bool forFree = false) {
    Context context = world.NewContext();
    return service.BuyStage(context, {.BattlePassId = passId, .StageIndex = stage, .ForFree = forFree});
  }

  Id passId = 0;
  std::shared_ptr<Testing::MemoryTable> table = std::make_shared<Testing::MemoryTable>("BattlePassTable");
  BattlePassRepository passes{table};
  BattlePassService service{{.Passes = passes,
                             .Currencies = world.currencies,
                             .Teller = world.teller,
                             .Rewards = rewards,
                             .Roller = experience,
                             .Statistics = world.collector,
                             .Definitions = world.definitions,
                             .Clock = world.clock}};
};

TEST_F(BattlePassServiceTest, ClaimATrackOnceThePointsReachTheStage) {
  world.SetBalance(Testing::Gold, 0);
  EXPECT_THAT(Claim(0, true, false).Error, testing::HasSubstr("doesnt have enough points to claim stage 0"));
  world.SetBalance(Points, 100);
  const auto claimed = Claim(0, true, false);
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  EXPECT_EQ(claimed.Rewards.size(), 1U);
  EXPECT_EQ(world.Balance(Testing::Gold), 10);
  EXPECT_TRUE(passes.GetByUserId(world.session.UserId)->Stages[0].ClaimedFree);
  // Claimed again: success without a reward.
  EXPECT_TRUE(Claim(0, true, false).Rewards.empty());
  EXPECT_EQ(world.Balance(Testing::Gold), 10);
  // Points are never spent by a claim.
  EXPECT_EQ(world.Balance(Points), 100);
}

TEST_F(BattlePassServiceTest, GrantNothingWhenThePremiumTrackIsAskedForWithoutIt) {
  world.SetBalance(Testing::Gold, 0);
  world.SetBalance(Points, 100);
  EXPECT_THAT(Claim(0, true, true).Error, testing::HasSubstr("doesnt have premium pass active"));
  EXPECT_EQ(world.Balance(Testing::Gold), 0);
  // Premium plus unlocks the track as well; the video doubles what is rolled.
  world.SetBalance(PremiumPlus, 1);
  const auto claimed = Claim(0, true, true, true);
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  EXPECT_EQ(claimed.Rewards.size(), 2U);
  EXPECT_EQ(world.Balance(Testing::Gold), 220);
  EXPECT_THAT(Claim(0, true, true).Error, testing::HasSubstr("stage 0 is already claimed"));
}

TEST_F(BattlePassServiceTest, RefuseStagesThatDoNotExistAndPassesOfOthers) {
  world.SetBalance(Points, 1000);
  EXPECT_THAT(Claim(3, true, false).Error, testing::HasSubstr("has no stage 3"));
  EXPECT_THAT(Claim(-1, true, false).Error, testing::HasSubstr("has no stage -1"));
  EXPECT_THAT(Buy(7).Error, testing::HasSubstr("has no stage 7"));
  Context context = world.NewContext();
  EXPECT_THAT(service.ClaimStage(context, {.BattlePassId = 99, .IsFree = true}).Error,
              testing::HasSubstr("BattlePass with id 99 was not found"));
}

TEST_F(BattlePassServiceTest, CountOnlyLastStageClaimsThatGrantAndStopAtTheLimit) {
  world.SetBalance(Points, 300);
  world.SetBalance(Testing::Gold, 0);
  EXPECT_FALSE(Claim(2, true, false).HasError());
  EXPECT_FALSE(Claim(2, true, false).HasError());
  EXPECT_EQ(world.Balance(Testing::Gold), 60);
  EXPECT_THAT(Claim(2, true, false).Error, testing::HasSubstr("reached it's last reward claim limit"));
  passes.GetByUserId(world.session.UserId)->LastRewardClaimedCount = 1;
  // A claim that asks for no track grants nothing and so uses up none of the limit.
  EXPECT_TRUE(Claim(2, false, false).HasError());
  EXPECT_EQ(passes.GetByUserId(world.session.UserId)->LastRewardClaimedCount, 1);
}

TEST_F(BattlePassServiceTest, SellOnlyTheMissingPointsOfAStageNotYetReached) {
  world.SetBalance(Points, 50);
  world.SetBalance(Testing::Gold, 100);
  // 50 of 100 points at a price of 5: 2.5 rounds to 2.
  const auto bought = Buy(0);
  ASSERT_FALSE(bought.HasError()) << bought.Error;
  EXPECT_EQ(bought.BattlePassPointsReward.Amount, 50);
  EXPECT_EQ(world.Balance(Points), 100);
  EXPECT_EQ(world.Balance(Testing::Gold), 98);
  // Already covered: no price, and no currency minted.
  EXPECT_THAT(Buy(0).Error, testing::HasSubstr("stage 0 is already reached"));
  EXPECT_EQ(world.Balance(Testing::Gold), 98);
  EXPECT_EQ(Buy(2, true).Error, "You cannot buy last reward stage with currency!");
  world.SetBalance(Testing::Gold, 1);
  EXPECT_EQ(Buy(1).Error, "You don't have enough currencies");
  EXPECT_FALSE(Buy(1, true).HasError());
  EXPECT_EQ(world.Balance(Points), 200);
  EXPECT_EQ(world.Balance(Testing::Gold), 1);
}

TEST_F(BattlePassServiceTest, StartTheFirstSeasonAndMoveOnToTheNextOnceExpired) {
  world.definitions.Put(BattlePassSpeedupDefinition{.Id = 1});
  const DateTime start = world.clock.UtcNow();
  world.definitions.Put(
      BattlePassScheduleDefinition{.Id = 1, .InitialStartingDate = start, .Interval = TimeSpan::FromDays(30)});
  BattlePassDefinition second = *world.definitions.Find<BattlePassDefinition>(4);
  second.Id = 5;
  second.NextBattlePassDefinition = 4;
  world.definitions.Put(second);
  BattlePassDefinition first = *world.definitions.Find<BattlePassDefinition>(4);
  first.NextBattlePassDefinition = 5;
  world.definitions.Put(first);
  passes.Remove(passId);

  Context context = world.NewContext();
  const auto loaded = service.LoadBattlePass(context, {});
  ASSERT_FALSE(loaded.HasError()) << loaded.Error;
  EXPECT_EQ(loaded.CurrentBattlePass->Status, BattlePassStatus::Active);
  EXPECT_EQ(loaded.CurrentBattlePass->StartingDate, start);
  EXPECT_EQ(loaded.CurrentBattlePass->Stages.size(), 3U);
  passId = loaded.CurrentBattlePass->Id;
  world.SetBalance(Points, 250);

  world.clock.Advance(TimeSpan::FromDays(31));
  const auto expired = service.LoadBattlePass(context, {});
  EXPECT_EQ(expired.CurrentBattlePass->Status, BattlePassStatus::Expired);
  EXPECT_FALSE(expired.ResetCurrencies);
  // Claims on an expired pass stay allowed.
  EXPECT_FALSE(Claim(0, true, false).HasError());

  const auto renewed = service.LoadBattlePass(context, {.ShouldReloadExpired = true});
  EXPECT_TRUE(renewed.ResetCurrencies);
  EXPECT_EQ(renewed.CurrentBattlePass->DefinitionId, Selection<BattlePassDefinition>(5));
  EXPECT_EQ(renewed.CurrentBattlePass->StartingDate, start + TimeSpan::FromDays(30));
  EXPECT_EQ(renewed.CurrentBattlePass->Stages[0], BattlePassStage{0});
  EXPECT_EQ(world.Balance(Points), 0);
}

}  // namespace
}  // namespace Tavrin::Lumex
