/*
 * Plays the game by command, frame by frame, on a clock moved by hand. RegisterCommands ties
 * command names to handlers; a handler checks its words, acts on the host and, where the game must
 * respond, runs a frame before it answers. Frame and MoveClock share a count of frames and an
 * origin, from which the game's time is worked out. Tapping by name, "until" and "screen" see the
 * game through Survey, which lists what is shown and which controls can be reached. Points are in
 * canvas units.
 */
#include "platform/drive/drive_host.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <time.h>

#include "engine/scene/scene_object.h"

namespace Tavrin {
namespace {

const TimeSpan FrameSpan = TimeSpan::FromSeconds(1.0 / DriveHost::FramesPerSecond);
// How many frames a drag takes.
constexpr int DragFrames = 8;

std::optional<TimeSpan> SecondsOf(const DriveCommand& command) {
  const auto seconds = command.Number(0);
  // The number parser may accept words such as "inf" or "nan", which no count of frames can be
  // made from.
  if (!seconds || !std::isfinite(*seconds) || *seconds < 0) {
    return std::nullopt;
  }
  return TimeSpan::FromSeconds(*seconds);
}

// Takes the words at first and first + 1, so "drag" reads its ends at 0 and 2. A missing word
// gives nothing, just as one that is no number does.
std::optional<glm::vec2> PointAt(const DriveCommand& command, std::size_t first) {
  const auto x = command.Number(first);
  const auto y = command.Number(first + 1);
  if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) {
    return std::nullopt;
  }
  return glm::vec2(static_cast<float>(*x), static_cast<float>(*y));
}

// Counts the time this thread spends on the processor, so sleeping, or waiting while other
// programs run, hardly adds to it.
std::int64_t ThreadProcessorNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The middle, the mean and the most of one cost over the frames of a wait.
JsonObject Summary(const std::vector<DriveHost::FrameCost>& costs, double DriveHost::FrameCost::* cost) {
  std::vector<double> values;
  for (const DriveHost::FrameCost& frame : costs) {
    values.push_back(frame.*cost);
  }
  std::ranges::sort(values);
  double sum = 0;
  for (const double value : values) {
    sum += value;
  }
  // Needs at least one cost, which Wait makes sure of. With an even number of costs the median is
  // the upper of the two in the middle: of four, the third.
  return {{"median", values[values.size() / 2]},
          {"mean", sum / static_cast<double>(values.size())},
          {"max", values.back()}};
}

// Whole canvas units read better than floating point in an answer.
std::int64_t Whole(float value) {
  return static_cast<std::int64_t>(std::lround(value));
}

JsonArray ToJsonArray(const std::vector<std::string>& texts) {
  JsonArray array;
  for (const std::string& text : texts) {
    array.emplace_back(text);
  }
  return array;
}

// The nearest ancestor's name that tells one control of a prefab from another; empty when none does.
std::string OwnerName(const SceneObject& object) {
  for (const SceneObject* above = object.Parent(); above; above = above->Parent()) {
    // Empty names and "root" are passed over, as they would not tell two controls apart.
    if (!above->Name().empty() && above->Name() != "root") {
      return above->Name();
    }
  }
  return {};
}

// Controls are named in their prefabs, so that several prefabs on a screen may each have a "press": such names go
// with their owner's, as "MainWarehouseWidget/press".
void QualifySharedNames(std::vector<InterfaceTarget>& targets) {
  std::map<std::string, int> uses;
  // Counted before any name changes, so that all the controls sharing a name get their owner's,
  // the first one too. Each target must have its object; Survey drops those without. Two controls
  // under owners of the same name still end up alike.
  for (const InterfaceTarget& target : targets) {
    ++uses[target.Name];
  }
  for (InterfaceTarget& target : targets) {
    if (uses[target.Name] > 1) {
      if (const std::string owner = OwnerName(*target.Object); !owner.empty()) {
        target.Name = owner + "/" + target.Name;
      }
    }
  }
}

// The first target of that name, else the first whose name ends in it after a "/", else the first showing that text.
std::optional<InterfaceTarget> FindTarget(const DriveSurvey& survey, const std::string& wanted) {
  const std::string ending = "/" + wanted;
  // Each test goes through the whole list before the next begins, so an exact name late in the
  // list wins over an ending early in it. "press" finds "MainWarehouseWidget/press" by the second
  // test when no control is called just "press".
  const std::function<bool(const InterfaceTarget&)> tests[] = {
      [&](const InterfaceTarget& target) { return target.Name == wanted; },
      [&](const InterfaceTarget& target) { return target.Name.ends_with(ending); },
      [&](const InterfaceTarget& target) { return target.Text == wanted; }};
  for (const auto& matches : tests) {
    const auto found = std::find_if(survey.Targets.begin(), survey.Targets.end(), matches);
    if (found != survey.Targets.end()) {
      // Returned as a copy, since Tap passes a survey that is gone by the time the target is used.
      return *found;
    }
  }
  return std::nullopt;
}

}  // namespace

