/*
 * Runs each change of screen or window as a coroutine flow: a new displayable is made, set up and
 * acknowledged, then Arrive lets it forward elsewhere or displays it, and Finish starts a queued
 * request or the last step. Going back joins the same path at Arrive with an object from the
 * history. BeginFlow numbers the flows, and only the latest number may change the shared state, so
 * one flow can start another without undoing its state. Transition itself does not check for a
 * running one; Request, ShowDisplayableUrl and the two return methods do so before they start.
 */
#include "framework/navigation/view_vortex_manager.h"

#include <utility>

#include <boost/describe/enum_to_string.hpp>

#include "base/report.h"
#include "base/scope_guard.h"
#include "base/strings.h"

namespace Tavrin {

namespace {

constexpr auto TickInterval = TimeSpan::FromMilliseconds(100);

// Only an exact std::string counts; data of another type, or none, reads as empty text. DeepLink
// passes its argument as a std::string for this reason.
std::string TextOf(const std::any& data) {
  if (const auto* text = std::any_cast<std::string>(&data)) {
    return *text;
  }
  return {};
}

}  // namespace

std::string_view ViewVortexStateName(ViewVortexState state) {
  return boost::describe::enum_to_string(state, "Unknown");
}

bool DisplayableQueue::CheckAndShowDisplayable() {
  // The slot is emptied before its request starts, so that a request put there by the new flow is
  // not lost. An empty slot falls through to false, which lets Finish go on to the last step.
  auto waiting = std::exchange(slot, std::monostate());
  if (auto* show = std::get_if<Show>(&waiting)) {
    Detach(manager.Transition(std::move(show->Name), std::move(show->Data), true));
    return true;
  }
  if (auto* last = std::get_if<Last>(&waiting)) {
    manager.ReturnToLastCheckpoint(std::move(last->Data));
    return true;
  }
  if (auto* first = std::get_if<First>(&waiting)) {
    manager.ReturnToFirstCheckpoint(std::move(first->Data));
    return true;
  }
  return false;
}

// The queue and both subsystems are built by their initialisers in the header, in member order.
// The screen subsystem is given `backButtons` there, so that member must stay declared above it.
ViewVortexManager::ViewVortexManager(FrameLoop& frameLoop, DispatcherThreading& mainThread, ViewProvider* screens,
                                     ViewProvider* windows, BackButtonManager* backButtonManager)
    : loop(frameLoop),
      screenViewProvider(screens),
      windowViewProvider(windows),
      backButtons(backButtonManager),
      eventBuilder(mainThread) {}

ViewVortexManager::~ViewVortexManager() {
  EndLifetime();
}

void ViewVortexManager::Initialize() {
  viewVortexState = ViewVortexState::Idle;
  ticking = TickLoop();
}

void ViewVortexManager::RegisterDisplayable(DisplayableDefinition definition) {
  const auto name = definition.Name;
  if (displayableContexts.contains(name)) {
    ReportError("FSM Displayable " + name + " is already registered");
    return;
  }
  // Going back to the first checkpoint acknowledges a screen record, which a window does not have.
  if (definition.Options.CheckpointOptions.IsFirstCheckpoint &&
      definition.Options.DisplayableType == DisplayableType::Window) {
    ReportError("FSM Displayable " + name + " of type window cannot be first checkpoint");
    return;
  }
  displayableContexts.emplace(name, std::move(definition));
}

void ViewVortexManager::SetGlobalNavigationSettings(GlobalNavigationSettings settings) {
  globalNavigationSettings = settings;
  // The window subsystem holds its own copy of the settings, so changing the manager's alone would
  // not reach it.
  windowSubsystem.UpdateNavigationSettings(settings);
}

// Takes the state over from the flow that held it. Numbers start at 1, so the initial owner 0
// matches no flow. Without `transitioning` the state keeps its value, but the new flow is still
// the one that may change it.
ViewVortexManager::FlowId ViewVortexManager::BeginFlow(bool transitioning) {
  stateOwner = ++lastFlow;
  if (transitioning) {
    viewVortexState = ViewVortexState::Transitioning;
  }
  return stateOwner;
}

// If flow 4 starts flow 5 from the queue, the owner is 5, and the Idle that flow 4 sets as it ends
// is ignored.
void ViewVortexManager::SetStateOf(FlowId flow, ViewVortexState state) {
  if (stateOwner == flow) {
    viewVortexState = state;
  }
}

// The pointer stays good while more displayables are registered, since map nodes do not move; the
// history's bindings rely on that.
const DisplayableDefinition* ViewVortexManager::Find(const std::string& name) const {
  const auto found = displayableContexts.find(name);
  return found == displayableContexts.end() ? nullptr : &found->second;
}

std::unique_ptr<Displayable> ViewVortexManager::Make(const DisplayableDefinition& definition) {
  return definition.Make(*this);
}

ViewProvider* ViewVortexManager::ProviderOf(const DisplayableDefinition& definition) const {
  return definition.Options.DisplayableType == DisplayableType::Window ? windowViewProvider : screenViewProvider;
}

// A window lies over the screen, so it is asked first. The name is empty before anything has been
// acknowledged.
std::string ViewVortexManager::AcknowledgedName() const {
  if (const auto& window = windowSubsystem.AcknowledgedWindow()) {
    return window->Binding.Definition->Name;
  }
  if (const auto& screen = screenSubsystem.AcknowledgedScreen()) {
    return screen->Binding.Definition->Name;
  }
  return {};
}

Displayable* ViewVortexManager::DisplayedDisplayable() const {
  if (auto* window = windowSubsystem.GetDisplayedDisplayable()) {
    return window;
  }
  return screenSubsystem.GetDisplayedDisplayable();
}

void ViewVortexManager::Acknowledge(DisplayableInstanceBinding binding, std::any data) {
  if (binding.Definition->Options.DisplayableType == DisplayableType::Screen) {
    // A newly opened screen starts with no windows and is not a return; ReturnToLast passes the
    // saved windows and true instead.
    screenSubsystem.AcknowledgeScreen(std::move(binding), std::move(data), {}, false);
  } else {
    windowSubsystem.AcknowledgeWindow(std::move(binding), std::move(data));
  }
}

void ViewVortexManager::ShowDisplayable(ScreenOpening opening) {
  const char* name = opening.Name();
  Request(name, std::move(opening).Data());
}

void ViewVortexManager::Request(std::string name, std::any data) {
  // Only Transitioning refuses. A request made in the post-transition step or while forwarding
  // goes through and takes the state over.
  if (viewVortexState == ViewVortexState::Transitioning) {
    ReportWarning("ViewVortexManager is not idle");
    return;
  }
  Detach(Transition(std::move(name), std::move(data), true));
}

// The name and data are taken by value because a detached flow can outlive the caller's arguments.
Task<> ViewVortexManager::Transition(std::string name, std::any data, bool parsedData) {
  const auto flow = BeginFlow(true);
  ScopeGuard release([this, flow] { SetStateOf(flow, ViewVortexState::Idle); });
  const auto* definition = Find(name);
  if (!definition) {
    ReportError("FSM Displayable " + name + " is not registered");
    co_return;
  }
  const std::shared_ptr<Displayable> displayable = Make(*definition);
  // Read before Acknowledge, after which it would give the arriving displayable's own name.
  const auto source = AcknowledgedName();
  // Deep link text becomes the displayable's own data type here, which only the made object can
  // do. An empty argument is still a value, so it is parsed too.
  if (!parsedData && data.has_value()) {
    data = displayable->ParseDeeplinkData(TextOf(data));
  }
  const auto info = std::make_shared<TransitionInfo>(source, name, data);
  co_await displayable->Setup(ProviderOf(*definition));
  Acknowledge({definition, displayable}, data);
  // Arrive sets up its own guard for the same flow, so the duty to return to Idle passes to it.
  // Until here, an early return or an exception in Setup releases the state.
  release.Dismiss();
  const auto overScreen = definition->Options.DisplayableType == DisplayableType::Window;
  co_await Arrive(flow, displayable, info, overScreen ? Arrival::OverWhatIsShown : Arrival::InPlace);
}

Task<> ViewVortexManager::Arrive(FlowId flow, std::shared_ptr<Displayable> arriving, TransitionInfoPtr info,
                                 Arrival arrival) {
  ScopeGuard release([this, flow] { SetStateOf(flow, ViewVortexState::Idle); });
  // Asked before anything is displayed, so a displayable that forwards is never shown by this
  // flow, although it has already been acknowledged.
  if (auto forward = co_await arriving->ForwardTransition(info)) {
    release.Dismiss();
    Forward(flow, std::move(*forward));
    co_return;
  }
  if (arrival == Arrival::OverWhatIsShown) {
    // Acknowledging has not changed what is displayed yet, so this finds the displayable about to
    // be covered. After the two display steps below it could find the arriving one.
    if (auto* shown = DisplayedDisplayable()) {
      co_await shown->LoseFocus(info);
    }
  }
  co_await screenSubsystem.DisplayAcknowledgedScreen(info);
  {
    // The back key waits while windows leave and arrive, as it waits while the screen changes: a window that is
    // still finishing its work holds the transition, and the new screen cannot go back before it has arrived.
    const auto block = backButtons ? backButtons->Block(info.get()) : BackButtonBlock();
    co_await windowSubsystem.DisplayAcknowledgedWindows(info);
  }
  if (arrival == Arrival::RegainingFocus) {
    co_await arriving->GainFocus(info);
  }
  release.Dismiss();
  co_await Finish(flow, arriving.get());
}

void ViewVortexManager::Forward(FlowId flow, ForwardTarget target) {
  // ShowDisplayableUrl refuses while the state is Transitioning, so the state has to change before
  // a forward to a URL can pass.
  SetStateOf(flow, ViewVortexState::ForwardTransitioning);
  if (!target.Url.empty()) {
    ShowDisplayableUrl(std::move(target.Url));
  } else {
    Detach(Transition(std::move(target.Name), std::move(target.Data), true));
  }
}

Task<> ViewVortexManager::Finish(FlowId flow, Displayable* shown) {
  ScopeGuard release([this, flow] { SetStateOf(flow, ViewVortexState::Idle); });
  SetStateOf(flow, ViewVortexState::PostTransitioning);
  // A queued request replaces the last step: the displayable just shown does not get its
  // PostTransitionIn. The state is PostTransitioning by now, so the return methods accept a
  // request from the queue.
  if (displayableQueue.CheckAndShowDisplayable()) {
    co_return;
  }
  co_await shown->PostTransitionIn();
}

void ViewVortexManager::ShowDisplayableUrl(std::string url) {
  if (viewVortexState == ViewVortexState::Transitioning) {
    ReportWarning("ViewVortexManager is not idle");
    return;
  }
  Detach(DeepLink(std::move(url)));
}

Task<> ViewVortexManager::DeepLink(std::string url) {
  struct Piece {
    const DisplayableDefinition* Definition;
    std::string Argument;
  };
  // All pieces are checked before any is acknowledged, so a bad name leaves the history as it was.
  // "Main/Mine=3" gives Main with an empty argument and Mine with "3"; "Mine=3=4" splits into
  // three parts and is refused.
  std::vector<Piece> pieces;
  for (const auto& text : Split(url, '/')) {
    auto parts = Split(text, '=');
    if (parts.size() > 2) {
      ReportError("One state can have only one argument! " + parts[0]);
      co_return;
    }
    const auto* definition = Find(parts[0]);
    if (!definition) {
      ReportError("The type " + parts[0] + " does not exist");
      co_return;
    }
    pieces.push_back({definition, parts.size() == 2 ? parts[1] : std::string()});
  }
  // The earlier pieces only enter the history.
  for (std::size_t index = 0; index + 1 < pieces.size(); ++index) {
    const auto& piece = pieces[index];
    const std::shared_ptr<Displayable> displayable = Make(*piece.Definition);
    auto data = displayable->ParseDeeplinkData(piece.Argument);
    co_await displayable->Setup(ProviderOf(*piece.Definition));
    Acknowledge({piece.Definition, displayable}, std::move(data));
  }
  const auto& last = pieces.back();
  // The last piece goes on as raw text, and the false makes Transition parse it. With
  // "Main/Mine=3", Main is only acknowledged above, while Mine is the one displayed.
  Detach(Transition(last.Definition->Name, last.Argument, false));
}

void ViewVortexManager::ReturnToLastCheckpoint(std::any data) {
  if (viewVortexState == ViewVortexState::Transitioning) {
    ReportError("ViewVortexManager is not idle");
    return;
  }
  Detach(ReturnToLast(std::move(data)));
}

Task<> ViewVortexManager::ReturnToLast(std::any data) {
  const auto flow = BeginFlow(true);
  ScopeGuard release([this, flow] { SetStateOf(flow, ViewVortexState::Idle); });
  const auto target = screenSubsystem.GetPreviousCheckpointDisplayable();
  if (!target) {
    ReportError("No checkpoints in the stack!");
    co_return;
  }
  const auto returnedTo = target->Binding.Instance;
  // Data points into the history's own record, so new data replaces what was saved and is what the
  // checkpoint is restored with below.
  if (data.has_value()) {
    *target->Data = data;
  }
  const auto transitionData = *target->Data;
  const auto info =
      std::make_shared<TransitionInfo>(AcknowledgedName(), target->Binding.Definition->Name, transitionData);
  info->IsCheckpoint = true;
  bool transitionedIn = true;
  // Suppose window W2 was opened over W1. Going back from W2 makes W1 the target; if W1 was not
  // loaded again the result is false, and Arrive gives it GainFocus in place of a fresh entrance.
  if (windowSubsystem.HasAcknowledgedWindow()) {
    transitionedIn = windowSubsystem.GoToPreviousWindow();
  } else {
    const auto screen = screenSubsystem.PopCheckpoint();
    screenSubsystem.AcknowledgeScreen(screen->Binding, screen->Data, screen->OpenedWindows, true);
  }
  info->SetData(transitionData);
  release.Dismiss();
  co_await Arrive(flow, returnedTo, info, transitionedIn ? Arrival::InPlace : Arrival::RegainingFocus);
}

void ViewVortexManager::ReturnToFirstCheckpoint(std::any data) {
  if (viewVortexState == ViewVortexState::Transitioning) {
    ReportError("ViewVortexManager is not idle");
    return;
  }
  Detach(ReturnToFirst(std::move(data)));
}

Task<> ViewVortexManager::ReturnToFirst(std::any data) {
  // Refused while transitioning, but does not itself refuse others.
  const auto flow = BeginFlow(false);
  ScopeGuard release([this, flow] { SetStateOf(flow, ViewVortexState::Idle); });
  const auto first = screenSubsystem.FirstCheckpoint();
  if (!first) {
    ReportError("Returning to the first checkpoint with no checkpoints in the stack is not supported");
    co_return;
  }
  // The first screen comes back bare: windows remembered over it would otherwise stay in its
  // record.
  first->OpenedWindows.clear();
  const auto source = AcknowledgedName();
  const auto returnedTo = first->Binding.Instance;
  screenSubsystem.AcknowledgeScreen(first->Binding, data, {}, true);
  const auto info =
      std::make_shared<TransitionInfo>(source, first->Binding.Definition->Name, data.has_value() ? data : first->Data);
  release.Dismiss();
  co_await Arrive(flow, returnedTo, info, Arrival::InPlace);
}

void ViewVortexManager::Reload() {
  // RegisterLoadingDisplayable only records a name. The displayable must also be registered in the
  // usual way, or Transition reports it as unknown.
  if (loadingDisplayable.empty()) {
    ReportError(
        "FSM Loading Displayable is not registered. Please register it with RegisterLoadingDisplayable<TDisplayable>");
    return;
  }
  Detach(Transition(loadingDisplayable, {}, true));
}

// Only views go; the history and the acknowledged and displayed records stay as they are.
void ViewVortexManager::Clear() {
  if (screenViewProvider) {
    screenViewProvider->Clear();
  }
  if (windowViewProvider) {
    windowViewProvider->Clear();
  }
}

Task<> ViewVortexManager::TickLoop() {
  for (;;) {
    co_await loop.Delay(TickInterval);
    Tick();
  }
}

void ViewVortexManager::Tick() {
  // An exception that got out would end TickLoop, and with it the ticks of every displayable, so
  // each failure is reported and kept to its own displayable.
  const auto tick = [](Displayable& displayable) {
    try {
      displayable.OnTimerTick();
    } catch (...) {
      ReportException("A displayable's tick failed");
    }
  };
  // A copy: a tick may open or close windows.
  const auto windows = windowSubsystem.CurrentlyDisplayedWindows();
  // With three windows, index 2 is the top one and ticks in any case; 0 and 1 tick only with
  // UpdateInactive. The copied pointers also keep a window alive if an earlier tick closes it.
  for (std::size_t index = 0; index < windows.size(); ++index) {
    const auto& window = *windows[index];
    if (index + 1 == windows.size() || window.Binding.Definition->Options.UpdateInactive) {
      tick(*window.Binding.Instance);
    }
  }
  if (const auto screen = screenSubsystem.CurrentlyDisplayedScreen()) {
    // Goes by the windows copied at the start, so a screen that was covered then does not tick in
    // this round just because a window has closed.
    if (windows.empty() || screen->Binding.Definition->Options.UpdateInactive) {
      tick(*screen->Binding.Instance);
    }
  }
}

}  // namespace Tavrin
