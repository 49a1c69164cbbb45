#include "world/landscape/scenery.h"

#include <utility>
#include <vector>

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
constexpr float ClearOfChest = 4;

// The ground that a prop covers, as a circle round it.
struct Footprint {
  glm::vec2 Centre{0};
  float Radius = 0;
};

std::vector<Footprint> PropFootprints(const MapDescription& map, ModelLibrary& library) {
  std::vector<Footprint> footprints;
  for (const MapProp& prop : map.Props) {
    if (library.Contains(prop.Model)) {
      const glm::vec3 size = library.Get(prop.Model)->Geometry.GetBounds().Size();
      footprints.push_back({prop.At.Ground(), glm::length(glm::vec2(size.x, size.z)) / 2 * prop.Scale + 1});
    }
  }
  return footprints;
}

bool IsClear(const MapDescription& map, const Terrain& terrain, std::span<const Footprint> props, glm::vec2 point) {
  for (const Footprint& prop : props) {
    if (glm::distance(point, prop.Centre) < prop.Radius) {
      return false;
    }
  }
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
  for (const MapPoint& chest : map.Chests) {
    if (glm::distance(point, chest.Ground()) < ClearOfChest) {
      return false;
    }
  }
  return terrain.DistanceToWater(point) > ClearOfWater && terrain.HeightAt(point) < 9;
}

void ScatterWood(const MapDescription& map, const Terrain& terrain, std::span<const Footprint> props,
                 const MapWood& wood, int woodIndex, std::vector<SceneryPlacement>& placements) {
  if (wood.Models.empty()) {
    return;
  }
  // More tries than trees, because some points fall on track or water.
  for (int attempt = 0, planted = 0; attempt < wood.Count * 3 && planted < wood.Count; ++attempt) {
    const int seed = map.Seed * 7919 + woodIndex;
    const float angle = Scatter(attempt, 1, seed) * 6.2831853f;
    const float reach = std::sqrt(Scatter(attempt, 2, seed)) * wood.Radius;
    const glm::vec2 point = wood.At.Ground() + glm::vec2(std::cos(angle), std::sin(angle)) * reach;
    if (!IsClear(map, terrain, props, point)) {
      continue;
    }
    const auto choice = static_cast<std::size_t>(Scatter(attempt, 3, seed) * static_cast<float>(wood.Models.size()));
    const float size = 1.25f + 0.6f * Scatter(attempt, 4, seed);
    const float turn = Scatter(attempt, 5, seed) * 360;
    const glm::vec3 position(point.x, terrain.HeightAt(point) - 0.1f, point.y);
    placements.push_back(
        {wood.Models[std::min(choice, wood.Models.size() - 1)], Placed(position, turn, glm::vec3(size))});
    ++planted;
  }
}

// The height a prop stands at: the mean of the ground under it, so that a field or a house on rolling land sinks a
// little into the rises as much as it stands over the dips, rather than taking the height of its middle alone.
float GroundUnder(const MapProp& prop, const Terrain& terrain, ModelLibrary& library) {
  if (!library.Contains(prop.Model)) {
    return terrain.HeightAt(prop.At.Ground());
  }
  constexpr int Steps = 3;
  const Bounds& bounds = library.Get(prop.Model)->Geometry.GetBounds();
  const glm::mat4 placement = Placed({prop.At.X, 0, prop.At.Z}, prop.Turn, glm::vec3(prop.Scale));
  float sum = 0;
  int count = 0;
  for (int across = 0; across <= Steps; ++across) {
    for (int ahead = 0; ahead <= Steps; ++ahead) {
      const glm::vec3 local(glm::mix(bounds.Min.x, bounds.Max.x, static_cast<float>(across) / Steps), 0,
                            glm::mix(bounds.Min.z, bounds.Max.z, static_cast<float>(ahead) / Steps));
      const glm::vec3 point = placement * glm::vec4(local, 1);
      sum += terrain.HeightAt({point.x, point.z});
      ++count;
    }
  }
  return sum / static_cast<float>(count);
}

}  // namespace

