/*
 * Plays a definition's clips and markers against a clock. Update and SetTime both move through
 * MoveTo, which raises the markers passed, hands each clip under the new time to its track's
 * binding and then publishes; reaching the end during play leads to Finish, which releases the
 * waits.
 */
#include "engine/animation/timeline.h"

#include <algorithm>

#include <fmt/format.h>

#include "base/report.h"
#include "engine/scene/frame_loop.h"

namespace Tavrin {

Timeline::Timeline(std::string where) : source(std::move(where)) {}

void Timeline::SetDefinition(TimelineDefinition played) {
  definition = std::move(played);
  playing = false;
  // Bindings stay, matched to the new tracks by name. A time of 8 in a new timeline of 5 seconds
  // becomes 5.
  time = std::clamp(time, 0.0, definition.Duration);
  Publish();
}

void Timeline::Bind(std::string_view track, TrackBinding binding) {
  const auto known = std::any_of(definition.Tracks.begin(), definition.Tracks.end(),
                                 [&](const TimelineTrack& candidate) { return candidate.Name == track; });
  if (!known) {
    ReportError(fmt::format("{}: the timeline \"{}\" has no track \"{}\"", source, definition.Name, track));
    return;
  }
  bindings.insert_or_assign(std::string(track), std::move(binding));
}

void Timeline::Play() {
  if (time >= definition.Duration) {
    time = 0;
  }
  playing = true;
  Evaluate();
  Publish();
}

void Timeline::Pause() {
  playing = false;
  Publish();
}

void Timeline::SetTime(double seconds) {
  MoveTo(std::clamp(seconds, 0.0, definition.Duration), true);
}

Task<> Timeline::WaitUntilStopped() {
  TaskSource<> source;
  stopWaits.push_back(source);
  co_await source.GetTask();
}

void Timeline::Update() {
  if (!playing) {
    return;
  }
  // SetTime can reach the end without finishing, so a playing timeline left there finishes here.
  if (time >= definition.Duration) {
    Finish();
    return;
  }
  MoveTo(std::min(time + Behaviour::Time().DeltaTime, definition.Duration), false);
  if (time >= definition.Duration) {
    Finish();
  }
}

void Timeline::MoveTo(double seconds, bool skipping) {
  const auto before = time;
  time = seconds;
  if (seconds > before) {
    for (const auto& marker : definition.Markers) {
      // The start is excluded and the end included: from 1 to 3, a marker at 3 is raised and one
      // at 1 is not.
      const bool passed = marker.Time > before && marker.Time <= seconds;
      if (passed && (!skipping || marker.FiresWhenSkipped)) {
        MarkerReached.Raise(marker);
      }
    }
  }
  Evaluate();
  Publish();
}

void Timeline::Evaluate() {
  for (const auto& track : definition.Tracks) {
    const auto binding = bindings.find(track.Name);
    if (binding == bindings.end()) {
      continue;
    }
    for (const auto& clip : track.Clips) {
      // Both ends count, so where clips meet both are applied, in declared order.
      if (time >= clip.Start && time <= clip.Start + clip.Duration) {
        const auto into = time - clip.Start;
        binding->second({&clip, into, clip.Duration > 0 ? into / clip.Duration : 1.0});
      }
    }
  }
}

void Timeline::Finish() {
  playing = false;
  Publish();
  Stopped.Raise();
  // The list is emptied first, so a wait begun by resumed code joins a new list and does not
  // disturb this loop.
  for (auto& waiting : std::exchange(stopWaits, {})) {
    waiting.SetResult();
  }
}

void Timeline::Publish() {
  if (Published) {
    Published(time, definition.Duration > 0 ? time / definition.Duration : 1.0, playing);
  }
}

}  // namespace Tavrin
