/*
 * Raises a button's z to LiftedOrder on enable and puts the saved z back on disable; the filled
 * ownOrder marks the lift, so a repeated enable cannot save the lifted z as the button's own.
 */
#include "widgets/onboarding/onboarding_button_lift.h"

#include "engine/scene/scene_object.h"
#include "engine/ui/interface_node.h"

namespace Tavrin::Lumex {

void OnboardingButtonLift::OnElementEnabled() {
  auto* item = dynamic_cast<InterfaceNode*>(&Object().Node());
  if (item == nullptr || ownOrder) {
    return;
  }
  ownOrder = item->Number("z");
  item->SetProperty("z", LiftedOrder);
}

void OnboardingButtonLift::OnElementDisabled() {
  auto* item = dynamic_cast<InterfaceNode*>(&Object().Node());
  if (item == nullptr || !ownOrder) {
    return;
  }
  item->SetProperty("z", *ownOrder);
  ownOrder.reset();
}

}  // namespace Tavrin::Lumex
