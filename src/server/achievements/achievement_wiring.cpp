/*
 * Builds the record table before the service that refers to it, then hands both to the server
 * parts.
 */
#include "server/achievements/achievement_wiring.h"

namespace Tavrin::Lumex {

AchievementWiring::AchievementWiring(ServerParts& parts, EconomyWiring& economy)
    : Achievements(parts.Table("AchievementTable")),
      Service(Achievements, economy.Teller, economy.Collector, parts.Definitions) {
  parts.Keep(Achievements);
  parts.Serve(Service);
}

}  // namespace Tavrin::Lumex
