// The watch-a-video button of a card, with its countdown: enabled while a video may be watched, disabled with the
// time left until the placement's window starts again while the window's videos are used up, and refused, saying why
// when tapped, while no video can be filled.
#pragma once

#include <optional>
#include <string>

#include <boost/describe.hpp>

#include "base/clock.h"
#include "base/types/ref.h"
#include "client/ads/ads_manager.h"
#include "engine/scene/behaviour.h"
#include "sdk/texts/texts.h"
#include "widgets/controls/ui_button.h"
#include "widgets/controls/value_widgets.h"

namespace Tavrin::Lumex {

class WatchAdButtonComponent : public Behaviour {
 public:
  Ref<UIButton> watchAdButton;
  Ref<TimerGroup> watchAdTimer;

  void Initialize(AdsManager& ads, const IClock& clock, std::string placement, std::string statusSuffix,
                  const ITextsApi* texts = nullptr);
  // Asks the ads manager again, as after a video was watched.
  void UpdateResetTime();
  void SetTimerActive(bool active);
  // The screen's 100 ms tick.
  void OnTimerTick();

 private:
  Ref<AdsManager> adsManager;
  const IClock* timeProvider = nullptr;
  const ITextsApi* texts = nullptr;
  std::string adPlacement;
  std::string placementStatusSuffix;
  std::optional<DateTime> nextResetTime;
};
BOOST_DESCRIBE_STRUCT(WatchAdButtonComponent, (), (watchAdButton, watchAdTimer))

}  // namespace Tavrin::Lumex
