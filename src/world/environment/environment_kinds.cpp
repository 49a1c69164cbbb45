#include "world/environment/environment_kinds.h"

#include <algorithm>
#include <stdexcept>

#include "base/types/type_table.h"
#include "client/branch_office/branch_office_api.h"
#include "client/construction/construction_api.h"
#include "client/factory/factory_api.h"
#include "client/level/player_level_api.h"
#include "client/live_ops/live_ops_api.h"
#include "client/long_distance/long_distance_api.h"
#include "client/mine/mine_api.h"
#include "client/mine/mine_cache.h"
#include "client/quest_station/quest_station_api.h"
#include "client/refinery/refinery_api.h"
#include "client/resource_generator/resource_generator_api.h"
#include "client/trade/trade_destination_api.h"
#include "client/warehouse/client_stock.h"
#include "framework/host/common_locator.h"
#include "model/map/placed_kinds.h"
#include "platform/preferences.h"
#include "world/environment/destinations/construction_environment.h"
#include "world/environment/destinations/factory_environment.h"
#include "world/environment/destinations/live_ops_quest_environment.h"
#include "world/environment/destinations/mine_environment.h"
#include "world/environment/destinations/quest_station_environment.h"
#include "world/environment/destinations/refinery_environment.h"
#include "world/environment/destinations/resource_generator_environment.h"
#include "world/environment/destinations/trade_destination_environment.h"
#include "world/environment/destinations/warehouse_environment.h"

