#include "world/rails/track_network.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace Tavrin::Lumex {
namespace {

// A destination this near beyond a terminus has the loop wrapped round it.
constexpr float DestinationReach = 24;
// From the ground a destination's models cover to the middle of the loop's rails: the ballast's foot and a little room.
constexpr float LoopClearance = 3.5f;
// A loop keeps this share of the way from the terminus to its middle as its radius at most, so that its legs part
// from the line at a turn that trains take.
constexpr float WidestLoop = 0.8f;
constexpr float LoopStep = std::numbers::pi_v<float> / 7;
// A one-way line that starts this near the end of another takes the trains that turn on the loop there.
constexpr float LeavesBeside = 12;

glm::vec2 Flat(glm::vec3 point) {
  return {point.x, point.z};
}

struct Closest {
  std::size_t Segment = 0;
  float Along = 0;
  float Distance = std::numeric_limits<float>::max();
};

Closest ClosestOnLine(const std::vector<glm::vec3>& line, glm::vec3 point) {
  Closest best;
  for (std::size_t index = 0; index + 1 < line.size(); ++index) {
    const glm::vec2 from = Flat(line[index]);
    const glm::vec2 along = Flat(line[index + 1]) - from;
    const float lengthSquared = glm::dot(along, along);
    const float t =
        lengthSquared > 0 ? std::clamp(glm::dot(Flat(point) - from, along) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    const float distance = glm::distance(from + along * t, Flat(point));
    if (distance < best.Distance) {
      best = {index, t, distance};
    }
  }
  return best;
}

// A point of a line where another line is cut: by the segment it lies on and how far along that segment.
struct Cut {
  std::size_t Segment = 0;
  float Along = 0;
  glm::vec3 Point;
};

struct Crossing {
  std::size_t Segment = 0;
  float Along = 0;
  std::size_t OtherSegment = 0;
  float OtherAlong = 0;
};

// Where the segments of one line cross those of another, seen from above.
std::vector<Crossing> Crossings(const std::vector<glm::vec3>& line, const std::vector<glm::vec3>& other) {
  std::vector<Crossing> found;
  for (std::size_t segment = 0; segment + 1 < line.size(); ++segment) {
    const glm::vec2 from = Flat(line[segment]);
    const glm::vec2 along = Flat(line[segment + 1]) - from;
    for (std::size_t otherSegment = 0; otherSegment + 1 < other.size(); ++otherSegment) {
      const glm::vec2 otherFrom = Flat(other[otherSegment]);
      const glm::vec2 otherAlong = Flat(other[otherSegment + 1]) - otherFrom;
      const float across = along.x * otherAlong.y - along.y * otherAlong.x;
      if (std::abs(across) < 1e-6f) {
        continue;
      }
      const glm::vec2 between = otherFrom - from;
      const float t = (between.x * otherAlong.y - between.y * otherAlong.x) / across;
      const float u = (between.x * along.y - between.y * along.x) / across;
      // A crossing that lies on a segment's end is found once, on the segment that it ends.
      if (t > 0 && t <= 1 && u > 0 && u <= 1) {
        found.push_back({segment, t, otherSegment, u});
      }
    }
  }
  return found;
}

std::vector<glm::vec3> RailPoints(const MapTrack& track) {
  std::vector<glm::vec3> points;
  for (const MapPoint& point : track.Points) {
    points.push_back(OnRails(point));
  }
  return points;
}

bool Touches(const std::vector<std::vector<glm::vec3>>& lines, std::size_t self, glm::vec3 end) {
  for (std::size_t other = 0; other < lines.size(); ++other) {
    if (other != self && ClosestOnLine(lines[other], end).Distance < JoinDistance) {
      return true;
    }
  }
  return false;
}

glm::vec2 Turned(glm::vec2 vector, float angle) {
  return {vector.x * std::cos(angle) - vector.y * std::sin(angle),
          vector.x * std::sin(angle) + vector.y * std::cos(angle)};
}

float AngleOf(glm::vec2 vector) {
  return std::atan2(vector.y, vector.x);
}

// Into (-pi, pi].
float Wrapped(float angle) {
  constexpr float Turn = 2 * std::numbers::pi_v<float>;
  angle = std::fmod(angle, Turn);
  if (angle > std::numbers::pi_v<float>) {
    angle -= Turn;
  } else if (angle <= -std::numbers::pi_v<float>) {
    angle += Turn;
  }
  return angle;
}

// A loop from the end of a line round the far side of a centre ahead of it. Without `leave` it is a teardrop that
// comes back to the end, out along one side of the centre and back along the other; with it, a balloon that comes
// round onto the start of the line that leaves there, beside the end.
MapTrack TurningLoop(const MapDescription& map, const std::string& lineName, glm::vec2 end, glm::vec2 heading,
                     std::optional<glm::vec2> leave) {
  const glm::vec2 middle = leave ? glm::mix(end, *leave, 0.5f) : end;
  const MapSpawn* around = nullptr;
  float nearest = DestinationReach;
  for (const MapSpawn& spawn : map.Spawns) {
    const glm::vec2 toSpawn = spawn.At.Ground() - middle;
    const float distance = glm::length(toSpawn);
    if (distance < nearest && glm::dot(toSpawn, heading) > 0.5f * distance) {
      around = &spawn;
      nearest = distance;
    }
  }
  float radius = 7;
  glm::vec2 centre = middle + heading * (radius + 3);
  if (around) {
    centre = around->At.Ground();
    radius = around->Radius > 0 ? std::min(around->Radius + LoopClearance, WidestLoop * nearest)
                                : std::clamp(0.62f * nearest, 4.0f, 9.0f);
  }
  const float reach = glm::distance(end, centre);
  const glm::vec2 outwards = (end - centre) / reach;
  float first = std::acos(std::clamp(radius / reach, -1.0f, 1.0f));
  float last = 2 * std::numbers::pi_v<float> - first;
  if (leave) {
    // Each leg meets the circle on its own side, and the loop goes round the far side between them.
    const glm::vec2 fromLeave = *leave - centre;
    const float leaveTangent = std::acos(std::clamp(radius / glm::length(fromLeave), -1.0f, 1.0f));
    const float leaveAngle = Wrapped(AngleOf(fromLeave) - AngleOf(outwards));
    const auto onCircleAt = [&](float angle) { return centre + Turned(outwards, angle) * radius; };
    const auto farther = [](glm::vec2 from, glm::vec2 a, glm::vec2 b) {
      return glm::distance(from, a) > glm::distance(from, b);
    };
    first = farther(*leave, onCircleAt(first), onCircleAt(-first)) ? first : -first;
    last = farther(end, onCircleAt(leaveAngle + leaveTangent), onCircleAt(leaveAngle - leaveTangent))
               ? leaveAngle + leaveTangent
               : leaveAngle - leaveTangent;
    constexpr float Turn = 2 * std::numbers::pi_v<float>;
    while (first > 0 && last <= first) {
      last += Turn;
    }
    while (first < 0 && last >= first) {
      last -= Turn;
    }
  } else {
    // Go round the way that the line already bends towards, where it does not run straight at the centre.
    const auto legHeading = [&](float angle) {
      return glm::normalize(centre + Turned(outwards, angle) * radius - end);
    };
    if (glm::dot(legHeading(last), heading) > glm::dot(legHeading(first), heading)) {
      std::swap(first, last);
    }
  }
  const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(last - first) / LoopStep)));

  MapTrack loop{.Name = around ? around->Name + "Loop" : lineName + "EndLoop", .OneWay = leave.has_value()};
  const auto add = [&](glm::vec2 point) { loop.Points.push_back({point.x, point.y}); };
  const auto onCircle = [&](int step) {
    return centre +
           Turned(outwards, first + (last - first) * static_cast<float>(step) / static_cast<float>(steps)) * radius;
  };
  // A point halfway along each straight leg keeps the curve from bending before the leg's end.
  const glm::vec2 back = leave.value_or(end);
  add(end);
  add(glm::mix(end, onCircle(0), 0.5f));
  for (int step = 0; step <= steps; ++step) {
    add(onCircle(step));
  }
  add(glm::mix(back, onCircle(steps), 0.5f));
  add(back);
  return loop;
}

}  // namespace

