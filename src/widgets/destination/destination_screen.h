// What the screens of destinations share: a card that slides in over the map with the destination's details, the top
// bar with the warehouse, the currencies and the close button, and, below, the train list from which trains are sent,
// sped up and collected. The state listens for the card's and the list's events; the view controller registers the top
// bar, binds the close button and the back key, and plays the card's show and hide and the drag that scrubs it away;
// the view holds the card's animator and the parts every such screen has. Its prefab stands on the `DestinationFrame`
// of Lumex.Widgets, which lays them out.
//
// The card's animator has layer 0 for the card and layer 1 for the train list, the triggers "Show", "Hide" and
// "ShowTrains", the bool "Locked", the states "Show" and "Hide", and the tags "show" and "hide" while they play and
// "ShowStatic" while the card rests shown.
#pragma once

#include <cmath>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include <boost/describe.hpp>

#include "base/report.h"
#include "base/scope_guard.h"
#include "engine/animation/animator.h"
#include "engine/camera/projection.h"
#include "framework/host/frame_rate.h"
#include "framework/navigation/displayable.h"
#include "framework/navigation/view_vortex_manager.h"
#include "framework/services/audio_manager.h"
#include "widgets/controls/ui_button.h"
#include "widgets/destination/destination_routes.h"
#include "widgets/destination/destination_services.h"
#include "widgets/destination/destination_steps.h"
#include "widgets/dialogs/dialog_manager.h"
#include "widgets/events/screen_events.h"
#include "widgets/onboarding/onboarding_step_component.h"
#include "widgets/top_bar/warehouse_widget.h"
#include "widgets/top_bar/widget_controller.h"
#include "widgets/train_list/train_scroll_sub_state_controller.h"
#include "widgets/train_list/trains_scroll_sub_view.h"

namespace Tavrin::Lumex {

// The map under the screens: its overlays, and the taps and drags on it.
class IEnvironmentComponent {
 public:
  virtual ~IEnvironmentComponent() = default;
  virtual void HideEnvironmentSubsystem() = 0;
  virtual void ShowEnvironmentSubsystem() = 0;
  virtual void RegisterEvents(EventBuilder& events, bool tappingEnabled) = 0;
  // Taps, drags and zooms on the map, switched off while a screen lies over it and on again when it goes.
  virtual void EnableMapInteraction() = 0;
  virtual void DisableMapInteraction() = 0;
};

// What a destination screen's interface covers of the map, in canvas units: the card and its margins at the left,
// the row of counters at the top and the tray of trains at the bottom. The destination is framed in the rest.
inline constexpr ScreenMargins DestinationScreenCover{.Left = 628, .Right = 0, .Top = 100, .Bottom = 420};

namespace DestinationAnimation {
inline constexpr std::size_t CardLayer = 0;
inline constexpr std::size_t TrainLayer = 1;
inline constexpr const char* HideTrigger = "Hide";
inline constexpr const char* ShowTrigger = "Show";
inline constexpr const char* ShowTrainsTrigger = "ShowTrains";
inline constexpr const char* ShowStaticTag = "ShowStatic";
inline constexpr const char* ShowState = "Show";
inline constexpr const char* HideState = "Hide";
inline constexpr const char* ShowingTag = "show";
inline constexpr const char* HidingTag = "hide";
inline constexpr const char* LockedParameter = "Locked";
}  // namespace DestinationAnimation

class ADestinationGameView : public GameView {
 public:
  Ref<Animator> animator;
  Ref<UIButton> closeButton;
  Ref<TrainsScrollSubView> trainsScrollSubView;
  Ref<CurrencyWidgetController> currencyWidgetController;
  Ref<WarehouseWidgetController> warehouseWidgetController;

  // The card shows its entry pose from the first frame.
  void Setup() override;
  // The train list gives its cards back to the pool.
  void TransitionOut(const TransitionInfo& info) override;
};
BOOST_DESCRIBE_STRUCT(ADestinationGameView, (),
                      (animator, closeButton, trainsScrollSubView, currencyWidgetController, warehouseWidgetController))

// The card's motion, for any view with a card animator.
class DestinationCard {
 public:
  static constexpr float DefaultDragThreshold = 5000;

