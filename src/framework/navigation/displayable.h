// A screen or window is three objects. The displayable holds its state and logic, its listeners and its requests to the
// navigation manager; it is made anew for every request and kept in the history while it is a checkpoint. Its view
// controller owns the spawned view, names the view's prefab and answers the back key. The view is a pooled object that
// the view provider hands out while the displayable is displayed.
//
// The bases fix the order of the lifecycle steps, the displayable's state, the protection of running work, where a
// request made from inside a displayable goes, and the 100 ms tick. Screens derive from them and fill in the hooks.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <boost/describe/enum.hpp>

#include "base/async/task.h"
#include "base/report.h"
#include "base/types/type_table.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/back_button_manager.h"
#include "framework/navigation/event_builder.h"
#include "framework/navigation/navigation_records.h"
#include "framework/navigation/view_provider.h"

namespace Tavrin {

enum class DisplayableState : std::int32_t {
  None = 0,
  Setup = 1,
  ForwardingTransition = 2,
  InstantiatingView = 3,
  TransitionIn = 4,
  PostTransitionIn = 5,
  Idle = 6,
  TransitionOut = 7,
  FocusLost = 8,
  FocusGained = 9
};
BOOST_DESCRIBE_ENUM(DisplayableState, None, Setup, ForwardingTransition, InstantiatingView, TransitionIn,
                    PostTransitionIn, Idle, TransitionOut, FocusLost, FocusGained)

std::string_view DisplayableStateName(DisplayableState state);

class ViewControllerBase : public Lifetime, public IBackButtonHandler {
 public:
  ~ViewControllerBase() override;

  Task<> Setup(ViewProvider* provider);
  Task<> InstantiateView();
  Task<> TransitionIn(TransitionInfoPtr info);
  Task<> TransitionOut(TransitionInfoPtr info);
  // Hides the view and gives it back to the provider.
  void DespawnView(const TransitionInfo& info);
  virtual void OnTimerTick();
  void InitializeEventBuilder(EventBuilder& events, FrameLoop& frameLoop) {
    eventBuilder = &events;
    loop = &frameLoop;
  }

  void OnBackButton() override {}

  GameView* SpawnedView() const { return view.Get(); }

 protected:
  // The key of the view's prefab.
  virtual std::string OnGetViewKey() const = 0;
  virtual Task<> OnSetup() { co_return; }
  virtual Task<> OnTransitionIn(TransitionInfoPtr info) = 0;
  virtual Task<> OnTransitionOut(TransitionInfoPtr info) = 0;
  // Asks the provider for a view of the controller's own type.
  virtual Task<GameView*> GetView(ViewProvider* provider, std::string key) = 0;

  EventBuilder& Events() const { return *eventBuilder; }
  FrameLoop& Loop() const { return *loop; }

 private:
  Ref<GameView> view;
  EventBuilder* eventBuilder = nullptr;
  FrameLoop* loop = nullptr;
  ViewProvider* displayableViewProvider = nullptr;
};

class Displayable : public Lifetime {
 public:
  Displayable(ViewVortexManager& manager, std::unique_ptr<ViewControllerBase> controller);
  ~Displayable() override;

  DisplayableState State() const { return displayableState; }
  // The registered name, for messages and deep links.
  std::string Name() const { return ShortTypeName(typeid(*this)); }
  bool IsBusy() const { return !protectedTasks.empty(); }

  // The lifecycle, as the navigation manager and its subsystems run it.
  Task<> Setup(ViewProvider* provider);
  Task<std::optional<ForwardTarget>> ForwardTransition(TransitionInfoPtr info);
  Task<> InstantiateView();
  Task<> TransitionIn(TransitionInfoPtr info);
  Task<> PostTransitionIn();
  Task<> LoseFocus(TransitionInfoPtr info);
  Task<> GainFocus(TransitionInfoPtr info);
  Task<> TransitionOut(TransitionInfoPtr info);
  // The 100 ms tick; passed to the view controller only while idle.
  virtual void OnTimerTick();
  // The data a deep-link argument stands for; the text itself unless a screen says otherwise.
  virtual std::any ParseDeeplinkData(std::string text) { return text; }

