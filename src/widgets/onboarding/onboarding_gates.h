// The gate that screens ask of the main tutorial: whether it has come as far as a step, on the map that is active
// now. Outside the first map, or once the tutorial is over, every gate is open.
#pragma once

#include <functional>
#include <memory>

#include "base/types/id.h"
#include "client/episode/onboarding_api.h"
#include "client/map/continent_api.h"

namespace Tavrin::Lumex {

// Answers for the active map of `continent` each time it is asked; without a continent no map is the first.
std::function<bool(Id step)> MainOnboardingGate(std::shared_ptr<OnboardingApi> onboarding, ContinentApi* continent);

}  // namespace Tavrin::Lumex
