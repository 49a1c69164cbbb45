/*
 * Builds the list of rows from which a map makes its environment subsystems. Work happens in two
 * stages: MapEnvironmentKinds runs a kind's entry in the table once to find its part of the
 * client, and the maker it returns runs later, with a map's inputs, to create the subsystem. A
 * missing client part therefore fails while the list is built, not when a map is set down. Many
 * makers hold references into the client, so the client's parts must outlive both the rows and the
 * subsystems made from them.
 */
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
#include "model/construction/construction.h"
#include "model/factory/factory.h"
#include "model/live_ops/live_ops.h"
#include "model/long_distance/long_distance.h"
#include "model/map/placed_kinds.h"
#include "model/mine/mine.h"
#include "model/quest_station/quest_station.h"
#include "model/refinery/refinery.h"
#include "model/resource_generator/resource_generator.h"
#include "model/trade/trade_destination.h"
#include "platform/preferences.h"
#include "world/environment/destinations/branch_office_environment.h"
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
  // The null test comes first, so the marks are read only when there are some; a stored number
  // other than 0 means visited.
  return marks == nullptr || marks->GetInt(key) != 0;
}

// The client's part of that type, which the row of a kind reads.
template <typename Part>
std::shared_ptr<Part> PartOf(const CommonLocator& client) {
  // A missing part comes back as an empty pointer and is turned into an exception naming its type,
  // so callers can dereference the result without a test of their own.
  std::shared_ptr<Part> part = client.TryGet<Part>();
  if (!part) {
    throw std::logic_error("The map's kinds need the client's " + ShortTypeName(typeid(Part)));
  }
  return part;
}

using Subsystem = std::unique_ptr<IEnvironmentSubSystem>;
using MakeKind = EnvironmentKind::Maker (*)(const CommonLocator& client, const Preferences* marks);

// Each placed kind's row, by its type text: what makes its subsystem over the client's copy of its destinations.
const std::pair<std::string_view, MakeKind> KindMakers[] = {
    {Mine::DestinationType, [](const CommonLocator& client,
                               const Preferences*) { return MineEnvironment(PartOf<MineApi>(client)->Mines()).Make; }},
    {WarehouseEnvironmentSubSystem::DestinationType,
     [](const CommonLocator& client, const Preferences*) -> EnvironmentKind::Maker {
       // The warehouse's level follows the player's.
       return [&stock = *PartOf<ClientStock>(client),
               level = PartOf<PlayerLevelApi>(client)](const EnvironmentInputs& in) {
         // The level is read through the function on each call, so a level gained while the map
         // stands is seen without making the subsystem again. The level part is shared by the
         // closure and stays alive with it, while the stock is held by reference and needs another
         // owner.
         return Subsystem(std::make_unique<WarehouseEnvironmentSubSystem>(
             in.Context, stock, in.Definitions, [level] { return static_cast<int>(level->Level()); }));
       };
     }},
    {TradeDestination::DestinationType,
     [](const CommonLocator& client, const Preferences*) -> EnvironmentKind::Maker {
       // The shared pointers from PartOf are temporaries that end with this statement. The closure
       // keeps plain references, so something else must hold the trade part and the stock for as
       // long as the maker and its subsystem are used.
       return [&posts = PartOf<TradeDestinationApi>(client)->Destinations(),
               &stock = *PartOf<ClientStock>(client)](const EnvironmentInputs& in) {
         return Subsystem(
             std::make_unique<TradeDestinationEnvironmentSubSystem>(in.Context, posts, stock, in.Definitions));
       };
     }},
    {QuestStation::DestinationType,
     [](const CommonLocator& client, const Preferences* marks) -> EnvironmentKind::Maker {
       return [&stations = PartOf<QuestStationApi>(client)->Stations(), marks](const EnvironmentInputs& in) {
         // The subsystem receives a function rather than an answer, so a mark set after the map
         // was loaded counts the next time it asks. `marks` is a bare pointer and, unless null,
         // must outlive the subsystem.
         return Subsystem(std::make_unique<QuestStationEnvironmentSubSystem>(
             in.Context, stations, in.Definitions,
             [marks](const QuestStation& station) { return WasVisited(marks, GetVisitedKey(station)); }));
       };
     }},
    {Refinery::DestinationType,
     [](const CommonLocator& client, const Preferences*) -> EnvironmentKind::Maker {
       return [&refineries = PartOf<RefineryApi>(client)->Refineries()](const EnvironmentInputs& in) {
         return Subsystem(std::make_unique<RefineryEnvironmentSubSystem>(in.Context, refineries, in.Definitions));
       };
     }},
    {ResourceGenerator::DestinationType,
     [](const CommonLocator& client, const Preferences*) -> EnvironmentKind::Maker {
       return [&generators = PartOf<ResourceGeneratorApi>(client)->Generators()](const EnvironmentInputs& in) {
         return Subsystem(
             std::make_unique<ResourceGeneratorEnvironmentSubSystem>(in.Context, generators, in.Definitions));
       };
     }},
    {Construction::DestinationType,
     [](const CommonLocator& client, const Preferences* marks) -> EnvironmentKind::Maker {
       return [&sites = *PartOf<ConstructionApi>(client), marks](const EnvironmentInputs& in) {
         // The view of the sites is made anew for each subsystem, over the same client part.
         // InitializeStage comes from the map's inputs, so this kind depends on the map world for
         // showing a site's stage.
         return Subsystem(std::make_unique<ConstructionEnvironmentSubSystem>(
             in.Context, ConstructionSites::Of(sites), in.Definitions,
             [marks](const Construction& site) { return WasVisited(marks, GetVisitedKey(site)); }, in.InitializeStage));
       };
     }},
    {Factory::DestinationType,
     [](const CommonLocator& client, const Preferences*) -> EnvironmentKind::Maker {
       return [&factories = *PartOf<FactoryApi>(client)](const EnvironmentInputs& in) {
         // The factory is asked for on each call instead of being captured, since the current one
         // can change or be absent, which gives null. The map's name is copied into its own
         // closure because `in` holds just a reference to the map definition.
         return Subsystem(std::make_unique<FactoryEnvironmentSubSystem>(
             in.Context,
             [&factories]() -> const Factory* {
               const auto& factory = factories.CurrentFactory();
               return factory ? &*factory : nullptr;
             },
             in.Definitions, [name = in.Definition.Name] { return name; }));
       };
     }},
    {LiveOpsEventQuest::DestinationType,
     [](const CommonLocator& client, const Preferences*) -> EnvironmentKind::Maker {
       // The running live event, whose quests stand on the maps where their spawn points are.
       return [&liveOps = *PartOf<LiveOpsEventApi>(client)](const EnvironmentInputs& in) {
         // The event and its quests are read when a map's subsystem is made, not when the row is,
         // so each map set down starts from what the client has at that time.
         return Subsystem(std::make_unique<LiveOpsEventQuestEnvironmentSubSystem>(
             in.Context, liveOps.LiveOpsEvent(), liveOps.EventQuests(), in.Definitions));
       };
     }},
    {BranchOfficeEnvironmentSubSystem::DestinationType,
     [](const CommonLocator& client, const Preferences*) -> EnvironmentKind::Maker {
       // The closure shares ownership of the branch office part, and the inner function takes a
       // copy of that pointer, so the part stays alive as long as the subsystem keeps the
       // function.
       return [offices = PartOf<BranchOfficeApi>(client)](const EnvironmentInputs& in) {
         return Subsystem(std::make_unique<BranchOfficeEnvironmentSubSystem>(
             in.Context, [offices](Id mapId) { return offices->GetBranchOfficesByMapId(mapId); }, in.Definitions));
       };
     }},
    {LongDistanceDestinationSlot::DestinationType,
     [](const CommonLocator& client, const Preferences*) {
       // Just the maker is taken from the finished row; MapEnvironmentKinds pairs it with the type
       // text of the placed kind.
       return LongDistanceEnvironment(
                  [lines = PartOf<LongDistanceDestinationApi>(client)](Id mapId) -> const LongDistanceDestination* {
                    for (const LongDistanceDestination& line : lines->AllDestinations()) {
                      // The first line on the map wins. With lines on maps 1 and 2, asking for map
                      // 2 gives the second line and asking for map 3 gives null.
                      if (line.MapId == mapId) {
                        return lines->GetById(line.Id);
                      }
                    }
                    return nullptr;
                  })
           .Make;
     }},
};

}  // namespace

