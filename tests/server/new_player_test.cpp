// A new player from the first login to a restart: the account, level and continent are made, a train goes to the
// mine, comes back and is claimed, the mine is upgraded, the player levels up, and after a restart of the server over
// the same tables every record reads back as it was left.
#include <gmock/gmock.h>

#include "client/mine/mine_cache.h"
#include "server/reward/reward_distributor.h"
#include "server/user/user_service.h"
#include "server_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::MemoryTable;

// Builds a small content set: a few definitions borrowed from the sample world plus ones that tie
// them together. The ids form a chain: initial definition 1 names levels 700 and continent 900,
// which names map 800, dispatching centre 400 and, through spawn 501, warehouse 600.
DefinitionSet Content() {
  DefinitionSet definitions;
  Testing::ServerWorld sample;
  for (const auto& each : sample.definitions.All<CurrencyDefinition>()) {
    definitions.Put(*each);
  }
  definitions.Put(*sample.definitions.Find<MineDefinition>(Testing::CoalMineDefinition));
  definitions.Put(*sample.definitions.Find<TrainDefinition>(Testing::TrainDefinitionId));
  definitions.Put(*sample.definitions.Find<StarLevelChartDefinition>(300));
  definitions.Put(*sample.definitions.Find<TrainDispatchingCenterDefinition>(400));
  definitions.Put(*sample.definitions.Find<WarehouseDefinition>(600));
  // Spawns are a step in between: the mini zone lists 500 and the continent selects 501, and the
  // spawn's Selection gives the mine or warehouse definition. Naming 600 directly in the continent
  // would miss the lookup.
  definitions.Put(SpawnDefinition{.Id = 500, .Type = "Mine", .Selection = Testing::CoalMineDefinition});
  definitions.Put(SpawnDefinition{.Id = 501, .Selection = 600});

  MapDefinition map;
  map.Id = 800;
  // The order matters, because the test reads Hills as Zones[1]. It starts locked and needs level
  // 2, so it shows whether a level gain reaches the map.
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
  // Level 2 begins at 50 experience, so the 60 given in the test is enough for one level up.
  levels.Levels.insert_or_assign(2, LevelDescriptor{.Experience = 50});
  definitions.Put(levels);
  definitions.Put(
      UserInitialDefinition{.Id = 1, .Weight = 1, .PlayerLevelDefinition = 700, .ContinentDefinitionSelection = 900});
  return definitions;
}

// The whole game server over a set of tables that outlive it.
struct GameServer {
  // The tables, definitions and clock are held by reference and must outlive the server. The body
  // runs after the members are built, so every repository already has its table when it is loaded.
  GameServer(std::map<std::string, std::shared_ptr<MemoryTable>>& files, const DefinitionSet& definitions,
             const IClock& clock)
      : files(files), definitions(definitions), clock(clock) {
    session.UserUniqueId = "player-one";
    session.UserId = 1;
    // The list type is spelled out because pointers to different repository classes have no common
    // type to deduce. Loading comes before any request, so a second server starts from what the
    // first one stored.
    for (IRepository* repository :
         std::initializer_list<IRepository*>{&statistics, &currencies, &debugSettings, &warehouses, &trains, &centers,
                                             &mines, &levels, &maps, &continents, &users, &clientData}) {
      repository->Load();
    }
  }

  // The reference into the map matters: a name asked for the first time gets an empty entry, which
  // is filled in place. A later server asking for the same name gets the same table, and that is
  // what makes a restart possible here.
  std::shared_ptr<MemoryTable> File(const std::string& name) {
    auto& file = files[name];
    if (!file) {
      file = std::make_shared<MemoryTable>(name);
    }
    return file;
  }

  // Members are initialised in the order they are declared, so this reference must stand before
  // the repositories, whose initialisers call File().
  std::map<std::string, std::shared_ptr<MemoryTable>>& files;
  const DefinitionSet& definitions;
  const IClock& clock;
  Session session;
  NoAnalytics analytics;
  // The seed is fixed, so draws repeat from run to run; a restarted server begins the sequence
  // again.
  Xoshiro256p random{7};

  StatisticsRepository statistics{File("StatisticTable")};
  CurrencyRepository currencies{File("CurrenciesTable")};
  DebugSettingsRepository debugSettings{File("DebugSettingsTable")};
  WarehouseRepository warehouses{File("WarehousesTable")};
  TrainRepository trains{File("TrainsTable")};
  DispatchingCenterRepository centers{File("TrainDispatchingCentersTable")};
  MineRepository mines{File("MinesTable")};
  PlayerLevelRepository levels{File("PlayerLevelTable")};
  MapRepository maps{File("MapTable")};
  ContinentRepository continents{File("ContinentTable")};
  UserRepository users{File("UserTable")};
  UserClientDataRepository clientData{File("UserClientData")};

