// The live event's quests' rows in the screens that every kind of destination shares: their card in the dispatchers'
// window, their panel under a followed train, and their place in the quest log. Their trips are not sped up: the card
// and the panel say only that the train is on its way.
#pragma once

#include "screens/kind_rows/destination_kind_rows.h"

namespace Tavrin::Lumex {

const DestinationKindRows& LiveOpsRows();

}  // namespace Tavrin::Lumex
