/*
 * Checks how a reward table turns random draws into rewards, for independent tables, weighted
 * tables and the special case of a player's early trains. ScriptedRandom replaces chance with
 * fixed draws that RollReward consumes, and Row builds rows whose minimum equals their maximum, so
 * the scripted roll alone decides the outcome.
 */
#include "model/reward/reward_roll.h"

#include <gmock/gmock.h>

namespace Tavrin::Lumex {
namespace {

// Answers the draws it is given, in turn.
class ScriptedRandom final : public IRandom {
 public:
  explicit ScriptedRandom(std::vector<double> rolls) : rolls(std::move(rolls)) {}
  std::int32_t Next() override { return 0; }
  std::int32_t Next(std::int32_t) override { return 0; }
  std::int32_t Next(std::int32_t minValue, std::int32_t) override { return minValue; }
  // Throws once the script runs out, so a test that supplies one roll also fails if the code draws
  // a second time.
  double NextDouble() override { return rolls.at(next++); }

 private:
  std::vector<double> rolls;
  std::size_t next = 0;
};

RewardRowDefinition Row(Id currency, float probability, std::int32_t amount) {
  RewardRowDefinition row;
  row.Reference.Type = CurrencyRewardType;
  row.Reference.SetDefinition(currency);
  row.Min = amount;
  row.Max = amount;
  row.Probability = probability;
  return row;
}

TEST(RewardRoll, AnIndependentTableGivesEveryRowTheRollReaches) {
  RewardTableDefinition table;
  table.RewardRowDefinitions = {Row(1, 1, 10), Row(2, 0.5F, 20), Row(3, 0, 30)};
  const DefinitionSet definitions;
  // One roll is shared by all three rows, and a row is given when its probability is at least the
  // roll: 0.2 reaches the rows with 1 and 0.5, 0.7 reaches just the first, and 0.0 reaches even
  // the row with probability 0.
  for (const auto& [roll, rows] : std::vector<std::pair<double, std::size_t>>{{0.2, 2}, {0.7, 1}, {0.0, 3}}) {
    ScriptedRandom random({roll});
    EXPECT_EQ(RollReward(table, random, {.Definitions = definitions}).Rewards.size(), rows) << roll;
  }
}

TEST(RewardRoll, ACumulativeTableDrawsOneRowByWeight) {
  RewardTableDefinition table;
  table.IsCumulative = true;
  // The weights sum to 4, so the first row holds rolls up to 1/4 and the second holds the rest.
  // With the weightless row standing last, a fallback that simply took the final row would give
  // currency 3 for 1.0 + 1e-9.
  table.RewardRowDefinitions = {Row(1, 1, 10), Row(2, 3, 20), Row(3, 0, 30)};
  table.RewardInfo.Name = "Crate";
  const DefinitionSet definitions;
  struct Case {
    double roll;
    Id currency;
  };
  // The boundary between two rows goes to the earlier one; a remainder left by rounding goes to the last row that
  // carries weight, never to nothing.
  for (const Case& each : std::vector<Case>{{0.0, 1}, {0.25, 1}, {0.26, 2}, {0.999999999, 2}, {1.0 + 1e-9, 2}}) {
    ScriptedRandom random({each.roll});
    const RewardTable rolled = RollReward(table, random, {.Definitions = definitions});
    ASSERT_EQ(rolled.Rewards.size(), 1) << each.roll;
    EXPECT_EQ(rolled.Rewards[0].Reference.SelectionDefinition.DefinitionId, each.currency) << each.roll;
    EXPECT_EQ(rolled.RewardInfo->Name, "Crate");
  }
}

TEST(RewardRoll, TheEarlyGameGivesTheOnboardingTrainFirst) {
  RewardTableDefinition table;
  table.IsCumulative = true;
  for (const Id train : {Id{7}, OnboardingTrainDefinitionId}) {
    RewardRowDefinition row = Row(train, 1, 1);
    row.Reference.Type = TrainRewardType;
    table.RewardRowDefinitions.push_back(row);
  }
  const DefinitionSet definitions;
  Train owned;
  owned.Definition = 7;
  const std::vector<Train> trains{owned};
  // By weight, 0.0 would pick the first row, train 7; for a player with a single train the
  // onboarding row wins although it stands second.
  ScriptedRandom random({0.0});
  const RewardTable rolled = RollReward(table, random, {.Definitions = definitions, .OwnedTrains = trains});
  EXPECT_EQ(rolled.Rewards.at(0).Reference.SelectionDefinition.DefinitionId, OnboardingTrainDefinitionId);
}

}  // namespace
}  // namespace Tavrin::Lumex
