// The long-distance screen's view and view controller: the slot cards in their row, the upgrade and close buttons, the
// top bar and the train list. The state decides what shows; these show it and turn taps into the screen's events.
#pragma once

#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/ordered_map.h"
#include "client/long_distance/long_distance_api.h"
#include "screens/long_distance/long_distance_slot_card.h"
#include "screens/long_distance/long_distance_train_list.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/destination/destination_services.h"

namespace Tavrin::Lumex {

struct LongDistanceCardSelectEvent {
  Id SlotId = 0;
};
struct LongDistanceUpgradeEvent {};

// What the line's screen works with besides what every destination screen does.
struct LongDistanceScreenServices {
  DestinationServices Common;
  LongDistanceDestinationApi* Lines = nullptr;
};
BOOST_DESCRIBE_STRUCT(LongDistanceScreenServices, (), (Common, Lines))

class LongDistanceTravelView : public ADestinationGameView {
 public:
  Ref<UIButton> upgradeButton;
  Ref<Animator> upgradeButtonAnimator;
  Ref<SceneObject> longDistanceSlotsContainer;

  // The card shown for a slot, spawned from the pool on first use.
  Task<LongDistanceDestinationSlotPoolable*> GetSlotById(Id slotId, Pooling::PoolManager* pool);
  LongDistanceDestinationSlotPoolable* ShownSlot(Id slotId) const;
  std::size_t SlotCount() const { return longDestinationSlots.size(); }

  void TransitionOut(const TransitionInfo& info) override;

 private:
  OrderedMap<Id, Ref<LongDistanceDestinationSlotPoolable>> longDestinationSlots;
  Pooling::PoolManager* spawnedFrom = nullptr;
};
BOOST_DESCRIBE_STRUCT(LongDistanceTravelView, (ADestinationGameView),
                      (upgradeButton, upgradeButtonAnimator, longDistanceSlotsContainer))

class LongDistanceTravelViewController final : public ADestinationViewController<LongDistanceTravelView> {
 public:
  explicit LongDistanceTravelViewController(LongDistanceScreenServices services)
      : ADestinationViewController(services.Common), services(std::move(services)) {}
  ~LongDistanceTravelViewController() override;

  // The train list's view side, made over the view's list on first use.
  LongDistanceTravelTrainScrollSubViewController& TrainScrollSubViewController() {
    return TrainListIn(trainScrollSubViewController);
  }
  Task<> LoadLongDestinationSlots(std::vector<LongDistanceDestinationSlotDataBinding> bindings);
  Task<> ChangeLongDistanceSlotState(Id slotId, bool isSlotSelected);
  Task<> SetSlotVisibility(Id slotId, bool isVisible);
  Task<> ShowSlotTimer(Id slotId, bool show);
  // The trip under way to the slot, with its time left.
  Task<> UpdateSlotTrip(Id slotId, DateTime now);
  Task<> UpdateSlotTimeExpiration(TimeSpan expiration, Id slotId);
  // The disabled look that still takes presses while a train is out on the line.
  void SetUpgradeButtonInteractivity(bool isAnyMissionOnTrainSlots);
  void ShowUpgradeButton(bool show);
  LongDistanceTravelView& TheView() const { return *View(); }

 protected:
  std::string OnGetViewKey() const override { return "LongDistanceTravelView"; }
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  LongDistanceScreenServices services;
  std::unique_ptr<LongDistanceTravelTrainScrollSubViewController> trainScrollSubViewController;
};

}  // namespace Tavrin::Lumex
