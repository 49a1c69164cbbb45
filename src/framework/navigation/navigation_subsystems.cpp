/*
 * Keeps the history of screens and of the windows over them, and brings what is displayed in line
 * with what was last acknowledged. Acknowledging changes only the records; the two Display methods
 * later run the lifecycle steps that close the gap between `acknowledged` and `displayed`. A
 * screen saved as a checkpoint takes the records of its windows along, and these are acknowledged
 * anew when they are passed in with a screen. Records hold the displayable instances, so a
 * checkpoint brings back the same object, not a new one.
 */
#include "framework/navigation/navigation_subsystems.h"

#include <algorithm>

#include "base/process_memory.h"
#include "base/report.h"
#include "framework/navigation/displayable.h"
#include "kernel/log/stack_trace.h"

namespace Tavrin {

void WindowSubsystem::SetScreenChanged(bool changed) {
  screenChanged = changed;
  toBeUnloaded.clear();
}

void WindowSubsystem::AcknowledgeWindow(DisplayableInstanceBinding binding, std::any data) {
  // A window marked IgnoreCheckpoint is not saved when another covers it, so going back skips it.
  if (acknowledged && !acknowledged->Binding.Definition->Options.CheckpointOptions.IgnoreCheckpoint) {
    checkpoints.push_back(acknowledged);
  }
  acknowledged = std::make_shared<WindowData>(WindowData{std::move(binding), std::move(data)});
  // Without persistence only the newest window is shown. Acknowledging A and then B leaves A in
  // the checkpoints and just B to load.
  if (!settings.PersistWindows) {
    toBeLoaded.clear();
  }
  toBeLoaded.push_back(acknowledged);
}

// True means that the previous window has to be loaded again. With persistence it is still
// displayed beneath, so unloading the top is enough and the result is false, as it is when no
// window is left.
bool WindowSubsystem::GoToPreviousWindow() {
  toBeUnloaded.push_back(acknowledged);
  if (checkpoints.empty()) {
    acknowledged = nullptr;
    return false;
  }
  acknowledged = checkpoints.back();
  checkpoints.pop_back();
  if (settings.PersistWindows) {
    return false;
  }
  toBeLoaded.push_back(acknowledged);
  return true;
}

std::shared_ptr<WindowData> WindowSubsystem::PeekPreviousWindow() const {
  return checkpoints.empty() ? nullptr : checkpoints.back();
}

std::vector<std::shared_ptr<WindowData>> WindowSubsystem::ExportWindows() {
  // The order is bottom to top with the current window last, so acknowledging them in this order
  // rebuilds the same stack.
  auto windows = std::exchange(checkpoints, {});
  if (acknowledged) {
    windows.push_back(std::exchange(acknowledged, nullptr));
  }
  return windows;
}

Displayable* WindowSubsystem::GetDisplayedDisplayable() const {
  return displayed.empty() ? nullptr : displayed.back()->Binding.Instance.get();
}

Task<> WindowSubsystem::DisplayAcknowledgedWindows(TransitionInfoPtr info) {
  // If the top window is already the wanted one there is nothing to do, but after a screen change
  // the old windows must leave in any case.
  if (!screenChanged) {
    const auto* top = GetDisplayedDisplayable();
    const auto* wanted = acknowledged ? acknowledged->Binding.Instance.get() : nullptr;
    if (top == wanted) {
      co_return;
    }
  }
  if (screenChanged || !settings.PersistWindows) {
    screenChanged = false;
    std::vector<Task<>> leaving;
    // Emptied before the first wait, so that no leaving window counts as displayed meanwhile.
    const auto leavingWindows = std::exchange(displayed, {});
    for (const auto& window : leavingWindows) {
      leaving.push_back(window->Binding.Instance->TransitionOut(info));
    }
    for (auto& task : leaving) {
      co_await task;
    }
  }
  while (!toBeUnloaded.empty()) {
    const auto window = toBeUnloaded.front();
    toBeUnloaded.pop_front();
    // A window that left in the step above is no longer listed and must not transition out twice.
    if (const auto found = std::find(displayed.begin(), displayed.end(), window); found != displayed.end()) {
      co_await window->Binding.Instance->TransitionOut(info);
      std::erase(displayed, window);
    }
  }
  while (!toBeLoaded.empty()) {
    const auto window = toBeLoaded.front();
    toBeLoaded.pop_front();
    auto& instance = *window->Binding.Instance;
    co_await instance.InstantiateView();
    info->SetData(window->Data);
    co_await instance.TransitionIn(info);
    // More windows follow on top of this one, so it gives up focus at once. Loading A and B leaves
    // A unfocused and B focused.
    if (!toBeLoaded.empty()) {
      co_await instance.LoseFocus(info);
    }
    displayed.push_back(window);
  }
}

void ScreenSubsystem::AcknowledgeScreen(DisplayableInstanceBinding binding, std::any data,
                                        std::vector<std::shared_ptr<WindowData>> windows, bool checkpointReturn) {
  windowSubsystem.SetScreenChanged(true);
  if (!checkpointReturn && acknowledged &&
      !acknowledged->Binding.Definition->Options.CheckpointOptions.IgnoreCheckpoint) {
    // Must run before the new windows are acknowledged below, since it exports the old screen's
    // windows from the same subsystem.
    SaveCheckpoint();
  }
  if (binding.Definition->Options.CheckpointOptions.IsFirstCheckpoint) {
    // Runs after the save, so the screen just left is dropped from the history as well.
    checkpoints.clear();
  }
  for (const auto& window : windows) {
    windowSubsystem.AcknowledgeWindow(window->Binding, window->Data);
  }
  acknowledged = std::make_shared<ScreenData>(ScreenData{std::move(binding), std::move(windows), std::move(data)});
}

void ScreenSubsystem::SaveCheckpoint() {
  // The windows open now replace those the screen was last left with: once brought back and closed, a window stays
  // closed when the screen is left again.
  acknowledged->OpenedWindows.clear();
  if (windowSubsystem.HasDisplayedWindow()) {
    acknowledged->OpenedWindows = windowSubsystem.ExportWindows();
  }
  checkpoints.push_back(acknowledged);
  ReportInfo("[NAVUI] Checkpoint saved: " + acknowledged->Binding.Definition->Name);
}

// Looks without changing anything, nearest first: the window beneath, the screen under the current
// window, then the last saved screen, or its top window if it had some. The data pointer refers
// into the record and is good only as long as that record lives.
std::optional<CheckpointTarget> ScreenSubsystem::GetPreviousCheckpointDisplayable() {
  if (const auto window = windowSubsystem.PeekPreviousWindow()) {
    return CheckpointTarget{window->Binding, &window->Data};
  }
  if (windowSubsystem.HasAcknowledgedWindow() && acknowledged) {
    return CheckpointTarget{acknowledged->Binding, &acknowledged->Data};
  }
  if (checkpoints.empty()) {
    return std::nullopt;
  }
  const auto& top = checkpoints.back();
  if (!top->OpenedWindows.empty()) {
    const auto& window = top->OpenedWindows.back();
    return CheckpointTarget{window->Binding, &window->Data};
  }
  return CheckpointTarget{top->Binding, &top->Data};
}

std::shared_ptr<ScreenData> ScreenSubsystem::PopCheckpoint() {
  if (checkpoints.empty()) {
    return nullptr;
  }
  auto top = checkpoints.back();
  checkpoints.pop_back();
  return top;
}

std::shared_ptr<ScreenData> ScreenSubsystem::FirstCheckpoint() const {
  return checkpoints.empty() ? nullptr : checkpoints.front();
}

Displayable* ScreenSubsystem::GetDisplayedDisplayable() const {
  return displayed ? displayed->Binding.Instance.get() : nullptr;
}

Task<> ScreenSubsystem::DisplayAcknowledgedScreen(TransitionInfoPtr info) {
  // Compares records, not names: the same screen acknowledged again has a new record and is shown
  // anew.
  if (!acknowledged || acknowledged == displayed) {
    co_return;
  }
  // Released on every way out, so that a screen that fails to show leaves the back key working.
  const auto block = backButtons ? backButtons->Block(info.get()) : BackButtonBlock();
  // Held as a copy, because `acknowledged` may change while the steps below wait.
  const auto showing = acknowledged;
  info->SetData(showing->Data);
  // The new view is fetched while the old screen is still displayed, so the old one leaves only
  // when its successor is ready.
  co_await showing->Binding.Instance->InstantiateView();
  if (displayed) {
    co_await displayed->Binding.Instance->TransitionOut(info);
    // What the closed screen made and let go lies free between the blocks still in use, where the allocator keeps it;
    // the symbols read to tell the traces of warnings go with it, once the warnings have paused.
    StackTrace::ReleaseSymbols();
    ReturnFreedPagesSoon();
  }
  displayed = showing;
  co_await showing->Binding.Instance->TransitionIn(info);
  // Windows are to open over this screen, so it starts without focus.
  if (!showing->OpenedWindows.empty()) {
    co_await showing->Binding.Instance->LoseFocus(info);
  }
}

}  // namespace Tavrin
