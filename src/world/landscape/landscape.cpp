#include "world/landscape/landscape.h"

#include "world/landscape/scenery.h"
#include "world/landscape/terrain.h"
#include "world/landscape/track_mesh.h"

namespace Tavrin::Lumex {

Landscape BuildLandscape(const MapDescription& map, ModelLibrary& library) {
  const Terrain terrain(map);
  Landscape landscape{.Ground = terrain.BuildGround(), .Water = terrain.BuildWater()};
  for (const MapTrack& track : map.Track) {
    landscape.Track.Append(BuildTrackMesh(SampleTrack(track), terrain, map.Palette, library));
  }
  landscape.Scenery = BuildScenery(PlaceScenery(map, terrain, library), library);
  return landscape;
}

}  // namespace Tavrin::Lumex
