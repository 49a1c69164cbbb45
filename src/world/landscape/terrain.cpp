#include "world/landscape/terrain.h"

#include <algorithm>
#include <limits>

#include "engine/mesh/noise.h"
#include "world/landscape/ground_shapes.h"

namespace Tavrin::Lumex {
namespace {

// Destinations stand on a level yard of this radius, which blends into the land over the next few units.
constexpr float YardRadius = 12;
constexpr float YardBlend = 8;
constexpr float TrackHalfWidth = 3.5f;
constexpr float TrackBlend = 5;
// Water shapes the land as far as this many of its half widths from its middle.
constexpr float WaterReach = 2.2f;

Rgb ColourOf(const std::string& text) {
  return ParseRgb(text).value_or(Rgb(1, 0, 1));
}

// Rolling ground between the hills, never more than about a unit high.
float Undulation(glm::vec2 point, int seed) {
  return 0.2f + 0.55f * SmoothNoise(point / 37.0f, seed) + 0.3f * SmoothNoise(point / 13.0f, seed + 1);
}

float HillHeight(const MapHill& hill, glm::vec2 point, int seed) {
  const float reach = glm::distance(point, hill.At.Ground()) / hill.Radius;
  if (reach >= 1) {
    return 0;
  }
  const float rise = glm::smoothstep(1.0f, 0.0f, reach);
  const float rough = 1 + 0.22f * SmoothNoise(point / 7.0f, seed + 7);
  return hill.Height * rise * rough;
}

// The profile of a river bank: the bed at the middle, the water's edge at the given width, and dry land beyond.
float WaterProfile(float share) {
  return Terrain::WaterLevel - 1.4f + 2.0f * glm::smoothstep(0.45f, 1.35f, share);
}

}  // namespace

Terrain::Terrain(const MapDescription& description)
    : map(description),
      columns(static_cast<int>(std::ceil((description.Width + 2 * MarginX) / description.CellSize))),
      rows(static_cast<int>(std::ceil((description.Depth + 2 * MarginZ) / description.CellSize))),
      origin(-description.Width / 2 - MarginX, -description.Depth / 2 - MarginZ) {
  // A line shapes the land only near it, and most corners lie far from most lines: those outside a line's reach skip
  // it. The reach has a unit to spare, so that the heights are exactly those that measuring every line gives.
  std::vector<Reach> tracks;
  for (const MapTrack& track : map.Track) {
    tracks.push_back(ReachOf(track.Points, TrackHalfWidth + TrackBlend + 1));
  }
  std::vector<Reach> waters;
  for (const MapWater& water : map.Water) {
    waters.push_back(ReachOf(water.Points, WaterReach * (water.Width / 2) + 1));
  }
  heights.resize(static_cast<std::size_t>((columns + 1) * (rows + 1)));
  for (int row = 0; row <= rows; ++row) {
    for (int column = 0; column <= columns; ++column) {
      heights[row * (columns + 1) + column] = ShapedHeightAt(CornerPoint(column, row), tracks, waters);
    }
  }
}

Terrain::Reach Terrain::ReachOf(std::span<const MapPoint> line, float distance) {
  Reach reach{.Min = glm::vec2(std::numeric_limits<float>::max()),
              .Max = glm::vec2(std::numeric_limits<float>::lowest())};
  for (const MapPoint& point : line) {
    reach.Min = glm::min(reach.Min, point.Ground());
    reach.Max = glm::max(reach.Max, point.Ground());
  }
  reach.Min -= distance;
  reach.Max += distance;
  return reach;
}

glm::vec2 Terrain::CornerPoint(int column, int row) const {
  return origin + glm::vec2(static_cast<float>(column), static_cast<float>(row)) * map.CellSize;
}

float Terrain::NaturalHeightAt(glm::vec2 point) const {
  // Beyond the edge of the map the land rises a little, so that the map lies in a shallow dish.
  const glm::vec2 beyond = glm::max(glm::abs(point) - glm::vec2(map.Width, map.Depth) / 2.0f, glm::vec2(0));
  float height = Undulation(point, map.Seed) + 0.12f * glm::length(beyond) * (1 + SmoothNoise(point / 19.0f, map.Seed));
  for (const MapHill& hill : map.Hills) {
    height = std::max(height, HillHeight(hill, point, map.Seed));
  }
  return height;
}

float Terrain::DistanceToWater(glm::vec2 point) const {
  float nearest = std::numeric_limits<float>::max();
  for (const MapWater& water : map.Water) {
    nearest = std::min(nearest, DistanceToLine(point, water.Points) - water.Width / 2);
  }
  return nearest;
}

float Terrain::ShapedHeightAt(glm::vec2 point, const std::vector<Reach>& tracks,
                              const std::vector<Reach>& waters) const {
  const float natural = NaturalHeightAt(point);
  float height = natural;

  for (const MapSpawn& spawn : map.Spawns) {
    const float distance = glm::distance(point, spawn.At.Ground());
    height = glm::mix(0.0f, height, glm::smoothstep(YardRadius, YardRadius + YardBlend, distance));
  }
  if (natural <= TrackBed + TunnelClearance) {
    for (std::size_t index = 0; index < map.Track.size(); ++index) {
      if (!tracks[index].Holds(point)) {
        continue;
      }
      const float distance = DistanceToLine(point, map.Track[index].Points);
      height =
          glm::mix(TrackBed - 0.1f, height, glm::smoothstep(TrackHalfWidth, TrackHalfWidth + TrackBlend, distance));
    }
  }
  for (std::size_t index = 0; index < map.Water.size(); ++index) {
    if (!waters[index].Holds(point)) {
      continue;
    }
    const MapWater& water = map.Water[index];
    const float share = DistanceToLine(point, water.Points) / (water.Width / 2);
    if (share < WaterReach) {
      height = glm::mix(std::min(height, WaterProfile(share)), height, glm::smoothstep(1.2f, WaterReach, share));
    }
  }
  return height;
}

float Terrain::HeightAt(glm::vec2 point) const {
  const glm::vec2 cell = glm::clamp((point - origin) / map.CellSize, glm::vec2(0),
                                    glm::vec2(static_cast<float>(columns), static_cast<float>(rows)) - 1e-4f);
  const int column = static_cast<int>(cell.x);
  const int row = static_cast<int>(cell.y);
  const glm::vec2 inside = cell - glm::vec2(static_cast<float>(column), static_cast<float>(row));

  // Each cell is drawn as two triangles that meet on the diagonal from its near left to its far right corner.
  const float nearLeft = CornerHeight(column, row);
  const float farRight = CornerHeight(column + 1, row + 1);
  if (inside.x >= inside.y) {
    const float nearRight = CornerHeight(column + 1, row);
    return nearLeft + (nearRight - nearLeft) * inside.x + (farRight - nearRight) * inside.y;
  }
  const float farLeft = CornerHeight(column, row + 1);
  return nearLeft + (farRight - farLeft) * inside.x + (farLeft - nearLeft) * inside.y;
}

Rgb Terrain::GroundColour(const std::array<glm::vec3, 3>& corners, int cell) const {
  const glm::vec3 middle = (corners[0] + corners[1] + corners[2]) / 3.0f;
  const glm::vec2 ground(middle.x, middle.z);
  const glm::vec3 normal = glm::normalize(glm::cross(corners[1] - corners[0], corners[2] - corners[0]));
  const float steepness = 1 - std::abs(normal.y);
  const float variation = 0.95f + 0.1f * Scatter(cell, static_cast<int>(corners[0].x < corners[1].x), map.Seed);

  if (middle.y < WaterLevel + 0.6f && DistanceToWater(ground) < 6) {
    return ColourOf(map.Palette.Sand) * variation;
  }
  if (steepness > 0.3f || middle.y > 7.5f) {
    return ColourOf(map.Palette.Rock) * variation;
  }
  for (const MapSpawn& spawn : map.Spawns) {
    if (glm::distance(ground, spawn.At.Ground()) < YardRadius - 1) {
      return ColourOf(map.Palette.Sand) * variation;
    }
  }
  const bool meadow = SmoothNoise(ground / 29.0f, map.Seed + 3) > 0.25f;
  return ColourOf(meadow ? map.Palette.Meadow : map.Palette.Grass) * variation;
}

Mesh Terrain::BuildGround() const {
  Mesh mesh;
  const glm::vec3 up(0, 1, 0);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      const auto corner = [&](int right, int far) {
        const glm::vec2 point = CornerPoint(column + right, row + far);
        return glm::vec3(point.x, CornerHeight(column + right, row + far), point.y);
      };
      const int cell = row * columns + column;
      const std::array<glm::vec3, 3> first{corner(0, 0), corner(1, 0), corner(1, 1)};
      const std::array<glm::vec3, 3> second{corner(0, 0), corner(1, 1), corner(0, 1)};
      mesh.AddFace(first, up, GroundColour(first, cell * 2));
      mesh.AddFace(second, up, GroundColour(second, cell * 2 + 1));
    }
  }
  return mesh;
}

