// A new player through the client APIs, over the real request road and real files: the first login makes the account,
// level and continent; a train goes to the mine, comes back and is claimed; the mine is upgraded; the player levels
// up; and after a restart of the whole program over the same folder every copy reads back as it was left.
#include <gmock/gmock.h>

#include "client/currency/currency_api.h"
#include "client/level/player_level_api.h"
#include "client/map/continent_api.h"
#include "client/mine/mine_api.h"
#include "client/train/train_api.h"
#include "client/train/train_dispatcher_api.h"
#include "client/user/user_api.h"
#include "client/warehouse/warehouse_api.h"
#include "framework/host/local_server.h"
#include "model/common/context_types.h"
#include "server/depot/train_station_service.h"
#include "server/reward/reward_distributor.h"
#include "server/train/train_service.h"
#include "server/user/user_service.h"
#include "support/manual_delay.h"
#include "support/server_world.h"
#include "support/temporary_folder.h"

namespace Tavrin::Lumex {
namespace {

// Builds the definitions a new player needs, each found through the one before: user initial 1
// names levels 700 and continent 900, the continent names map 800, center 400 and the warehouse
// spawn 501, and the map names the station spawn 502 and the mine spawn 500. A broken warehouse
// link makes the account's creation fail, as the last test shows.
DefinitionSet Content() {
  DefinitionSet definitions;
  Testing::ServerWorld sample;
  for (const auto& each : sample.definitions.All<CurrencyDefinition>()) {
    definitions.Put(*each);
  }
  // Find is dereferenced unchecked, so the sample world must hold each id asked for here.
  definitions.Put(*sample.definitions.Find<MineDefinition>(Testing::CoalMineDefinition));
  definitions.Put(*sample.definitions.Find<TrainDefinition>(Testing::TrainDefinitionId));
  definitions.Put(*sample.definitions.Find<StarLevelChartDefinition>(300));
  definitions.Put(*sample.definitions.Find<TrainDispatchingCenterDefinition>(400));
  definitions.Put(*sample.definitions.Find<WarehouseDefinition>(600));
  // Maps and continents name a spawn, and the spawn's Selection names the thing itself: 500 leads
  // to the coal mine, 501 to warehouse 600, 502 to station 320.
  definitions.Put(SpawnDefinition{.Id = 500, .Type = "Mine", .Selection = Testing::CoalMineDefinition});
  definitions.Put(SpawnDefinition{.Id = 501, .Selection = 600});
  TrainStationDefinition depot;
  depot.Id = 320;
  depot.StartingTrainDefinitionIds = {Testing::TrainDefinitionId};
  definitions.Put(depot);
  definitions.Put(SpawnDefinition{.Id = 502, .Selection = 320});
  MapDefinition map;
  map.Id = 800;
  map.TrainStationSelection = 502;
  // Hills starts locked, and the test watches it open when the player reaches level 2.
  map.ZoneDefinitions = {{.Name = "Valley",
                          .IsUnlocked = true,
                          .MiniZoneDefinitions = {{.Name = "Pit", .IsUnlocked = true, .Mines = {500}}}},
                         {.Name = "Hills", .LevelRequirement = 2}};
  definitions.Put(map);
  definitions.Put(
      ContinentDefinition{.Id = 900, .MapDefinitions = {800}, .DispatchingCenter = 400, .WarehouseSelection = 501});
  PlayerLevelDefinition levels;
  levels.Id = 700;
  levels.Levels.insert_or_assign(1, LevelDescriptor{.Experience = 0});
  levels.Levels.insert_or_assign(2, LevelDescriptor{.Experience = 50});
  definitions.Put(levels);
  // The only initial definition in the set, so a new user gets this one whatever the random source
  // says.
  definitions.Put(
      UserInitialDefinition{.Id = 1, .Weight = 1, .PlayerLevelDefinition = 700, .ContinentDefinitionSelection = 900});
  return definitions;
}

// The dispatcher takes shared pointers, but the services are members of Game. The empty deleter
// leaves their lifetime to Game, which destroys them after the dispatcher, as they are declared
// before it.
template <typename Service>
std::shared_ptr<IService> Borrowed(Service& service) {
  return std::shared_ptr<IService>(&service, [](IService*) {});
}

// The whole program: the game server over a folder of tables, and the client over the in-process road.
struct Game {
  Game(const std::filesystem::path& folder, const DefinitionSet& definitions, ManualClock& clock)
      : definitions(definitions), clock(clock), store(RealFileSystem(), folder) {
    // The registry is global, and the restart test builds two Games, so this runs twice on the
    // same registry.
    RegisterContextDataTypes(TypeRegistry::Global());
    session->UserId = 1;
    session->UserUniqueId = "player-one";
    for (IRepository* repository :
         std::initializer_list<IRepository*>{&statistics, &currencies, &debugSettings, &warehouses, &trains, &centers,
                                             &mines, &levels, &maps, &continents, &users, &clientData}) {
      server.AddRepository(*repository);
    }
    server.AddSession(session);
    for (const auto& service :
         {Borrowed(userService), Borrowed(continentService), Borrowed(currencyService), Borrowed(warehouseService),
          Borrowed(trainService), Borrowed(dispatchers), Borrowed(mineService), Borrowed(levelService)}) {
      dispatcher.Add(service);
    }
  }

