// Personal quests: the players' collections and quests, their creator and the service that loads and pays them.
#pragma once

#include "server/host/economy_wiring.h"
#include "server/personal_quest/personal_quest_service.h"

namespace Tavrin::Lumex {

struct PersonalQuestWiring {
  PersonalQuestWiring(ServerParts& parts, EconomyWiring& economy);

  PersonalQuestCollectionRepository Collections;
  PersonalQuestRepository Quests;
  PersonalQuestCreator Creator;
  PersonalQuestService Service;
};

}  // namespace Tavrin::Lumex