// The clock's time at this moment becomes the origin from which frames are counted.
DriveHost::DriveHost(QuickHost& host, ManualClock& clock, Display shown)
    : host(host), clock(clock), shown(shown), origin(clock.UtcNow()) {}

void DriveHost::RegisterCommands(DriveCommandTable& commands) {
  const auto add = [&](std::string_view name, DriveResult (DriveHost::*handler)(const DriveCommand&)) {
    // The handler keeps a pointer to this host, so the host must live as long as the table may run
    // commands.
    commands.Register(name, [this, handler](const DriveCommand& command) { return (this->*handler)(command); });
  };
  add("wait", &DriveHost::Wait);
  add("skip", &DriveHost::Skip);
  add("until", &DriveHost::Until);
  add("tap", &DriveHost::Tap);
  add("hover", &DriveHost::Hover);
  add("drag", &DriveHost::Drag);
  add("wheel", &DriveHost::Wheel);
  add("link", &DriveHost::Link);
  add("shot", &DriveHost::Shot);
  add("screen", &DriveHost::Screen);
  add("back", &DriveHost::Back);
  add("key", &DriveHost::Key);
  add("type", &DriveHost::Type);
}

// The clock moves first, so that the step already sees the new time. The frame is measured twice:
// by the thread's processor time for the longest frame, and by the wall clock for the cost in the
// answer.
DriveHost::FrameCost DriveHost::Frame() {
  MoveClock(1);
  const std::int64_t started = ThreadProcessorNanoseconds();
  const auto wallStarted = std::chrono::steady_clock::now();
  host.Step(FrameSpan);
  // Taken before the sleep below, so that pacing does not count as work.
  const std::chrono::duration<double, std::milli> whole = std::chrono::steady_clock::now() - wallStarted;
  if (realTimeFrames) {
    // Sleeps only for what is left of the frame's share of a second; a frame that took longer goes
    // straight on.
    std::this_thread::sleep_until(wallStarted + std::chrono::microseconds(1'000'000 / FramesPerSecond));
  }
  // Kept over the frames of all commands until an "until" succeeds and reports it.
  longestFrame = std::max(longestFrame, ThreadProcessorNanoseconds() - started);
  return {.GameMilliseconds = host.LastGameTime().TotalMilliseconds(), .WholeMilliseconds = whole.count()};
}

void DriveHost::MoveClock(std::int64_t frames, TimeSpan skipped) {
  framesRun += frames;
  // Skipped time moves the origin and leaves the count of frames alone, so the two can be mixed in
  // any order without loss.
  origin += skipped;
  // Counted from the start in whole frames, so that many short frames add up to the seconds asked for.
  clock.Set(origin + TimeSpan::FromTicks(framesRun * TimeSpan::TicksPerSecond / FramesPerSecond));
}

