// The building site's rows in the screens that every kind of destination shares: its card in the dispatchers' window,
// its panel under a followed train, and its stages in the quest log. A delivery's trip ends by itself.
#pragma once

#include "screens/dispatcher/dispatcher_cards.h"
#include "screens/quest_log/quest_log_state.h"
#include "screens/train_follow/train_follow_behaviours.h"

namespace Tavrin::Lumex {

const DispatcherCardKind& ConstructionDispatcherCard();
const TrainFollowKind& ConstructionFollowPanel();
const QuestLogGiver& ConstructionQuestGiver();

}  // namespace Tavrin::Lumex
