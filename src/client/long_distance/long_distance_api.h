// The client end of long-distance travel: the player's destinations and their slots, the lookups of the screen, the
// tests before a request, and the mirror of each successful answer into the slots, the train and the stock; a claimed
// reward reaches the client through the reward API.
#pragma once

#include <optional>
#include <vector>

#include "base/async/task.h"
#include "base/clock.h"
#include "base/types/ordered_map.h"
#include "client/destination/destination_kind.h"
#include "client/reward/reward_api.h"
#include "client/train/train_cache.h"
#include "client/warehouse/client_stock.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "model/long_distance/long_distance.h"

namespace Tavrin::Lumex {

class LongDistanceDestinationServiceFacade final : public FeatureFacade<LongDistanceActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

class LongDistanceDestinationApi final : public AApi<LongDistanceDestinationServiceFacade>, public IDestinationKind {
 public:
  LongDistanceDestinationApi(ClientServices services, ClientStock& stock, TrainCache& trains,
                             const DefinitionSet& definitions, RewardApi& rewards)
      : AApi(services),
        clock(services.Clock),
        stock(stock),
        trains(trains),
        definitions(definitions),
        rewards(rewards) {}

  // An error answer is logged and leaves the copies of the last load as they were.
  Task<Result> Load();

  // Each logs an error and answers null when the key is not cached.
  const LongDistanceDestination* GetByMapId(Id mapId) const;
  const LongDistanceDestination* GetById(Id destinationId) const;
  const std::vector<Id>* GetSlotsByLongDistanceDestinationId(Id destinationId) const;
  const LongDistanceDestinationSlot* GetSlotById(Id slotId) const;
  // The copy itself, which the screen settles as rewards expire; null, without a message, when it is not cached.
  LongDistanceDestinationSlot* FindSlot(Id slotId) { return slotsById.Find(slotId); }
  const LongDistanceDestinationSlot* FindSlot(Id slotId) const { return slotsById.Find(slotId); }

  const LongDistanceDestinationLevelDefinition* GetLongDistanceDestinationLevelDefinition(Id destinationId) const;
  // The first row of the list above the current level, sorted or not.
  const LongDistanceDestinationLevelDefinition* GetNextLevelDefinition(Id destinationId) const;
  bool IsMaxLevel(Id destinationId) const { return GetNextLevelDefinition(destinationId) == nullptr; }

  Task<Result> CreateAssignment(Id destinationId, Id trainId, Id slotId);
  Task<LongDistanceDestinationClaimAssignmentResult> ClaimReward(Id trainId, Id slotId);
  Task<Result> UpgradeLevel(Id destinationId);
  Task<Result> RefreshRewards(std::vector<Id> slotIds);

  // A trip to a long-distance destination names the slot that it takes.
  std::string_view DestinationType() const override { return LongDistanceDestinationSlot::DestinationType; }
  Id DestinationMapId(Id slotId) override;
  const Assignment* FindTrip(Id slotId, Id trainId) override { return TripIn(GetSlotById(slotId), trainId); }
  Task<Result> ClaimTrip(Train train) override;

  // Every cached destination and slot, in load order.
  std::vector<LongDistanceDestination> AllDestinations() const { return ValuesOf(destinations); }
  std::vector<LongDistanceDestinationSlot> AllSlots() const { return ValuesOf(slotsById); }

 private:
  // A free train, or the refusal the player sees.
  Result CheckSend(Id trainId) const;
  // After a successful answer.
  Task<Result> MirrorSend(CreateLDDAssignmentResult answer, Id trainId, Id slotId);
  LongDistanceDestinationClaimAssignmentResult MirrorClaim(const LongDistanceDestinationClaimAssignmentResult& answer,
                                                           Id trainId, Id slotId);
  Result MirrorUpgrade(const UpgradeLDDLevelResult& answer, Id destinationId);
  // The reward queues of the answered slots replace the copies'.
  void TakeQueues(const RefreshRewardsResult& answer);
  const LongDistanceDestinationDefinition* DefinitionOf(const LongDistanceDestination& destination) const;
  void AddSlot(const LongDistanceDestinationSlot& slot);

  const IClock& clock;
  ClientStock& stock;
  TrainCache& trains;
  const DefinitionSet& definitions;
  RewardApi& rewards;
  OrderedMap<Id, LongDistanceDestination> destinations;
  OrderedMap<Id, Id> destinationsByMapId;
  OrderedMap<Id, std::vector<Id>> slotsByDestinationId;
  OrderedMap<Id, LongDistanceDestinationSlot> slotsById;
  Logger logger = LogManager::GetLogger("LongDistanceDestinationApi");
};

}  // namespace Tavrin::Lumex
