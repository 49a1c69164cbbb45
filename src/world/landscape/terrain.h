// The ground of a map: heights on a grid, raised by hills, levelled under track and destinations and carved by water,
// and the flat-shaded mesh of coloured triangles that shows it.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/mesh/mesh.h"
#include "world/landscape/map_description.h"

namespace Tavrin::Lumex {

class Terrain {
 public:
  // The surface of all water, and the bed of the track, which runs level across the map.
  static constexpr float WaterLevel = -0.8f;
  static constexpr float TrackBed = 0.3f;
  // Track passes through a hill in a tunnel where the hill stands this far above the bed.
  static constexpr float TunnelClearance = 4.5f;
  // The ground reaches this far beyond the map's sides, left and right, and beyond its near and far edges, so that
  // the camera never looks over its edge: further at the sides, which a wide screen's far corners see past while the
  // view stands over a depot near a side.
  static constexpr float MarginX = 120;
  static constexpr float MarginZ = 40;

  explicit Terrain(const MapDescription& map);

  // The height of the ground as the mesh draws it.
  float HeightAt(glm::vec2 point) const;

  // The height of the land before track and destinations level it.
  float NaturalHeightAt(glm::vec2 point) const;

  // How far a point lies from the nearest water; large where there is none.
  float DistanceToWater(glm::vec2 point) const;

  bool IsInTunnel(glm::vec2 point) const { return NaturalHeightAt(point) > TrackBed + TunnelClearance; }

  Mesh BuildGround() const;
  Mesh BuildWater() const;
  // Glints of the sun scattered well inside the water, each a short pale streak lying across the view; `set` 0 or 1
  // picks one of two sets laid between each other, so that the water can glitter by showing them in turn.
  Mesh BuildWaterGlints(int set) const;

 private:
  // The box round a line of the map beyond which the line leaves the land as it lies.
  struct Reach {
    glm::vec2 Min;
    glm::vec2 Max;

    bool Holds(glm::vec2 point) const {
      return point.x >= Min.x && point.x <= Max.x && point.y >= Min.y && point.y <= Max.y;
    }
  };

  static Reach ReachOf(std::span<const MapPoint> line, float distance);
  float ShapedHeightAt(glm::vec2 point, const std::vector<Reach>& tracks, const std::vector<Reach>& waters) const;
  glm::vec2 CornerPoint(int column, int row) const;
  float CornerHeight(int column, int row) const { return heights[row * (columns + 1) + column]; }
  Rgb GroundColour(const std::array<glm::vec3, 3>& corners, int cell) const;

  MapDescription map;
  int columns = 0;
  int rows = 0;
  glm::vec2 origin{0};
  std::vector<float> heights;
};

}  // namespace Tavrin::Lumex
