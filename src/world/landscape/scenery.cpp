#include "world/landscape/scenery.h"

#include <fmt/format.h>

#include "base/report.h"
#include "engine/mesh/model_library.h"
#include "engine/mesh/noise.h"
#include "world/landscape/ground_shapes.h"

namespace Tavrin::Lumex {
namespace {

constexpr float ClearOfTrack = 5;
constexpr float ClearOfWater = 3;
constexpr float ClearOfYard = 14;

bool IsClear(const MapDescription& map, const Terrain& terrain, glm::vec2 point) {
  for (const MapTrack& track : map.Track) {
    if (DistanceToLine(point, track.Points) < ClearOfTrack) {
      return false;
    }
  }
  for (const MapSpawn& spawn : map.Spawns) {
    if (glm::distance(point, spawn.At.Ground()) < ClearOfYard) {
      return false;
    }
  }
  return terrain.DistanceToWater(point) > ClearOfWater && terrain.HeightAt(point) < 9;
}

void ScatterWood(const MapDescription& map, const Terrain& terrain, const MapWood& wood, int woodIndex,
                 std::vector<SceneryPlacement>& placements) {
  if (wood.Models.empty()) {
    return;
  }
  // More tries than trees, because some points fall on track or water.
  for (int attempt = 0, planted = 0; attempt < wood.Count * 3 && planted < wood.Count; ++attempt) {
    const int seed = map.Seed * 7919 + woodIndex;
    const float angle = Scatter(attempt, 1, seed) * 6.2831853f;
    const float reach = std::sqrt(Scatter(attempt, 2, seed)) * wood.Radius;
    const glm::vec2 point = wood.At.Ground() + glm::vec2(std::cos(angle), std::sin(angle)) * reach;
    if (!IsClear(map, terrain, point)) {
      continue;
    }
    const auto choice = static_cast<std::size_t>(Scatter(attempt, 3, seed) * static_cast<float>(wood.Models.size()));
    const float size = 0.8f + 0.45f * Scatter(attempt, 4, seed);
    const float turn = Scatter(attempt, 5, seed) * 360;
    const glm::vec3 position(point.x, terrain.HeightAt(point) - 0.1f, point.y);
    placements.push_back(
        {wood.Models[std::min(choice, wood.Models.size() - 1)], Placed(position, turn, glm::vec3(size))});
    ++planted;
  }
}

}  // namespace

std::vector<SceneryPlacement> PlaceScenery(const MapDescription& map, const Terrain& terrain) {
  std::vector<SceneryPlacement> placements;
  for (std::size_t index = 0; index < map.Woods.size(); ++index) {
    ScatterWood(map, terrain, map.Woods[index], static_cast<int>(index), placements);
  }
  for (const MapProp& prop : map.Props) {
    const glm::vec3 position(prop.At.X, terrain.HeightAt(prop.At.Ground()), prop.At.Z);
    placements.push_back({prop.Model, Placed(position, prop.Turn, glm::vec3(prop.Scale))});
  }
  return placements;
}

Mesh BuildScenery(std::span<const SceneryPlacement> placements, ModelLibrary& library) {
  Mesh mesh;
  for (const SceneryPlacement& placement : placements) {
    try {
      // Nobody looks under a tree, so its undersides are left out.
      mesh.Append(library.Get(placement.Model)->Geometry.WithoutUndersides(), placement.Placement);
    } catch (const DescriptionError& error) {
      ReportError(fmt::format("Scenery: {}", error.what()));
    }
  }
  return mesh;
}

}  // namespace Tavrin::Lumex