DriveSurvey DriveHost::Survey() const {
  DriveSurvey survey;
  // Before there is a navigation, the survey names no screen but still lists texts and targets.
  if (navigation) {
    survey.Shown = navigation->Shown();
  }
  survey.Texts = ListTexts(host.Loop());
  for (InterfaceTarget& target : ListTargets(host.Loop())) {
    if (!target.Object || !RefusePoint(target.Position).empty()) {
      continue;
    }
    // A disabled control lets presses through, yet is listed, as disabled, where nothing covers it.
    const SceneObject* hit = target.Enabled ? host.PressTarget(target.Position) : host.ShownTarget(target.Position);
    // A target counts only when it, or a part of it such as its caption, is what lies at its own
    // position. One that is covered by a window is left out.
    if (hit && (hit == target.Object || hit->IsDescendantOf(*target.Object))) {
      survey.Targets.push_back(std::move(target));
    }
  }
  // Done after the choice above, so that a name is lengthened only when another control in reach
  // shares it.
  QualifySharedNames(survey.Targets);
  return survey;
}

bool DriveHost::IsIdleOn(const std::string& name) const {
  return navigation && navigation->IsIdleOn(name);
}

DriveResult DriveHost::Wait(const DriveCommand& command) {
  const auto span = SecondsOf(command);
  if (!span) {
    return DriveResult::Failure("SECONDS is a number of 0 or more");
  }
  // A part of a frame counts as a whole one: 2.5 gives 3. The small amount taken off absorbs
  // rounding in the product, so that 6.0000000000001 gives 6 frames and not 7. Zero seconds give
  // no frames.
  const auto frames = static_cast<std::int64_t>(std::ceil(span->TotalSeconds() * FramesPerSecond - 1e-9));
  const std::uint64_t drawnBefore = host.FramesDrawn();
  std::vector<FrameCost> costs;
  for (std::int64_t frame = 0; frame < frames; ++frame) {
    costs.push_back(Frame());
  }
  // Summary cannot work on an empty list, so "wait 0" answers without figures.
  if (costs.empty()) {
    return DriveResult::Success();
  }
  // "drawn" is how far the host's own count of drawn frames rose during the wait, so it can be
  // compared with "frames".
  return DriveResult::Success({{"frames", frames},
                               {"drawn", host.FramesDrawn() - drawnBefore},
                               {"game_ms", Summary(costs, &FrameCost::GameMilliseconds)},
                               {"frame_ms", Summary(costs, &FrameCost::WholeMilliseconds)}});
}

DriveResult DriveHost::Skip(const DriveCommand& command) {
  const auto span = SecondsOf(command);
  if (!span) {
    return DriveResult::Failure("SECONDS is a number of 0 or more");
  }
  // As a phone does when the game is put away and taken out again: paused, the clock moved, resumed.
  FrameLoop& loop = host.Loop();
  loop.SetPaused(true);
  // No frames are counted: the game meets the whole span as one jump, not as many steps.
  MoveClock(0, *span);
  loop.SetPaused(false);
  // Lets the game act on the new time before the answer goes out.
  Frame();
  return DriveResult::Success();
}

DriveResult DriveHost::Until(const DriveCommand& command) {
  const std::string& name = command.Words.front();
  const auto limit = static_cast<std::int64_t>(UntilSeconds * FramesPerSecond);
  // One more check than frames: with a limit of 2 it checks, runs, checks, runs and checks again.
  // A screen that is already idle is thus answered with 0 frames, and the last frame run is still
  // looked at.
  for (std::int64_t frames = 0; frames <= limit; ++frames) {
    if (IsIdleOn(name)) {
      const double longest = static_cast<double>(longestFrame) / 1e6;
      // Starts afresh for the next "until". A failed one leaves the figure standing, so the next
      // success covers its frames too.
      longestFrame = 0;
      return DriveResult::Success({{"frames", frames}, {"longest_frame_ms", longest}});
    }
    if (frames < limit) {
      Frame();
    }
  }
  const DriveSurvey survey = Survey();
  const std::string& screen = survey.Shown.Screen;
  // A failure that carries values as well, so the caller sees what was on the screen without
  // asking again.
  return {fmt::format("{} was not idle after {} s; the game shows {}", name, UntilSeconds,
                      screen.empty() ? std::string("no screen") : screen),
          DriveSurveyToJson(survey)};
}

