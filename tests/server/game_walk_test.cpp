// A seeded walk of valid and invalid actions through the mine, currency and warehouse rules, with the client's copies
// mirroring every answer the way the client does. After every step the copies equal a fresh load, no balance is
// negative, the warehouse's booked room equals the resources held plus those under way, and a refusal changed nothing.
#include <gmock/gmock.h>

#include "client/mine/mine_cache.h"
#include "kernel/random.h"
#include "server_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gold;

class GameWalk {
 public:
  explicit GameWalk(std::uint64_t seed) : random(static_cast<std::int64_t>(seed)) {
    world.SetBalance(Gold, 500);
    world.currencies.Save();
    LoadClient();
  }

  void LoadClient() {
    balances.Replace(Answered(CurrencyService(world.currencies).LoadCurrencies(world.session)).Currencies);
    stock.TheWarehouse() = std::make_shared<Warehouse>(world.TheWarehouse());
    std::vector<Train> owned;
    for (const auto& train : world.trains.GetAll()) {
      owned.push_back(*train);
    }
    trains.Replace(owned);
    trains.Center = *world.centers.GetAll().at(0);
    mines.Replace(Answered(world.mineService.LoadMines(world.session, {})).Mines);
  }

  // The server's state as the files would hold it.
  std::string ServerState() const {
    std::string state;
    for (const auto& currency : world.currencies.GetAll()) {
      state += ToJson(*currency);
    }
    return state + ToJson(world.mines.Table()) + ToJson(world.trains.Table()) + ToJson(world.warehouses.Table()) +
           ToJson(world.centers.Table()) + ToJson(world.statistics.Table());
  }

  // Answers travel as JSON.
  template <typename Answer>
  static Answer Answered(const Answer& answer) {
    return FromJson<Answer>(ToJson(answer));
  }

  void Step() {
    const int action = random.Next(9);
    const Id train = world.trainIds.at(static_cast<std::size_t>(random.Next(3)));
    // Now and then a mine or train that does not exist.
    const Id mineId = random.Next(10) == 0 ? 999 : world.mineId;
    const std::string before = ServerState();
    bool refused = false;
    Context context = world.NewContext();
    const DateTime now = world.clock.UtcNow();

    switch (action) {
      case 0: {
        const auto answer = Answered(world.mineService.CreateAssignment(context, {.TrainId = train, .MineId = mineId}));
        refused = answer.HasError();
        if (!refused) {
          ASSERT_FALSE(mines.MirrorSend(answer, train, mineId, now).HasError());
        }
        break;
      }
      case 1: {
        const bool speedup = random.Next(2) == 0;
        const bool video = random.Next(2) == 0;
        if (mines.CheckClaim(train, speedup, video, now).HasError()) {
          return;
        }
        const auto answer = Answered(
            world.mineService.ClaimAssignment(context, {.TrainId = train, .Speedup = speedup, .IsVideoAd = video}));
        refused = answer.HasError();
        if (!refused) {
          ASSERT_FALSE(mines.MirrorClaim(answer, speedup && !video).HasError());
        }
        break;
      }
      case 2: {
        const auto answer = Answered(world.mineService.ClaimAllAssignments(context, {.MineId = mineId}));
        refused = answer.HasError();
        if (!refused) {
          ASSERT_FALSE(mines.MirrorClaimAll(answer).HasError());
        }
        break;
      }
      case 3: {
        auto answer = Answered(world.mineService.ClaimAllTrainsAssignments(context, {.TrainIds = {train, 777}}));
        refused = answer.HasError();
        if (!refused) {
          mines.MirrorClaimAllTrains(answer);
        }
        break;
      }
      case 4: {
        if (mines.CheckUnlock(mineId).HasError()) {
          return;
        }
        refused = world.mineService.Unlock(context, {.MineId = mineId}).HasError();
        if (!refused) {
          mines.MirrorUnlock(mineId);
        }
        break;
      }
      case 5: {
        if (mines.CheckUpgrade(mineId).HasError()) {
          return;
        }
        const auto answer = Answered(world.mineService.Upgrade(context, {.MineId = mineId}));
        refused = answer.HasError();
        if (!refused) {
          mines.MirrorUpgrade(mineId, answer);
        }
        break;
      }
      case 6: {
        const bool video = random.Next(2) == 0;
        if (mines.CheckReplenish(mineId, video).HasError()) {
          return;
        }
        const auto answer = Answered(world.mineService.Replenish(context, {.MineId = mineId, .IsVideo = video}));
        refused = answer.HasError();
        if (!refused) {
          mines.MirrorReplenish(mineId, video, answer);
        }
        break;
      }
      case 7:
        world.clock.Advance(TimeSpan::FromSeconds(random.Next(1, 40)));
        return;
      default: {
        // A grant of gems, as a store or reward would give.
        const Price gems{MakeTransaction(Testing::Gems, random.Next(1, 5))};
        world.teller.Add(context, gems);
        stock.GrantedWithRoom(gems);
        return;
      }
    }
    if (refused) {
      ++refusals;
      ASSERT_EQ(ServerState(), before) << "action " << action;
    } else {
      ++successes;
    }
  }

