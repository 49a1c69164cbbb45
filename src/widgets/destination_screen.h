// What the screens of destinations share: a card that slides in over the map with the destination's details and,
// below it, the train list from which trains are sent, sped up and collected. The state listens for the card's and the
// list's events, the view controller plays the card's show and hide and the drag that scrubs it away, and the view
// holds the card's animator.
//
// The card's animator has layer 0 for the card and layer 1 for the train list, the triggers "Show", "Hide" and
// "ShowTrains", the bool "Locked", the states "Show" and "Hide", and the tags "show" and "hide" while they play and
// "ShowStatic" while the card rests shown.
#pragma once

#include <cmath>
#include <memory>

#include <boost/describe.hpp>

#include "base/report.h"
#include "base/scope_guard.h"
#include "engine/animation/animator.h"
#include "engine/camera/projection.h"
#include "framework/frame_rate.h"
#include "framework/navigation/displayable.h"
#include "framework/navigation/view_vortex_manager.h"
#include "widgets/dialog_manager.h"
#include "widgets/screen_events.h"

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

  // The card shows its entry pose from the first frame.
  void Setup() override;
};
BOOST_DESCRIBE_STRUCT(ADestinationGameView, (), (animator))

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

template <std::derived_from<ADestinationGameView> TView>
class ADestinationViewController : public ViewController<TView> {
 public:
  float DragThreshold = DestinationCard::DefaultDragThreshold;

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
  Task<> OnSetup() override {
    environment = CommonLocator::Global().TryGet<IEnvironmentComponent>();
    framerateManager = CommonLocator::Global().TryGet<FramerateManager>();
    co_return;
  }

  Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override {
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
    const auto smooth = SmoothWhileCardMoves();
    if (auto* animator = Card()) {
      animator->SetSpeed(1);
      animator->SetTrigger(DestinationAnimation::HideTrigger);
      co_await DestinationCard::WaitForAnimatorComplete(&this->Loop(), *animator, DestinationAnimation::HidingTag);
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

  std::shared_ptr<IEnvironmentComponent> environment;
  std::shared_ptr<FramerateManager> framerateManager;
};

template <typename TViewController>
class ADestinationState : public Displayable {
 public:
  explicit ADestinationState(ViewVortexManager& manager)
      : Displayable(manager, std::make_unique<TViewController>()),
        dialogManager(ResolveDependency<DialogManager>()),
        environmentComponent(CommonLocator::Global().TryGet<IEnvironmentComponent>()) {}
  // With the dialog manager and the map's environment given rather than looked up; either may be null.
  ADestinationState(ViewVortexManager& manager, std::unique_ptr<TViewController> controller, DialogManager* dialogs,
                    IEnvironmentComponent* environment)
      : Displayable(manager, std::move(controller)),
        dialogManager(std::shared_ptr<void>(), dialogs),
        environmentComponent(std::shared_ptr<void>(), environment) {}

  TViewController& ViewController() const { return static_cast<TViewController&>(Controller()); }

  void ShowAnimation(bool locked) {
    isLocked = locked;
    ViewController().ShowAnimation(locked);
  }
  bool IsLocked() const { return isLocked; }

 protected:
  void OnEventRegister(EventBuilder& events) override {
    events.AddListener(*this, &ADestinationState::OnDestinationCloseWindow);
    events.AddListener(*this, &ADestinationState::OnTrainSend);
    events.AddListener(*this, &ADestinationState::OnTrainSpeedupHandler);
    events.AddListener(*this, &ADestinationState::OnTrainCollect);
    events.AddListener(*this, &ADestinationState::OnWarehouseOpenEvent);
    events.AddListener(*this, &ADestinationState::OnOpenShopWindow);
  }

  Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override {
    if (environmentComponent) {
      environmentComponent->HideEnvironmentSubsystem();
    }
    co_return;
  }

  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override {
    if (environmentComponent) {
      environmentComponent->ShowEnvironmentSubsystem();
    }
    co_return;
  }

  virtual void OnDestinationCloseWindow(const ScreenCloseEvent& /*event*/) { SwitchToPreviousCheckpoint(); }
  // A screen that this game does not have yet opens nothing.
  void OnOpenShopWindow(const ShopScreenOpenEvent& event) {
    ShowIfRegistered("ShopScreenState", ShopScreenArguments{event.ScreenType, event.DefinitionName});
  }
  void OnWarehouseOpenEvent(const WarehouseScreenOpenEvent& event) { ShowIfRegistered("WarehouseState", event); }
  void ShowIfRegistered(const std::string& screen, std::any data) {
    if (Navigation().IsRegistered(screen)) {
      ShowDisplayable(screen, std::move(data));
    }
  }
  virtual void OnTrainSend(const TrainWidgetSendEvent& event) = 0;
  virtual void OnTrainCollect(const TrainWidgetOnCollectEvent& event) = 0;
  virtual void OnTrainSpeedupHandler(const TrainWidgetSpeedupEvent& event) = 0;

  DialogManager* Dialogs() const { return dialogManager.get(); }

 private:
  std::shared_ptr<DialogManager> dialogManager;
  std::shared_ptr<IEnvironmentComponent> environmentComponent;
  bool isLocked = false;
};

}  // namespace Tavrin::Lumex