Mesh Terrain::BuildWater() const {
  // A sheet over each river or lake, a little larger than the bed that the land was carved into, laid only where the
  // ground of a cell dips to the water at a corner: elsewhere the ground stands above it everywhere and hides it. Each
  // row of cells takes a strip for each run of such cells, so that the water drawn is no larger than what can show and
  // a square of the map that a river crosses keeps to its own part of the map.
  Mesh mesh;
  const Rgb colour = ColourOf(map.Palette.Water);
  const glm::vec2 far = -origin;
  const auto dips = [this](int column, int row) {
    return std::min({CornerHeight(column, row), CornerHeight(column + 1, row), CornerHeight(column, row + 1),
                     CornerHeight(column + 1, row + 1)}) <= WaterLevel;
  };
  const auto firstCell = [this](float at, float start) {
    return std::max(0, static_cast<int>(std::floor((at - start) / map.CellSize)));
  };
  const auto lastCell = [this](float at, float start, int count) {
    return std::min(count - 1, static_cast<int>(std::ceil((at - start) / map.CellSize)) - 1);
  };
  for (const MapWater& water : map.Water) {
    glm::vec2 low = far;
    glm::vec2 high = origin;
    for (const MapPoint& point : water.Points) {
      low = glm::min(low, point.Ground() - water.Width * 1.2f);
      high = glm::max(high, point.Ground() + water.Width * 1.2f);
    }
    low = glm::max(low, origin);
    high = glm::min(high, far);
    const int lastColumn = lastCell(high.x, origin.x, columns);
    const int lastRow = lastCell(high.y, origin.y, rows);
    for (int row = firstCell(low.y, origin.y); row <= lastRow; ++row) {
      for (int column = firstCell(low.x, origin.x); column <= lastColumn; ++column) {
        if (!dips(column, row)) {
          continue;
        }
        const int first = column;
        while (column < lastColumn && dips(column + 1, row)) {
          ++column;
        }
        const glm::vec2 from = glm::max(CornerPoint(first, row), low);
        const glm::vec2 to = glm::min(CornerPoint(column + 1, row + 1), high);
        if (from.x < to.x && from.y < to.y) {
          const std::array<glm::vec3, 4> corners{glm::vec3(from.x, WaterLevel, from.y),
                                                 glm::vec3(to.x, WaterLevel, from.y), glm::vec3(to.x, WaterLevel, to.y),
                                                 glm::vec3(from.x, WaterLevel, to.y)};
          mesh.AddFace(corners, glm::vec3(0, 1, 0), colour);
        }
      }
    }
  }
  return mesh;
}

