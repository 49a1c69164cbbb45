// The trade post screen's view: the trade card over the map with what one trade step asks and gives, the top bar and
// the train list below.
#pragma once

#include <boost/describe.hpp>

#include "framework/services/audio_manager.h"
#include "widgets/destination/destination_cards.h"
#include "widgets/destination/destination_screen.h"

namespace Tavrin::Lumex {

class TradeDestinationView : public ADestinationGameView {
 public:
  Ref<TradeDestinationWidget> tradeDestinationWidget;
  Ref<Audio::SfxTrigger> sfxTrigger;
};
BOOST_DESCRIBE_STRUCT(TradeDestinationView, (ADestinationGameView), (tradeDestinationWidget, sfxTrigger))

}  // namespace Tavrin::Lumex
