// A map chest's server and client parts on a ClientWorld, wired as the game wires them: the table, the creator that
// stands chests on a map, the service that the dispatcher is given, and the client's API.
#pragma once

#include <memory>

#include "client/chest/chest_api.h"
#include "server/chest/chest_service.h"
#include "support/client_world.h"

namespace Tavrin::Lumex::Testing {

struct ChestParts {
  // The maps table must outlive the parts.
  ChestParts(ClientWorld& client, MapRepository& maps)
      : Creator{Chests, client.world.analytics, client.random, client.world.definitions},
        Service{{client.Rewarding(), Chests, maps}},
        Api{client.services, client.rewardApi, client.world.definitions, client.world.analytics, &client.levelApi} {}

  ChestRepository Chests{std::make_shared<MemoryTable>("ChestTable")};
  ChestCreator Creator;
  ChestService Service;
  ChestApi Api;
};

}  // namespace Tavrin::Lumex::Testing