  // "Locked" first, then "ShowTrains" when the card already rests shown, else "Show", with "ShowTrains" for an
  // unlocked destination.
  static void ShowAnimation(Animator& animator, bool isLocked);
  // Scrubs the card towards hidden by the squared drag length; a locked card moves its card layer alone.
  static void OnDrag(Animator& animator, glm::vec2 dragDistance, bool isLocked, float threshold = DefaultDragThreshold);
  // Lets the card slide back from where the drag left it.
  static void OnCancelDrag(Animator& animator, bool isLocked);
  // Waits a frame, then as long as the card layer's state carries the tag.
  static Task<> WaitForAnimatorComplete(FrameLoop* loop, Ref<Animator> animator, std::string tag);
};

// The top bar of a destination screen: its lists registered while the screen shows, its extra currencies, and the
// close button with the back key that presses it.
class DestinationTopBar {
 public:
  // What the top bar's lists show once a screen has gone: emptied, or left for the screen below to count on from.
  enum class Leaving { Empties, Keeps };

  static void Register(const DestinationServices& services, ADestinationGameView& view, EventBuilder& events);
  static void Unregister(const DestinationServices& services, ADestinationGameView& view);
  // The lists of a screen that is no destination, in the top bar's registry while the screen shows; a list that the
  // view lacks is passed over.
  static void Register(const DestinationServices& services, std::initializer_list<WidgetController*> lists,
                       EventBuilder& events);
  static void Unregister(const DestinationServices& services, std::initializer_list<WidgetController*> lists,
                         Leaving leaving);
  // The same for a view's `currencyWidgetController` alone; taken out only while that view still stands.
  template <typename TView>
  static void RegisterCurrencies(const DestinationServices& services, TView& view, EventBuilder& events) {
    Register(services, {view.currencyWidgetController.Get()}, events);
  }
  template <typename TView>
  static void UnregisterCurrencies(const DestinationServices& services, GameView* spawned, Leaving leaving) {
    if (auto* view = dynamic_cast<TView*>(spawned)) {
      Unregister(services, {view->currencyWidgetController.Get()}, leaving);
    }
  }
  // A screen's own list of currencies: in the top bar's registry while the screen shows, set up alone without a top
  // bar; emptied and taken out again when it goes.
  static void RegisterList(const DestinationServices& services, CurrencyWidgetController& list, EventBuilder& events);
  static void UnregisterList(const DestinationServices& services, CurrencyWidgetController& list);
  // The extra currencies beside the warehouse, in the order given, each once.
  static void ShowCurrencies(CurrencyWidgetController& bar, const std::vector<Id>& shown);
};

// A screen whose back key closes it as the view's close button does.
template <typename TView, auto CloseButton>
class ClosedByBackKey : public ViewController<TView> {
 public:
  void OnBackButton() override {
    auto* view = dynamic_cast<TView*>(this->SpawnedView());
    PressCloseButton(view ? (view->*CloseButton).Get() : nullptr);
  }
};

template <std::derived_from<ADestinationGameView> TView>
class ADestinationViewController : public ClosedByBackKey<TView, &TView::closeButton> {
 public:
  float DragThreshold = DestinationCard::DefaultDragThreshold;

  explicit ADestinationViewController(DestinationServices common = {}) : common(std::move(common)) {}

  // Shows these currencies beside the warehouse, then redraws the amounts.
  Task<> SetupCurrencyWidget(std::vector<Id> shown) {
    DestinationTopBar::ShowCurrencies(*this->View()->currencyWidgetController, shown);
    co_await common.RefreshTopBar();
  }
  Task<> UpdateCurrencyWidgetManager(Count count = Count::AfterLanding) { co_await common.RefreshTopBar(count); }

  // The destination's own sound, through the view's sound trigger: loaded into a trigger that takes its sound from
  // code, or named to one that loads it as it plays. A view without a trigger, or an empty key, stays silent.
  Task<> PlayDynamicSound(std::string audioKey) {
    if constexpr (requires(TView& view) { view.sfxTrigger.Get(); }) {
      TView* view = this->View();
      Audio::SfxTrigger* sound = view ? view->sfxTrigger.Get() : nullptr;
      if (!sound || audioKey.empty()) {
        co_return;
      }
      if (sound->dynamic) {
        co_await sound->SetSound(std::move(audioKey));
      } else {
        sound->clipKey = std::move(audioKey);
      }
      sound->PerformTrigger();
    }
  }
  const DestinationServices& Common() const { return common; }

  void ShowAnimation(bool isLocked) {
    if (auto* animator = Card()) {
      DestinationCard::ShowAnimation(*animator, isLocked);
    }
  }
  void OnDrag(const DragEnvironmentEvent& event, bool isLocked) {
    if (auto* animator = Card()) {
      DestinationCard::OnDrag(*animator, event.DragDistance, isLocked, DragThreshold);
    }
  }
  void OnCancelDrag(bool isLocked) {
    if (auto* animator = Card()) {
      DestinationCard::OnCancelDrag(*animator, isLocked);
    }
  }

