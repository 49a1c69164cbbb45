// A new player on the shipped content, through the client APIs as the program wires them, over the real request road
// and the save folder's files, on a virtual clock: the coal mine's trips, Colorado's foreman, the iron shaft's building
// site and the mine it becomes, the steel refinery, the coal exchange, the machine works' site and the factory it
// becomes, and the branch office that opens California. Between the links the game server and the client are made again
// over the same folder, and the client's fresh load equals what it had.
//
// The shipped machine works stands on the third map, behind two branch offices and a dozen levels, and asks for planks
// that only that map makes. The chain's content moves its site into Colorado's Mesa and has its stages ask for ore and
// coal, and sets the coal exchange, whose copper ore the works draw into wire, beside it; every other definition is the
// shipped one.
#include <algorithm>
#include <fstream>
#include <functional>

#include <boost/json.hpp>
#include <gmock/gmock.h>

#include "app/client_apis.h"
#include "base/paths.h"
#include "client/destination/assignment_helper.h"
#include "framework/services/log_manager.h"
#include "kernel/collections/random.h"
#include "model/common/context_types.h"
#include "model/construction/construction.h"
#include "model/mine/mine.h"
#include "model/quest_station/quest_station.h"
#include "model/refinery/refinery.h"
#include "model/trade/trade_destination.h"
#include "server/host/game_server.h"
#include "support/manual_delay.h"
#include "support/temporary_folder.h"

namespace Tavrin::Lumex {
namespace {

constexpr std::string_view PlayerId = "chain-player";

// The whole program over one save folder: the game server as the program starts it, and the client's APIs over the
// in-process road.
class Game {
 public:
  Game(const std::filesystem::path& save, const std::filesystem::path& content, ManualClock& clock)
      : clock(clock),
        environment{.Files = RealFileSystem(),
                    .SaveFolder = save,
                    .DefinitionFolders = {content, ContentFolder() / "definitions"},
                    .Clock = clock,
                    .Random = random,
                    .Analytics = analytics,
                    .Worker = worker,
                    .UserUniqueId = std::string(PlayerId),
                    .ClientVersion = "1.0.0",
                    .ApplicationVersion = "1.0.0",
                    .MachineName = "chain"},
        server(environment),
        apis(ClientServices{hub, clock, mainThread, delay.AsDelay()}, versions, storage,
             save / std::string(VersionContentApi::CacheFileName), nullptr, "1.0.0", &preferences) {}

  // The loading screen's steps: the server reads its folder, the client logs in, fetches the content, and loads the
  // user and everything on the continent.
  void Start() {
    server.Server().Initialize().Result();
    ASSERT_TRUE(hub.StartCommunication(LoginRequestModel{std::string(PlayerId)}).Result().IsOk);
    const auto [version, state] = apis.VersionContent->CheckVersionRequest().Result();
    ASSERT_TRUE(version);
    ASSERT_TRUE(apis.VersionContent->LoadVersionContentRequest(*version).Result());
    CopyDefinitions(apis.VersionContent->Content(), *apis.Definitions);
    const GetUserResult user = apis.User->GetUser().Result();
    ASSERT_FALSE(user.HasError()) << user.Error;
    LoadAll();
  }

  void LoadAll() {
    for (Task<Result> load :
         {apis.PlayerLevel->Load(), apis.Continent->Load(), apis.Currency->Load(), apis.Warehouse->Load(),
          apis.TrainsApi->Load(), apis.Dispatchers->Load(), apis.Mines->Load(), apis.Refineries->Load(),
          apis.QuestStations->Load(), apis.Constructions->Load(), apis.Factories->Load(), apis.BranchOffices->Load(),
          apis.TradeDestinations->Load()}) {
      const Result loaded = load.Result();
      ASSERT_FALSE(loaded.HasError()) << loaded.Error;
    }
  }

