/*
 * Samples the track one unit at a time to find where it dips under the land, then gives the two
 * mouths of a tunnel linked triggers. Each late update measures the tracked object's distance to
 * every mouth and tells a trigger only of changes.
 */
#include "world/camera/tunnel_mouths.h"

#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

std::vector<TunnelMouths> FindTunnels(TrackNetwork& network, const Terrain& terrain) {
  std::vector<TunnelMouths> tunnels;
  for (std::size_t stretch = 0; stretch < network.Stretches().size(); ++stretch) {
    const auto spline = network.SplineOf(static_cast<int>(stretch), false);
    bool inside = false;
    glm::vec3 entrance{0};
    for (float along = 0; along <= spline->Length(); along += 1) {
      const glm::vec3 point = spline->PointAtDistance(along);
      const bool under = terrain.IsInTunnel({point.x, point.z});
      if (under && !inside) {
        // Each mouth is the first sample past the change: cover from 10.4 to 15.2 along gives 11
        // and 16.
        entrance = point;
      } else if (!under && inside) {
        tunnels.push_back({entrance, point});
      }
      inside = under;
    }
  }
  return tunnels;
}

void TunnelTriggerVolumes::AddTunnel(const TunnelMouths& tunnel) {
  auto entrance = std::make_unique<CameraNormalTunnelTrigger>(triggers);
  auto exit = std::make_unique<CameraNormalTunnelTrigger>(triggers);
  // These raw links survive the moves below, which pass on ownership but leave the triggers in
  // place.
  entrance->SecondTrigger = exit.get();
  exit->SecondTrigger = entrance.get();
  volumes.push_back({tunnel.Entrance, std::move(entrance)});
  volumes.push_back({tunnel.Exit, std::move(exit)});
}

void TunnelTriggerVolumes::LateUpdate() {
  SceneObject* tracked = camera.TrackingTarget();
  const FollowedCamera followed{.TrackingTarget = tracked, .FppCameraEnabled = camera.FppCameraEnabled()};
  for (Volume& volume : volumes) {
    const bool within = tracked && glm::distance(tracked->WorldPosition(), volume.Centre) < Reach;
    if (within && volume.Inside != tracked) {
      volume.Inside = tracked;
      volume.Trigger->OnTriggerEnter(tracked, followed);
    } else if (!within && volume.Inside) {
      // Tracking may have stopped by now, leaving `tracked` null, so the exit reports the
      // remembered object.
      const void* left = volume.Inside;
      volume.Inside = nullptr;
      volume.Trigger->OnTriggerExit(left, followed);
    }
  }
}

}  // namespace Tavrin::Lumex
