/*
 * Carries the poses worked out by the rail code over to scene objects; an uncoupled wagon's object
 * is left where it stands.
 */
#include "engine/rail/rail_behaviours.h"

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace Tavrin {

void LocomotiveBehaviour::Update() {
  Engine.Update(Time().DeltaTime);
  Object().SetWorldPosition(Engine.Placement().Position);
  Object().SetWorldRotation(Engine.Placement().Rotation);
}

void WagonBehaviour::LateUpdate() {
  if (Car.PulledBy()) {
    Object().SetWorldPosition(Car.Placement.Position);
    Object().SetWorldRotation(Car.Placement.Rotation);
  }
}

}  // namespace Tavrin
