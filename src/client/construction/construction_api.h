// The client end of the construction service: the player's sites of the active continent, the tests before a send, a
// completion, a bonus claim and a speed-up, and the mirror of each answer into the sites, trains, dispatchers,
// balances and warehouse ledger, the stage shown on the map, and the destination a finished site becomes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/async/task.h"
#include "base/clock.h"
#include "base/types/ordered_map.h"
#include "client/construction/stage_component.h"
#include "client/destination/destination_kind.h"
#include "client/factory/factory_api.h"
#include "client/level/player_level_api.h"
#include "client/mine/mine_cache.h"
#include "client/quest_station/quest_station_api.h"
#include "client/refinery/refinery_cache.h"
#include "client/resource_generator/resource_generator_cache.h"
#include "client/reward/reward_api.h"
#include "client/train/train_cache.h"
#include "client/warehouse/client_stock.h"
#include "framework/protocol/api.h"
#include "framework/protocol/request_filter.h"
#include "framework/services/log_manager.h"
#include "model/common/game_analytics.h"
#include "model/construction/construction.h"
#include "model/construction/construction_messages.h"

namespace Tavrin::Lumex {

// The map's destinations, as the map environment places them.
class IDestinationManager {
 public:
  virtual ~IDestinationManager() = default;
  virtual void RemoveDestination(std::string_view destinationType, Id destinationId,
                                 std::string_view spawnPointKey) = 0;
  // Completes once the destination stands on the map.
  virtual Task<> AddDestination(std::string destinationType, Id destinationId) = 0;
};

// Opens a mini-zone on the map.
class IZoneUnlocker {
 public:
  virtual ~IZoneUnlocker() = default;
  virtual Result UnlockMiniZone(std::string_view zoneName, std::string_view miniZoneName) = 0;
};

// The map around the sites; any part may be missing, as before a map is loaded.
struct ConstructionMap {
  IStageComponentLocator* Stages = nullptr;
  IDestinationManager* Destinations = nullptr;
  IZoneUnlocker* Zones = nullptr;
};

// The client copies that a finished site's destination joins.
struct ConstructionOutcomeCaches {
  MineCache* Mines = nullptr;
  RefineryCache* Refineries = nullptr;
  QuestStationCache* QuestStations = nullptr;
  ResourceGeneratorCache* Generators = nullptr;
  FactoryApi* Factories = nullptr;
};

// A request equal to one sent within the same second is refused unsent, as a doubled tap (`AskOnce`); the load is
// let through (`Ask`), as the mines' is, since the map asks for the sites as it opens and a refused load would leave
// it without them.
class ConstructionServiceFacade final : public ContentFilteredFacade<ConstructionActions::ServiceId> {
 public:
  using ContentFilteredFacade::ContentFilteredFacade;
};

class ConstructionApi final : public AApi<ConstructionServiceFacade>, public IDestinationKind {
 public:
  static constexpr std::string_view RewardSource = "construction_step_completed";

  ConstructionApi(ClientServices services, ClientStock& stock, TrainCache& trains, const DefinitionSet& definitions,
                  IGameAnalytics& analytics, ConstructionOutcomeCaches outcomes, PlayerLevelApi* levels = nullptr)
      : AApi(services),
        clock(services.Clock),
        stock(stock),
        trains(trains),
        definitions(definitions),
        analytics(analytics),
        outcomes(outcomes),
        levels(levels) {}

  // Rewards then reach the client's trains, dispatchers and chests too.
  void SetRewards(RewardApi* api) { rewards = api; }
  // The map that a loaded map's environment offers; cleared with the map.
  void SetMap(ConstructionMap onMap) { map = onMap; }

  // Null, after logging, when it is not cached.
  Construction* GetConstruction(Id constructionId);
  Construction* GetConstructionByDefinitionId(Id definitionId, Id mapId);
  std::vector<Construction> GetConstructionsByMapId(Id mapId) const {
    return ValuesWhere(constructions, &Construction::MapId, mapId);
  }
  std::vector<Construction> All() const { return ValuesOf(constructions); }
  const ConstructionDefinition* DefinitionOf(const Construction& site) const {
    return definitions.Find(site.DefinitionId);
  }
  // The stage in hand; a completed site points at its last.
  std::int32_t GetCurrentTaskIndex(const Construction& site) const;
  const ConstructionTaskDefinition* GetCurrentTaskDefinition(const Construction& site) const;
  // The stage counted from 1, and the number of stages.
  std::pair<std::int32_t, std::int32_t> GetStage(const Construction& site) const;
  bool IsCurrentTaskFinished(Construction& site, DateTime now) const;

  // An error answer keeps the sites cached before.
  Task<Result> Load();
  Task<ConstructionCreateAssignmentResult> CreateAssignment(Id trainId, Id constructionId);
  Task<ConstructionCompleteResult> CompleteConstruction(Id constructionId);
  Task<ConstructionBonusRewardResult> ClaimBonusRewardForConstruction(Id constructionId,
                                                                      std::int32_t taskDefinitionIndex);
  Task<ConstructionSpeedupAssignmentResult> SpeedupAssignment(Id trainId, bool seenVideo);

  // A building site's trip ends with the stage's completion, not the train's claim.
  std::string_view DestinationType() const override { return Construction::DestinationType; }
  Id DestinationMapId(Id constructionId) override { return MapIdOf(GetConstruction(constructionId)); }
  const Assignment* FindTrip(Id constructionId, Id trainId) override {
    return TripIn(GetConstruction(constructionId), trainId);
  }

 private:
  // Before sending: each answers the refusal the player sees, or success.
  Result CheckSend(Id trainId, Id constructionId, DateTime now);
  Result CheckCached(Id constructionId);
  // After a successful answer, on the site as the cache holds it then.
  Result MirrorSend(const ConstructionCreateAssignmentResult& answer, Id constructionId);
  Task<> MirrorComplete(ConstructionCompleteResult answer, Id constructionId);
  // The spawn point name that keys the site's stage components.
  std::string StageKey(const Construction& site) const;
  void SetStage(const std::string& key, std::int32_t stage);
  void MirrorReward(const std::optional<Reward>& reward, const ConstructionDefinition* definition,
                    std::int32_t stageIndex);
  // Adds the destination the site became to its client copies and places it on the map.
  Task<> PlaceOutcome(ConstructionCompleteResult answer, const ConstructionDefinition* definition,
                      std::int32_t playerLevel, std::string rarity);
  Task<> Place(std::string kind, Id destinationId);
  // Places a destination that a site became and announces it with the name of its definition.
  template <typename Definition>
  Task<> PlaceBuilt(std::string kind, Id destinationId, Selection<Definition> definition, std::int32_t playerLevel,
                    std::string rarity);
  void SendBuilt(std::optional<Id> buildingId, std::optional<Id> definitionId, std::string name,
                 std::int32_t playerLevel, std::string rarity);

  const IClock& clock;
  ClientStock& stock;
  TrainCache& trains;
  const DefinitionSet& definitions;
  IGameAnalytics& analytics;
  ConstructionOutcomeCaches outcomes;
  PlayerLevelApi* levels;
  RewardApi* rewards = nullptr;
  ConstructionMap map;
  OrderedMap<Id, Construction> constructions;
  Logger logger = LogManager::GetLogger("ConstructionApi");
};

}  // namespace Tavrin::Lumex