std::vector<MapTrack> LayTrack(const MapDescription& map) {
  std::vector<MapTrack> laid = map.Track;
  std::vector<std::vector<glm::vec3>> lines;
  for (const MapTrack& track : map.Track) {
    lines.push_back(RailPoints(track));
  }
  const auto isTerminus = [&](std::size_t index, bool atStart) {
    const std::vector<glm::vec3>& line = lines[index];
    const glm::vec3 end = atStart ? line.front() : line.back();
    const glm::vec3 before = atStart ? line[1] : line[line.size() - 2];
    return !map.Track[index].Name.starts_with(DepotRailPrefix) && !Touches(lines, index, end) &&
           glm::distance(Flat(end), Flat(before)) >= 1e-3f;
  };
  // The one-way line that leaves from beside the end of another.
  const auto leavingBeside = [&](std::size_t index) -> std::optional<std::size_t> {
    for (std::size_t other = 0; other < lines.size(); ++other) {
      if (other != index && map.Track[other].OneWay && isTerminus(other, true) &&
          glm::distance(Flat(lines[other].front()), Flat(lines[index].back())) < LeavesBeside) {
        return other;
      }
    }
    return std::nullopt;
  };
  std::vector<bool> leavesALoop(lines.size(), false);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    if (map.Track[index].OneWay && isTerminus(index, false)) {
      if (const auto leaving = leavingBeside(index)) {
        leavesALoop[*leaving] = true;
      }
    }
  }
  for (std::size_t index = 0; index < map.Track.size(); ++index) {
    const MapTrack& track = map.Track[index];
    const std::vector<glm::vec3>& line = lines[index];
    for (const bool atStart : {true, false}) {
      if (!isTerminus(index, atStart) || (atStart && leavesALoop[index])) {
        continue;
      }
      const glm::vec3 end = atStart ? line.front() : line.back();
      const glm::vec3 before = atStart ? line[1] : line[line.size() - 2];
      std::optional<glm::vec2> leave;
      if (const auto leaving = !atStart && track.OneWay ? leavingBeside(index) : std::nullopt) {
        leave = Flat(lines[*leaving].front());
      }
      laid.push_back(TurningLoop(map, track.Name, Flat(end), glm::normalize(Flat(end) - Flat(before)), leave));
    }
  }
  return laid;
}

