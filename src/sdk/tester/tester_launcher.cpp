/*
 * Turns pointer frames into the opening of the tester overlay. CornerSequence maps a position to a
 * corner and counts progress through the configured order. The service creates one after the core
 * has initialized, feeds it frame by frame and asks the overlay service to show itself on
 * completion; without one, Feed does nothing.
 */
#include "sdk/tester/tester_launcher.h"

#include "sdk/core/core.h"
#include "sdk/core/log.h"

namespace Ombrel {

CornerSequence::CornerSequence(LauncherConfiguration configuration, glm::vec2 screen)
    : configuration(std::move(configuration)) {
  SetScreen(screen);
}

void CornerSequence::SetScreen(glm::vec2 screen) {
  // With a cornerSize of 0.25 on a 1000 by 800 screen, the top left corner is x up to 250 and y
  // from 600.
  const float c = configuration.cornerSize;
  topLeft = {c * screen.x, (1 - c) * screen.y};
  bottomLeft = {c * screen.x, c * screen.y};
  topRight = {(1 - c) * screen.x, (1 - c) * screen.y};
  bottomRight = {(1 - c) * screen.x, c * screen.y};
}

void CornerSequence::Reset() {
  index = 0;
  lastCorner = ScreenCorner::None;
}

ScreenCorner CornerSequence::CornerOf(glm::vec2 p) const {
  if (p.x <= topLeft.x && p.y >= topLeft.y) {
    return ScreenCorner::TopLeft;
  }
  if (p.x <= bottomLeft.x && p.y <= bottomLeft.y) {
    return ScreenCorner::BottomLeft;
  }
  if (p.x >= topRight.x && p.y >= topRight.y) {
    return ScreenCorner::TopRight;
  }
  if (p.x >= bottomRight.x && p.y <= bottomRight.y) {
    return ScreenCorner::BottomRight;
  }
  return ScreenCorner::None;
}

bool CornerSequence::Track(glm::vec2 position) {
  const auto& sequence = configuration.sequence;
  const auto corner = CornerOf(position);
  if (!IsActive() || index >= sequence.size() || corner == lastCorner) {
    return false;
  }
  lastCorner = corner;
  if (corner == sequence[index]) {
    if (++index < sequence.size()) {
      return false;
    }
    Reset();
    return true;
  }
  if (corner != ScreenCorner::None) {
    // Reset also forgets lastCorner, so a wrong corner that is the sequence's first counts as a
    // new start at the next Track.
    Reset();
  }
  return false;
}

void TesterGUILauncherService::OnInitialize() {
  Core::WhenInitialized(started, [this] { Started(); });
}

void TesterGUILauncherService::OnDeinitialize() {
  started.Reset();
  corners.reset();
}

void TesterGUILauncherService::Started() {
  started.Reset();
  const auto config = TesterConfig();
  const auto& launcher = config->launcherConfiguration;
  if (launcher.sequence.size() < 3) {
    Log::InfoFormat("[{}] Not starting, sequence too short", "TesterGUILauncherService");
    return;
  }
  if (!config->generalConfiguration.disableTesterGUI) {
    corners.emplace(launcher, glm::vec2(0));
    // No real screen has this size, so the first Feed always sets the corners.
    screenFor = glm::vec2(-1);
  }
}

void TesterGUILauncherService::Feed(bool pressedNow, bool held, glm::vec2 position, glm::vec2 screen) {
  if (!corners) {
    return;
  }
  if (screen != screenFor) {
    screenFor = screen;
    corners->SetScreen(screen);
  }
  // The frame of the press only resets; its corner is counted from the next held frame.
  if (pressedNow) {
    corners->Reset();
  } else if (held && corners->Track(position)) {
    ShowTesterGUI();
  }
}

void TesterGUILauncherService::ShowTesterGUI() {
  if (const auto service = Core::GetService<ITesterGUIService>()) {
    service->Show();
  }
}

void TesterGUILauncherService::HideTesterGUI() {
  if (const auto service = Core::GetService<ITesterGUIService>()) {
    service->Hide();
  }
}

}  // namespace Ombrel