  // What the client holds of the player: balances, warehouse, trains, every destination, experience and maps. The level
  // rewards are left waiting: the client learns of a new level's reward only from a load.
  std::string ClientState() {
    std::map<Id, std::int32_t> amounts;
    for (const Currency& balance : apis.Currency->Balances().All()) {
      if (balance.Amount != 0) {
        amounts[balance.CurrencyDefinitionId] = balance.Amount;
      }
    }
    std::vector<BranchOffice> offices;
    for (const auto& map : apis.Continent->Maps()) {
      for (const BranchOffice& office : apis.BranchOffices->GetBranchOfficesByMapId(map->Id)) {
        offices.push_back(office);
      }
    }
    return ToJson(amounts) + ToJson(*apis.Stock->TheWarehouse()) + ToJson(apis.Trains->Trains) +
           ToJson(apis.Trains->Center) + ToJson(apis.Mines->Mines().All()) +
           ToJson(apis.Refineries->Refineries().All()) + ToJson(apis.QuestStations->Stations().All()) +
           ToJson(apis.Constructions->All()) + ToJson(apis.Factories->CurrentFactory()) + ToJson(offices) +
           ToJson(apis.TradeDestinations->Destinations().All()) + ToJson(apis.PlayerLevel->Record()->Experience) +
           ToJson(apis.Continent->Maps());
  }

  // The id of the shipped definition of that name.
  template <typename Definition>
  Id Named(std::string_view name) const {
    for (const auto& definition : apis.Definitions->All<Definition>()) {
      if (definition->Name == name) {
        return definition->Id;
      }
    }
    ADD_FAILURE() << "no definition named " << name;
    return 0;
  }

  std::int32_t Balance(std::string_view currency) const {
    return apis.Currency->Balances().Get(Named<CurrencyDefinition>(currency)).Amount;
  }

  Id ActiveMapDefinition() const {
    const Map* map = apis.Continent->ActiveMap();
    return map ? map->Definition.DefinitionId : 0;
  }

  bool ZoneIsOpen(std::string_view name) const {
    const Map* map = apis.Continent->ActiveMap();
    return map &&
           std::ranges::any_of(map->Zones, [&](const Zone& zone) { return zone.Name == name && zone.IsUnlocked; });
  }

  // The mine of the active map that yields the currency, when it is open or, if asked, at all.
  const Mine* MineOf(std::string_view currency, bool open = true) {
    const Id wanted = Named<CurrencyDefinition>(currency);
    const Map* map = apis.Continent->ActiveMap();
    for (const Mine& mine : apis.Mines->Mines().All()) {
      const auto* definition = apis.Definitions->Find(mine.Definition);
      if (map && mine.MapId == map->Id && (mine.Unlocked || !open) && definition &&
          definition->CurrencyDefinitionId.DefinitionId == wanted) {
        return apis.Mines->Mines().Find(mine.Id);
      }
    }
    return nullptr;
  }

  // Rounds of play: trips to mines that came back are claimed, each free train is handed to `send`, and the clock
  // moves ten seconds. Fails when `done` does not hold within `rounds`.
  void PlayUntil(const std::function<bool()>& done, const std::function<void(Id train)>& send, int rounds = 2000) {
    for (int round = 0; round < rounds; ++round) {
      if (done()) {
        return;
      }
      const DateTime now = clock.UtcNow();
      std::vector<Train> trains;
      for (const auto& [id, train] : apis.Trains->Trains) {
        trains.push_back(train);
      }
      for (const Train& train : trains) {
        if (train.AssigneeData && !train.AssigneeData->HasAssignmentEnded(now)) {
          ASSERT_NO_FATAL_FAILURE(ExpectTripFound(train));
          continue;
        }
        if (train.AssigneeData && train.AssigneeData->IsClaimable) {
          ASSERT_NO_FATAL_FAILURE(Claim(train));
        }
        send(train.Id);
      }
      clock.Advance(TimeSpan::FromSeconds(10));
    }
    ASSERT_TRUE(done()) << "not reached in " << rounds << " rounds";
  }

  // Each kind of destination that the server sends trains to is a kind that the client registered: the train's
  // destination is found through its type, on a map of the player's, and so is its trip, with the train's timers. A
  // quest station or a building site drops its trips when its task is done, and a train still on its way then has
  // none there.
  void ExpectTripFound(const Train& train) {
    const std::string& type = train.AssigneeData->DestinationType;
    ASSERT_NE(apis.Table.Kinds->Find(type), nullptr) << type << " is not a kind that the client registered";
    const AssignmentHelper trips(*apis.Table.Kinds);
    const Id mapId = trips.GetAssignmentMapId(&train);
    EXPECT_TRUE(std::ranges::any_of(apis.Continent->Maps(), [&](const auto& map) { return map && map->Id == mapId; }))
        << type << " trip on map " << mapId;
    if (const Assignment* trip = trips.GetAssignment(&train)) {
      EXPECT_EQ(trip->TimerData, train.AssigneeData->TimerData) << type;
    } else {
      EXPECT_THAT(type, testing::AnyOf(Construction::DestinationType, QuestStation::DestinationType))
          << "the " << type << " holds no trip of train " << train.Id;
    }
  }

