/*
 * Checks which tile a weighted draw picks, when a forced place replaces the draw, and which member
 * names and defaults the stored wheel relies on. A scripted random source makes the draws
 * repeatable.
 */
#include "model/fortune_wheel/fortune_wheel.h"

#include <limits>

#include <gmock/gmock.h>

#include "support/reported_errors.h"

namespace Tavrin::Lumex {
namespace {

// Returns the given draw and counts the calls. The integer methods don't count, so a lottery that
// used them would fail the rows that expect a roll.
class OneDraw final : public IRandom {
 public:
  explicit OneDraw(double draw) : draw(draw) {}
  std::int32_t Next() override { return 0; }
  std::int32_t Next(std::int32_t) override { return 0; }
  std::int32_t Next(std::int32_t minValue, std::int32_t) override { return minValue; }
  double NextDouble() override {
    ++Draws;
    return draw;
  }

  int Draws = 0;

 private:
  double draw;
};

std::vector<FortuneWheelRewardDefinition> Tiles(std::vector<float> weights) {
  std::vector<FortuneWheelRewardDefinition> tiles;
  for (const float weight : weights) {
    // The size before the push is the tile's position, so RewardIndex shows which tile won.
    tiles.push_back({.Chance = weight, .RewardIndex = static_cast<std::int32_t>(tiles.size())});
  }
  return tiles;
}

struct LotteryCase {
  std::vector<float> Weights;
  std::int32_t Forced;
  double Draw;
  // -1: no tile.
  int Expected;
  bool Rolls;
};

TEST(RewardLottery, DrawsByWeightWithBoundariesToTheEarlierTileUnlessAPlaceIsForced) {
  // Weights 1, 1, 2 add up to 4: a draw of 0.25 lands on 1, the edge that still belongs to tile 0,
  // while 0.4 gives 1.6 and tile 1. Forced 12 draws as -1 does, but 5 gives no tile and no draw.
  const std::vector<LotteryCase> cases = {
      {{1, 1, 2}, -1, 0.25, 0, true}, {{1, 1, 2}, -1, 0.4, 1, true},
      {{1, 1, 2}, -1, 0.6, 2, true},  {{0, 1, 2}, -1, 0.0, 0, true},
      {{1, 1, 2}, 2, 0.0, 2, false},  {{1, 1, 2}, 0, 0.99, 0, false},
      {{1, 1, 2}, 12, 0.6, 2, true},  {{1, 1, 2}, 5, 0.0, -1, false},
      {{}, -1, 0.5, -1, false},       {{1, std::numeric_limits<float>::quiet_NaN()}, -1, 0.5, 1, true},
  };
  for (const LotteryCase& row : cases) {
    const auto tiles = Tiles(row.Weights);
    OneDraw random(row.Draw);
    Tavrin::Testing::ReportedErrors errors;
    const FortuneWheelRewardDefinition* tile = RewardLottery(tiles, row.Forced, random);
    const int got = tile == nullptr ? -1 : tile->RewardIndex;
    EXPECT_EQ(got, row.Expected) << "forced " << row.Forced << ", draw " << row.Draw;
    EXPECT_EQ(random.Draws, row.Rolls ? 1 : 0) << "forced " << row.Forced << ", draw " << row.Draw;
    // What was reported is dropped, so the table checks just the tile and the number of draws.
    errors.Take();
  }
}

TEST(FortuneWheel, ReadsTheStoredFormWithItsLowerCaseTilesAndDefaults) {
  const auto wheel = FromJson<FortuneWheelDefinition>(
      R"({"Id":2,"Name":"free","rewards":[{"Chance":2.5,"RewardIndex":3}],"SpinsForBonus":10})");
  // Absent from the JSON above, so the 1 is the default.
  EXPECT_EQ(wheel.TriggerStatisticDefinition.DefinitionId, 1);
  ASSERT_EQ(wheel.rewards.size(), 1);
  EXPECT_EQ(wheel.rewards[0].Chance, 2.5F);
  EXPECT_TRUE(wheel.rewards[0].RewardDefinition.RewardRowDefinitions.empty());
  EXPECT_THAT(ToJson(wheel), testing::HasSubstr(R"("rewards":[{"IsSelectionReward":false,"Chance":2.5)"));

  const FortuneWheel record{.Id = 4, .UserId = 1, .FreeSpins = 3, .DebugForcedReward = 2};
  EXPECT_EQ(FromJson<FortuneWheel>(ToJson(record)), record);
}

}  // namespace
}  // namespace Tavrin::Lumex