  // The loading screen's order: log in, the user, the continent, then everything on it.
  void Start() {
    // A failed ASSERT leaves only Start, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as
    // well.
    ASSERT_TRUE(hub.StartCommunication(LoginRequestModel{"player-one"}).Result().IsOk);
    // This must come before the loads: for a new player it makes the account, with the level and
    // continent they read.
    const GetUserResult user = userApi.GetUser().Result();
    ASSERT_FALSE(user.HasError()) << user.Error;
    // The braced list is evaluated left to right and in full before the loop begins, so all seven
    // loads are issued, in this order, before the first result is checked.
    for (Task<Result> load : {levelApi.Load(), continentApi.Load(), currencyApi.Load(), warehouseApi.Load(),
                              trainApi.Load(), dispatcherApi.Load(), mineApi.Load()}) {
      const Result loaded = load.Result();
      ASSERT_FALSE(loaded.HasError()) << loaded.Error;
    }
  }

  // What the client holds, balances by currency alone.
  std::string ClientState() {
    // Sorted by currency id and without zero amounts, so neither the order of the balances nor an
    // entry at zero makes two equal states differ as text.
    std::map<Id, std::int32_t> amounts;
    for (const Currency& balance : currencyApi.Balances().All()) {
      if (balance.Amount != 0) {
        amounts[balance.CurrencyDefinitionId] = balance.Amount;
      }
    }
    return ToJson(amounts) + ToJson(*stock.TheWarehouse()) + ToJson(trainCache.Trains) + ToJson(trainCache.Center) +
           ToJson(mineApi.Mines().All()) + ToJson(*levelApi.Record()) + ToJson(continentApi.Maps());
  }

  // Held by reference, as is the clock: both must outlive the Game. Both Games of the restart test
  // share them, so time goes on where the first one left it.
  const DefinitionSet& definitions;
  ManualClock& clock;
  std::shared_ptr<Session> session = std::make_shared<Session>();
  NoAnalytics analytics;
  Xoshiro256p random{7};
  // Members are built in the order of declaration and take references to those above them, so the
  // store comes before the repositories, these before the services, and the server before the hub.
  // Moving one up could hand out a reference to a member not yet built.
  TableStore store;

  // The table names tie the saved data to the repositories: a restarted Game finds its rows by
  // them.
  StatisticsRepository statistics{store.Table("StatisticTable")};
  CurrencyRepository currencies{store.Table("CurrenciesTable")};
  DebugSettingsRepository debugSettings{store.Table("DebugSettingsTable")};
  WarehouseRepository warehouses{store.Table("WarehousesTable")};
  TrainRepository trains{store.Table("TrainsTable")};
  DispatchingCenterRepository centers{store.Table("TrainDispatchingCentersTable")};
  MineRepository mines{store.Table("MinesTable")};
  PlayerLevelRepository levels{store.Table("PlayerLevelTable")};
  MapRepository maps{store.Table("MapTable")};
  ContinentRepository continents{store.Table("ContinentTable")};
  UserRepository users{store.Table("UserTable")};
  UserClientDataRepository clientData{store.Table("UserClientData")};

