// The tunnels of a map's track, found where the track runs under the land, and the trigger volumes at their two
// mouths that keep the close-up camera out of them while the player follows a train.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/behaviour.h"
#include "world/camera/camera_manager.h"
#include "world/camera/tunnel_triggers.h"
#include "world/landscape/terrain.h"
#include "world/rails/track_network.h"

namespace Tavrin::Lumex {

struct TunnelMouths {
  glm::vec3 Entrance{0};
  glm::vec3 Exit{0};
};

// Every stretch of track that passes under the land, in the network's order, each by where it goes in and comes out.
std::vector<TunnelMouths> FindTunnels(TrackNetwork& network, const Terrain& terrain);

// Watches the train the map camera tracks against a trigger volume at each mouth of each tunnel. The triggers'
// manager and the camera outlive it.
class TunnelTriggerVolumes : public Behaviour {
 public:
  // How far round a mouth its volume reaches.
  static constexpr float Reach = 4;

  TunnelTriggerVolumes(VirtualCameraTriggersManager& triggers, CameraManager& camera)
      : triggers(triggers), camera(camera) {}

  void AddTunnel(const TunnelMouths& tunnel);

 protected:
  void LateUpdate() override;

 private:
  struct Volume {
    glm::vec3 Centre;
    std::unique_ptr<CameraNormalTunnelTrigger> Trigger;
    const void* Inside = nullptr;
  };

  VirtualCameraTriggersManager& triggers;
  CameraManager& camera;
  std::vector<Volume> volumes;
};

}  // namespace Tavrin::Lumex
