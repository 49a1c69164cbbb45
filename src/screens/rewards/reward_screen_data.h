// The records with which a screen opens a reward screen, and with which a reward screen hands a result back to the
// screen it returns to. A reward screen's transition data is a `RewardScreenDataPtr`: the screen changes the reward and
// the bonus flag in place when the video bonus is taken, so the opener's object reflects the bonus. The result travels
// as a `RewardScreenResultPtr`.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "framework/navigation/navigation_records.h"
#include "model/reward/reward_table.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

struct RewardScreenData {
  virtual ~RewardScreenData() = default;

  std::optional<Lumex::Reward> Reward;
  // The rewarded-video placement of the bonus, an "RV_" name.
  std::string AdPlacement;
  // What watching the video adds; none, or a table without rows, offers no bonus.
  std::optional<RewardTableDefinition> AdRewardBonusDefinition;
  // On claim, go back to the first checkpoint instead of the previous one.
  bool SwitchToFirstCheckpoint = false;
  // Set when the bonus video was watched to the end.
  bool AdRewardBonusClaimed = false;
  // On claim, hand a result to the screen returned to.
  bool ReturnRewardData = false;
  // The opener's own transition data, handed back unchanged in the quest screen's result.
  std::any SourceTransitionData;
};

struct RewardScreenResult {
  virtual ~RewardScreenResult() = default;

  // As shown, bonus included.
  std::optional<Lumex::Reward> Reward;
  // Where the claim button stood on the canvas: the start of the reward's fly-to-counter animation.
  glm::vec2 RewardSourcePosition{0};
  // Tells the receiving screen that the bonus video was watched, so that it can claim the bonus.
  bool AdRewardBonusClaimed = false;
  // Set by the screen that animates the result, so that one result is animated once.
  bool RewardParticlesAnimated = false;
};

using RewardScreenDataPtr = std::shared_ptr<RewardScreenData>;
using RewardScreenResultPtr = std::shared_ptr<RewardScreenResult>;

// The quest reward screen's data: the quest giver's picture and, for rewards in tiers, which tier was finished.
struct QuestRewardScreenData : RewardScreenData {
  std::string QuestGiverIconKey;
  // 0-based.
  std::int32_t RewardTierIndex = 0;
  // 0 or 1 means a single reward.
  std::int32_t RewardsTiersCount = 0;
};

struct [[nodiscard]] QuestRewardScreenResult : RewardScreenResult {
  std::int32_t RewardTierIndex = 0;
  std::any SourceTransitionData;
};

// Shown with empty data, the level-up screen claims and presents the waiting level-up reward.
struct LevelUpRewardScreenData : RewardScreenData {
  std::int32_t Level = 0;
};

// What the gacha reveal screen is opened with.
struct GachaRewardOpenEvent {
  std::optional<Lumex::Reward> Reward;
  bool SkipCurrenciesCollectAnimation = false;
  RewardScreenResultPtr ReturnToPreviousScreenData;
  bool ReturnToFirstCheckpoint = false;
};

// The events of a reward screen's bus.
struct ClaimRewardEvent {
  // The reward holds a new train: open the gacha reveal.
  bool ShowTrainReward = false;
  std::optional<Lumex::Reward> Reward;
};
struct ClaimAdBonusRewardEvent {};
struct ClaimChestEvent {};

}  // namespace Tavrin::Lumex
