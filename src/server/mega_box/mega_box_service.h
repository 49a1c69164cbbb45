// The mega box on the server: the players' boxes, the creator of the day's box and the service that loads a box,
// replacing an expired one, and claims its stages and its final reward.
#pragma once

#include <memory>

#include "base/clock.h"
#include "kernel/collections/random.h"
#include "model/common/definition_set.h"
#include "model/mega_box/mega_box.h"
#include "server/currency/currency_teller.h"
#include "server/level/player_level_service.h"
#include "server/map/continent_service.h"
#include "server/repositories/indexed_repository.h"
#include "server/reward/reward_distributor.h"
#include "server/session/session.h"
#include "server/statistics/statistics.h"

namespace Tavrin::Lumex {

class MegaBoxRepository final : public UniqueKeyRepository<MegaBox, &MegaBox::UserId> {
 public:
  explicit MegaBoxRepository(std::shared_ptr<ITableSource> source)
      : UniqueKeyRepository(std::move(source), "mega box", "user") {}

  Pointer GetMegaBoxByUserId(Id userId) const { return ByKey(userId); }
};

struct MegaBoxParts : RewardingParts {
  MegaBoxRepository& Boxes;
  // The player's maps, which a final reward of trains is checked against.
  const MapRepository& Maps;
  IRandom& Random;
};

// The definition a player of that level gets on that day: the first of the highest level group reached whose order
// is the day's (1 Sunday to 7 Saturday). None when that group has nothing for the day.
const MegaBoxDefinition* PickMegaBoxDefinition(const DefinitionSet& definitions, std::int32_t playerLevel,
                                               DateTime now);

class MegaBoxService final : public AService<Session, MegaBoxActions::ServiceId> {
 public:
  explicit MegaBoxService(MegaBoxParts parts);

  // The day's box, rolled and saved; null when no definition applies.
  MegaBoxRepository::Pointer Create(const Session& session);

  LoadMegaBoxResult LoadMegaBox(Session& session, const LoadMegaBoxsRequest& request);
  ClaimMegaBoxStageResult CollectMegaBoxStage(Context& context, const ClaimMegaBoxStageRequest& request);
  ClaimMegaBoxResult CollectMegaBox(Context& context, const ClaimMegaBoxRequest& request);

 private:
  // The player's own box of that id, with its definition.
  std::pair<MegaBoxRepository::Pointer, const MegaBoxDefinition*> Find(const Session& session, Id boxId) const;
  // The final table, with the train rows of maps the player lacks taken out; an earlier definition's table stands in
  // when none is left. Answers the definition whose table it is too.
  std::optional<std::pair<RewardTableDefinition, const MegaBoxDefinition*>> FinalTable(
      const Session& session, const MegaBoxDefinition& definition) const;
  bool KeepsARow(const Session& session, RewardTableDefinition& table) const;

  MegaBoxParts parts;
};

}  // namespace Tavrin::Lumex