  StatisticsCollector collector{statistics};
  CurrencyTeller teller{currencies, collector, analytics, definitions};
  DebugSettingsService settings{debugSettings, clock};
  WarehouseKeeper keeper{warehouses, settings};
  Stock serverStock{teller, keeper, definitions};
  TrainDispatcherService dispatchers{centers, trains, definitions, clock};
  MineService mineService{
      {{trains, currencies, definitions, serverStock, collector, dispatchers, settings, keeper, analytics, clock},
       mines}};
  MinesCreator minesCreator{mines, trains, dispatchers, definitions, analytics};
  WarehouseCreator warehouseCreator{warehouses, teller, definitions};
  WarehouseService warehouseService{warehouses, definitions, serverStock, analytics};
  CurrencyService currencyService{currencies};
  TrainService trainService{trains, definitions, serverStock, collector, analytics};
  TrainStationRepository stations{store.Table("TrainStationTable")};
  TrainCreator trainCreator{trains, definitions, random, analytics};
  TrainStationService depots{stations, trains, centers, definitions, serverStock, trainCreator, analytics, clock};
  MapCreator mapCreator{maps, definitions, minesCreator, &depots};
  ZoneUnlocker zones{maps, definitions};
  ContinentCreator continentCreator{continents, definitions, mapCreator, dispatchers, warehouseCreator};
  ContinentService continentService{continents, maps, mapCreator, definitions};
  // A level gained here goes on to the zone unlocker, which opens the zones that the new level
  // allows. The callback captures this, so a Game must not be moved.
  ExperienceDistributor experience{levels, trains, definitions, random,
                                   [this](Session& player) { zones.LevelIncreased(player); }};
  RewardDistributor rewards{teller, keeper, experience, definitions};
  PlayerLevelService levelService{experience, rewards, collector};
  UserService userService{
      {users, clientData, levels, statistics, continentCreator, definitions, random, analytics, clock}};

  ServiceDispatcher dispatcher;
  InlineExecutor worker;
  LocalServer server{dispatcher, store, worker};

