// The commands of lumex-drive that play the game through its window: frames on a virtual clock, skips, waits for a
// screen, the survey of what is shown, and input that goes through the window's events and hit test as a real
// pointer's does. The game tells what its navigation shows through `IDriveNavigation`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/json/json.h"
#include "engine/qt/quick_host.h"
#include "engine/ui/interface_survey.h"
#include "platform/drive/drive_commands.h"

namespace Tavrin {

struct DriveScreen {
  // The displayed screen's name; empty while none is.
  std::string Screen;
  // The displayed windows, bottom first.
  std::vector<std::string> Windows;
  // The open dialogs, oldest first.
  std::vector<std::string> Dialogs;
  // What the game's tutorial shows, as the game describes it; null for a game without one.
  JsonValue Tutorial;
};

// What the game's navigation shows, and the way into it by link.
class IDriveNavigation {
 public:
  virtual ~IDriveNavigation() = default;

  virtual DriveScreen Shown() const = 0;
  // Whether that screen or window is displayed with every transition into it over.
  virtual bool IsIdleOn(const std::string& name) const = 0;
  // Empty when the link was handed over; else why it was not.
  virtual std::string OpenLink(const std::string& url) = 0;
};

struct DriveSurvey {
  DriveScreen Shown;
  std::vector<std::string> Texts;
  // Only those whose centre lies on the screen and that a pointer there would reach.
  std::vector<InterfaceTarget> Targets;
};

class DriveHost {
 public:
  static constexpr std::int64_t FramesPerSecond = 60;
  // How long `until` runs frames before it gives up.
  static constexpr std::int64_t UntilSeconds = 30;

  // The clock is the one the game reads; frames and skips move it. Pictures need the host to have a window.
  DriveHost(QuickHost& host, ManualClock& clock, Display shown);

  // Null until the game has navigation.
  void SetNavigation(IDriveNavigation* value) { navigation = value; }

  // Each frame lasts at least its 1/60 s of real time, for a game whose server answers in real time across the
  // network: otherwise the virtual clock races past the answers and counts every request as slow.
  void SetRealTimeFrames(bool value) { realTimeFrames = value; }

  // wait, skip, until, screen, tap, drag, wheel, back, link and shot.
  void RegisterCommands(DriveCommandTable& commands);

  // What one frame cost the main thread: the processor time of the game's own code, and the whole frame's real time
  // with the drawing.
  struct FrameCost {
    double GameMilliseconds = 0;
    double WholeMilliseconds = 0;
  };

  // One frame of 1/60 s, the clock moving with it. Nothing else may move the clock.
  FrameCost Frame();
  DriveSurvey Survey() const;

 private:
  DriveResult Wait(const DriveCommand& command);
  DriveResult Skip(const DriveCommand& command);
  DriveResult Until(const DriveCommand& command);
  DriveResult Tap(const DriveCommand& command);
  DriveResult Hover(const DriveCommand& command);
  DriveResult Drag(const DriveCommand& command);
  DriveResult Wheel(const DriveCommand& command);
  DriveResult Screen(const DriveCommand& command);
  DriveResult Back(const DriveCommand& command);
  DriveResult Key(const DriveCommand& command);
  DriveResult Type(const DriveCommand& command);
  DriveResult Link(const DriveCommand& command);
  DriveResult Shot(const DriveCommand& command);

  // What a tap at that point lands on, and the frame after it.
  DriveResult TapAt(glm::vec2 point);
  // Why a point cannot be pointed at; empty when it can.
  std::string RefusePoint(glm::vec2 point) const;
  bool IsIdleOn(const std::string& name) const;
  void MoveClock(std::int64_t frames, TimeSpan skipped = {});

  QuickHost& host;
  ManualClock& clock;
  Display shown;
  IDriveNavigation* navigation = nullptr;
  // The clock reads the start, plus what was skipped, plus the frames run.
  DateTime origin;
  std::int64_t framesRun = 0;
  // The most processor time the main thread spent on one frame since `until` last answered, in nanoseconds: what a
  // screen's opening costs the frame it lands in, which the number of frames it takes does not tell.
  std::int64_t longestFrame = 0;
  bool realTimeFrames = false;
};

JsonObject DriveSurveyToJson(const DriveSurvey& survey);

}  // namespace Tavrin
