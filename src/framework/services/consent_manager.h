// Asks the player for their privacy consents during start-up, before the managers that follow it start, measures how
// long the question took, and tells analytics whether tracking is allowed.
#pragma once

#include <functional>
#include <string>

#include "framework/host/common_locator.h"
#include "framework/host/scene_root.h"

namespace Tavrin {

class ConsentManager final : public ASceneObjectManager {
 public:
  // `realTime`: the seconds since the game started, as they really passed.
  ConsentManager(CommonLocator& locator, std::function<double()> realTime);

  Task<> Initialize() override;
  Task<> CallConsent();

  float GetConsentDisplayTime() const { return consentDisplayTime; }

 private:
  CommonLocator& locator;
  std::function<double()> realTime;
  float consentDisplayTime = 0;
};

}  // namespace Tavrin
