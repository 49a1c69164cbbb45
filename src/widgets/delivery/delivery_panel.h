// The panel of a destination that asks for deliveries, a quest station's or a building site's: its name and stage, the
// units delivered, on their way and asked for, two bars for them, the task's reward as a row of icons, and the label
// of the train rarity the destination takes. The screens fill it from a `DeliverySnapshot`.
#pragma once

#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/async/task.h"
#include "base/types/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/widgets.h"
#include "framework/services/object_pool.h"
#include "model/common/definition_set.h"
#include "model/reward/reward_table.h"
#include "widgets/controls/value_widgets.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

// One reward of a task: its icon and its amount, or its range.
class QuestStationRewardPoolable : public Pooling::Poolable {
 public:
  static constexpr const char* AssetKey = "RewardPoolable_QuestScreen";

  Ref<Label> amount;
  Ref<UIIconStrokeGroup> icon;
  // Marks a reward that a video brings; a prefab may leave it out.
  Ref<SceneObject> adsIcon;

  Task<> Setup(std::string iconKey, std::string amountText, bool isVideoAd);
  void Clear();
};
BOOST_DESCRIBE_STRUCT(QuestStationRewardPoolable, (), (amount, icon, adsIcon))

// The text of a reward row's amount: the amount, or its range.
std::string RewardAmountText(std::int32_t min, std::int32_t max);
// The icon of a reward row: a currency's, a train's picture, a chest's, or experience; empty for any other kind and for
// a row whose definition is missing.
std::string RewardRowIcon(const RewardRowDefinition& row, const DefinitionSet& definitions);

// A task's rewards as a row of pooled icons; a load of other rewards replaces the last one's.
class QuestStationRewardWidget : public Behaviour {
 public:
  Ref<SceneObject> rewardContainer;

  void Use(Pooling::PoolManager& pool, const DefinitionSet& definitions);
  Task<> Load(std::vector<RewardRowDefinition> rows, bool isVideoAd = false);
  void Clear();
  const std::vector<Ref<QuestStationRewardPoolable>>& Spawned() const { return spawnedPoolables; }

 private:
  struct ShownReward {
    std::string IconKey;
    std::string Amount;
    bool operator==(const ShownReward&) const = default;
  };

  Task<> SpawnResource(std::string key, std::string amount, bool isVideoAd);

  Pooling::PoolManager* poolManager = nullptr;
  const DefinitionSet* definitions = nullptr;
  std::vector<Ref<QuestStationRewardPoolable>> spawnedPoolables;
  // What the row shows, or is making.
  std::vector<ShownReward> shownRewards;
  bool shownAsVideo = false;
};
BOOST_DESCRIBE_STRUCT(QuestStationRewardWidget, (), (rewardContainer))

class QuestStationWidget : public Behaviour {
 public:
  Ref<Label> stationName;
  Ref<Label> currentStage;
  Ref<ResourceWidget> resourceWidget;
  // Delivered, and delivered with what is on its way, of what the task asks.
  Ref<Slider> progressBar;
  Ref<Slider> progressBarWithAssignment;
  Ref<QuestStationRewardWidget> rewardWidget;
  Ref<SceneObject> rarityLabelContainer;
  Ref<Image> middleSectionBackgroundImage;

  // A blank key leaves the icon as it was.
  Task<> LoadQuestResourceIcon(std::string key);
  // The units delivered, on their way and asked for, in the amount and the two bars.
  void ShowAmounts(std::int32_t delivered, std::int32_t onTheWay, std::int32_t amount);
};
BOOST_DESCRIBE_STRUCT(QuestStationWidget, (),
                      (stationName, currentStage, resourceWidget, progressBar, progressBarWithAssignment, rewardWidget,
                       rarityLabelContainer, middleSectionBackgroundImage))

}  // namespace Tavrin::Lumex