  // From here each service is built from the repositories and services above it, so moving one up
  // could hand it an object that is not yet constructed.
  StatisticsCollector collector{statistics};
  CurrencyTeller teller{currencies, collector, analytics, definitions};
  DebugSettingsService settings{debugSettings, clock};
  WarehouseKeeper keeper{warehouses, settings};
  Stock stock{teller, keeper, definitions};
  TrainDispatcherService dispatchers{centers, trains, definitions, clock};
  MineService mineService{
      {mines, trains, definitions, stock, collector, dispatchers, settings, keeper, analytics, clock}};
  MinesCreator minesCreator{mines, trains, definitions, analytics};
  WarehouseCreator warehouseCreator{warehouses, teller, definitions};
  MapCreator mapCreator{maps, definitions, minesCreator};
  ZoneUnlocker zones{maps, definitions};
  ContinentCreator continentCreator{continents, definitions, mapCreator, dispatchers, warehouseCreator};
  ContinentService continentService{continents, maps, mapCreator, definitions};
  // The callback passes a level gain on to the zone unlocker, which is how Hills opens without a
  // request of its own. It captures this, so the server has to stay where it was built.
  ExperienceDistributor experience{levels, trains, definitions, random,
                                   [this](Session& player) { zones.LevelIncreased(player); }};
  UserService userService{{users, clientData, levels, continentCreator, definitions, random, analytics, clock}};
};

// What the client holds after loading.
struct Client {
  explicit Client(const DefinitionSet& definitions) : stock(balances, definitions), mines(stock, trains, definitions) {}

  // Fills the caches straight from the server's objects. The warehouse and trains are copied, so
  // what the client mirrors later cannot change the server's records. The player must already have
  // a warehouse and a centre, so this comes after GetUser.
  void Load(GameServer& server) {
    balances.Replace(CurrencyService(server.currencies).LoadCurrencies(server.session).Currencies);
    stock.TheWarehouse() = std::make_shared<Warehouse>(*server.keeper.GetWarehouse(server.session).Data.value());
    std::vector<Train> owned;
    for (const auto& train : server.trains.GetAll()) {
      owned.push_back(*train);
    }
    trains.Replace(owned);
    trains.Center = **server.dispatchers.GetCurrentDispatchingCenter(server.session).Data;
    mines.Replace(server.mineService.LoadMines(server.session, {}).Mines);
  }

  // Balances by currency: a copy made by a lookup has no record id of its own.
  std::string State() {
    // The map sorts by currency, so the order in which balances are held does not affect the text.
    // If a currency appeared twice, the later amount would win.
    std::map<Id, std::int32_t> amounts;
    for (const Currency& balance : balances.All()) {
      amounts[balance.CurrencyDefinitionId] = balance.Amount;
    }
    return ToJson(amounts) + ToJson(*stock.TheWarehouse()) + ToJson(trains.Trains) + ToJson(trains.Center) +
           ToJson(mines.All());
  }

  CurrencyCache balances;
  TrainCache trains;
  ClientStock stock;
  MineCache mines;
};

