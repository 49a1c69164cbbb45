// A map's landscape, generated whole from its description: the meshes that the world draws under its destinations.
#pragma once

#include <array>
#include <vector>

#include "engine/mesh/mesh.h"
#include "world/landscape/map_description.h"

namespace Tavrin {
class ModelLibrary;
}

namespace Tavrin::Lumex {

struct Landscape {
  Mesh Ground;
  Mesh Water;
  // The two sets of glints on the water, shown in turn.
  std::array<Mesh, 2> Glints;
  Mesh Track;
  Mesh Scenery;
  // The depot's rails by slot index, drawn apart from the rest of the track so that a rail shows only once its slot
  // is the player's.
  std::vector<Mesh> DepotRails;
  // The track and the depot's rails in the simpler form that the lowest quality draws.
  Mesh SimpleTrack;
  std::vector<Mesh> SimpleDepotRails;
};

// Models that the description names and the library lacks are reported and left out.
Landscape BuildLandscape(const MapDescription& map, ModelLibrary& library);

}  // namespace Tavrin::Lumex
