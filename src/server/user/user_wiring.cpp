/*
 * Builds the two user tables and then the user service over them, joined to levels, statistics and
 * the continent creator, and registers all three with the server.
 */
#include "server/user/user_wiring.h"

namespace Tavrin::Lumex {

UserWiring::UserWiring(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels, MapWiring& maps)
    : Users(parts.Table("UserTable")),
      ClientData(parts.Table("UserClientData")),
      Service({Users, ClientData, levels.Levels, economy.Statistics, maps.Continent, parts.Definitions,
               parts.Environment.Random, parts.Environment.Analytics, parts.Environment.Clock}) {
  parts.Keep(Users);
  parts.Keep(ClientData);
  parts.Serve(Service);
}

}  // namespace Tavrin::Lumex