  void CheckInvariants() {
    // The client's copies equal a fresh load.
    for (const Currency& loaded : CurrencyService(world.currencies).LoadCurrencies(world.session).Currencies) {
      ASSERT_EQ(balances.Get(loaded.CurrencyDefinitionId).Amount, loaded.Amount) << loaded.CurrencyDefinitionId;
      ASSERT_GE(loaded.Amount, 0);
    }
    for (const Currency& cached : balances.All()) {
      const auto stored = world.currencies.GetCurrencyByDefinition(1, cached.CurrencyDefinitionId);
      ASSERT_EQ(cached.Amount, stored ? stored->Amount : 0);
    }
    const auto loadedMines = world.mineService.LoadMines(world.session, {}).Mines;
    ASSERT_EQ(loadedMines.size(), mines.All().size());
    for (const auto& mine : loadedMines) {
      ASSERT_EQ(ToJson(*mine), ToJson(*mines.Find(mine->Id)));
    }
    for (const auto& train : world.trains.GetAll()) {
      ASSERT_EQ(ToJson(*train), ToJson(*trains.Find(train->Id)));
    }
    ASSERT_EQ(ToJson(*world.centers.GetAll().at(0)), ToJson(trains.Center));
    ASSERT_EQ(ToJson(world.TheWarehouse()), ToJson(*stock.TheWarehouse()));

    // Booked room is the resources held plus those on the way.
    std::int64_t underWay = 0;
    for (const auto& [trainId, trip] : world.TheMine().Assignment) {
      for (const auto& transaction : CurrencyGrantOf(trip.RewardTable)) {
        underWay += transaction.Amount;
      }
    }
    ASSERT_EQ(world.TheWarehouse().ReservedCapacity, world.Balance(Coal) + underWay);
  }

  Testing::ServerWorld world;
  Xoshiro256p random;
  CurrencyCache balances;
  ClientStock stock{balances, world.definitions};
  TrainCache trains;
  MineCache mines{stock, trains, world.definitions};
  int refusals = 0;
  int successes = 0;
};

TEST(GameWalk, KeepsClientAndServerInStepThroughValidAndInvalidActions) {
  for (const std::uint64_t seed : {1U, 2U, 3U}) {
    GameWalk walk(seed);
    for (int step = 0; step < 400; ++step) {
      ASSERT_NO_FATAL_FAILURE(walk.Step()) << "seed " << seed << " step " << step;
      ASSERT_NO_FATAL_FAILURE(walk.CheckInvariants()) << "seed " << seed << " step " << step;
    }
    // The walk must have exercised both sides.
    EXPECT_GT(walk.successes, 40) << seed;
    EXPECT_GT(walk.refusals, 20) << seed;
  }
}

}  // namespace
}  // namespace Tavrin::Lumex
