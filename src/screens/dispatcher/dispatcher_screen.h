// The dispatcher window over the map: a card for each train that holds one of the continent's dispatchers, soonest
// arrival first, then an empty card for each free dispatcher. From a card the player collects a finished trip or
// speeds one up; while what was collected flies to the top bar the warehouse counter stands in place of the tooltip and
// close buttons. Collecting the last card closes the window.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "engine/scene/behaviour_types.h"
#include "engine/ui/widgets.h"
#include "framework/navigation/displayable.h"
#include "screens/dispatcher/dispatcher_cards.h"
#include "widgets/destination/destination_steps.h"
#include "widgets/dialogs/tooltips.h"
#include "widgets/events/screen_events.h"
#include "widgets/top_bar/warehouse_widget.h"

namespace Tavrin::Lumex {

class TrainDispatcherView : public GameView {
 public:
  Ref<UIButton> closeScreenBtn;
  Ref<UIButton> closeScreenBackgroundBtn;
  Ref<UIButton> buySlotButton;
  Ref<SceneObject> buySlotWidget;
  Ref<TrainDispatcherExpandableWidget> trainDispatcherWidget;
  Ref<Animator> transitionAnimator;
  // Where the cards stand, in the order they were made. While its "holding" is set the row stands where it stood, so
  // that a card that comes goes after the others and none moves.
  Ref<SceneObject> trainDispatcherContainer;
  Ref<UITooltipButtonWidget> uiTooltipButtonWidget;
  // Over the cards: while a pointer may tap one, a card that went leaves its place empty.
  Ref<PressWatch> pressWatch;
};
BOOST_DESCRIBE_STRUCT(TrainDispatcherView, (),
                      (closeScreenBtn, closeScreenBackgroundBtn, buySlotButton, buySlotWidget, trainDispatcherWidget,
                       transitionAnimator, trainDispatcherContainer, uiTooltipButtonWidget, pressWatch))

class TrainDispatcherViewController : public ViewController<TrainDispatcherView> {
 public:
  explicit TrainDispatcherViewController(DispatcherScreenServices* services) : services(services) {}
  // Its waiting fills and flights unwind while the cards they hold are still there.
  ~TrainDispatcherViewController() override { EndLifetime(); }

  // Brings the cards to the trains that hold dispatchers and the empty cards to the free ones. One fill runs at a
  // time: a fill asked for while one runs is made once after it.
  Task<> ShowAllTrains();
  bool HasActiveAssignments() const { return !cards.empty(); }
  // Hides the cards whose trains no longer need one; true when one went.
  bool DestroyFinishedCards();
  Task<DispatcherClaim> OnCollectTrainHandler(Id trainId);
  Task<DispatcherClaim> OnConfirmSpeedupHandler(Id trainId, bool seenVideo);
  // Flies what a claim brought into the map's top bar, which stands above the window; the window keeps its close and
  // info buttons meanwhile.
  Task<> FullAnimateParticles(glm::vec2 from, Price reward);
  void ShowBuySlotButton(bool show);
  void UpdateTooltip();

  const std::map<Id, std::shared_ptr<DispatcherCard>>& Cards() const { return cards; }
  std::size_t EmptyCards() const { return emptyCards.size(); }

 protected:
  std::string OnGetViewKey() const override { return "TrainDispatcherView"; }
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;
  void OnTimerTick() override;
  void OnBackButton() override;

 private:
  Task<> FillOnce();
  Task<> UpdateEmptyCards(std::int32_t count);
  void RefreshWidget();
  void ClearCards();
  // A card that goes plays its hide animation, and keeps its place empty while the pointer that may tap the next card
  // is over the row, before it is given back; the screen's closing ends both.
  template <typename Card>
  Task<> HideAndClear(std::shared_ptr<Card> card, CancellationToken token);
  template <typename Card>
  void StartHiding(std::shared_ptr<Card> card);
  Task<> WhileThePointerHoldsTheRow(CancellationToken token);
  // Whether the row stands where it is; it is held while a card that went keeps its place.
  void HoldTheRow(bool held);

  DispatcherScreenServices* services;
  // Shared with the card's own steps, which may still be under way when the card goes.
  std::map<Id, std::shared_ptr<DispatcherCard>> cards;
  std::vector<std::shared_ptr<EmptyDispatcherCard>> emptyCards;
  bool filling = false;
  bool fillAgain = false;
  bool isViewActive = false;
  // The hides of cards that went, awaited when the screen closes; and what ends them then, new at each opening.
  std::vector<Task<>> cardDestroyTasks;
  CancellationSource viewCancellation;
  // The cards that went and still keep their places in the row.
  int keptPlaces = 0;
};

class TrainDispatcherState final : public DisplayableOf<TrainDispatcherViewController> {
 public:
  TrainDispatcherState(ViewVortexManager& manager, DispatcherScreenServices services)
      : TrainDispatcherState(manager, std::make_unique<DispatcherScreenServices>(std::move(services))) {}
  // Its waiting collects and speed-ups unwind while the services they read are still there.
  ~TrainDispatcherState() override { EndLifetime(); }

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnPostTransitionIn() override;

 private:
  void OnScreenClose(const ScreenCloseEvent& /*event*/) { SwitchToPreviousCheckpoint(); }
  void OnWarehouseOpenEvent(const WarehouseScreenOpenEvent& event) { ShowDisplayable(ScreenNames::Warehouse, event); }
  void OnBuySlotClick(const ShowBuySlotEvent& event);
  void OnCollectTrainClick(const CollectTrainClickEvent& event);
  void OnTrainSpeedupHandler(const TrainWidgetSpeedupEvent& event);
  void OnTrainFollowClick(const TrainFollowClickEvent& event);
  void OnResendTrainClick(const ResendTrainClickEvent& event);
  Task<> ResendTrain(ResendTrainClickEvent event);
  Task<> CollectTrain(CollectTrainClickEvent event);
  Task<> ConfirmSpeedup(TrainWidgetSpeedupEvent event, bool seenVideo);
  Task<> PostCollectTrain(DispatcherClaim claim, glm::vec2 from);

  TrainDispatcherState(ViewVortexManager& manager, std::unique_ptr<DispatcherScreenServices> owned)
      : DisplayableOf(manager, std::make_unique<TrainDispatcherViewController>(owned.get())),
        services(std::move(owned)) {}

  std::unique_ptr<DispatcherScreenServices> services;
  DestinationSpeedup speedup;
};

void RegisterTrainDispatcherScreen(ViewVortexManager& navigation, DispatcherScreenServices services = {});
void AddTrainDispatcherBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
