// The in-game ad placements of the 3D scene: each placement registers as it starts, the screens switch them all
// between answering taps and inert as the player moves between the map and a destination, and a map that starts
// loading lets go of the old map's. The in-game ads SDK handles the placements' taps frame by frame, unless the last
// press landed on an element of the interface.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <boost/describe.hpp>
#include <glm/vec2.hpp>

#include "base/async/event.h"
#include "base/types/ref.h"
#include "engine/input/pointer_input.h"
#include "engine/scene/behaviour.h"
#include "framework/host/common_locator.h"
#include "framework/host/scene_root.h"
#include "platform/services/gadsme_platform.h"

namespace Tavrin {

// The component beside a placement of the SDK that the manager switches.
class GadsmePlacementController : public Behaviour {
 public:
  Ref<GadsmePlacement> placement;

  bool Interactable() const { return placement->interactable; }
  void SetInteractable(bool interactable) { placement->interactable = interactable; }

 protected:
  void Start() override;
};
BOOST_DESCRIBE_STRUCT(GadsmePlacementController, (), (placement))

class IGadsmeManager {
 public:
  virtual ~IGadsmeManager() = default;

  // In registration order; a placement registered twice is switched twice.
  virtual void RegisterPlacement(GadsmePlacementController& placementController) = 0;
  virtual void UnregisterAllPlacements() = 0;
  virtual void EnableAllPlacements() = 0;
  virtual void DisableAllPlacements() = 0;
};

class GadsmeManager final : public ASceneObjectManager, public IGadsmeManager {
 public:
  // `raycaster` names the topmost element of the interface under a point of the canvas, or null; without pointer
  // input no press ever comes.
  GadsmeManager(CommonLocator& locator, IGadsmePlatform& sdk, PointerInput* pointer,
                std::function<SceneObject*(glm::vec2)> raycaster);

  Task<> Initialize() override;

  void RegisterPlacement(GadsmePlacementController& placementController) override;
  void UnregisterAllPlacements() override { placements.clear(); }
  void EnableAllPlacements() override { SetAllInteractable(true); }
  void DisableAllPlacements() override { SetAllInteractable(false); }

  std::size_t PlacementCount() const { return placements.size(); }
  bool ForwardsToGadsme() const { return forwardToGadsme; }

 protected:
  void OnUpdate() override;

 private:
  void SetAllInteractable(bool interactable);

  CommonLocator& locator;
  IGadsmePlatform& sdk;
  std::function<SceneObject*(glm::vec2)> raycaster;
  std::vector<Ref<GadsmePlacementController>> placements;
  // Where the primary pointer went down since the last frame.
  std::optional<glm::vec2> pointerEventData;
  Subscription pressed;
  bool forwardToGadsme = true;
};

}  // namespace Tavrin
