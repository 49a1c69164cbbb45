#include "world/rails/track_network.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Tavrin::Lumex {
namespace {

// A destination this near beyond a terminus has the loop wrapped round it.
constexpr float DestinationReach = 18;
constexpr float LoopStep = std::numbers::pi_v<float> / 7;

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

// A teardrop from the end of a line: out along one side of the centre, round its far side, and back along the other.
MapTrack TurningLoop(const MapDescription& map, const std::string& lineName, glm::vec2 end, glm::vec2 heading) {
  const MapSpawn* around = nullptr;
  float nearest = DestinationReach;
  for (const MapSpawn& spawn : map.Spawns) {
    const glm::vec2 toSpawn = spawn.At.Ground() - end;
    const float distance = glm::length(toSpawn);
    if (distance < nearest && glm::dot(toSpawn, heading) > 0.5f * distance) {
      around = &spawn;
      nearest = distance;
    }
  }
  float radius = 7;
  glm::vec2 centre = end + heading * (radius + 3);
  if (around) {
    centre = around->At.Ground();
    radius = std::clamp(0.62f * nearest, 4.0f, 9.0f);
  }
  const float reach = glm::distance(end, centre);
  const glm::vec2 outwards = (end - centre) / reach;
  float first = std::acos(std::clamp(radius / reach, -1.0f, 1.0f));
  float last = 2 * std::numbers::pi_v<float> - first;
  // Go round the way that the line already bends towards, where it does not run straight at the centre.
  const auto legHeading = [&](float angle) { return glm::normalize(centre + Turned(outwards, angle) * radius - end); };
  if (glm::dot(legHeading(last), heading) > glm::dot(legHeading(first), heading)) {
    std::swap(first, last);
  }
  const int steps = std::max(2, static_cast<int>(std::ceil((last - first) / LoopStep)));

  MapTrack loop{.Name = around ? around->Name + "Loop" : lineName + "EndLoop"};
  const auto add = [&](glm::vec2 point) { loop.Points.push_back({point.x, point.y}); };
  const auto onCircle = [&](int step) {
    return centre +
           Turned(outwards, first + (last - first) * static_cast<float>(step) / static_cast<float>(steps)) * radius;
  };
  // A point halfway along each straight leg keeps the curve from bending before the leg's end.
  add(end);
  add(glm::mix(end, onCircle(0), 0.5f));
  for (int step = 0; step <= steps; ++step) {
    add(onCircle(step));
  }
  add(glm::mix(end, onCircle(steps), 0.5f));
  add(end);
  return loop;
}

}  // namespace

std::vector<MapTrack> LayTrack(const MapDescription& map) {
  std::vector<MapTrack> laid = map.Track;
  std::vector<std::vector<glm::vec3>> lines;
  for (const MapTrack& track : map.Track) {
    lines.push_back(RailPoints(track));
  }
  for (std::size_t index = 0; index < map.Track.size(); ++index) {
    const MapTrack& track = map.Track[index];
    if (track.Name.starts_with(DepotRailPrefix)) {
      continue;
    }
    const std::vector<glm::vec3>& line = lines[index];
    for (const bool atStart : {true, false}) {
      const glm::vec3 end = atStart ? line.front() : line.back();
      const glm::vec3 before = atStart ? line[1] : line[line.size() - 2];
      if (Touches(lines, index, end) || glm::distance(Flat(end), Flat(before)) < 1e-3f) {
        continue;
      }
      laid.push_back(TurningLoop(map, track.Name, Flat(end), glm::normalize(Flat(end) - Flat(before))));
    }
  }
  return laid;
}

TrackNetwork::TrackNetwork(const std::vector<MapTrack>& track) {
  std::vector<std::vector<glm::vec3>> lines;
  for (const MapTrack& line : track) {
    lines.push_back(RailPoints(line));
  }

  for (std::size_t index = 0; index < lines.size(); ++index) {
    // Where the other lines' ends join this one between its own ends.
    struct Cut {
      std::size_t Segment;
      float Along;
      glm::vec3 Point;
    };
    std::vector<Cut> cuts;
    const std::vector<glm::vec3>& line = lines[index];
    for (std::size_t other = 0; other < lines.size(); ++other) {
      if (other == index) {
        continue;
      }
      for (const glm::vec3 end : {lines[other].front(), lines[other].back()}) {
        const Closest closest = ClosestOnLine(line, end);
        const bool nearOwnEnd = glm::distance(Flat(end), Flat(line.front())) < JoinDistance ||
                                glm::distance(Flat(end), Flat(line.back())) < JoinDistance;
        if (closest.Distance < JoinDistance && !nearOwnEnd) {
          cuts.push_back({closest.Segment, closest.Along, end});
        }
      }
    }
    std::ranges::sort(cuts, [](const Cut& a, const Cut& b) {
      return a.Segment != b.Segment ? a.Segment < b.Segment : a.Along < b.Along;
    });

    std::vector<std::vector<glm::vec3>> pieces(1, {line.front()});
    std::size_t nextCut = 0;
    for (std::size_t segment = 0; segment + 1 < line.size(); ++segment) {
      for (; nextCut < cuts.size() && cuts[nextCut].Segment == segment; ++nextCut) {
        const glm::vec3 cut = cuts[nextCut].Point;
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
      stretches.push_back({.Name = name, .Points = std::move(points), .From = from, .To = to});
      lineOf.push_back(track[index].Name);
    }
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
