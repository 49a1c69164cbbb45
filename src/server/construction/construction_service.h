// The game server's construction sites: load them, send a train with part of the current stage's resource, speed a
// train up, complete a stage (paying its reward and, after the last, turning the site into another destination or
// opening a mini-zone) and pay the bonus of a completed stage after a rewarded video. Each action tests everything
// first, then changes, then answers; a refusal changes nothing.
#pragma once

#include <memory>
#include <vector>

#include "model/construction/construction_messages.h"
#include "server/assignment/delivery_trains.h"
#include "server/assignment/destination_records.h"
#include "server/factory/factory_creator.h"
#include "server/level/player_level_service.h"
#include "server/map/continent_service.h"
#include "server/mine/mines_creator.h"
#include "server/quest_station/quest_station_creator.h"
#include "server/refinery/refinery_creator.h"
#include "server/repositories/map_site_repository.h"
#include "server/resource_generator/resource_generator_creator.h"
#include "server/reward/reward_distributor.h"

namespace Tavrin::Lumex {

// The construction sites, indexed by map.
using ConstructionRepository = MapSiteRepository<Construction>;

// The destinations a finished site can turn into, and the mini-zones it can open.
struct ConstructionOutcomes {
  MinesCreator& Mines;
  RefineryCreator& Refineries;
  QuestStationCreator& QuestStations;
  ResourceGeneratorCreator& ResourceGenerators;
  FactoryCreator& Factories;
  ZoneUnlocker& Zones;
};

struct ConstructionServiceParts {
  ConstructionRepository& Constructions;
  DeliveryTrains& Trains;
  RewardDistributor& Rewards;
  ExperienceDistributor& Roller;
  PlayerLevelRepository& Levels;
  ConstructionOutcomes Outcomes;
};

class ConstructionService final : public AService<Session, ConstructionActions::ServiceId> {
 public:
  explicit ConstructionService(ConstructionServiceParts parts);

  ConstructionsLoadResult LoadConstructions(Session& session, const LoadConstructionsRequest& request);
  ConstructionCreateAssignmentResult CreateAssignment(Context& context,
                                                      const ConstructionCreateAssignmentRequest& request);
  ConstructionSpeedupAssignmentResult Speedup(Context& context, const ConstructionSpeedupAssignmentRequest& request);
  ConstructionCompleteResult CompleteConstruction(Context& context, const ConstructionCompleteRequest& request);
  ConstructionBonusRewardResult ClaimBonusRewardForConstruction(Context& context,
                                                                const ConstructionBonusRewardRequest& request);

 private:
  // A site of the active continent with its definition and, where asked for, the stage in hand.
  struct Located {
    std::shared_ptr<Construction> Site;
    const ConstructionDefinition* Definition = nullptr;
    std::int32_t StageIndex = 0;
    const ConstructionTaskDefinition* Stage = nullptr;
  };
  enum class SiteState { Any, Open };

  // The site and its definition; with `SiteState::Open` a completed site is refused too.
  DataResult<Located> Locate(const Session& session, Id constructionId, SiteState state) const;
  // An open site, its definition and its current stage.
  DataResult<Located> LocateCurrentStage(const Session& session, Id constructionId) const;
  // Makes the destination that the finished site becomes, where it stood.
  void CreateOutcome(const Construction& site, const ConstructionCompletedDefinition& completed,
                     ConstructionCompleteResult& result);

  ConstructionServiceParts parts;
  Logger logger = LogManager::GetLogger(
      "Packages/com.tavrin.lumex.construction-destination-package/Runtime/Server/"
      "ConstructionService");
};

}  // namespace Tavrin::Lumex
