// The game server's long-distance travel: load the player's destinations and slots, send a train to a slot, claim a
// train that came back, upgrade a destination, and top up the reward queues of free slots. Each action tests
// everything first, then changes, then answers; a refusal changes nothing.
#pragma once

#include "server/assignment/destination_records.h"
#include "server/long_distance/long_distance_creator.h"
#include "server/reward/reward_distributor.h"
#include "server/settings/debug_settings_service.h"
#include "server/warehouse/stock.h"

namespace Tavrin::Lumex {

struct LongDistanceServiceParts {
  LongDistanceDestinationRepository& Destinations;
  LongDistanceDestinationSlotRepository& Slots;
  TrainRepository& Trains;
  LongDistanceDestinationSlotCreator& SlotCreator;
  Lumex::Stock& Stock;
  RewardDistributor& Rewards;
  DebugSettingsService& Settings;
  const DefinitionSet& Definitions;
  const IClock& Clock;
};

class LongDistanceDestinationService final : public AService<Session, LongDistanceActions::ServiceId> {
 public:
  explicit LongDistanceDestinationService(LongDistanceServiceParts parts);

  LoadResult Load(Session& session, const LoadRequest& request);
  CreateLDDAssignmentResult CreateAssignment(Context& context, const CreateLDDAssignmentRequest& request);
  LongDistanceDestinationClaimAssignmentResult ClaimAssignment(Context& context, const ClaimRewardRequest& request);
  UpgradeLDDLevelResult UpgradeLevel(Context& context, const UpgradeLDDLevelRequest& request);
  RefreshRewardsResult RefreshRewards(Session& session, const RefreshRewardsRequest& request);

 private:
  // Drops a free slot's expired entries and rolls the missing ones after the last that is left.
  void ReplenishMissingRewards(LongDistanceDestinationSlot& slot,
                               const LongDistanceDestinationSlotDefinition& definition, const Session& session);

  LongDistanceServiceParts parts;
  Logger logger = LogManager::GetLogger(
      "Packages/com.tavrin.lumex.long-distance-package/Runtime/Server/LongDistanceDestinationService");
};

}  // namespace Tavrin::Lumex