Mesh Terrain::BuildWaterGlints(int set) const {
  constexpr float Spacing = 9;
  // Only where the bed lies this far under the surface, so that a glint that sways a little stays on the water.
  constexpr float Deep = WaterLevel - 0.9f;
  Mesh mesh;
  const Rgb colour = ColourOf(map.Palette.Water) * 0.35f + Rgb(0.65f);
  const glm::vec2 far = -origin;
  int index = 0;
  for (float z = origin.y + Spacing / 2; z < far.y; z += Spacing) {
    for (float x = origin.x + Spacing / 2; x < far.x; x += Spacing, ++index) {
      if ((index + static_cast<int>(z / Spacing)) % 2 != set) {
        continue;
      }
      const glm::vec2 at =
          glm::vec2(x, z) +
          (glm::vec2(Scatter(index, 1, map.Seed), Scatter(index, 2, map.Seed)) - 0.5f) * Spacing * 0.7f;
      if (HeightAt(at) > Deep) {
        continue;
      }
      const float half = 1.3f + 0.9f * Scatter(index, 3, map.Seed);
      const float depth = 0.32f;
      const glm::vec3 middle(at.x, WaterLevel + 0.04f, at.y);
      const std::array<glm::vec3, 4> corners{middle + glm::vec3(-half, 0, -depth), middle + glm::vec3(half, 0, -depth),
                                             middle + glm::vec3(half, 0, depth), middle + glm::vec3(-half, 0, depth)};
      mesh.AddFace(corners, glm::vec3(0, 1, 0), colour);
    }
  }
  return mesh;
}

}  // namespace Tavrin::Lumex