  DispatcherThreading mainThread;
  Tavrin::Testing::ManualDelay delay{clock};
  CommunicationHub hub{clock, mainThread, delay.AsDelay(), std::make_unique<InProcessCommunicationLayer>(server)};
  ClientServices services{hub, clock, mainThread, delay.AsDelay()};
  UserApi userApi{services};
  ContinentApi continentApi{services};
  CurrencyApi currencyApi{services};
  ClientStock stock{currencyApi.Balances(), definitions};
  // One cache is given to the train, dispatcher and mine APIs, so that they work on the same
  // trains.
  TrainCache trainCache;
  WarehouseApi warehouseApi{services, stock, definitions};
  TrainApi trainApi{services, trainCache, stock, definitions};
  TrainDispatcherApi dispatcherApi{services, trainCache, definitions};
  MineApi mineApi{services, stock, trainCache, definitions};
  PlayerLevelApi levelApi{services, stock, definitions, analytics};
};

TEST(FirstLoop, ANewPlayerSendsClaimsUpgradesLevelsUpAndFindsItAllAfterARestart) {
  const DefinitionSet definitions = Content();
  ManualClock clock;
  Tavrin::Testing::TemporaryFolder folder;
  std::string left;
  {
    // The inner scope destroys this Game before the second opens the folder, so nothing but the
    // files carries the player over.
    Game game(folder.Path(), definitions, clock);
    ASSERT_NO_FATAL_FAILURE(game.Start());
    ASSERT_EQ(game.continentApi.Maps().size(), 1);
    EXPECT_FALSE(game.continentApi.ActiveMap()->Zones[1].IsUnlocked);
    EXPECT_EQ(game.levelApi.Level(), 1);

    // The depot gave the first train. Gold comes as a reward would give it.
    Session& player = *game.session;
    ASSERT_EQ(game.trainCache.Trains.size(), 1);
    // Goes straight to the server's teller, so the client knows nothing of it until it loads its
    // balances again.
    EXPECT_FALSE(game.teller.Add(player, {MakeTransaction(Testing::Gold, 500)}).HasError());
    ASSERT_FALSE(game.currencyApi.Load().Result().HasError());
    const Id train = game.trainCache.Trains.begin()->first;
    const Id mine = game.mineApi.Mines().All().at(0).Id;

    const Result sent = game.mineApi.CreateAssignment(train, mine).Result();
    ASSERT_FALSE(sent.HasError()) << sent.Error;
    clock.Advance(TimeSpan::FromSeconds(10));
    const Result claimed = game.mineApi.ClaimAssignment(train).Result();
    ASSERT_FALSE(claimed.HasError()) << claimed.Error;
    // No load since the claim: the client's own copy was brought up to date by the claim.
    EXPECT_EQ(game.currencyApi.Balances().Get(Testing::Coal).Amount, 50);
    EXPECT_EQ(game.stock.TheWarehouse()->ReservedCapacity, 50);

    const Result upgraded = game.mineApi.Upgrade(mine).Result();
    ASSERT_FALSE(upgraded.HasError()) << upgraded.Error;
    EXPECT_EQ(game.mineApi.Mines().Find(mine)->Level, 2);

    // Experience that a reward brings; the client mirrors it as the reward's answer would.
    ASSERT_TRUE(game.experience.IncreaseExperience(player, 60));
    // The experience was given outside a request, so the changed level and zones are saved by
    // hand.
    game.levels.Save();
    game.maps.Save();
    game.levelApi.IncreaseExperience(60, "Reward");
    EXPECT_EQ(game.levelApi.Level(), 2);
    // A request commits the server's tables.
    ASSERT_FALSE(game.continentApi.Load().Result().HasError());
    EXPECT_TRUE(game.continentApi.ActiveMap()->Zones[1].IsUnlocked);
    // The level-up reward the server rolled waits to be claimed.
    ASSERT_FALSE(game.levelApi.Load().Result().HasError());
    EXPECT_FALSE(game.levelApi.Record()->RewardReceived);
    left = game.ClientState();
  }
  Game restarted(folder.Path(), definitions, clock);
  ASSERT_NO_FATAL_FAILURE(restarted.Start());
  EXPECT_EQ(restarted.ClientState(), left);
  EXPECT_EQ(restarted.levelApi.Level(), 2);
  EXPECT_EQ(restarted.users.GetAll().size(), 1);
}

TEST(FirstLoop, ANewPlayerIsNotKeptWhenTheContinentCannotBeMade) {
  DefinitionSet definitions = Content();
  // Takes the place of continent 900. Spawn 999 does not exist, so the warehouse cannot be made.
  definitions.Put(
      ContinentDefinition{.Id = 900, .MapDefinitions = {800}, .DispatchingCenter = 400, .WarehouseSelection = 999});
  ManualClock clock;
  Tavrin::Testing::TemporaryFolder folder;
  Game game(folder.Path(), definitions, clock);
  // Start is not used, since it asserts that the user is given. The login itself still succeeds.
  ASSERT_TRUE(game.hub.StartCommunication(LoginRequestModel{"player-one"}).Result().IsOk);
  EXPECT_EQ(game.userApi.GetUser().Result().Error, "warehouse spawn definition with id999 not found");
  EXPECT_FALSE(game.userApi.User());
  // None of these tables may have been written, not even for the parts of the account that need no
  // warehouse.
  for (const char* table : {"UserTable", "ContinentTable", "MapTable", "PlayerLevelTable", "MinesTable"}) {
    EXPECT_FALSE(game.store.Read(table)) << table;
  }
  EXPECT_TRUE(game.userApi.DeleteUser().Result().HasError());
}

}  // namespace
}  // namespace Tavrin::Lumex
