#include "world/environment/environment_kinds.h"

#include "client/construction/construction_api.h"
#include "client/factory/factory_api.h"
#include "client/live_ops/live_ops_api.h"
#include "client/mine/mine_cache.h"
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

std::vector<std::string_view> TypesOf(const std::vector<EnvironmentKind>& kinds) {
  std::vector<std::string_view> types;
  for (const EnvironmentKind& kind : kinds) {
    types.push_back(kind.Type);
  }
  return types;
}

}  // namespace Tavrin::Lumex
