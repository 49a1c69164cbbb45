// The live event's quests' rows in the screens that every kind of destination shares: their card in the dispatchers'
// window, their panel under a followed train, and their place in the quest log. Their trips are not sped up: the card
// and the panel say only that the train is on its way.
#pragma once

#include "screens/dispatcher/dispatcher_cards.h"
#include "screens/quest_log/quest_log_state.h"
#include "screens/train_follow/train_follow_behaviours.h"

namespace Tavrin::Lumex {

const DispatcherCardKind& LiveOpsDispatcherCard();
const TrainFollowKind& LiveOpsFollowPanel();
const QuestLogGiver& LiveOpsQuestGiver();

}  // namespace Tavrin::Lumex
