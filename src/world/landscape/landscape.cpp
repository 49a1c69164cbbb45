#include "world/landscape/landscape.h"

#include "world/landscape/scenery.h"
#include "world/landscape/terrain.h"
#include "world/landscape/track_mesh.h"
#include "world/rails/track_network.h"

namespace Tavrin::Lumex {

Landscape BuildLandscape(const MapDescription& map, ModelLibrary& library) {
  // The ground is levelled and the woods cleared under the track as it is laid, loops and all.
  MapDescription laid = map;
  laid.Track = LayTrack(map);
  const Terrain terrain(laid);
  Landscape landscape{.Ground = terrain.BuildGround(), .Water = terrain.BuildWater()};
  TrackNetwork network(laid.Track);
  for (std::size_t stretch = 0; stretch < network.Stretches().size(); ++stretch) {
    const auto spline = network.SplineOf(static_cast<int>(stretch), false);
    landscape.Track.Append(BuildTrackMesh(SampleSpline(*spline), terrain, map.Palette, library));
  }
  landscape.Scenery = BuildScenery(PlaceScenery(laid, terrain, library), library);
  return landscape;
}

}  // namespace Tavrin::Lumex