  // Brings in a trip that came back: a mine's load, a refinery's delivery or its product, or a trade.
  void Claim(const Train& train) {
    Result claimed;
    const std::string& kind = train.AssigneeData->DestinationType;
    if (kind == Mine::DestinationType) {
      claimed = apis.Mines->ClaimAssignment(train.Id).Result();
    } else if (kind == Refinery::DestinationType) {
      const Refinery* refinery = apis.Refineries->Refineries().Find(train.AssigneeData->DestinationId);
      ASSERT_NE(refinery, nullptr);
      claimed = std::ranges::find(refinery->SendAssignments, train.Id) != refinery->SendAssignments.end()
                    ? apis.Refineries->ClaimSendAssignment(train.Id).Result()
                    : apis.Refineries->ClaimFetchAssignment(train.Id).Result();
    } else if (kind == TradeDestination::DestinationType) {
      claimed = apis.TradeDestinations->ClaimAssignment(train.Id).Result();
    }
    ASSERT_FALSE(claimed.HasError()) << kind << ": " << claimed.Error;
  }

  // Sends the train to the active map's mine of the currency; refused while the dispatchers are out.
  void SendToMine(Id train, std::string_view currency) {
    if (const auto* mine = MineOf(currency)) {
      (void)apis.Mines->CreateAssignment(train, mine->Id).Result();
    }
  }

  ManualClock& clock;
  Xoshiro256p random{5};
  NoAnalytics analytics;
  InlineExecutor worker;
  ServerEnvironment environment;
  GameServer server;
  DispatcherThreading mainThread;
  Tavrin::Testing::ManualDelay delay{clock};
  CommunicationHub hub{clock, mainThread, delay.AsDelay(),
                       std::make_unique<InProcessCommunicationLayer>(server.Server())};
  Preferences preferences;
  ClientVersionHelper versions{preferences, "1.0.0"};
  LocalStorageHelper storage{
      preferences, {.DeviceIdentifier = std::string(PlayerId), .PackageIdentifier = "chain"}, clock};
  ClientApis apis;
};

class DestinationChain : public testing::Test {
 protected:
  void SetUp() override {
    // Each trip makes a handful of requests: the server's debug lines would bury the failures.
    LogManager::SetMinimumLevel(LogLevel::Warning);
    RegisterContextDataTypes(TypeRegistry::Global());
    MoveTheMachineWorksToColorado();
    Restart();
  }
  // Every level is written again, as the log starts, for the tests that run after this one in the same process.
  void TearDown() override { LogManager::SetMinimumLevel(LogLevel::Trace); }

  static constexpr std::int64_t WorksSpawn = 3007;
  static constexpr std::int64_t ExchangeSpawn = 1010;
  static constexpr std::int64_t CoalExchange = 901;

  // Writes the chain's three changed definition files, which take the place of the shipped ones.
  void MoveTheMachineWorksToColorado() {
    const auto edit = [&](std::string_view dataKey, const std::function<void(boost::json::object & data)>& change) {
      const std::string name = std::string(dataKey) + ".json";
      boost::json::value file = boost::json::parse(ReadFile(ContentFolder() / "definitions" / name));
      change(file.as_object()["Data"].as_object());
      std::ofstream(content.Path() / name) << boost::json::serialize(file);
    };
    edit("MapDefinitions", [](boost::json::object& maps) {
      for (auto& zone : maps["1"].as_object()["ZoneDefinitions"].as_array()) {
        if (zone.as_object()["Name"] == "Mesa") {
          auto& miniZone = zone.as_object()["MiniZoneDefinitions"].as_array()[0].as_object();
          miniZone["Constructions"].as_array().push_back(boost::json::object{{"DefinitionId", WorksSpawn}});
          miniZone["TradeDestinations"].as_array().push_back(boost::json::object{{"DefinitionId", ExchangeSpawn}});
        }
      }
    });
    edit("SpawnDefinitions", [](boost::json::object& spawns) {
      spawns[std::to_string(WorksSpawn)].as_object()["MiniZoneName"] = "Mesa_1";
      spawns[std::to_string(ExchangeSpawn)] =
          boost::json::object{{"Id", ExchangeSpawn},        {"Name", "TradePost_CoalExchange"},
                              {"Type", "TradeDestination"}, {"Selection", {{"DefinitionId", CoalExchange}}},
                              {"MiniZoneName", "Mesa_1"},   {"SpawnDependencies", boost::json::array()}};
    });
    edit("ConstructionDefinitions", [](boost::json::object& sites) {
      auto& stages = sites["805"].as_object()["TaskDefinitions"].as_array();
      ASSERT_EQ(stages.size(), 2);
      for (const auto& [index, currency] : {std::pair{0, 102}, std::pair{1, 101}}) {
        auto& stage = stages[index].as_object();
        stage["CurrencyDefinitionId"].as_object()["DefinitionId"] = currency;
        stage["Amount"] = 20;
      }
    });
  }

