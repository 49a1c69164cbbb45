// The figures the battle pass's track and its button on the map show: the price of the rest of the stage in progress,
// which must be what the server charges; the share of the progress bar; the amount and the info button of a reward; and
// when the map's button shows its dot.
#include "screens/battle_pass/battle_pass_track.h"

#include <gtest/gtest.h>

#include "model/dispatcher/dispatching_center.h"

namespace Tavrin::Lumex {
namespace {

// A season of stages of these points, each priced at that many gems for all of its points.
BattlePassDefinition Season(std::vector<std::pair<std::int32_t, std::int32_t>> stages) {
  BattlePassDefinition season;
  for (const auto& [points, price] : stages) {
    BattlePassStageDefinition stage;
    stage.RequiredBattlePassPoints = points;
    stage.Price = MakeTransaction(9, price);
    season.StageDefinitions.push_back(stage);
  }
  return season;
}

BattlePass PassOf(const BattlePassDefinition& season) {
  BattlePass pass;
  BattlePassRules::CreateStages(pass, season);
  return pass;
}

TEST(BattlePassTrack, PricesTheRestOfTheStageInProgressAsTheServerCharges) {
  struct Case {
    std::vector<std::pair<std::int32_t, std::int32_t>> Stages;
    std::int32_t Points;
    std::int32_t Price;
  };
  const std::vector<Case> cases = {
      // 30 of 100 points missing at 95 gems: the share first, then the price, 28.5 in single precision rounds up.
      {{{100, 95}, {100, 95}}, 70, 29},
      // Halves go to the even neighbour.
      {{{2, 5}, {2, 5}}, 1, 2},
      {{{2, 7}, {2, 7}}, 1, 4},
      // Points exactly at a stage's threshold: the next stage is in progress, at its whole price.
      {{{50, 10}, {75, 12}, {100, 14}}, 50, 12},
      {{{50, 10}, {75, 12}, {100, 14}}, 0, 10},
      // Inside a later stage only its own missing points count.
      {{{50, 10}, {100, 20}, {100, 20}}, 100, 10},
  };
  for (const Case& each : cases) {
    const BattlePassDefinition season = Season(each.Stages);
    EXPECT_EQ(BattlePassTrack::BuyStagePrice(season, PassOf(season), each.Points), each.Price) << each.Points;
  }
}

TEST(BattlePassTrack, FillsAnEqualShareOfTheBarForEachStage) {
  const BattlePassDefinition season = Season({{100, 1}, {100, 1}, {200, 1}, {100, 1}});
  const BattlePass pass = PassOf(season);
  const std::vector<std::pair<std::int32_t, float>> cases = {{0, 0.0f},    {50, 0.125f},  {100, 0.25f}, {300, 0.625f},
                                                             {400, 0.75f}, {450, 0.875f}, {500, 1.0f},  {900, 1.0f}};
  for (const auto& [points, share] : cases) {
    EXPECT_FLOAT_EQ(BattlePassTrack::SliderValue(season, pass, points), share) << points;
  }
}

TEST(BattlePassTrack, ShowsACurrencysAmountOnlyForAOneRowTable) {
  const DefinitionSet none;
  RewardTableDefinition table;
  RewardRowDefinition coins;
  coins.Reference.Type = "Currency";
  coins.Reference.SetDefinition(10);
  coins.Min = 150;
  coins.Max = 150;
  table.RewardRowDefinitions = {coins};
  EXPECT_EQ(BattlePassTrack::AmountText(table, none, nullptr), "150");
  EXPECT_FALSE(BattlePassTrack::ContainsTrain(table));
  table.RewardRowDefinitions.push_back(coins);
  EXPECT_EQ(BattlePassTrack::AmountText(table, none, nullptr), "1");
  RewardRowDefinition train;
  train.Reference.Type = "GlobalTrainRarity";
  EXPECT_EQ(BattlePassTrack::AmountText({.RewardRowDefinitions = {train}}, none, nullptr), "1");
  EXPECT_TRUE(BattlePassTrack::ContainsTrain({.RewardRowDefinitions = {train}}));
}

// A dispatcher reward shows how long the dispatcher stays, from the purchase option its purchase definition names; one
// that cannot be resolved shows "1".
TEST(BattlePassTrack, ShowsADispatchersLifetimeForADispatcherReward) {
  DefinitionSet definitions;
  TrainDispatchingCenterDefinition center{.Id = 1, .DefinitionId = 5};
  center.Dispatchers = {
      {.Name = "Clerk",
       .PurchaseOptions = {{.ExpirationType = ExpirationType::Temporary, .ExpirationTimeMinutes = 90}}}};
  definitions.Put(center);
  definitions.Put(TrainDispatcherPurchaseDefinition{.Id = 30, .PurchaseOption = {.DefinitionId = 5}});
  definitions.Put(
      TrainDispatcherPurchaseDefinition{.Id = 31, .PurchaseOption = {.DefinitionId = 5, .PurchaseIndex = 4}});
  const struct {
    Id Purchase;
    std::string Expected;
  } cases[] = {{30, "5400"}, {31, "1"}, {32, "1"}};
  for (const auto& each : cases) {
    RewardRowDefinition dispatcher;
    dispatcher.Reference.Type = "Dispatcher";
    dispatcher.Reference.SetDefinition(each.Purchase);
    EXPECT_EQ(BattlePassTrack::AmountText({.RewardRowDefinitions = {dispatcher}}, definitions, nullptr), each.Expected)
        << each.Purchase;
  }
}

TEST(BattlePassTrack, CountsTheRewardsWaitingBeforeTheCurrentStageAndTheLastStageOnceReached) {
  BattlePass pass{.Stages = {{0, true, false}, {1, false, false}, {2, false, false}}};
  struct Case {
    bool Premium;
    std::int32_t Stage;
    bool Last;
    std::int32_t Missing;
    std::int32_t Waiting;
  };
  const std::vector<Case> cases = {
      // Without the premium pass its rewards never count.
      {false, 1, false, 10, 0},
      {false, 2, false, 10, 1},
      {true, 1, false, 10, 1},
      {true, 2, false, 10, 3},
      // The last stage's points reached count once more, claimed or not.
      {false, 2, true, 0, 2},
      {false, 0, true, -5, 1},
      {false, 0, true, 1, 0},
  };
  for (const Case& each : cases) {
    pass.IsPremiumPassActive = each.Premium;
    EXPECT_EQ(BattlePassTrack::WaitingRewards(pass, each.Stage, each.Last, each.Missing), each.Waiting)
        << each.Premium << " " << each.Stage << " " << each.Last << " " << each.Missing;
  }
}

}  // namespace
}  // namespace Tavrin::Lumex