namespace Tavrin::Lumex {

namespace {

// Whether the player has opened the screen of the destination under that mark; every one has without marks.
bool WasVisited(const Preferences* marks, const std::string& key) {
  return marks == nullptr || marks->GetInt(key) != 0;
}

}  // namespace

EnvironmentKind MineEnvironment(MineCache& mines) {
  return {DestinationTypes::Mine, [&mines](const EnvironmentInputs& in) -> std::unique_ptr<IEnvironmentSubSystem> {
            return std::make_unique<MineEnvironmentSubSystem>(in.Context, mines, in.Definitions);
          }};
}

EnvironmentKind WarehouseEnvironment(ClientStock& stock, std::function<int()> playerLevel) {
  return {"Warehouse",
          [&stock, playerLevel =
                       std::move(playerLevel)](const EnvironmentInputs& in) -> std::unique_ptr<IEnvironmentSubSystem> {
            return std::make_unique<WarehouseEnvironmentSubSystem>(in.Context, stock, in.Definitions, playerLevel);
          }};
}

EnvironmentKind TradeDestinationEnvironment(TradeDestinationCache& destinations, ClientStock& stock) {
  return {DestinationTypes::TradeDestination,
          [&destinations, &stock](const EnvironmentInputs& in) -> std::unique_ptr<IEnvironmentSubSystem> {
            return std::make_unique<TradeDestinationEnvironmentSubSystem>(in.Context, destinations, stock,
                                                                          in.Definitions);
          }};
}

EnvironmentKind QuestStationEnvironment(QuestStationCache& stations, const Preferences* marks) {
  return {DestinationTypes::QuestStation,
          [&stations, marks](const EnvironmentInputs& in) -> std::unique_ptr<IEnvironmentSubSystem> {
            return std::make_unique<QuestStationEnvironmentSubSystem>(
                in.Context, stations, in.Definitions,
                [marks](const QuestStation& station) { return WasVisited(marks, GetVisitedKey(station)); });
          }};
}

EnvironmentKind RefineryEnvironment(RefineryCache& refineries) {
  return {DestinationTypes::Refinery,
          [&refineries](const EnvironmentInputs& in) -> std::unique_ptr<IEnvironmentSubSystem> {
            return std::make_unique<RefineryEnvironmentSubSystem>(in.Context, refineries, in.Definitions);
          }};
}

EnvironmentKind ResourceGeneratorEnvironment(ResourceGeneratorCache& generators) {
  return {DestinationTypes::ResourceGenerator,
          [&generators](const EnvironmentInputs& in) -> std::unique_ptr<IEnvironmentSubSystem> {
            return std::make_unique<ResourceGeneratorEnvironmentSubSystem>(in.Context, generators, in.Definitions);
          }};
}

EnvironmentKind ConstructionEnvironment(ConstructionApi& constructions, const Preferences* marks) {
  return {DestinationTypes::Construction,
          [&constructions, marks](const EnvironmentInputs& in) -> std::unique_ptr<IEnvironmentSubSystem> {
            return std::make_unique<ConstructionEnvironmentSubSystem>(
                in.Context, ConstructionSites::Of(constructions), in.Definitions,
                [marks](const Construction& site) { return WasVisited(marks, GetVisitedKey(site)); },
                in.InitializeStage);
          }};
}

EnvironmentKind FactoryEnvironment(FactoryApi& factories) {
  return {DestinationTypes::Factory,
          [&factories](const EnvironmentInputs& in) -> std::unique_ptr<IEnvironmentSubSystem> {
            return std::make_unique<FactoryEnvironmentSubSystem>(
                in.Context,
                [&factories]() -> const Factory* {
                  const auto& factory = factories.CurrentFactory();
                  return factory ? &*factory : nullptr;
                },
                in.Definitions, [name = in.Definition.Name] { return name; });
          }};
}

EnvironmentKind LiveOpsEventEnvironment(LiveOpsEventApi& liveOps) {
  return {DestinationTypes::LiveOpsEvent,
          [&liveOps](const EnvironmentInputs& in) -> std::unique_ptr<IEnvironmentSubSystem> {
            return std::make_unique<LiveOpsEventQuestEnvironmentSubSystem>(in.Context, liveOps.LiveOpsEvent(),
                                                                           liveOps.EventQuests(), in.Definitions);
          }};
}

EnvironmentKind BranchOfficeEnvironment(BranchOfficeEnvironmentSubSystem::OfficesOnMap offices) {
  return {BranchOfficeEnvironmentSubSystem::DestinationType,
          [offices = std::move(offices)](const EnvironmentInputs& in) -> std::unique_ptr<IEnvironmentSubSystem> {
            return std::make_unique<BranchOfficeEnvironmentSubSystem>(in.Context, offices, in.Definitions);
          }};
}

EnvironmentKind LongDistanceEnvironment(LongDistanceEnvironmentSubSystem::LineOfMap lines) {
  return {DestinationTypes::LongDistanceDestination,
          [lines = std::move(lines)](const EnvironmentInputs& in) -> std::unique_ptr<IEnvironmentSubSystem> {
            return std::make_unique<LongDistanceEnvironmentSubSystem>(in.Context, lines, *in.LongDistanceStations,
                                                                      in.Definitions);
          }};
}

namespace {

// The client's part of that type, which the maker of a kind's row reads.
template <typename Part>
std::shared_ptr<Part> PartOf(const CommonLocator& client) {
  std::shared_ptr<Part> part = client.TryGet<Part>();
  if (!part) {
    throw std::logic_error("The map's kinds need the client's " + ShortTypeName(typeid(Part)));
  }
  return part;
}

using MakeKind = EnvironmentKind (*)(const CommonLocator& client, const Preferences* marks);

// The maker of each placed kind's row, by its type text.
const std::pair<std::string_view, MakeKind> KindMakers[] = {
    {DestinationTypes::Mine,
     [](const CommonLocator& client, const Preferences*) { return MineEnvironment(PartOf<MineApi>(client)->Mines()); }},
    {WarehouseEnvironmentSubSystem::DestinationType,
     [](const CommonLocator& client, const Preferences*) {
       return WarehouseEnvironment(*PartOf<ClientStock>(client), [level = PartOf<PlayerLevelApi>(client)] {
         return static_cast<int>(level->Level());
       });
     }},
    {DestinationTypes::TradeDestination,
     [](const CommonLocator& client, const Preferences*) {
       return TradeDestinationEnvironment(PartOf<TradeDestinationApi>(client)->Destinations(),
                                          *PartOf<ClientStock>(client));
     }},
    {DestinationTypes::QuestStation,
     [](const CommonLocator& client, const Preferences* marks) {
       return QuestStationEnvironment(PartOf<QuestStationApi>(client)->Stations(), marks);
     }},
    {DestinationTypes::Refinery,
     [](const CommonLocator& client, const Preferences*) {
       return RefineryEnvironment(PartOf<RefineryApi>(client)->Refineries());
     }},
    {DestinationTypes::ResourceGenerator,
     [](const CommonLocator& client, const Preferences*) {
       return ResourceGeneratorEnvironment(PartOf<ResourceGeneratorApi>(client)->Generators());
     }},
    {DestinationTypes::Construction,
     [](const CommonLocator& client, const Preferences* marks) {
       return ConstructionEnvironment(*PartOf<ConstructionApi>(client), marks);
     }},
    {DestinationTypes::Factory,
     [](const CommonLocator& client, const Preferences*) { return FactoryEnvironment(*PartOf<FactoryApi>(client)); }},
    {DestinationTypes::LiveOpsEvent,
     [](const CommonLocator& client, const Preferences*) {
       return LiveOpsEventEnvironment(*PartOf<LiveOpsEventApi>(client));
     }},
    {BranchOfficeEnvironmentSubSystem::DestinationType,
     [](const CommonLocator& client, const Preferences*) {
       return BranchOfficeEnvironment(
           [offices = PartOf<BranchOfficeApi>(client)](Id mapId) { return offices->GetBranchOfficesByMapId(mapId); });
     }},
    {DestinationTypes::LongDistanceDestination,
     [](const CommonLocator& client, const Preferences*) {
       return LongDistanceEnvironment(
           [lines = PartOf<LongDistanceDestinationApi>(client)](Id mapId) -> const LongDistanceDestination* {
             for (const LongDistanceDestination& line : lines->AllDestinations()) {
               if (line.MapId == mapId) {
                 return lines->GetById(line.Id);
               }
             }
             return nullptr;
           });
     }},
};

}  // namespace

std::vector<EnvironmentKind> MapEnvironmentKinds(const CommonLocator& client, const Preferences* marks) {
  std::vector<EnvironmentKind> kinds;
  for (const PlacedKind& placed : PlacedKinds().Kinds()) {
    if (!placed.HasEnvironment) {
      continue;
    }
    const auto maker = std::ranges::find(KindMakers, placed.Type, &std::pair<std::string_view, MakeKind>::first);
    if (maker == std::end(KindMakers)) {
      throw std::logic_error("The placed kind " + std::string(placed.Type) + " has no environment");
    }
    kinds.push_back(maker->second(client, marks));
  }
  return kinds;
}

std::vector<std::string_view> TypesOf(const std::vector<EnvironmentKind>& kinds) {
  std::vector<std::string_view> types;
  for (const EnvironmentKind& kind : kinds) {
    types.push_back(kind.Type);
  }
  return types;
}

}  // namespace Tavrin::Lumex