std::string DriveHost::RefusePoint(glm::vec2 point) const {
  const glm::vec2 canvas = host.CanvasSize();
  // The edges belong to the screen, so 0 0 and the far corner are both allowed. An empty text
  // means that the point is accepted.
  if (point.x < 0 || point.y < 0 || point.x > canvas.x || point.y > canvas.y) {
    return fmt::format("{} {} lies outside the screen, which runs from 0 0 to {} {}", point.x, point.y, Whole(canvas.x),
                       Whole(canvas.y));
  }
  return {};
}

DriveResult DriveHost::TapAt(glm::vec2 point) {
  JsonObject values{{"x", Whole(point.x)}, {"y", Whole(point.y)}, {"hit", nullptr}};
  // Looked up before the tap, which may close or change what was pressed. When nothing takes the
  // press, "hit" stays null, and the tap is sent all the same.
  if (const SceneObject* hit = host.PressTarget(point)) {
    // Named as the survey names targets: a press on a button's caption is a press on the button.
    values["hit"] = hit->Name();
    for (const InterfaceTarget& target : Survey().Targets) {
      if (target.Object && (hit == target.Object || hit->IsDescendantOf(*target.Object))) {
        // The search goes on after a match, so of several targets around the hit, the last one
        // listed gives the name.
        values["hit"] = target.Name;
      }
    }
  }
  host.Tap(point);
  Frame();
  return DriveResult::Success(std::move(values));
}

DriveResult DriveHost::Tap(const DriveCommand& command) {
  // Only two numbers and nothing else make a point. "tap 10 20" is a point, while "tap 3" and "tap
  // 1 2 3" look for controls of that name or text.
  if (const auto point = PointAt(command, 0); point && command.Words.size() == 2) {
    if (auto refusal = RefusePoint(*point); !refusal.empty()) {
      return DriveResult::Failure(std::move(refusal));
    }
    return TapAt(*point);
  }
  // A name of several words, such as a button's caption.
  std::string name = command.Words.front();
  // Joined by single spaces, however many stood in the line.
  for (std::size_t index = 1; index < command.Words.size(); ++index) {
    name += " " + command.Words[index];
  }
  const auto target = FindTarget(Survey(), name);
  if (!target) {
    return DriveResult::Failure(fmt::format("No target \"{}\" can be tapped on the screen", name));
  }
  return TapAt(target->Position);
}

DriveResult DriveHost::Hover(const DriveCommand& command) {
  const auto point = PointAt(command, 0);
  // The table has checked that there are two words, but not that they are numbers.
  if (!point) {
    return DriveResult::Failure("Usage: hover X Y, with numbers");
  }
  if (auto refusal = RefusePoint(*point); !refusal.empty()) {
    return DriveResult::Failure(std::move(refusal));
  }
  host.MovePointer(*point);
  Frame();
  return DriveResult::Success();
}

DriveResult DriveHost::Drag(const DriveCommand& command) {
  const auto from = PointAt(command, 0);
  const auto to = PointAt(command, 2);
  if (!from || !to) {
    return DriveResult::Failure("Usage: drag X Y X Y, with numbers");
  }
  // Both ends are checked before the drag starts, so a refused one leaves the pointer and the
  // clock as they were.
  for (const glm::vec2 point : {*from, *to}) {
    if (auto refusal = RefusePoint(point); !refusal.empty()) {
      return DriveResult::Failure(std::move(refusal));
    }
  }
  // The drag runs its own frames; the clock keeps up with them.
  host.Drag(*from, *to, DragFrames);
  // These frames did not go through Frame, so they are added here; otherwise the game's time would
  // fall 8 frames behind with each drag.
  MoveClock(DragFrames);
  Frame();
  return DriveResult::Success();
}