  ViewControllerBase& Controller() const { return *viewController; }
  const TransitionInfoPtr& CurrentTransition() const { return currentTransitionInfo; }

 protected:
  // Runs work that must end before the displayable may leave the screen.
  Task<> ProtectedTask(Task<> task);

  // Requests from inside: to the manager at once while post-transitioning or idle, as the forward target while
  // forwarding, else queued until the running transition is over. A screen is opened with data of a type that it
  // takes (framework/navigation/screen.h); data of another type does not compile.
  void ShowDisplayable(ScreenOpening opening);
  template <typename Payload>
  void ShowDisplayable(Screen<Payload> screen, std::type_identity_t<Payload> data) {
    ShowDisplayable(ScreenOpening(screen, std::move(data)));
  }
  template <typename... Payloads, typename Data>
    requires(sizeof...(Payloads) > 1 && Screen<Payloads...>::template Takes<std::decay_t<Data>>)
  void ShowDisplayable(Screen<Payloads...> screen, Data&& data) {
    ShowDisplayable(ScreenOpening(screen, std::forward<Data>(data)));
  }
  // The same where the game has the screen; a screen that it does not have opens nothing. Whether it was shown.
  bool ShowIfRegistered(ScreenOpening opening);
  void ShowDisplayableUrl(std::string url);
  void SwitchToPreviousCheckpoint(std::any data = {});
  void SwitchToFirstCheckpoint(std::any data = {});

  EventBuilder& Events() const { return eventBuilder; }
  ViewVortexManager& Navigation() const { return manager; }

  // The service of that type from the common locator; null, with an error line, when there is none.
  template <typename T>
  std::shared_ptr<T> ResolveDependency() const {
    return CommonLocator::Global().Get<T>();
  }

  virtual Task<> OnSetup() { co_return; }
  virtual void OnEventRegister(EventBuilder& events) = 0;
  virtual Task<> OnTransitionIn(TransitionInfoPtr info) = 0;
  virtual Task<> OnTransitionOut(TransitionInfoPtr /*info*/) { co_return; }
  virtual Task<> OnFocusLost(TransitionInfoPtr /*info*/) { co_return; }
  virtual Task<> OnFocusGained(TransitionInfoPtr /*info*/) { co_return; }
  virtual Task<> OnPostTransitionIn() { co_return; }
  virtual Task<> OnForwardTransition(TransitionInfoPtr /*info*/) { co_return; }

 private:
  BackButtonManager* BackButtons() const;

  ViewVortexManager& manager;
  EventBuilder& eventBuilder;
  std::unique_ptr<ViewControllerBase> viewController;
  std::vector<std::uint64_t> protectedTasks;
  std::uint64_t lastProtectedTask = 0;
  DisplayableState displayableState = DisplayableState::None;
  TransitionInfoPtr currentTransitionInfo;
  std::optional<ForwardTarget> forwardingTransition;
};

template <std::derived_from<GameView> TView>
class ViewController : public ViewControllerBase {
 public:
  // Reports "Missing View" when no view is spawned.
  TView* View() const {
    auto* spawned = dynamic_cast<TView*>(SpawnedView());
    if (!spawned) {
      ReportError("Missing View " + ShortTypeName(typeid(TView)));
    }
    return spawned;
  }

 protected:
  Task<GameView*> GetView(ViewProvider* provider, std::string key) override {
    co_return co_await provider->Get<TView>(std::move(key));
  }
};

// A displayable over a view controller of its own type, which it hands out as that type.
template <typename TController>
class DisplayableOf : public Displayable {
 public:
  DisplayableOf(ViewVortexManager& manager, std::unique_ptr<TController> controller)
      : Displayable(manager, std::move(controller)) {}

  TController& ViewController() const { return static_cast<TController&>(Controller()); }
};

// The least complete screen: no view, no listeners, nothing to do.
class EmptyView : public GameView {};

class EmptyViewController : public ViewController<EmptyView> {
 protected:
  std::string OnGetViewKey() const override { return {}; }
  Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override { co_return; }
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }
};

}  // namespace Tavrin
