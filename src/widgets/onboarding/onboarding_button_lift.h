// The onboarding's listener on a button: while a tutorial step lets the button through and holds every other control,
// the button stands above the items beside it, so that nothing next to it covers the one control the step asks for;
// the lock that takes it drops it back where it stood.
#pragma once

#include <optional>

#include <boost/describe.hpp>

#include "widgets/controls/ui_button.h"

namespace Tavrin::Lumex {

class OnboardingButtonLift final : public AUIButtonActivationListener {
 public:
  // The order among its siblings of a lifted button, as the map's pins take over the tutorial's overlay.
  static constexpr double LiftedOrder = 3;

  void OnElementEnabled() override;
  void OnElementDisabled() override;
  bool IsLifted() const { return ownOrder.has_value(); }

 private:
  // The order the button had before it was lifted.
  std::optional<double> ownOrder;
};
BOOST_DESCRIBE_STRUCT(OnboardingButtonLift, (), ())

}  // namespace Tavrin::Lumex
