/*
 * Builds the personal quest part of the server: the creator and the service are constructed over
 * the same two repositories, then the tables are handed to Keep and the service to Serve.
 */
#include "server/personal_quest/personal_quest_wiring.h"

namespace Tavrin::Lumex {

namespace {

PersonalQuestParts PartsOf(ServerParts& parts, EconomyWiring& economy, PersonalQuestCollectionRepository& collections,
                           PersonalQuestRepository& quests) {
  return {.Collections = collections,
          .Quests = quests,
          .Statistics = economy.Collector,
          .Teller = economy.Teller,
          .Definitions = parts.Definitions,
          .Clock = parts.Environment.Clock,
          .Random = parts.Environment.Random};
}

}  // namespace

// Members are built in declaration order, so both repositories exist before the parts that refer
// to them.
PersonalQuestWiring::PersonalQuestWiring(ServerParts& parts, EconomyWiring& economy)
    : Collections(parts.Table("PersonalQuestCollectionTable")),
      Quests(parts.Table("PersonalQuestTable")),
      Creator(PartsOf(parts, economy, Collections, Quests)),
      Service(PartsOf(parts, economy, Collections, Quests), Creator) {
  parts.Keep(Collections);
  parts.Keep(Quests);
  parts.Serve(Service);
}

}  // namespace Tavrin::Lumex
