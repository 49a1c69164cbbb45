/*
 * Keeps the registered placements and decides frame by frame whether the ads SDK may handle taps.
 * A press only stores its point; the next OnUpdate takes it, hit-tests it and sets
 * forwardToGadsme, which holds until another press is judged. Initialize lends the manager to the
 * locator, where a starting placement looks for it.
 */
#include "framework/services/gadsme_manager.h"

#include "base/report.h"

namespace Tavrin {

void GadsmePlacementController::Start() {
  if (const auto manager = CommonLocator::Global().Find<IGadsmeManager>()) {
    manager->RegisterPlacement(*this);
  }
}

GadsmeManager::GadsmeManager(CommonLocator& commonLocator, IGadsmePlatform& gadsme, PointerInput* pointer,
                             std::function<SceneObject*(glm::vec2)> hitTest)
    : locator(commonLocator), sdk(gadsme), raycaster(std::move(hitTest)) {
  if (pointer != nullptr) {
    pressed = pointer->Pressed.Subscribe([this](glm::vec2 point) { pointerEventData = point; });
  }
}

Task<> GadsmeManager::Initialize() {
  locator.Lend<IGadsmeManager>(*this);
  co_return;
}

void GadsmeManager::RegisterPlacement(GadsmePlacementController& placementController) {
  placements.emplace_back(placementController);
}

void GadsmeManager::SetAllInteractable(bool interactable) {
  for (const Ref<GadsmePlacementController>& controller : placements) {
    // A placement whose object is gone has nothing left to switch.
    if (GadsmePlacementController* live = controller.Get()) {
      live->SetInteractable(interactable);
    }
  }
}

void GadsmeManager::OnUpdate() {
  // Taking the point out judges a press once; of two presses between frames only the later counts.
  if (const auto press = std::exchange(pointerEventData, std::nullopt)) {
    forwardToGadsme = true;
    const SceneObject* hit = raycaster ? raycaster(*press) : nullptr;
    // A press that hits nothing, or hits a placement, is forwarded.
    if (hit != nullptr && !IGadsmePlatform::IsPlacementResult(*hit)) {
      forwardToGadsme = false;
      ReportInfo("Custom interaction: " + hit->Path());
    }
  }
  if (forwardToGadsme) {
    sdk.HandlePlacementInteractions();
  }
}

}  // namespace Tavrin
