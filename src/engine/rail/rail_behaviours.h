#pragma once

#include "engine/rail/locomotive.h"
#include "engine/scene/behaviour.h"

namespace Tavrin {

// Runs a locomotive on the object it sits on: each frame the locomotive moves on and the object goes where it is.
class LocomotiveBehaviour : public Behaviour {
 public:
  explicit LocomotiveBehaviour(float length = 6) : Engine(length) {}

  Locomotive Engine;

 protected:
  void Update() override;
};

// Puts its object where its wagon is, after the locomotives have moved.
class WagonBehaviour : public Behaviour {
 public:
  explicit WagonBehaviour(float length = 4.2f) : Car(length) {}

  Wagon Car;

 protected:
  void LateUpdate() override;
};

}  // namespace Tavrin