std::vector<SceneryPlacement> PlaceScenery(const MapDescription& map, const Terrain& terrain, ModelLibrary& library) {
  std::vector<SceneryPlacement> placements;
  const std::vector<Footprint> props = PropFootprints(map, library);
  for (std::size_t index = 0; index < map.Woods.size(); ++index) {
    ScatterWood(map, terrain, props, map.Woods[index], static_cast<int>(index), placements);
  }
  for (const MapProp& prop : map.Props) {
    const glm::vec3 position(prop.At.X, GroundUnder(prop, terrain, library), prop.At.Z);
    placements.push_back({prop.Model, Placed(position, prop.Turn, glm::vec3(prop.Scale))});
  }
  return placements;
}

Mesh BuildZoneClouds(const MapDescription& map, const MapZone& zone, ModelLibrary& library) {
  constexpr float Spacing = 18;
  Mesh mesh;
  if (zone.Outline.empty() || !library.Contains("Cloud")) {
    return mesh;
  }
  glm::vec2 low = zone.Outline.front().Ground();
  glm::vec2 high = low;
  for (const MapPoint& corner : zone.Outline) {
    low = glm::min(low, corner.Ground());
    high = glm::max(high, corner.Ground());
  }
  const Mesh& cloud = library.Get("Cloud")->Geometry;
  const Mesh* wisp = library.Contains("CloudWisp") ? &library.Get("CloudWisp")->Geometry : nullptr;
  const int seed = map.Seed * 104729 + static_cast<int>(zone.Id);
  // The heaps and wisps are placed first and joined once the room for all of them is made, so that the mesh is built
  // at its final size rather than copied each time it outgrows its room, and again when it is finished.
  std::vector<std::pair<const Mesh*, glm::mat4>> pieces;
  int index = 0;
  // A jittered grid covers the zone to its edges; a cloud whose centre falls outside it is left out, so that the
  // clouds follow the outline. The heaps float high; the wisps lie lower, half a step off them, so that the cover
  // reads as layers with the land's colour showing through its gaps rather than as one lid.
  for (float z = low.y + Spacing / 2; z < high.y; z += Spacing) {
    for (float x = low.x + Spacing / 2; x < high.x; x += Spacing, ++index) {
      const glm::vec2 point =
          glm::vec2(x, z) + (glm::vec2(Scatter(index, 1, seed), Scatter(index, 2, seed)) - 0.5f) * Spacing * 0.6f;
      if (IsInside(point, zone.Outline)) {
        const float size = 2.9f + 1.3f * Scatter(index, 3, seed);
        const float height = 19 + 6 * Scatter(index, 4, seed);
        // Most heaps lie across the view, as clouds drift with one wind.
        const float turn = 80 + 30 * Scatter(index, 5, seed) + (Scatter(index, 8, seed) < 0.3f ? 180 : 0);
        pieces.emplace_back(&cloud,
                            Placed({point.x, height, point.y}, turn, glm::vec3(size * 1.2f, size * 0.5f, size * 1.2f)));
      }
      const glm::vec2 between = point + glm::vec2(Spacing, Spacing) * 0.5f;
      if (wisp != nullptr && Scatter(index, 6, seed) < 0.6f && IsInside(between, zone.Outline)) {
        const float size = 2.2f + 0.8f * Scatter(index, 7, seed);
        pieces.emplace_back(wisp,
                            Placed({between.x, 15 + 2 * Scatter(index, 9, seed), between.y}, 90, glm::vec3(size)));
      }
    }
  }
  std::size_t vertices = 0;
  std::size_t indices = 0;
  for (const auto& [piece, placement] : pieces) {
    vertices += piece->Vertices().size();
    indices += piece->Indices().size();
  }
  mesh.Reserve(vertices, indices);
  for (const auto& [piece, placement] : pieces) {
    mesh.Append(*piece, placement);
  }
  return mesh;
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
