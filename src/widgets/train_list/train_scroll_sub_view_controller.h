// The view side of a destination's train list: it builds one card per row, fills it, decides which cards and offer
// cards show, sorts them and ticks their timers. What every destination screen adds over it is
// `TrainDestinationScrollSubViewController` (train_destination_scroll_sub_view_controller.h).
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/async/lifetime.h"
#include "base/async/task.h"
#include "base/types/ref.h"
#include "framework/navigation/event_builder.h"
#include "framework/protocol/records.h"
#include "widgets/destination/destination_services.h"
#include "widgets/train_list/train_list_records.h"
#include "widgets/train_list/trains_scroll_sub_view.h"

namespace Tavrin::Lumex {

// The trains that belong in a list, and why there are none when there are none.
struct AvailableTrains {
  std::vector<Id> TrainIds;
  std::string EmptyReason;
};

// Of all trains given, in their order: the idle ones and those whose trip `isHere` counts as the list's; with none,
// the reason that all are under way.
template <std::predicate<const Train&> Here>
AvailableTrains IdleTrainsAnd(const std::vector<const Train*>& allTrains, DateTime now, Here isHere) {
  AvailableTrains available;
  for (const Train* train : allTrains) {
    if (!train->HasActiveAssignment(now) || isHere(*train)) {
      available.TrainIds.push_back(train->Id);
    }
  }
  if (available.TrainIds.empty()) {
    available.EmptyReason = TrainScrollSubViewConstants::AllEnRoute;
  }
  return available;
}

class TrainScrollSubViewController : public Lifetime {
 public:
  // Below this step of the tutorial the dispatcher offer stays hidden.
  static constexpr Id DispatcherOfferOnboardingStep = 58;
  static constexpr const char* TrainSlotName = "train_slot_{}";
  static constexpr const char* CollectKey = "UI/Buttons/Collect";

  TrainScrollSubViewController(TrainsScrollSubView& view, EventBuilder& events, DestinationServices services);
  ~TrainScrollSubViewController() override;

  virtual void Initialize(std::shared_ptr<TrainSubControllerData> data) { Data = std::move(data); }
  TrainViewDataModel* GetTrainViewDataModel(Id trainId) const;

  Task<> CreateBuyDispatcherCard();
  Task<> CreateGetResourceCard();
  Task<> CreateTrainWidgets(std::shared_ptr<TrainRows> models);
  // Whether the shown cards and their order wait for the player to let go of the row and glide to their places, or
  // are set at once and put in place, as in a list made anew.
  enum class Arrangement { WhenReleased, AtOnce };
  Task<> FilterTrainWidgets(Arrangement arrangement = Arrangement::WhenReleased);
  Task<> ReorderTrainWidgets(Arrangement arrangement = Arrangement::WhenReleased);
  Task<> TimerTick();
  Task<> SetTrainWidgetState(Id trainId);
  Task<> SetTrainWidgetCollectState(Id trainId);

  void SetDescription(const std::string& actionDescription);
  void SetAvailableTrainsText(bool visible) { view->SetAvailableTrainsText(visible); }
  void EnableVisitShopSection(bool enable);

  // Of all trains given: the idle ones and those out at this very destination, in the given order.
  virtual AvailableTrains GetDestinationsAvailableTrains(const std::vector<const Train*>& allTrains, DateTime now,
                                                         const std::string& destinationType, Id destinationId);
  virtual bool ShouldShowResourceOffer() { return false; }
  virtual Task<> InitializeResourceOffer() { co_return; }

  // What an idle card carries.
  virtual Task<> SetCurrencyWidget(TrainWidget* widget, Id trainId) = 0;
  // Refreshes a card from the destination's values and re-arms its buttons.
  virtual Task<> OnUpdate(Id trainId) = 0;
  // Refreshes what an idle card shows after the destination's values changed.
  virtual Task<> OnValueChange(Id trainId) = 0;
  // No error when the destination takes the train now; otherwise the text key of the refusal.
  virtual Result CanSendTrain(const TrainViewDataModel& model) = 0;

  TrainUsage GetTrainUsage(const TrainViewDataModel& model);
  // The trip time of this train to this destination, in whole seconds.
  std::int32_t TripSeconds(const Train& train) const;
  // Units a train carries at its present star level.
  std::int32_t CargoOf(const Train& train) const;
  const DestinationServices& Services() const { return services; }
  bool ShouldShowDispatcherOffer() const;

  std::shared_ptr<TrainSubControllerData> Data;

 protected:
  // A card outlives the controller that armed it, in the pool: its buttons do nothing once the controller is gone.
  std::function<void()> WhileAlive(std::function<void()> action) const {
    return [watch = Watch(), action = std::move(action)] {
      if (watch.IsAlive()) {
        action();
      }
    };
  }

  virtual Task<> OnCreateWidget(TrainWidget* widget, Id trainId) = 0;
  // Fills a reward widget of the card of a train on a trip here; false leaves it to the list, which shows the trip's
  // first reward.
  virtual Task<bool> SetTripRewardFace(CurrencyWidget* /*widget*/, Id /*trainId*/) { co_return false; }
  virtual void OnWidgetTimerTick(TrainWidget& widget, const TrainViewDataModel& model);

  // The card of the row, by its key and train id; none, with an error line, when it is missing or of another kind.
  template <std::derived_from<TrainWidget> T = TrainWidget>
  T* CardOf(Id trainId) const {
    auto* card = view->GetTrainWidget<T>(trainId);
    if (!card) {
      ReportCardMissing(trainId);
    }
    return card;
  }
  std::string CardKey(const TrainViewDataModel& model) const;
  Train* TrainOf(Id trainId) const { return services.Trains->Find(trainId); }
  const TrainDefinition* DefinitionOf(const Train& train) const;
  DateTime Now() const { return services.Clock->UtcNow(); }
  std::shared_ptr<TrainRows> Rows() const { return rows; }

  Ref<TrainsScrollSubView> view;
  EventBuilder& events;
  DestinationServices services;

 private:
  Task<> CreateTrainWidget(Id trainId, std::size_t index);
  Task<> SetTrainWidgetCollectState(TrainWidget* widget, Id trainId);
  Task<> SetCurrencyWidgetReward(TrainWidget* widget, Id trainId);
  static void ReportCardMissing(Id trainId);
  void MoveToIndex(SceneObject& card, SceneObject* placeholder, std::size_t index) const;
  // While the player holds the row, which cards it shows and their order wait, and are set once the hold is over.
  bool DeferWhileHeld(Arrangement arrangement);
  Task<> ArrangeWhenReleased();

  std::shared_ptr<TrainRows> rows = std::make_shared<TrainRows>();
  bool arrangementWaiting = false;
};

}  // namespace Tavrin::Lumex
