// The card of one slot of a long-distance line: the slot's name, the rewards a train sent now would earn, the time
// until they expire, and the train that travels there. The state hands each card a binding; the card shows it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/async/task.h"
#include "base/types/ref.h"
#include "client/train/train_cache.h"
#include "engine/animation/animator.h"
#include "engine/ui/widgets.h"
#include "framework/services/object_pool.h"
#include "model/common/definition_set.h"
#include "model/long_distance/long_distance.h"
#include "widgets/controls/ui_button.h"
#include "widgets/controls/value_widgets.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

// The rewards of one slot reward, as a card shows them: the first row of each common table, and of the premium one.
class LongDistanceDestinationSlotRewardDataBinding {
 public:
  explicit LongDistanceDestinationSlotRewardDataBinding(std::optional<LongDistanceDestinationSlotReward> reward = {})
      : reward(std::move(reward)) {}

  // One entry per common table; none for a table without rows.
  std::vector<std::optional<RewardRow>> GetCommonRewards() const;
  std::optional<RewardRow> GetPremiumReward() const;

 private:
  std::optional<LongDistanceDestinationSlotReward> reward;
};

struct LongDistanceDestinationSlotDataBinding {
  LongDistanceDestinationSlot LongDistanceDestinationSlot;
  LongDistanceDestinationSlotRewardDataBinding SlotRewardDataBinding;
  LongDistanceDestinationSlotDefinition LongDistanceDestinationSlotDefinition;
  LongDistanceDestinationLevelDefinition LongDistanceDestinationLevelDefinition;
};

// What a card looks up: the definitions of its rewards and the trains.
struct SlotCardServices {
  const DefinitionSet* Definitions = nullptr;
  TrainCache* Trains = nullptr;
  // The slot's name is its definition's; a name that is a text key shows its text.
  std::function<std::string(std::string_view)> Text;
  // A time left, as the game writes one.
  std::function<std::string(TimeSpan)> Time;
};

// The words beside a card's times: what the offer's timer counts, the trip under way, and the trip over.
namespace LongDistanceSlotTexts {
inline constexpr std::string_view EndsIn = "UI/States/Shop/EndsIn";
inline constexpr std::string_view OnItsWay = "UI/Buttons/TrainOnRoute";
inline constexpr std::string_view Arrived = "UI/States/LongDistance/TripArrived";
}  // namespace LongDistanceSlotTexts

namespace LongDistanceSlotLook {
inline constexpr const char* AssetKey = "LongDistanceSlot";
inline constexpr const char* Selected = "Selected";
inline constexpr const char* Idle = "Idle";
inline constexpr const char* Assigned = "Assigned";
inline constexpr const char* NonAssigned = "NonAssigned";
inline constexpr const char* RewardUnlocked = "Reward_Unlocked";
inline constexpr const char* RewardLocked = "Reward_Locked";
}  // namespace LongDistanceSlotLook

class LongDistanceRewardComponent : public Behaviour {
 public:
  Ref<Animator> animator;
  Ref<Label> amountText;
  Ref<UIIconStrokeGroup> rewardIcon;

  Task<> LoadData(std::optional<RewardRow> row, SlotCardServices services);
};
BOOST_DESCRIBE_STRUCT(LongDistanceRewardComponent, (), (animator, amountText, rewardIcon))

class LongDistanceDestinationSlotPoolable : public Pooling::Poolable {
 public:
  Ref<Label> destinationName;
  Ref<UIButton> cardButton;
  Ref<Animator> animator;
  std::vector<Ref<LongDistanceRewardComponent>> commonRewards;
  Ref<LongDistanceRewardComponent> premiumReward;
  Ref<TimerGroup> rewardTimer;
  Ref<Animator> assignmentStateAnimator;
  Ref<UIAddressableImage> trainThumbnail;
  // "Ends in" before the offer's timer.
  Ref<Label> timerCaption;
  // While a train is on its way: that, and the trip's time left.
  Ref<Label> tripText;

  Task<> LoadData(LongDistanceDestinationSlotDataBinding binding, SlotCardServices services);
  // The trip's time left at `now`; once it is over, that the train has arrived.
  void UpdateTrip(DateTime now);

 private:
  std::optional<DateTime> tripEnds;
  SlotCardServices shownWith;
};
BOOST_DESCRIBE_STRUCT(LongDistanceDestinationSlotPoolable, (),
                      (destinationName, cardButton, animator, commonRewards, premiumReward, rewardTimer,
                       assignmentStateAnimator, trainThumbnail, timerCaption, tripText))

}  // namespace Tavrin::Lumex