TrackNetwork::TrackNetwork(const std::vector<MapTrack>& track) {
  std::vector<std::vector<glm::vec3>> lines;
  for (const MapTrack& line : track) {
    lines.push_back(RailPoints(line));
  }
  const auto nearEnd = [&](std::size_t line, glm::vec3 point) {
    return glm::distance(Flat(point), Flat(lines[line].front())) < JoinDistance ||
           glm::distance(Flat(point), Flat(lines[line].back())) < JoinDistance;
  };

  // Where the other lines' ends join each line between its own ends, and where two lines cross.
  std::vector<std::vector<Cut>> cuts(lines.size());
  std::vector<glm::vec3> crossed;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    for (std::size_t other = 0; other < lines.size(); ++other) {
      if (other == index) {
        continue;
      }
      for (const glm::vec3 end : {lines[other].front(), lines[other].back()}) {
        const Closest closest = ClosestOnLine(lines[index], end);
        if (closest.Distance < JoinDistance && !nearEnd(index, end)) {
          cuts[index].push_back({closest.Segment, closest.Along, end});
        }
      }
      if (other < index) {
        continue;
      }
      for (const Crossing& crossing : Crossings(lines[index], lines[other])) {
        const glm::vec3 point = lines[index][crossing.Segment] +
                                (lines[index][crossing.Segment + 1] - lines[index][crossing.Segment]) * crossing.Along;
        if (nearEnd(index, point) || nearEnd(other, point)) {
          continue;
        }
        cuts[index].push_back({crossing.Segment, crossing.Along, point});
        cuts[other].push_back({crossing.OtherSegment, crossing.OtherAlong, point});
        crossed.push_back(point);
      }
    }
  }

  for (std::size_t index = 0; index < lines.size(); ++index) {
    std::vector<Cut>& lineCuts = cuts[index];
    std::ranges::sort(lineCuts, [](const Cut& a, const Cut& b) {
      return a.Segment != b.Segment ? a.Segment < b.Segment : a.Along < b.Along;
    });

    const std::vector<glm::vec3>& line = lines[index];
    std::vector<std::vector<glm::vec3>> pieces(1, {line.front()});
    std::size_t nextCut = 0;
    for (std::size_t segment = 0; segment + 1 < line.size(); ++segment) {
      for (; nextCut < lineCuts.size() && lineCuts[nextCut].Segment == segment; ++nextCut) {
        const glm::vec3 cut = lineCuts[nextCut].Point;
        if (glm::distance(Flat(cut), Flat(pieces.back().back())) < JoinDistance) {
          pieces.back().back() = cut;
        } else {
          pieces.back().push_back(cut);
        }
        if (pieces.back().size() >= 2) {
          pieces.push_back({cut});
        }
      }
      const glm::vec3 next = line[segment + 1];
      // A control point that a join lies on is the join itself.
      if (glm::distance(Flat(next), Flat(pieces.back().back())) < JoinDistance && segment + 2 < line.size()) {
        continue;
      }
      pieces.back().push_back(next);
    }

    int part = 0;
    for (std::vector<glm::vec3>& points : pieces) {
      if (points.size() < 2) {
        continue;
      }
      const int from = NodeFor(points.front());
      const int to = NodeFor(points.back());
      points.front() = nodes[static_cast<std::size_t>(from)];
      points.back() = nodes[static_cast<std::size_t>(to)];
      const std::string name = pieces.size() > 1 ? track[index].Name + "_" + std::to_string(++part) : track[index].Name;
      stretches.push_back({.Name = name,
                           .Points = std::move(points),
                           .From = from,
                           .To = to,
                           .Line = static_cast<int>(index),
                           .OneWay = track[index].OneWay});
      lineOf.push_back(track[index].Name);
    }
  }

  crossings.assign(nodes.size(), false);
  for (const glm::vec3 point : crossed) {
    crossings[static_cast<std::size_t>(NearestNode(point))] = true;
  }
}

