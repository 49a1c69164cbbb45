// What the navigation manager acknowledges and what is displayed. It first acknowledges a displayable (records it as
// the screen or window that is to be shown, saving what it replaces as a checkpoint) and then asks these two to make
// what is displayed match. A screen checkpoint remembers the windows that were open over it, so that going back to it
// brings them back.
#pragma once

#include <any>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "base/async/lifetime.h"
#include "base/async/task.h"
#include "framework/navigation/back_button_manager.h"
#include "framework/navigation/navigation_records.h"

namespace Tavrin {

// A displayable object with its registration; the same object travels through the history.
struct DisplayableInstanceBinding {
  const DisplayableDefinition* Definition = nullptr;
  std::shared_ptr<Displayable> Instance;
};

struct WindowData {
  DisplayableInstanceBinding Binding;
  std::any Data;
};

struct ScreenData {
  DisplayableInstanceBinding Binding;
  // Bottom first; empty when none were open.
  std::vector<std::shared_ptr<WindowData>> OpenedWindows;
  std::any Data;
};

// What going back returns to.
struct CheckpointTarget {
  DisplayableInstanceBinding Binding;
  std::any* Data = nullptr;
};

// A transition still on its way when the navigation goes is unwound with it, while the navigation's events stand.
class WindowSubsystem final : public Lifetime {
 public:
  explicit WindowSubsystem(GlobalNavigationSettings settings) : settings(settings) {}
  ~WindowSubsystem() override { EndLifetime(); }
  WindowSubsystem(const WindowSubsystem&) = delete;
  WindowSubsystem& operator=(const WindowSubsystem&) = delete;

  void AcknowledgeWindow(DisplayableInstanceBinding binding, std::any data);
  Task<> DisplayAcknowledgedWindows(TransitionInfoPtr info);
  // Whether the returned-to window is loaded again.
  bool GoToPreviousWindow();
  std::shared_ptr<WindowData> PeekPreviousWindow() const;
  // The window history oldest first, then the acknowledged window; both are forgotten.
  std::vector<std::shared_ptr<WindowData>> ExportWindows();
  void UpdateNavigationSettings(GlobalNavigationSettings value) { settings = value; }

  Displayable* GetDisplayedDisplayable() const;
  const std::shared_ptr<WindowData>& AcknowledgedWindow() const { return acknowledged; }
  const std::vector<std::shared_ptr<WindowData>>& CurrentlyDisplayedWindows() const { return displayed; }
  std::size_t CheckpointCount() const { return checkpoints.size(); }
  bool HasAcknowledgedWindow() const { return acknowledged != nullptr; }
  bool HasDisplayedWindow() const { return !displayed.empty(); }
  bool HasInactiveWindows() const { return !checkpoints.empty(); }

  // Setting it, to either value, also forgets the windows waiting to be unloaded.
  void SetScreenChanged(bool changed);

 private:
  GlobalNavigationSettings settings;
  std::vector<std::shared_ptr<WindowData>> checkpoints;
  std::shared_ptr<WindowData> acknowledged;
  std::deque<std::shared_ptr<WindowData>> toBeLoaded;
  std::vector<std::shared_ptr<WindowData>> displayed;
  std::deque<std::shared_ptr<WindowData>> toBeUnloaded;
  bool screenChanged = false;
};

class ScreenSubsystem final : public Lifetime {
 public:
  ScreenSubsystem(WindowSubsystem& windows, BackButtonManager* backButtons)
      : windowSubsystem(windows), backButtons(backButtons) {}
  ~ScreenSubsystem() override { EndLifetime(); }
  ScreenSubsystem(const ScreenSubsystem&) = delete;
  ScreenSubsystem& operator=(const ScreenSubsystem&) = delete;

  void AcknowledgeScreen(DisplayableInstanceBinding binding, std::any data,
                         std::vector<std::shared_ptr<WindowData>> windows, bool checkpointReturn);
  Task<> DisplayAcknowledgedScreen(TransitionInfoPtr info);
  // The top window checkpoint, else the screen under the acknowledged window, else the top screen checkpoint's last
  // window or the checkpoint itself; nothing when the history is empty.
  std::optional<CheckpointTarget> GetPreviousCheckpointDisplayable();
  std::shared_ptr<ScreenData> PopCheckpoint();
  std::shared_ptr<ScreenData> FirstCheckpoint() const;

  Displayable* GetDisplayedDisplayable() const;
  const std::shared_ptr<ScreenData>& AcknowledgedScreen() const { return acknowledged; }
  const std::shared_ptr<ScreenData>& CurrentlyDisplayedScreen() const { return displayed; }
  std::size_t CheckpointCount() const { return checkpoints.size(); }

 private:
  void SaveCheckpoint();

  WindowSubsystem& windowSubsystem;
  BackButtonManager* backButtons;
  std::vector<std::shared_ptr<ScreenData>> checkpoints;
  std::shared_ptr<ScreenData> displayed;
  std::shared_ptr<ScreenData> acknowledged;
};

}  // namespace Tavrin