EnvironmentKind MineEnvironment(MineCache& mines) {
  // The cache is captured by reference, so it must outlive the row and each subsystem made from
  // it.
  return {Mine::DestinationType, [&mines](const EnvironmentInputs& in) -> std::unique_ptr<IEnvironmentSubSystem> {
            return std::make_unique<MineEnvironmentSubSystem>(in.Context, mines, in.Definitions);
          }};
}

EnvironmentKind LongDistanceEnvironment(LongDistanceEnvironmentSubSystem::LineOfMap lines) {
  return {LongDistanceDestinationSlot::DestinationType,
          [lines = std::move(lines)](const EnvironmentInputs& in) -> std::unique_ptr<IEnvironmentSubSystem> {
            // `lines` is passed on without being moved from, so the maker can run again for
            // another map. The station list is a pointer that defaults to null, so the inputs must
            // carry a list, even an empty one, before this maker runs.
            return std::make_unique<LongDistanceEnvironmentSubSystem>(in.Context, lines, *in.LongDistanceStations,
                                                                      in.Definitions);
          }};
}

std::vector<EnvironmentKind> MapEnvironmentKinds(const CommonLocator& client, const Preferences* marks) {
  // This pass checks the table against the model and the loop below checks the model against the
  // table. Together they catch a kind added on one side alone: a maker without a placed kind stops
  // here, before any maker has run, and a placed kind without a maker stops below.
  for (const auto& [type, make] : KindMakers) {
    const PlacedKind* placed = PlacedKinds().Find(type);
    if (placed == nullptr || !placed->HasEnvironment) {
      throw std::logic_error("The environment of " + std::string(type) + " is made for no placed kind that has one");
    }
  }
  std::vector<EnvironmentKind> kinds;
  for (const PlacedKind& placed : PlacedKinds().Kinds()) {
    if (!placed.HasEnvironment) {
      continue;
    }
    // The search compares type texts, so an entry's position in the table has no effect on the
    // order of the result.
    const auto maker = std::ranges::find(KindMakers, placed.Type, &std::pair<std::string_view, MakeKind>::first);
    if (maker == std::end(KindMakers)) {
      throw std::logic_error("The placed kind " + std::string(placed.Type) + " has no environment");
    }
    // The table's function runs at once, and this is where a missing client part throws; the
    // subsystem itself is not made yet.
    kinds.push_back({placed.Type, maker->second(client, marks)});
  }
  return kinds;
}

std::vector<std::string_view> TypesOf(const std::vector<EnvironmentKind>& kinds) {
  std::vector<std::string_view> types;
  for (const EnvironmentKind& kind : kinds) {
    // Views are copied, not the text, so the characters behind the rows' types must outlive the
    // returned list.
    types.push_back(kind.Type);
  }
  return types;
}

}  // namespace Tavrin::Lumex
