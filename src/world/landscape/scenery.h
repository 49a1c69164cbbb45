// The trees and props of a map, set on its ground. Woods scatter their trees by the map's seed, so a map looks the
// same every time, and keep clear of track, water and the yards of destinations.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/mesh/mesh.h"
#include "world/landscape/terrain.h"

namespace Tavrin {
class ModelLibrary;
}

namespace Tavrin::Lumex {

struct SceneryPlacement {
  std::string Model;
  glm::mat4 Placement{1};
};

// Woods keep clear of the props, whose sizes the library knows.
std::vector<SceneryPlacement> PlaceScenery(const MapDescription& map, const Terrain& terrain, ModelLibrary& library);

// All of them merged into one mesh. A model that the library lacks is reported and left out.
Mesh BuildScenery(std::span<const SceneryPlacement> placements, ModelLibrary& library);

// The clouds that hide a zone the player has not opened yet, over its outline: the heaps and the wisps, each a mesh
// placed many times over. None when the library has no "Cloud".
std::vector<MeshCopies> BuildZoneClouds(const MapDescription& map, const MapZone& zone, ModelLibrary& library);

}  // namespace Tavrin::Lumex