TEST(NewPlayer, PlaysTheFirstLoopAndFindsItAllAgainAfterARestart) {
  const DefinitionSet definitions = Content();
  ManualClock clock;
  // Declared outside the blocks below, so the tables survive when the first server is destroyed
  // and the second is built.
  std::map<std::string, std::shared_ptr<MemoryTable>> files;
  std::string before;
  Id mineId = 0;
  {
    GameServer server(files, definitions, clock);
    Context context{server.session, {}};
    const GetUserResult user = server.userService.GetUser(context);
    ASSERT_FALSE(user.HasError()) << user.Error;
    EXPECT_EQ(server.session.PlayerLevel, 1);
    const LoadContinentResult continent = server.continentService.LoadContinent(server.session, {});
    ASSERT_FALSE(continent.HasError()) << continent.Error;
    ASSERT_EQ(continent.Maps.size(), 1);
    EXPECT_FALSE(continent.Maps[0]->Zones[1].IsUnlocked);

    // A first train and some gold, as the tutorial's rewards give them.
    auto train = server.trains.Add(std::make_shared<Train>(Train{.UserId = server.session.UserId,
                                                                 .MapId = server.session.ActiveMapId,
                                                                 .ContinentId = server.session.ActiveContinentId,
                                                                 .Definition = Testing::TrainDefinitionId}));
    // The gold is added before the client loads, so the client reads it as a starting balance and
    // has to mirror just the later steps.
    server.teller.Add(context, {MakeTransaction(Testing::Gold, 500)});

    Client client(definitions);
    client.Load(server);
    mineId = client.mines.All().at(0).Id;

    const auto sent = server.mineService.CreateAssignment(context, {.TrainId = train->Id, .MineId = mineId});
    ASSERT_FALSE(sent.HasError()) << sent.Error;
    // The manual clock has not moved since the server made the assignment, so the client mirrors
    // it with the same time.
    ASSERT_FALSE(client.mines.MirrorSend(sent, train->Id, mineId, clock.UtcNow()).HasError());
    // Time does not pass by itself on this clock; the ten seconds bring the train home so that the
    // claim is accepted.
    clock.Advance(TimeSpan::FromSeconds(10));
    const auto claimed = server.mineService.ClaimAssignment(context, {.TrainId = train->Id});
    ASSERT_FALSE(claimed.HasError()) << claimed.Error;
    ASSERT_FALSE(client.mines.MirrorClaim(claimed, false).HasError());
    EXPECT_EQ(client.balances.Get(Testing::Coal).Amount, 50);

    // The client judges the upgrade on its own state before the server is asked, and applies it
    // only after the server has agreed.
    ASSERT_FALSE(client.mines.CheckUpgrade(mineId).HasError());
    const auto upgraded = server.mineService.Upgrade(context, {.MineId = mineId});
    ASSERT_FALSE(upgraded.HasError()) << upgraded.Error;
    client.mines.MirrorUpgrade(mineId, upgraded);

    // 60 is past the threshold of 50, so the call reports a level gain, the session moves to level
    // 2 and the callback unlocks Hills.
    EXPECT_TRUE(server.experience.IncreaseExperience(server.session, 60));
    EXPECT_EQ(server.session.PlayerLevel, 2);
    EXPECT_TRUE(server.maps.Get(server.session.ActiveMapId)->Zones[1].IsUnlocked);
    // Taken after the last step, from a client that followed by mirroring and did not load again.
    before = client.State();
  }
  {
    GameServer restarted(files, definitions, clock);
    Context context{restarted.session, {}};
    ASSERT_FALSE(restarted.userService.GetUser(context).HasError());
    ASSERT_FALSE(restarted.continentService.LoadContinent(restarted.session, {}).HasError());
    // Experience is kept as a total: it stays 60 and is not cut to the 10 above the level's
    // threshold.
    EXPECT_EQ(restarted.experience.CatchUp(restarted.session)->Experience, 60);
    EXPECT_EQ(restarted.session.PlayerLevel, 2);
    Client client(definitions);
    client.Load(restarted);
    // One side was mirrored step by step and the other read from the reloaded server, so this
    // fails on a lost record and also where client and server work out a step differently.
    EXPECT_EQ(client.State(), before);
    EXPECT_EQ(client.mines.Find(mineId)->Level, 2);
    EXPECT_EQ(restarted.users.GetAll().size(), 1);
  }
}

TEST(NewPlayer, IsNotKeptWhenTheContinentCannotBeMade) {
  DefinitionSet definitions = Content();
  // Takes the place of continent 900 from Content(). No spawn has id 999, so making the warehouse
  // fails.
  definitions.Put(
      ContinentDefinition{.Id = 900, .MapDefinitions = {800}, .DispatchingCenter = 400, .WarehouseSelection = 999});
  ManualClock clock;
  std::map<std::string, std::shared_ptr<MemoryTable>> files;
  GameServer server(files, definitions, clock);
  Context context{server.session, {}};
  EXPECT_EQ(server.userService.GetUser(context).Error, "warehouse spawn definition with id999 not found");
  // A failed creation must leave no half-made player behind: user, continent, map and level
  // records are each checked.
  EXPECT_TRUE(server.users.GetAll().empty());
  EXPECT_TRUE(server.continents.GetAll().empty());
  EXPECT_TRUE(server.maps.GetAll().empty());
  EXPECT_TRUE(server.levels.GetAll().empty());
  // With no user kept, there is nothing to delete and the call reports an error.
  EXPECT_EQ(server.userService.DeleteUser(server.session).HasError(), true);
}

}  // namespace
}  // namespace Tavrin::Lumex
