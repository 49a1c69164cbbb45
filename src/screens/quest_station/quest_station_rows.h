// The quest station's rows in the screens that every kind of destination shares: its card in the dispatchers' window,
// its panel under a followed train, and its quests in the quest log. A delivery's trip ends by itself; a speed-up
// brings the train in at once, or a video takes ten minutes off, as the dialog's own captions say.
#pragma once

#include "screens/kind_rows/destination_kind_rows.h"

namespace Tavrin::Lumex {

const DestinationKindRows& QuestStationRows();

}  // namespace Tavrin::Lumex