 protected:
  // The view side of a train list over the view's list, made on first use and kept in `list`.
  template <std::derived_from<TrainScrollSubViewController> TList>
  TList& TrainListIn(std::unique_ptr<TList>& list) {
    if (!list) {
      list = std::make_unique<TList>(*this->View()->trainsScrollSubView, this->Events(), common);
    }
    return *list;
  }

  Task<> OnSetup() override {
    environment = CommonLocator::Global().TryGet<IEnvironmentComponent>();
    framerateManager = CommonLocator::Global().TryGet<FramerateManager>();
    co_return;
  }

  // Registers the top bar, readies the train list and binds the close button, then waits for the card to come in.
  Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override {
    TView& view = *this->View();
    AttachOnboardingHook(view.Object(), this->OnGetViewKey());
    DestinationTopBar::Register(common, view, this->Events());
    if (auto* trains = view.trainsScrollSubView.Get(); trains && common.Pool) {
      trains->Use(*common.Pool, common.Texts);
    }
    if (auto* close = view.closeButton.Get()) {
      // The tutorial points at it to lead the player back to the map.
      close->SetOnboardingKey(std::string(CloseButtonOnboardingKey));
      close->AddEventTrigger([this] { this->Events().FireEvent(ScreenCloseEvent{}); });
    }
    co_await this->Loop().NextFrame();
    {
      const auto smooth = SmoothWhileCardMoves();
      if (auto* animator = Card()) {
        co_await DestinationCard::WaitForAnimatorComplete(&this->Loop(), *animator, DestinationAnimation::ShowingTag);
      }
    }
    if (environment) {
      environment->RegisterEvents(this->Events(), true);
    }
  }

  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override {
    if (auto* view = dynamic_cast<TView*>(this->SpawnedView())) {
      DestinationTopBar::Unregister(common, *view);
    }
    const auto smooth = SmoothWhileCardMoves();
    if (auto* animator = Card()) {
      animator->SetSpeed(1);
      animator->SetTrigger(DestinationAnimation::HideTrigger);
      co_await DestinationCard::WaitForAnimatorComplete(&this->Loop(), *animator, DestinationAnimation::HidingTag);
    }
    // The view goes back to the pool, where another screen may show it before it binds the button again.
    if (auto* view = dynamic_cast<TView*>(this->SpawnedView()); view && view->closeButton) {
      view->closeButton->RemoveEventTrigger();
    }
  }

 private:
  Animator* Card() const {
    auto* view = dynamic_cast<TView*>(this->SpawnedView());
    return view ? view->animator.Get() : nullptr;
  }

  // Asks for the smooth frame rate until the scope ends.
  auto SmoothWhileCardMoves() {
    if (framerateManager) {
      framerateManager->RequestSmoothMode(this);
    }
    return ScopeGuard([manager = framerateManager, self = this] {
      if (manager) {
        manager->ReleaseSmoothMode(self);
      }
    });
  }

  DestinationServices common;
  std::shared_ptr<IEnvironmentComponent> environment;
  std::shared_ptr<FramerateManager> framerateManager;
};

// Makes every in-game ad placement of the map answer taps, or stand inert; nothing where there is no manager of them.
void SwitchInGameAdPlacements(bool interactable);

template <typename TViewController>
class ADestinationState : public ADestinationRoutes {
 public:
  explicit ADestinationState(ViewVortexManager& manager)
      : ADestinationRoutes(manager, std::make_unique<TViewController>()),
        dialogManager(ResolveDependency<DialogManager>()),
        environmentComponent(CommonLocator::Global().TryGet<IEnvironmentComponent>()) {}
  // With the dialog manager and the map's environment of the screen's services rather than looked up; either may be
  // null.
  ADestinationState(ViewVortexManager& manager, std::unique_ptr<TViewController> controller,
                    const DestinationServices& common)
      : ADestinationRoutes(manager, std::move(controller)),
        dialogManager(std::shared_ptr<void>(), common.Dialogs),
        environmentComponent(std::shared_ptr<void>(), common.Environment) {}

  TViewController& ViewController() const { return static_cast<TViewController&>(Controller()); }

