// A timeline: tracks of clips over a span of seconds, and markers that call into code as the time passes them. Its
// tracks are bound at run time to whatever they drive. Jumping ahead fires the markers jumped over, unless a marker
// says otherwise; reaching the end stops the timeline and tells its listeners.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/async/event.h"
#include "base/async/task.h"
#include "engine/scene/behaviour.h"

namespace Tavrin {

struct TimelineClip {
  std::string Name;
  double Start = 0;
  double Duration = 0;
};
BOOST_DESCRIBE_STRUCT(TimelineClip, (), (Name, Start, Duration))

struct TimelineTrack {
  std::string Name;
  // What the track drives, such as "Signal", "Animation" or a kind of the game's own; code binds tracks by it.
  std::string Kind;
  std::vector<TimelineClip> Clips;
};
BOOST_DESCRIBE_STRUCT(TimelineTrack, (), (Name, Kind, Clips))

struct TimelineMarker {
  std::string Name;
  double Time = 0;
  bool FiresWhenSkipped = true;
};
BOOST_DESCRIBE_STRUCT(TimelineMarker, (), (Name, Time, FiresWhenSkipped))

struct TimelineDefinition {
  std::string Name;
  double Duration = 0;
  std::vector<TimelineTrack> Tracks;
  std::vector<TimelineMarker> Markers;
};
BOOST_DESCRIBE_STRUCT(TimelineDefinition, (), (Name, Duration, Tracks, Markers))

// What a bound track hears whenever the timeline moves while one of its clips plays.
struct ClipProgress {
  const TimelineClip* Clip = nullptr;
  // Seconds into the clip, and the same as a share of it.
  double Time = 0;
  double Normalized = 0;
};

using TrackBinding = std::function<void(const ClipProgress&)>;

class Timeline : public Behaviour {
 public:
  explicit Timeline(std::string source = {});

  Event<const TimelineMarker&> MarkerReached;
  Event<> Stopped;
  // Called whenever time or playing changes, for the look to follow: time, its share of the duration, and playing.
  std::function<void(double, double, bool)> Published;

  // Replaces what the timeline plays, and stops it where it stands. Bindings of tracks stay by name.
  void SetDefinition(TimelineDefinition definition);
  const TimelineDefinition& Definition() const { return definition; }

  // A track that the timeline lacks is reported.
  void Bind(std::string_view track, TrackBinding binding);
  // Leaves every track unbound, for a definition whose tracks drive other things under the same names.
  void ClearBindings() { bindings.clear(); }

  void Play();
  void Pause();
  bool IsPlaying() const { return playing; }
  double Time() const { return time; }
  double Duration() const { return definition.Duration; }
  // Jumps there; the markers passed fire unless they are not to fire when skipped. At the end, a playing timeline
  // stops in its next frame.
  void SetTime(double seconds);
  // Done when the timeline next stops.
  Task<> WaitUntilStopped();

 protected:
  void Update() override;

 private:
  void MoveTo(double seconds, bool skipping);
  void Evaluate();
  void Finish();
  void Publish();

  std::string source;
  TimelineDefinition definition;
  std::map<std::string, TrackBinding, std::less<>> bindings;
  double time = 0;
  bool playing = false;
  std::vector<TaskSource<>> stopWaits;
};

}  // namespace Tavrin
