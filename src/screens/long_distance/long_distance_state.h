// The screen of a map's long-distance line. Its slots stand as cards, each with the reward a train sent there now
// would earn and the time until that reward expires; from it the player selects a slot, sends a free train to it,
// collects a train that came back, and upgrades the line through a confirmation dialog. All of it goes through the
// long-distance client API.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/behaviour_types.h"
#include "screens/long_distance/long_distance_texts.h"
#include "screens/long_distance/long_distance_view_controller.h"
#include "widgets/dialogs/confirmation_dialog.h"
#include "widgets/train_list/train_scroll_sub_state_controller.h"
#include "world/environment/destinations/long_distance_environment.h"

namespace Tavrin::Lumex {

namespace LongDistanceScreenTexts {
inline constexpr const char* TrainsHeader = "UI/States/Destination/TrainsHeader/DeliverReward";
inline constexpr const char* CollectRewardsBeforeUpgrade = "UI/Toasts/LDD/CollectRewardsBeforeUpgrade";
inline constexpr const char* SuccessfulUpgrade = "UI/Toasts/Shared/SuccessfulUpgrade";
inline constexpr const char* UpgradeDialogKey = "Office_Popup_ConfirmPurchase_Flexible";
}  // namespace LongDistanceScreenTexts

// The rows and prices of the upgrade dialog from one level row to the next; price rows of one currency add up.
std::shared_ptr<TextRowDialogData> LongDistanceUpgradeDialogData(const LongDistanceDestinationLevelDefinition& current,
                                                                 const LongDistanceDestinationLevelDefinition& next,
                                                                 const DefinitionSet& definitions, bool affordable);

class LongDistanceTravelState final : public ADestinationState<LongDistanceTravelViewController> {
 public:
  LongDistanceTravelState(ViewVortexManager& manager, LongDistanceScreenServices services);
  ~LongDistanceTravelState() override;

  void OnTimerTick() override;

  // What the screen shows, for tests.
  Id SelectedSlot() const { return selectedTrainSlot; }
  bool IsInitialized() const { return isInitialized; }
  // The reward whose expiry the tick watches for each slot.
  const OrderedMap<Id, LongDistanceDestinationSlotReward>& WatchedRewards() const { return activeSlotRewardsBySlotId; }
  bool HaveSlotsAnyMission() const;

 protected:
  void OnEventRegister(EventBuilder& events) override;
  // The line's screen leaves the map's pins and the in-game ads as they are.
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;
  void OnTrainCollect(const TrainWidgetOnCollectEvent& event) override;
  // A long trip is not sped up: its cards offer no speed-up.
  void OnTrainSpeedupHandler(const TrainWidgetSpeedupEvent& /*event*/) override {}

 private:
  Task<> Enter(TransitionInfoPtr info);
  Task<> UpdateData();
  Task<> UpdateTrainScrollbarTimer();
  Task<> UpdateSlotRewards(Id slotId);
  Task<> OnLongDistanceSlotSelect(LongDistanceCardSelectEvent event);
  Task<> OnLongDistanceUpgrade(LongDistanceUpgradeEvent event);
  Task<> OnDialogUpgradeLevelClick();
  Task<> SendTrain(TrainWidgetSendEvent event) override;
  Task<> CollectTrain(TrainWidgetOnCollectEvent event);
  Task<> Tick();
  void ShowToast(const std::string& text, ToastType type) const;
  const LongDistanceDestinationSlotDefinition* SlotDefinitionOf(Id slotId) const;

  LongDistanceScreenServices services;
  Id longDistanceId = 0;
  Id selectedTrainSlot = 0;
  OrderedMap<Id, LongDistanceDestinationSlotReward> activeSlotRewardsBySlotId;
  std::vector<LongDistanceDestinationSlotDataBinding> slotsDataBinding;
  std::shared_ptr<LongDistanceTravelTrainSubControllerData> trainListData;
  bool isInitialized = false;
  bool isUpdating = false;
  bool ticking = false;
  Ref<TextRowDialog> upgradeDialog;
};

// Registers "LongDistanceTravelState", which opens with an OpenLongDistanceDestinationEvent.
void RegisterLongDistanceScreen(ViewVortexManager& navigation, LongDistanceScreenServices services = {});
void AddLongDistanceScreenBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
