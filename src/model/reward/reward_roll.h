// Rolling an authored reward table into the rewards a claim grants. An independent table gives every row whose
// threshold reaches one roll; a cumulative table gives one row drawn by weight, with the early game's train rules.
#pragma once

#include <span>

#include "kernel/collections/random.h"
#include "model/common/definition_set.h"
#include "model/reward/reward_table.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

// The train that onboarding hands out first.
inline constexpr Id OnboardingTrainDefinitionId = 58;

struct RewardRollContext {
  const DefinitionSet& Definitions;
  // The trains the player owns, for the early game's rules.
  std::span<const Train> OwnedTrains;
};

RewardTable RollReward(const RewardTableDefinition& definition, IRandom& random, const RewardRollContext& context);

}  // namespace Tavrin::Lumex
