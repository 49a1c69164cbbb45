/*
 * Turns an authored reward table into rows with drawn amounts. RollReward picks the way: an
 * independent table compares a single roll with its rows, while a cumulative one lets
 * ForcedTrainRow override the weighted draw. Amounts come from the same random source after the
 * choosing roll, so the order of draws affects the result.
 */
#include "model/reward/reward_roll.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "base/report.h"

namespace Tavrin::Lumex {

namespace {

std::int32_t DrawAmount(const RewardRowDefinition& row, IRandom& random) {
  // A fixed amount takes no draw and leaves the random sequence where it was.
  return row.Min == row.Max ? row.Min : random.Next(row.Min, row.Max);
}

RewardRow RowOf(const RewardRowDefinition& row, IRandom& random) {
  return {.Reference = row.Reference, .Amount = DrawAmount(row, random)};
}

RewardTable RollIndependent(const RewardTableDefinition& definition, IRandom& random) {
  RewardTable table;
  // One roll serves all rows, so they are not separate chances: 0.3 against thresholds 0.2, 0.5
  // and 1 gives the second and third rows.
  const double roll = random.NextDouble();
  for (const RewardRowDefinition& row : definition.RewardRowDefinitions) {
    if (roll <= static_cast<double>(row.Probability)) {
      table.Rewards.push_back(RowOf(row, random));
    }
  }
  return table;
}

// The rows that the early game gives whatever their weights, or null.
const RewardRowDefinition* ForcedTrainRow(const RewardTableDefinition& definition, IRandom& random,
                                          const RewardRollContext& context) {
  const auto& rows = definition.RewardRowDefinitions;
  if (!std::ranges::all_of(rows, [](const auto& row) { return row.Reference.Type == TrainRewardType; })) {
    return nullptr;
  }
  const auto owned = context.OwnedTrains;
  const bool ownsOnboardingTrain = std::ranges::any_of(
      owned, [](const Train& train) { return train.Definition.DefinitionId == OnboardingTrainDefinitionId; });
  // A player with trains but without the onboarding one gets its row, however many trains they
  // own.
  if (!owned.empty() && !ownsOnboardingTrain) {
    const auto onboarding = std::ranges::find_if(rows, [](const auto& row) {
      return row.Reference.SelectionDefinition.DefinitionId == OnboardingTrainDefinitionId;
    });
    if (onboarding != rows.end()) {
      return &*onboarding;
    }
  }
  // The common-only rule below holds while one or two trains are owned.
  if (owned.empty() || owned.size() > 2) {
    return nullptr;
  }
  const auto rarities = context.Definitions.All<TrainRarityDefinition>();
  const auto common = std::ranges::find_if(rarities, [](const auto& rarity) { return rarity->Name == "Common"; });
  if (common == rarities.end()) {
    return nullptr;
  }
  std::vector<const RewardRowDefinition*> commonRows;
  for (const RewardRowDefinition& row : rows) {
    const TrainDefinition* train =
        context.Definitions.Find<TrainDefinition>(row.Reference.SelectionDefinition.DefinitionId);
    if (train != nullptr && train->RarityDefinitionId.DefinitionId == (*common)->Id) {
      commonRows.push_back(&row);
    }
  }
  // If every row is common there is nothing to narrow down, and the weights decide instead of an
  // even draw.
  if (commonRows.empty() || commonRows.size() >= rows.size()) {
    return nullptr;
  }
  return commonRows[static_cast<std::size_t>(random.Next(static_cast<std::int32_t>(commonRows.size())))];
}

RewardTable RollCumulative(const RewardTableDefinition& definition, IRandom& random, const RewardRollContext& context) {
  // Drawn before the forced row is looked up, so it is used up even when that row wins.
  const double roll = random.NextDouble();
  double sum = 0;
  for (const RewardRowDefinition& row : definition.RewardRowDefinitions) {
    sum += row.Probability;
  }
  double remainder = roll * static_cast<float>(sum);

  const RewardRowDefinition* chosen = ForcedTrainRow(definition, random, context);
  const RewardRowDefinition* lastWeighted = nullptr;
  for (const RewardRowDefinition& row : definition.RewardRowDefinitions) {
    if (chosen != nullptr) {
      break;
    }
    if (row.Probability > 0) {
      lastWeighted = &row;
    }
    remainder -= row.Probability;
    // Comparing with the smallest positive normal double lets an exact zero count as a hit:
    // weights 1 and 3 with a roll of 0.25 leave 1 - 1 = 0 and choose the first row, while 0.5
    // leaves 1, then -2, and chooses the second.
    if (remainder < std::numeric_limits<double>::min()) {
      chosen = &row;
    }
  }
  // Rounding may leave a sliver after the last row; it belongs to the last row that carries weight.
  chosen = chosen != nullptr ? chosen : lastWeighted;
  // An empty table ends here and yields no rows.
  if (chosen == nullptr) {
    ReportError("No reward row definition in RewardGenerator was found");
    return {};
  }
  RewardTable table;
  table.RewardInfo = definition.RewardInfo;
  table.Rewards.push_back(RowOf(*chosen, random));
  return table;
}

}  // namespace

RewardTable RollReward(const RewardTableDefinition& definition, IRandom& random, const RewardRollContext& context) {
  return definition.IsCumulative ? RollCumulative(definition, random, context) : RollIndependent(definition, random);
}

}  // namespace Tavrin::Lumex
