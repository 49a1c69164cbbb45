// The track of a map as one network: its lines cut into stretches where one line joins or crosses another, the points
// where stretches meet, and a turning loop laid at every terminus of a destination, so that a train that reaches the
// end of a line comes back without running backwards: the way it came, or along the line that leaves from beside it.
// The landscape draws these stretches and the trains run along them, so the drawn track and the trains' paths are one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/rail/spline.h"
#include "world/landscape/map_description.h"

namespace Tavrin::Lumex {

// The height of the top of the rails, where wheels run and the track's centre line lies.
inline constexpr float RailTop = 0.74f;

// The depot's rails are the lines of this name followed by their slot number from 1, in slot order.
inline constexpr std::string_view DepotRailPrefix = "DepotSlot";

// Line ends closer than this meet; a line end this close to another line joins it there.
inline constexpr float JoinDistance = 1.0f;

// The description's track with a turning loop added at each terminus: the end of a line that nothing continues and
// that is not a depot rail. A loop wraps round the destination that stands beyond the end when there is one, clear of
// the ground its spawn's radius says its models cover. Where a one-way line ends beside the start of another, the loop
// leads from the one round onto the other, and is one-way too. Every mesh and route of a map is made from this, never
// from the description's track alone.
std::vector<MapTrack> LayTrack(const MapDescription& map);

class TrackNetwork {
 public:
  struct Stretch {
    std::string Name;
    std::vector<glm::vec3> Points;
    int From = 0;
    int To = 0;
    // The line it is cut from, by its place in the track.
    int Line = 0;
    // Trains run it only from From to To.
    bool OneWay = false;
    // Along its points, and reversed, made when first asked for.
    std::shared_ptr<Spline> Forward;
    std::shared_ptr<Spline> Backward;
  };

  explicit TrackNetwork(const std::vector<MapTrack>& track);

  const std::vector<Stretch>& Stretches() const { return stretches; }
  int NodeCount() const { return static_cast<int>(nodes.size()); }
  glm::vec3 NodeAt(int node) const { return nodes[static_cast<std::size_t>(node)]; }
  // Where two lines cross without either ending: a train keeps to its own line there.
  bool IsCrossing(int node) const { return crossings[static_cast<std::size_t>(node)]; }

  // The stretch's spline in its own direction or against it.
  std::shared_ptr<Spline> SplineOf(int stretch, bool backward);

  // The stretches made from the line of that name, in order along it.
  std::vector<int> StretchesOf(std::string_view line) const;

  // The node nearest the point; -1 when there are none.
  int NearestNode(glm::vec3 point) const;

 private:
  int NodeFor(glm::vec3 point);

  std::vector<glm::vec3> nodes;
  std::vector<bool> crossings;
  std::vector<Stretch> stretches;
  std::vector<std::string> lineOf;
};

// A point of the description on the rails.
inline glm::vec3 OnRails(const MapPoint& point) {
  return {point.X, RailTop, point.Z};
}

}  // namespace Tavrin::Lumex
