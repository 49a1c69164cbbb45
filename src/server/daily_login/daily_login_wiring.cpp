/*
 * Builds the repository first, then the creator and the service that hold references to it, and
 * hands the table and service to the server.
 */
#include "server/daily_login/daily_login_wiring.h"

namespace Tavrin::Lumex {

DailyLoginWiring::DailyLoginWiring(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels)
    : Tracks(parts.Table("DailyLoginTable")),
      Creator(Tracks, parts.Definitions, parts.Environment.Random, parts.Environment.Clock),
      Service(Tracks, economy.Collector, parts.Environment.Clock, Creator, levels.Rewards, parts.Definitions) {
  parts.Keep(Tracks);
  parts.Serve(Service);
}

}  // namespace Tavrin::Lumex
