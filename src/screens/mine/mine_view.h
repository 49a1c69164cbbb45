// The mine screen's events and view: the card of the mine over the map, the top bar, the train list below, and a
// still backdrop for when the map is not under the screen.
#pragma once

#include <boost/describe.hpp>

#include "framework/services/audio_manager.h"
#include "widgets/destination/destination_cards.h"
#include "widgets/destination/destination_screen.h"

namespace Tavrin::Lumex {

struct MineUpgradeEvent {};

struct MineReplenishEvent {
  bool SeenVideoAd = false;
};

// Reaches only its own listener, though it carries what a replenish carries.
struct MineVideoReplenishEvent : MineReplenishEvent {};

class MineView : public ADestinationGameView {
 public:
  Ref<MineWidget> mineWidget;
  Ref<SceneObject> background;
  Ref<Audio::SfxTrigger> sfxTrigger;
  // The captions of the stock and of the running step.
  Ref<Label> stockCaption;
  Ref<Label> stepCaption;
};
BOOST_DESCRIBE_STRUCT(MineView, (ADestinationGameView), (mineWidget, background, sfxTrigger, stockCaption, stepCaption))

}  // namespace Tavrin::Lumex
