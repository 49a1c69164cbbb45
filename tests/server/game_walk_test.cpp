// A seeded walk of valid and invalid actions through the client APIs, over the real request road to the game server.
// After every step the client's copies equal a fresh load, no balance is negative, the warehouse's booked room equals
// the resources held plus those under way, and a refusal changed nothing. Each feature adds its actions here.
#include <gmock/gmock.h>

#include "client/resource_generator/resource_generator_api.h"
#include "client_world.h"
#include "server/resource_generator/resource_generator_creator.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gold;

class GameWalk : public Testing::ClientWorld {
 public:
  explicit GameWalk(std::uint64_t seed) : walk(static_cast<std::int64_t>(seed)) {
    CurrencyDefinition coal = *world.definitions.Find<CurrencyDefinition>(Coal);
    coal.SellPrice = MakeTransaction(Gold, 1);
    world.definitions.Put(coal);
    world.teller.Add(world.session, {MakeTransaction(Gold, 500)});
    world.definitions.Put(ResourceGeneratorDefinition{.Id = 800,
                                                      .CurrencyDefinitionId = Coal,
                                                      .ResourceCapacity = 30,
                                                      .ProductionInSeconds = 20,
                                                      .ProductionAmount = 3});
    generators.Load();
    SpawnDefinition spawn;
    spawn.Id = 520;
    spawn.Selection = 800;
    generatorId = generatorCreator.Create(spawn, 21)->Id;
    dispatcher.Add(std::shared_ptr<IService>(&generatorService, [](IService*) {}));
    LoadAll();
    EXPECT_FALSE(generatorApi.Load().Result().HasError());
  }

  // The server's state as its files would hold it.
  std::string ServerState() const {
    std::string state;
    for (const auto& currency : world.currencies.GetAll()) {
      state += ToJson(*currency);
    }
    return state + ToJson(world.mines.Table()) + ToJson(world.trains.Table()) + ToJson(world.warehouses.Table()) +
           ToJson(world.centers.Table()) + ToJson(world.statistics.Table()) + ToJson(generators.Table());
  }

  void Step() {
    const int action = walk.Next(14);
    const Id train = world.trainIds.at(static_cast<std::size_t>(walk.Next(3)));
    // Now and then a mine or train that does not exist.
    const Id mine = walk.Next(10) == 0 ? 999 : world.mineId;
    const bool either = walk.Next(2) == 0;
    const bool other = walk.Next(2) == 0;
    const std::string before = ServerState();

    Result done;
    switch (action) {
      case 0:
      case 1:
        done = mineApi.CreateAssignment(train, mine).Result();
        break;
      case 2:
        done = mineApi.ClaimAssignment(train, either, other).Result();
        break;
      case 3:
        done = mineApi.ClaimAllAssignments(mine).Result();
        break;
      case 4:
        done = mineApi.ClaimAllTrainsAssignments({train, 777}).Result();
        break;
      case 5:
        done = mineApi.Unlock(mine).Result();
        break;
      case 6:
        done = mineApi.Upgrade(mine).Result();
        break;
      case 7:
        done = mineApi.Replenish(mine, either).Result();
        break;
      case 8:
        done = warehouseApi.LevelUp(10).Result();
        break;
      case 9:
        done = (either ? warehouseApi.Sell(MakeTransaction(Coal, walk.Next(-1, 30)))
                       : warehouseApi.Discard(MakeTransaction(other ? Gold : Coal, walk.Next(1, 20))))
                   .Result();
        break;
      case 10:
        done = trainApi.UpgradeStarLevel(train, either).Result();
        break;
      case 11:
        done = Result(generatorApi.ClaimResource(walk.Next(10) == 0 ? 999 : generatorId).Result().Error);
        break;
      case 12:
        world.clock.Advance(TimeSpan::FromSeconds(walk.Next(1, 40)));
        return;
      default: {
        // Gems, as a store or a reward would give them.
        const Price gems{MakeTransaction(Testing::Gems, walk.Next(1, 5))};
        world.teller.Add(world.session, gems);
        stock.GrantedWithRoom(gems);
        return;
      }
    }
    if (done.HasError()) {
      ++refusals;
      ASSERT_EQ(ServerState(), before) << "action " << action << ": " << done.Error;
    } else {
      ++successes;
    }
  }

  void CheckInvariants() {
    for (const auto& stored : world.currencies.GetAll()) {
      ASSERT_EQ(currencyApi.Balances().Get(stored->CurrencyDefinitionId).Amount, stored->Amount);
      ASSERT_GE(stored->Amount, 0);
    }
    for (const Currency& cached : currencyApi.Balances().All()) {
      ASSERT_EQ(cached.Amount, world.Balance(cached.CurrencyDefinitionId)) << cached.CurrencyDefinitionId;
    }
    const auto loaded = world.mineService.LoadMines(world.session, {}).Mines;
    ASSERT_EQ(loaded.size(), mineApi.Mines().All().size());
    for (const auto& each : loaded) {
      ASSERT_EQ(ToJson(*each), ToJson(*mineApi.Mines().Find(each->Id)));
    }
    for (const auto& each : world.trains.GetAll()) {
      ASSERT_EQ(ToJson(*each), ToJson(*trains.Find(each->Id)));
    }
    ASSERT_EQ(ToJson(*world.centers.GetAll().at(0)), ToJson(trains.Center));
    ASSERT_EQ(ToJson(world.TheWarehouse()), ToJson(*stock.TheWarehouse()));
    ASSERT_EQ(ToJson(generatorService.LoadResourceGenerators(world.session, {}).Mines),
              ToJson(generatorApi.Generators().All()));

    std::int64_t underWay = 0;
    for (const auto& [trainId, trip] : world.TheMine().Assignment) {
      for (const auto& transaction : CurrencyGrantOf(trip.RewardTable)) {
        underWay += transaction.Amount;
      }
    }
    ASSERT_EQ(world.TheWarehouse().ReservedCapacity, world.Balance(Coal) + underWay);
  }

  ResourceGeneratorRepository generators{std::make_shared<Testing::MemoryTable>("ResourceGeneratorsTable")};
  ResourceGeneratorCreator generatorCreator{generators, world.definitions, world.analytics, world.clock};
  ResourceGeneratorService generatorService{{generators, world.definitions, world.teller, world.keeper, world.clock}};
  ResourceGeneratorApi generatorApi{services, stock, world.definitions};
  Id generatorId = 0;
  Xoshiro256p walk;
  int refusals = 0;
  int successes = 0;
};

TEST(GameWalk, KeepsClientAndServerInStepThroughValidAndInvalidActions) {
  for (const std::uint64_t seed : {1U, 2U, 3U}) {
    GameWalk game(seed);
    for (int step = 0; step < 300; ++step) {
      ASSERT_NO_FATAL_FAILURE(game.Step()) << "seed " << seed << " step " << step;
      ASSERT_NO_FATAL_FAILURE(game.CheckInvariants()) << "seed " << seed << " step " << step;
    }
    // The walk must have gone down both roads.
    EXPECT_GT(game.successes, 40) << seed;
    EXPECT_GT(game.refusals, 40) << seed;
  }
}

}  // namespace
}  // namespace Tavrin::Lumex
