// The long-distance records of a player: the destination a map gets at level 1 with the slots of that level, the slots
// a level-up opens, and the reward queues of the slots, rolled entry by entry.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "base/clock.h"
#include "framework/content/data_repository.h"
#include "framework/services/log_manager.h"
#include "kernel/collections/random.h"
#include "model/common/definition_set.h"
#include "model/long_distance/long_distance.h"
#include "server/map/continent_service.h"
#include "server/session/session.h"
#include "server/train/train_repository.h"

namespace Tavrin::Lumex {

// The player's destinations, in table "LongDistanceDestinationTable".
class LongDistanceDestinationRepository final : public ADataRepository<LongDistanceDestination> {
 public:
  using ADataRepository::ADataRepository;
  std::vector<Pointer> GetAllByUserId(Id userId) const;
  Pointer GetByMapId(Id mapId) const;
};

// The player's slots, in table "TrainSlotTable".
class LongDistanceDestinationSlotRepository final : public ADataRepository<LongDistanceDestinationSlot> {
 public:
  using ADataRepository::ADataRepository;
  std::vector<Pointer> GetAllByUserId(Id userId) const;
};

class LongDistanceDestinationSlotCreator {
 public:
  LongDistanceDestinationSlotCreator(LongDistanceDestinationSlotRepository& slots, const TrainRepository& trains,
                                     const DefinitionSet& definitions, IRandom& random, const IClock& clock)
      : slots(slots), trains(trains), definitions(definitions), random(random), clock(clock) {}

  // The slots of the destination's current level, each with a full queue. A missing level row makes none.
  void Create(const Session& session, const LongDistanceDestinationDefinition& definition,
              const LongDistanceDestination& destination);
  // After a level-up: the slots between the previous level's count and the current one's.
  UpgradeLDDLevelResult CreateSlots(const Session& session, const LongDistanceDestinationDefinition& definition,
                                    const LongDistanceDestination& destination);
  // `count` entries expiring one spacing apart after `base`; common tables without a definition are left out, and a
  // missing premium table leaves the entry without one.
  std::vector<LongDistanceDestinationSlotReward> GenerateSlotRewards(const LongDistanceDestinationSlotDefinition& slot,
                                                                     DateTime base, std::int32_t count,
                                                                     const Session& session);

 private:
  std::shared_ptr<LongDistanceDestinationSlot> CreateSlot(const Session& session, Id destinationId,
                                                          Id slotDefinitionId);
  LongDistanceDestinationSlotReward GenerateSlotReward(const LongDistanceDestinationSlotDefinition& slot,
                                                       DateTime expiry, const Session& session);
  RewardTable Roll(const RewardTableDefinition& table, const Session& session);

  LongDistanceDestinationSlotRepository& slots;
  const TrainRepository& trains;
  const DefinitionSet& definitions;
  IRandom& random;
  const IClock& clock;
  Logger logger = LogManager::GetLogger(
      "Packages/com.tavrin.lumex.long-distance-package/Runtime/Server/LifeCycle/LongDistanceDestinationSlotCreator");
};

// Places a map's long-distance destination, from the spawn points of that kind in the map's mini-zones.
class LongDistanceDestinationCreator final : public IMapDestinations {
 public:
  LongDistanceDestinationCreator(LongDistanceDestinationRepository& destinations,
                                 LongDistanceDestinationSlotCreator& slotCreator, const DefinitionSet& definitions)
      : destinations(destinations), slotCreator(slotCreator), definitions(definitions) {}

  // A destination at level 1 with the slots of level 1; an error, making nothing, when the definition is missing.
  Result Create(const Session& session, Id definitionId, Id mapId);

  void CreateOn(const Session& session, const MapDefinition& definition, const Map& map, Id continentId) override;

 private:
  LongDistanceDestinationRepository& destinations;
  LongDistanceDestinationSlotCreator& slotCreator;
  const DefinitionSet& definitions;
};

}  // namespace Tavrin::Lumex