int TrackNetwork::NodeFor(glm::vec3 point) {
  for (std::size_t index = 0; index < nodes.size(); ++index) {
    if (glm::distance(Flat(nodes[index]), Flat(point)) < JoinDistance) {
      return static_cast<int>(index);
    }
  }
  nodes.push_back(point);
  return static_cast<int>(nodes.size() - 1);
}

std::shared_ptr<Spline> TrackNetwork::SplineOf(int stretch, bool backward) {
  Stretch& piece = stretches.at(static_cast<std::size_t>(stretch));
  std::shared_ptr<Spline>& spline = backward ? piece.Backward : piece.Forward;
  if (!spline) {
    std::vector<glm::vec3> points = piece.Points;
    if (backward) {
      std::ranges::reverse(points);
    }
    spline = std::make_shared<Spline>(backward ? piece.Name + "_Back" : piece.Name, std::move(points));
  }
  return spline;
}

std::vector<int> TrackNetwork::StretchesOf(std::string_view line) const {
  std::vector<int> found;
  for (std::size_t index = 0; index < stretches.size(); ++index) {
    if (lineOf[index] == line) {
      found.push_back(static_cast<int>(index));
    }
  }
  return found;
}

int TrackNetwork::NearestNode(glm::vec3 point) const {
  int best = -1;
  float bestDistance = std::numeric_limits<float>::max();
  for (std::size_t index = 0; index < nodes.size(); ++index) {
    const float distance = glm::distance(Flat(nodes[index]), Flat(point));
    if (distance < bestDistance) {
      best = static_cast<int>(index);
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace Tavrin::Lumex