  void ShowAnimation(bool locked) {
    isLocked = locked;
    ViewController().ShowAnimation(locked);
  }
  bool IsLocked() const { return isLocked; }
  // Null before the screen's first entry, and for a screen without a list of its own.
  TrainScrollSubStateController* TrainList() const { return trainScrollSubStateController.get(); }

 protected:
  void OnEventRegister(EventBuilder& events) override {
    events.AddListeners(*this, &ADestinationState::OnDestinationCloseWindow, &ADestinationState::OnTrainSend,
                        &ADestinationState::OnTrainSpeedupHandler, &ADestinationState::OnTrainCollect);
    AddRouteListeners(events);
  }

  // The map's overlays give way to the screen, which then opens its destination.
  Task<> OnTransitionIn(TransitionInfoPtr info) override {
    if (environmentComponent) {
      environmentComponent->HideEnvironmentSubsystem();
    }
    // The in-game ad placements answer taps while a destination has the view.
    SwitchInGameAdPlacements(true);
    co_await Open(std::move(info));
  }
  // The screen's own opening of the destination that the transition names; one that opens nothing keeps this.
  virtual Task<> Open(TransitionInfoPtr /*info*/) { co_return; }

  // The screen's train list lets its cards go, and an unlock dialog still open closes with the screen.
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override {
    if (environmentComponent) {
      environmentComponent->ShowEnvironmentSubsystem();
    }
    SwitchInGameAdPlacements(false);
    if (trainScrollSubStateController) {
      trainScrollSubStateController->Clear();
    }
    HideUnlockDialog();
    co_return;
  }

  virtual void OnDestinationCloseWindow(const ScreenCloseEvent& /*event*/) { SwitchToPreviousCheckpoint(); }
  // A card's send button sends its train; a failure of the send is logged and the screen goes on.
  virtual void OnTrainSend(const TrainWidgetSendEvent& event) { Detach(this->ProtectedTask(SendTrain(event))); }
  // The screen's own send; one that sends no trains keeps this, which does nothing.
  virtual Task<> SendTrain(TrainWidgetSendEvent /*event*/) { co_return; }
  virtual void OnTrainCollect(const TrainWidgetOnCollectEvent& event) = 0;
  virtual void OnTrainSpeedupHandler(const TrainWidgetSpeedupEvent& event) = 0;

  DialogManager* Dialogs() const { return dialogManager.get(); }

  // The dialog that buys the locked destination: the first entry of its price, the destination's name as its header,
  // `unlock` on confirm, and the map again on cancel. Nothing without a dialog manager, or for a price it cannot show.
  Task<> ShowUnlockDialog(DestinationServices services, Price price, std::string name, std::string buttonKey,
                          std::function<void()> unlock) {
    DialogManager* dialogs = Dialogs();
    if (!dialogs) {
      co_return;
    }
    auto data = GetUnlockDialogData(services, price, std::move(buttonKey));
    if (!data) {
      co_return;
    }
    data->HeaderText = services.Text(name);
    data->OnConfirmAction = std::move(unlock);
    data->OnCancelAction = [this] { this->SwitchToFirstCheckpoint(); };
    unlockDialog = co_await dialogs->Show<UnlockDialog>(data);
  }
  // Closes the unlock dialog when it is still open.
  void HideUnlockDialog() {
    if (auto* dialog = unlockDialog.Get(); dialog && Dialogs() && Dialogs()->HasOpenThisDialog(*dialog)) {
      Dialogs()->Hide(*dialog);
    }
  }

  // Redraws the cards of the screen's train list, unless the screen is leaving: a refused send has already hidden its
  // card's send button, which this brings back.
  Task<> RefreshTrainList() {
    if (trainScrollSubStateController && this->State() != DisplayableState::TransitionOut) {
      co_await trainScrollSubStateController->UpdateWidgets();
    }
  }

  // The screen's train list over the view side given, made on the first entry and kept for the next.
  TrainScrollSubStateController& KeepTrainList(TrainScrollSubViewController& view) {
    if (!trainScrollSubStateController) {
      trainScrollSubStateController = std::make_unique<TrainScrollSubStateController>(view);
    }
    return *trainScrollSubStateController;
  }

  // The train list of a screen that keeps one of its own; none for the others.
  std::unique_ptr<TrainScrollSubStateController> trainScrollSubStateController;

 private:
  std::shared_ptr<DialogManager> dialogManager;
  std::shared_ptr<IEnvironmentComponent> environmentComponent;
  Ref<UnlockDialog> unlockDialog;
  bool isLocked = false;
};

}  // namespace Tavrin::Lumex