DriveResult DriveHost::Wheel(const DriveCommand& command) {
  const auto steps = command.Number(0);
  // Zero and negative numbers are allowed, as the sign gives the direction.
  if (!steps || !std::isfinite(*steps)) {
    return DriveResult::Failure("Usage: wheel N, with N a number of steps, negative to turn back");
  }
  host.Wheel(static_cast<float>(*steps));
  Frame();
  return DriveResult::Success();
}

DriveResult DriveHost::Screen(const DriveCommand&) {
  return DriveResult::Success(DriveSurveyToJson(Survey()));
}

DriveResult DriveHost::Back(const DriveCommand&) {
  host.Back();
  Frame();
  return DriveResult::Success();
}

DriveResult DriveHost::Key(const DriveCommand& command) {
  if (command.Words.size() != 1) {
    return DriveResult::Failure("key takes one name: Escape, F10, F12, Return or Tab");
  }
  // The host decides which names are keys; an unknown one is answered without running a frame.
  if (!host.Key(command.Words.front())) {
    return DriveResult::Failure("No key is called " + command.Words.front());
  }
  Frame();
  return DriveResult::Success();
}

DriveResult DriveHost::Type(const DriveCommand& command) {
  std::string text;
  for (const auto& word : command.Words) {
    // Words are parted by one space, so "type a   b" types "a b".
    text += (text.empty() ? "" : " ") + word;
  }
  if (!host.Type(text)) {
    return DriveResult::Failure("No field takes typing: tap one first");
  }
  Frame();
  return DriveResult::Success();
}

DriveResult DriveHost::Link(const DriveCommand& command) {
  if (!navigation) {
    return DriveResult::Failure("The game has no navigation yet to open a link with");
  }
  // OpenLink answers with the reason for a refusal, and with an empty text when the link was
  // opened.
  if (auto refusal = navigation->OpenLink(command.Words.front()); !refusal.empty()) {
    return DriveResult::Failure(std::move(refusal));
  }
  Frame();
  return DriveResult::Success();
}

DriveResult DriveHost::Shot(const DriveCommand& command) {
  // Checked before the host is asked for a picture, so the answer can tell how to get one.
  if (shown != Display::Window) {
    return DriveResult::Failure("Pictures need a window: start lumex-drive with --window");
  }
  const std::filesystem::path file = command.Words.front();
  // Frame is not called here, so taking a picture does not move the game's clock.
  if (!host.SavePicture(file)) {
    return DriveResult::Failure(fmt::format("The picture {} could not be made", file.string()));
  }
  return DriveResult::Success({{"file", file.string()}});
}

// Gives "screen" its answer and a failed "until" its details, so a change of keys shows in both.
JsonObject DriveSurveyToJson(const DriveSurvey& survey) {
  JsonArray targets;
  for (const InterfaceTarget& target : survey.Targets) {
    targets.emplace_back(JsonObject{{"name", target.Name},
                                    {"text", target.Text},
                                    {"x", Whole(target.Position.x)},
                                    {"y", Whole(target.Position.y)},
                                    {"enabled", target.Enabled},
                                    {"refused", target.Refused}});
  }
  JsonObject answer{{"screen", survey.Shown.Screen},
                    {"windows", ToJsonArray(survey.Shown.Windows)},
                    {"dialogs", ToJsonArray(survey.Shown.Dialogs)},
                    {"texts", ToJsonArray(survey.Texts)},
                    {"targets", std::move(targets)}};
  // The key is left out, not set to null, when there is no tutorial to tell of.
  if (!survey.Shown.Tutorial.is_null()) {
    answer["tutorial"] = survey.Shown.Tutorial;
  }
  return answer;
}

}  // namespace Tavrin