  // Closes the game and opens it again over the same folder; what the client held reads back the same.
  void Restart() {
    const std::string left = game ? game->ClientState() : std::string();
    game.reset();
    game = std::make_unique<Game>(save.Path(), content.Path(), clock);
    ASSERT_NO_FATAL_FAILURE(game->Start());
    if (!left.empty()) {
      EXPECT_EQ(game->ClientState(), left);
    }
  }

  // Sends trains to the quest station until its current task is claimed.
  void Serve(Id station) {
    Game& g = *game;
    const auto* before = g.apis.QuestStations->Stations().Find(station);
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(before->CurrentQuestTask);
    const std::int32_t task = before->CurrentQuestTask->DefinitionIndex;
    bool claimed = false;
    g.PlayUntil([&] { return claimed; },
                [&](Id train) {
                  if (!claimed && !g.apis.QuestStations->ClaimQuest(station).Result().HasError()) {
                    claimed = true;
                  }
                  if (!claimed) {
                    (void)g.apis.QuestStations->CreateAssignment(train, station).Result();
                  }
                });
    const auto* after = g.apis.QuestStations->Stations().Find(station);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(!after->CurrentQuestTask || after->CurrentQuestTask->DefinitionIndex > task);
  }

  void Collect(std::string_view currency, std::int32_t amount) {
    game->PlayUntil([&] { return game->Balance(currency) >= amount; },
                    [&](Id train) { game->SendToMine(train, currency); });
  }

  // Supplies the site stage by stage, from the mine of each stage's resource, until it is completed.
  void Build(Id site) {
    Game& g = *game;
    g.PlayUntil([&] { return g.apis.Constructions->GetConstruction(site)->IsCompleted; },
                [&](Id train) {
                  Construction& copy = *g.apis.Constructions->GetConstruction(site);
                  if (copy.IsCompleted) {
                    return;
                  }
                  if (g.apis.Constructions->IsCurrentTaskFinished(copy, clock.UtcNow())) {
                    const auto completed = g.apis.Constructions->CompleteConstruction(site).Result();
                    ASSERT_FALSE(completed.HasError()) << completed.Error;
                    return;
                  }
                  const auto* definition = g.apis.Definitions->Find(copy.DefinitionId);
                  ASSERT_NE(definition, nullptr);
                  const auto* stage = definition->Task(copy.CurrentConstructionTask.DefinitionIndex);
                  ASSERT_NE(stage, nullptr);
                  const auto* resource = g.apis.Definitions->Find(stage->CurrencyDefinitionId);
                  ASSERT_NE(resource, nullptr);
                  if (g.Balance(resource->Name) < 10) {
                    g.SendToMine(train, resource->Name);
                  } else {
                    // A send the site refuses leaves it waiting, and the next turn tries again.
                    (void)g.apis.Constructions->CreateAssignment(train, site).Result();
                  }
                });
  }

