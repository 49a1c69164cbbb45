#include "world/landscape/landscape.h"

#include <optional>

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
  Landscape landscape{.Ground = terrain.BuildGround(),
                      .Water = terrain.BuildWater(),
                      .Glints = {terrain.BuildWaterGlints(0), terrain.BuildWaterGlints(1)}};
  TrackNetwork network(laid.Track);
  // The depot rail that each stretch belongs to, or none for the rest of the track.
  std::vector<std::optional<std::size_t>> railOf(network.Stretches().size());
  for (const MapTrack& line : map.Track) {
    if (line.Name.starts_with(DepotRailPrefix)) {
      for (const int stretch : network.StretchesOf(line.Name)) {
        railOf[static_cast<std::size_t>(stretch)] = landscape.DepotRails.size();
      }
      landscape.DepotRails.emplace_back();
      landscape.SimpleDepotRails.emplace_back();
    }
  }
  for (std::size_t stretch = 0; stretch < network.Stretches().size(); ++stretch) {
    const auto spline = network.SplineOf(static_cast<int>(stretch), false);
    const std::vector<glm::vec3> path = SampleSpline(*spline);
    Mesh& mesh = railOf[stretch] ? landscape.DepotRails[*railOf[stretch]] : landscape.Track;
    mesh.Append(BuildTrackMesh(path, terrain, map.Palette, library));
    Mesh& simple = railOf[stretch] ? landscape.SimpleDepotRails[*railOf[stretch]] : landscape.SimpleTrack;
    simple.Append(BuildTrackMesh(path, terrain, map.Palette, library, TrackDetail::Simple));
  }
  landscape.Scenery = BuildScenery(PlaceScenery(laid, terrain, library), library);
  return landscape;
}

}  // namespace Tavrin::Lumex
