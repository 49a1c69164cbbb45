/*
 * Runs the lifecycle of a screen or window and of its view controller, from setup through focus
 * changes to leaving. Each step sets the displayable's state before it awaits any hook, and that
 * state decides where a request made meanwhile goes: to the manager, into the forward target or
 * into the one-slot queue. Listeners live in an event builder that comes from the manager and are
 * told apart by source, which is the displayable itself. The view is fetched before the transition
 * in and returned at the end of the transition out.
 */
#include "framework/navigation/displayable.h"

#include <algorithm>

#include <boost/describe/enum_to_string.hpp>

#include "base/report.h"
#include "base/scope_guard.h"
#include "framework/navigation/view_vortex_manager.h"

namespace Tavrin {

// A value outside the described enumerators gives the fallback: 6 reads "Idle", 42 reads
// "Unknown".
std::string_view DisplayableStateName(DisplayableState state) {
  return boost::describe::enum_to_string(state, "Unknown");
}

ViewControllerBase::~ViewControllerBase() {
  EndLifetime();
}

Task<> ViewControllerBase::Setup(ViewProvider* provider) {
  displayableViewProvider = provider;
  co_await OnSetup();
}

Task<> ViewControllerBase::InstantiateView() {
  // A second call keeps the view already spawned, and a null provider means a controller that runs
  // without a view.
  if (view || !displayableViewProvider) {
    co_return;
  }
  auto* spawned = co_await GetView(displayableViewProvider, OnGetViewKey());
  // Stored before the view's own setup, so that SpawnedView already finds it there.
  view = spawned;
  spawned->Setup();
}

Task<> ViewControllerBase::TransitionIn(TransitionInfoPtr info) {
  if (auto* spawned = view.Get()) {
    spawned->TransitionIn(*info);
  }
  co_await OnTransitionIn(info);
}

Task<> ViewControllerBase::TransitionOut(TransitionInfoPtr info) {
  co_await OnTransitionOut(info);
}

void ViewControllerBase::DespawnView(const TransitionInfo& info) {
  auto* spawned = view.Get();
  // Cleared before the view is told to leave, so SpawnedView is null from here on and a repeated
  // call returns nothing twice.
  view = nullptr;
  if (spawned) {
    spawned->TransitionOut(info);
    if (displayableViewProvider) {
      displayableViewProvider->Return(*spawned);
    }
  }
}

void ViewControllerBase::OnTimerTick() {
  if (auto* spawned = view.Get()) {
    spawned->OnTimerTick();
  }
}

Displayable::Displayable(ViewVortexManager& navigation, std::unique_ptr<ViewControllerBase> controller)
    : manager(navigation), eventBuilder(navigation.Events()), viewController(std::move(controller)) {
  // Goes through the field, because the parameter has been moved from and is null by now.
  viewController->InitializeEventBuilder(eventBuilder, navigation.Loop());
}

Displayable::~Displayable() {
  EndLifetime();
  // Repeats the cleanup of TransitionOut for a displayable destroyed without one; the back button
  // manager holds a raw pointer to the controller, so it must go before the controller does.
  eventBuilder.RemoveListenersBySource(this);
  if (auto* backButtons = BackButtons()) {
    backButtons->UnregisterHandler(*viewController);
  }
}

BackButtonManager* Displayable::BackButtons() const {
  return manager.BackButtons();
}

Task<> Displayable::Setup(ViewProvider* provider) {
  displayableState = DisplayableState::Setup;
  co_await viewController->Setup(provider);
  co_await OnSetup();
}

Task<std::optional<ForwardTarget>> Displayable::ForwardTransition(TransitionInfoPtr info) {
  displayableState = DisplayableState::ForwardingTransition;
  currentTransitionInfo = info;
  // Drops a target left from an earlier attempt. During the hook ShowDisplayable and
  // ShowDisplayableUrl fill this field, and the last call wins.
  forwardingTransition.reset();
  co_await OnForwardTransition(info);
  auto target = std::exchange(forwardingTransition, std::nullopt);
  if (target) {
    ReportInfo("[NAVUI] ForwardingTransition from: " + Name());
  }
  co_return target;
}

Task<> Displayable::InstantiateView() {
  displayableState = DisplayableState::InstantiatingView;
  co_await viewController->InstantiateView();
}

Task<> Displayable::TransitionIn(TransitionInfoPtr info) {
  displayableState = DisplayableState::TransitionIn;
  currentTransitionInfo = info;
  // Listening starts before the hooks run, so an event can arrive mid-transition; a screen it asks
  // for is queued, as the state is not idle yet.
  OnEventRegister(eventBuilder);
  ReportInfo("[NAVUI] TransitionIn: " + Name());
  co_await viewController->TransitionIn(info);
  co_await OnTransitionIn(info);
  displayableState = DisplayableState::Idle;
  if (auto* backButtons = BackButtons()) {
    // Registered only once the transition is over, which puts this controller above those
    // registered earlier.
    backButtons->RegisterHandler(*viewController);
  }
}

Task<> Displayable::PostTransitionIn() {
  displayableState = DisplayableState::PostTransitionIn;
  ReportInfo("[NAVUI] PostTransitionIn: " + Name());
  co_await OnPostTransitionIn();
  displayableState = DisplayableState::Idle;
}

Task<> Displayable::LoseFocus(TransitionInfoPtr info) {
  // Stays so until GainFocus or TransitionOut, and requests made meanwhile are queued. The back
  // key registration is kept, beneath that of a window opened later.
  displayableState = DisplayableState::FocusLost;
  eventBuilder.RemoveListenersBySource(this);
  ReportInfo("[NAVUI] Losing focus:" + Name());
  co_await OnFocusLost(info);
}

Task<> Displayable::GainFocus(TransitionInfoPtr info) {
  displayableState = DisplayableState::FocusGained;
  OnEventRegister(eventBuilder);
  ReportInfo("[NAVUI] Gaining focus:" + Name());
  co_await OnFocusGained(info);
  displayableState = DisplayableState::Idle;
}

Task<> Displayable::TransitionOut(TransitionInfoPtr info) {
  displayableState = DisplayableState::TransitionOut;
  currentTransitionInfo = info;
  ReportInfo("[NAVUI] TransitionOut: " + Name());
  // Removed before the wait, so that no further event reaches this displayable and starts new work
  // while the running work ends.
  eventBuilder.RemoveListenersBySource(this);
  // Checked once a frame. A protected task that never ends holds the transition here for good.
  while (IsBusy()) {
    co_await manager.Loop().NextFrame();
  }
  co_await viewController->TransitionOut(info);
  co_await OnTransitionOut(info);
  // Comes after both hooks, which may still use the view.
  viewController->DespawnView(*info);
  if (auto* backButtons = BackButtons()) {
    backButtons->UnregisterHandler(*viewController);
  }
}

void Displayable::OnTimerTick() {
  if (displayableState == DisplayableState::Idle) {
    viewController->OnTimerTick();
  }
}

Task<> Displayable::ProtectedTask(Task<> task) {
  const auto id = ++lastProtectedTask;
  protectedTasks.push_back(id);
  // Releases the id when the task throws as well, or TransitionOut would wait forever. With tasks
  // 1 and 2 running, the end of 2 leaves 1 in the list, and the displayable stays busy.
  ScopeGuard release([this, id] { std::erase(protectedTasks, id); });
  co_await task;
}

void Displayable::ShowDisplayable(ScreenOpening opening) {
  switch (displayableState) {
    case DisplayableState::PostTransitionIn:
    case DisplayableState::Idle:
      manager.ShowDisplayable(std::move(opening));
      return;
    case DisplayableState::ForwardingTransition:
      forwardingTransition = ForwardTarget{.Name = opening.Name(), .Data = std::move(opening).Data(), .Url = {}};
      return;
    default:
      manager.Queue().QueueDisplayable(std::move(opening));
  }
}

bool Displayable::ShowIfRegistered(ScreenOpening opening) {
  if (!manager.IsRegistered(opening.Name())) {
    return false;
  }
  // True means only that the request was passed on; depending on the state it may still wait in
  // the queue or become the forward target.
  ShowDisplayable(std::move(opening));
  return true;
}

void Displayable::ShowDisplayableUrl(std::string url) {
  switch (displayableState) {
    case DisplayableState::PostTransitionIn:
    case DisplayableState::Idle:
      manager.ShowDisplayableUrl(std::move(url));
      return;
    case DisplayableState::ForwardingTransition:
      forwardingTransition = ForwardTarget{.Name = {}, .Data = {}, .Url = std::move(url)};
      return;
    default:
      ReportError("Cannot switch to previous checkpoint. Current displayable is in state " +
                  std::string(DisplayableStateName(displayableState)));
  }
}

// A forward target cannot express a return to a checkpoint, so while forwarding this is queued
// too, unlike ShowDisplayable.
void Displayable::SwitchToPreviousCheckpoint(std::any data) {
  if (displayableState == DisplayableState::PostTransitionIn || displayableState == DisplayableState::Idle) {
    manager.ReturnToLastCheckpoint(std::move(data));
  } else {
    manager.Queue().QueueReturnToLastCheckpoint(std::move(data));
  }
}

void Displayable::SwitchToFirstCheckpoint(std::any data) {
  if (displayableState == DisplayableState::PostTransitionIn || displayableState == DisplayableState::Idle) {
    manager.ReturnToFirstCheckpoint(std::move(data));
  } else {
    manager.Queue().QueueReturnToFirstCheckpoint(std::move(data));
  }
}

}  // namespace Tavrin
