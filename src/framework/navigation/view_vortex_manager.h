// The one way the game changes what is on screen. Every screen and window is a displayable registered under its type
// name; each request makes a new displayable object, runs the transition through the screen and window subsystems,
// keeps the checkpoint history that going back returns to, and accepts deep links: displayable names joined by "/",
// each with at most one argument after "=". Every 100 ms of game time the displayed displayables tick.
//
// Requests are fire and forget. One made while a transition runs is refused with a warning; one made from inside a
// displayable that is not idle waits in the one-slot queue.
#pragma once

#include <any>
#include <concepts>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "base/async/lifetime.h"
#include "base/async/task.h"
#include "base/types/type_table.h"
#include "engine/scene/frame_loop.h"
#include "framework/navigation/back_button_manager.h"
#include "framework/navigation/displayable.h"
#include "framework/navigation/event_builder.h"
#include "framework/navigation/navigation_records.h"
#include "framework/navigation/navigation_subsystems.h"
#include "framework/navigation/view_provider.h"

namespace Tavrin {

std::string_view ViewVortexStateName(ViewVortexState state);

class ViewVortexManager final : public Lifetime {
 public:
  // The providers spawn the views of screens and of windows; the back-button manager may be null.
  ViewVortexManager(FrameLoop& loop, DispatcherThreading& mainThread, ViewProvider* screenViewProvider,
                    ViewProvider* windowViewProvider, BackButtonManager* backButtons);
  ~ViewVortexManager() override;

  // Starts the tick.
  void Initialize();

  template <std::derived_from<Displayable> T>
  void RegisterDisplayable(DisplayableOptions options = {}) {
    RegisterDisplayable(DisplayableDefinition{.Name = ShortTypeName(typeid(T)),
                                              .Options = options,
                                              .Make = [](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
                                                return std::make_unique<T>(manager);
                                              }});
  }
  void RegisterDisplayable(DisplayableDefinition definition);

  template <std::derived_from<Displayable> T>
  void RegisterLoadingDisplayable() {
    loadingDisplayable = ShortTypeName(typeid(T));
  }

  void SetGlobalNavigationSettings(GlobalNavigationSettings settings);
  // Whether a displayable of that name was registered, for callers that offer only what the game has.
  bool IsRegistered(const std::string& name) const { return Find(name) != nullptr; }

  // Opens a screen with data of a type that it takes (framework/navigation/screen.h).
  void ShowDisplayable(ScreenOpening opening);
  // Opens the displayable of that type, registered under its type name, with nothing.
  template <std::derived_from<Displayable> T>
  void ShowDisplayable() {
    Request(ShortTypeName(typeid(T)), {});
  }
  void ShowDisplayableUrl(std::string url);
  void ReturnToLastCheckpoint(std::any data = {});
  void ReturnToFirstCheckpoint(std::any data = {});
  // Shows the loading displayable.
  void Reload();
  // Destroys every view of both providers.
  void Clear();

  // The transition itself, as requests, the queue, deep links and forwards run it.
  Task<> Transition(std::string name, std::any data, bool parsedData);

  ViewVortexState State() const { return viewVortexState; }
  EventBuilder& Events() { return eventBuilder; }
  DisplayableQueue& Queue() { return displayableQueue; }
  BackButtonManager* BackButtons() const { return backButtons; }
  FrameLoop& Loop() const { return loop; }
  const ScreenSubsystem& Screens() const { return screenSubsystem; }
  const WindowSubsystem& Windows() const { return windowSubsystem; }
  // The top displayed window, else the displayed screen; null when nothing is displayed.
  Displayable* DisplayedDisplayable() const;

 private:
  // Only the flow that set the state last may move it on; a flow that ends, however it ends, leaves a state that a
  // newer flow took alone.
  using FlowId = std::uint64_t;
  FlowId BeginFlow(bool transitioning);
  void SetStateOf(FlowId flow, ViewVortexState state);

  // A request from outside a transition; one made while a transition runs is refused with a warning.
  void Request(std::string name, std::any data);
  const DisplayableDefinition* Find(const std::string& name) const;
  std::unique_ptr<Displayable> Make(const DisplayableDefinition& definition);
  ViewProvider* ProviderOf(const DisplayableDefinition& definition) const;
  std::string AcknowledgedName() const;
  void Acknowledge(DisplayableInstanceBinding binding, std::any data);
  // Goes on to a forward target; the manager is then forward-transitioning.
  void Forward(FlowId flow, ForwardTarget target);
  // How the displayable that a flow ends on comes in: replacing what is shown, opening over it, or shown again
  // under a window that went.
  enum class Arrival { InPlace, OverWhatIsShown, RegainingFocus };
  // Its forward step, then the display of what is acknowledged, then the end of the flow.
  Task<> Arrive(FlowId flow, std::shared_ptr<Displayable> arriving, TransitionInfoPtr info, Arrival arrival);
  // The queue's request, if one waits; else the displayable's last step, and idle.
  Task<> Finish(FlowId flow, Displayable* shown);

  Task<> ReturnToLast(std::any data);
  Task<> ReturnToFirst(std::any data);
  Task<> DeepLink(std::string url);
  Task<> TickLoop();
  void Tick();

  FrameLoop& loop;
  ViewProvider* screenViewProvider;
  ViewProvider* windowViewProvider;
  BackButtonManager* backButtons;
  EventBuilder eventBuilder;
  DisplayableQueue displayableQueue{*this};
  GlobalNavigationSettings globalNavigationSettings;
  WindowSubsystem windowSubsystem{globalNavigationSettings};
  ScreenSubsystem screenSubsystem{windowSubsystem, backButtons};
  std::map<std::string, DisplayableDefinition, std::less<>> displayableContexts;
  std::string loadingDisplayable;
  ViewVortexState viewVortexState = ViewVortexState::Idle;
  FlowId stateOwner = 0;
  FlowId lastFlow = 0;
  Task<> ticking;
};

}  // namespace Tavrin