  Tavrin::Testing::TemporaryFolder save;
  Tavrin::Testing::TemporaryFolder content;
  ManualClock clock{DateTime::FromDate(2027, 1, 4, 12)};
  std::unique_ptr<Game> game;
};

TEST_F(DestinationChain, ANewPlayerMinesServesBuildsRefinesAndMovesOnAcrossRestarts) {
  ASSERT_EQ(game->ActiveMapDefinition(), game->Named<MapDefinition>("Colorado"));
  ASSERT_NE(game->MineOf("Coal"), nullptr);

  // The coal mine's trips fill the warehouse with what the foreman and the iron shaft ask for.
  ASSERT_NO_FATAL_FAILURE(Collect("Coal", 110));
  ASSERT_NO_FATAL_FAILURE(Restart());

  // The foreman's first task; its experience opens Iron Ridge.
  const QuestStation* foreman = game->apis.QuestStations->Stations().FindByDefinition(
      game->Named<QuestStationDefinition>("ColoradoForeman"), game->apis.Continent->ActiveMap()->Id);
  ASSERT_NE(foreman, nullptr);
  const Id station = foreman->Id;
  ASSERT_NO_FATAL_FAILURE(Serve(station));
  EXPECT_GE(game->apis.PlayerLevel->Level(), 2);
  ASSERT_FALSE(game->apis.Continent->Load().Result().HasError());
  EXPECT_TRUE(game->ZoneIsOpen("IronRidge"));
  ASSERT_NO_FATAL_FAILURE(Restart());

  // The iron shaft's site, supplied stage by stage, becomes the iron ore mine.
  const Construction* shaft = game->apis.Constructions->GetConstructionByDefinitionId(
      game->Named<ConstructionDefinition>("ColoradoIronShaft"), game->apis.Continent->ActiveMap()->Id);
  ASSERT_NE(shaft, nullptr);
  ASSERT_NO_FATAL_FAILURE(Build(shaft->Id));
  const Mine* built = game->MineOf("IronOre", false);
  ASSERT_NE(built, nullptr) << "the finished site is the iron ore mine";
  EXPECT_FALSE(built->Unlocked);
  ASSERT_NO_FATAL_FAILURE(Restart());
  const Result unlocked = game->apis.Mines->Unlock(game->MineOf("IronOre", false)->Id).Result();
  ASSERT_FALSE(unlocked.HasError()) << unlocked.Error;
  ASSERT_NE(game->MineOf("IronOre"), nullptr);

  // The foreman wants ore from the new mine; the experience opens the Mesa, with the refinery and the branch office.
  ASSERT_NO_FATAL_FAILURE(Collect("IronOre", 60));
  ASSERT_NO_FATAL_FAILURE(Serve(station));
  ASSERT_FALSE(game->apis.Continent->Load().Result().HasError());
  EXPECT_TRUE(game->ZoneIsOpen("Mesa"));
  ASSERT_NO_FATAL_FAILURE(Restart());

  // The steel refinery: its inputs brought, two runs started and finished.
  ASSERT_EQ(game->apis.Refineries->Refineries().All().size(), 1);
  const Refinery refinery = game->apis.Refineries->Refineries().All().front();
  ASSERT_EQ(refinery.Definition.DefinitionId, game->Named<RefineryDefinition>("SteelRefinery"));
  const std::int32_t steel = game->Balance("Steel");
  for (int run = 0; run < 2; ++run) {
    for (const std::string_view input : {"IronOre", "Coal"}) {
      bool delivered = false;
      ASSERT_NO_FATAL_FAILURE(game->PlayUntil(
          [&] { return delivered; },
          [&](Id train) {
            delivered =
                delivered ||
                !game->apis.Refineries->CreateSendAssignment(train, refinery.Id, game->Named<CurrencyDefinition>(input))
                     .Result()
                     .HasError();
          }));
    }
    bool started = false;
    bool finished = false;
    ASSERT_NO_FATAL_FAILURE(
        game->PlayUntil([&] { return finished; },
                        [&](Id /*train*/) {
                          if (!started) {
                            started = !game->apis.Refineries->StartProduction(refinery.Id, 0).Result().HasError();
                          } else if (!finished) {
                            finished = !game->apis.Refineries->FinishProduction(refinery.Id, 0).Result().HasError();
                          }
                        }));
  }
  EXPECT_GT(game->Balance("Steel"), steel) << "a finished run lands its steel in the warehouse";
  ASSERT_NO_FATAL_FAILURE(Restart());

  // The machine works' site becomes the continent's factory.
  const Construction* works = game->apis.Constructions->GetConstructionByDefinitionId(
      game->Named<ConstructionDefinition>("OhioMachineWorks"), game->apis.Continent->ActiveMap()->Id);
  ASSERT_NE(works, nullptr);
  ASSERT_FALSE(game->apis.Factories->CurrentFactory());
  ASSERT_NO_FATAL_FAILURE(Build(works->Id));
  ASSERT_TRUE(game->apis.Factories->CurrentFactory()) << "the finished site is the machine works";
  EXPECT_EQ(game->apis.Factories->CurrentFactory()->DefinitionId.DefinitionId,
            game->Named<FactoryDefinition>("MachineWorks"));
  ASSERT_NO_FATAL_FAILURE(Restart());

  // Coal traded at the exchange for copper ore.
  const TradeDestination* exchange = game->apis.TradeDestinations->GetTradeDestinationByDefinitionId(CoalExchange);
  ASSERT_NE(exchange, nullptr);
  const Id exchangeId = exchange->Id;
  ASSERT_NO_FATAL_FAILURE(
      game->PlayUntil([&] { return game->Balance("CopperOre") >= 4; },
                      [&](Id train) {
                        if (game->Balance("Coal") < 10) {
                          game->SendToMine(train, "Coal");
                        } else {
                          (void)game->apis.TradeDestinations->CreateAssignment(train, exchangeId).Result();
                        }
                      }));
  ASSERT_NO_FATAL_FAILURE(Restart());

  // A run of wire, from copper ore and coal, started before a restart and claimed from the storage after it.
  const std::int32_t wire = game->Balance("Wire");
  const std::int32_t copperBefore = game->Balance("CopperOre");
  const auto recipe = Selection<FactoryRecipeDefinition>(game->Named<FactoryRecipeDefinition>("Wire"));
  const auto started = game->apis.Factories->StartProduction(recipe).Result();
  ASSERT_FALSE(started.HasError()) << started.Error;
  EXPECT_EQ(game->Balance("CopperOre"), copperBefore - 4);
  ASSERT_NO_FATAL_FAILURE(Restart());
  clock.Advance(TimeSpan::FromSeconds(game->apis.Definitions->Find(recipe)->ProductionTime));
  const Factory factory = *game->apis.Factories->CurrentFactory();
  const auto claimed = game->apis.Factories->FinishProduction(factory.StorageSlots.front().SlotIndex).Result();
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  EXPECT_EQ(game->Balance("Wire"), wire + 4);
  ASSERT_NO_FATAL_FAILURE(Restart());

  // The foreman's last task brings the level that California asks for; coal sold pays for the branch office.
  ASSERT_NO_FATAL_FAILURE(Collect("Coal", 60));
  ASSERT_NO_FATAL_FAILURE(Serve(station));
  const BranchOffice* office = nullptr;
  for (const BranchOffice& each :
       game->apis.BranchOffices->GetBranchOfficesByMapId(game->apis.Continent->ActiveMap()->Id)) {
    office = game->apis.BranchOffices->GetBranchOffice(each.Id);
  }
  ASSERT_NE(office, nullptr);
  const Id officeId = office->Id;
  const auto* price = game->apis.Definitions->Find<BranchOfficeDefinition>(office->DefinitionId);
  ASSERT_NE(price, nullptr);
  ASSERT_FALSE(price->UnlockPrice.empty());
  const std::int32_t coins = price->UnlockPrice.front().Amount;
  const Id coal = game->Named<CurrencyDefinition>("Coal");
  ASSERT_NO_FATAL_FAILURE(
      game->PlayUntil([&] { return game->Balance("Coins") >= coins; },
                      [&](Id train) {
                        if (const std::int32_t held = game->Balance("Coal"); held > 0) {
                          ASSERT_FALSE(game->apis.Warehouse->Sell(MakeTransaction(coal, held)).Result().HasError());
                        }
                        game->SendToMine(train, "Coal");
                      }));
  ASSERT_NO_FATAL_FAILURE(Restart());

  const std::int32_t held = game->Balance("Coins");
  const auto paid = game->apis.BranchOffices->Unlock(officeId).Result();
  ASSERT_FALSE(paid.HasError()) << paid.Error;
  EXPECT_EQ(game->Balance("Coins"), held - coins);
  ASSERT_FALSE(game->apis.Continent->Load().Result().HasError());
  EXPECT_EQ(game->ActiveMapDefinition(), game->Named<MapDefinition>("California"));
  ASSERT_NO_FATAL_FAILURE(game->LoadAll());
  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_EQ(game->ActiveMapDefinition(), game->Named<MapDefinition>("California"));
  EXPECT_EQ(game->apis.Continent->Maps().size(), 2) << "Colorado is kept";
  const std::vector<BranchOffice> next =
      game->apis.BranchOffices->GetBranchOfficesByMapId(game->apis.Continent->ActiveMap()->Id);
  ASSERT_EQ(next.size(), 1);
  EXPECT_EQ(next.front().DefinitionId, game->Named<BranchOfficeDefinition>("BranchOffice2"));
  EXPECT_FALSE(next.front().Unlocked);
}

}  // namespace
}  // namespace Tavrin::Lumex
