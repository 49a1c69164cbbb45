/*
 * Drives the factory service with a clock that the tests move by hand and checks balances,
 * warehouse room, slots and error texts. The fixture puts a recipe and a works into the
 * definitions of the delivery world and has the creator make one factory, whose id the request
 * helpers send. A production pays its inputs, takes the producing slot or waits in the queue, and
 * its output goes to a storage slot until it is claimed. Where a refusal must change nothing,
 * Snapshot is taken before and after it and the two texts are compared.
 */
#include "server/factory/factory_service.h"

#include <gmock/gmock.h>

#include "delivery_world.h"
#include "server/factory/factory_creator.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gems;
using Testing::Gold;
constexpr Id ToolsRecipe = 760;
constexpr Id WorksDefinition = 770;
constexpr Id Tools = 8;

// A works on continent 11 that makes 3 tools of 10 coal and 5 gold in an hour, with one queue place of two, and two
// storage slots of three; the player holds 60 coal, 100 gold and 10 gems.
class FactoryServiceTest : public testing::Test, public Testing::DeliveryWorld {
 protected:
  FactoryServiceTest() {
    CurrencyDefinition tools;
    tools.Id = Tools;
    tools.Name = "Tools";
    tools.Type = CurrencyType::Resource;
    world.definitions.Put(tools);
    world.definitions.Put(FactoryRecipeDefinition{.Id = ToolsRecipe,
                                                  .ProductionTime = 3600,
                                                  .Price = {MakeTransaction(Coal, 10), MakeTransaction(Gold, 5)},
                                                  .Reward = MakeTransaction(Tools, 3),
                                                  .PlayerLvRequired = 2});
    FactoryDefinition works{.Id = WorksDefinition, .Name = "Works"};
    // Row n prices place n. The first place comes with the factory, the second costs 40 gold, and
    // there is no third row to sell.
    works.FactoryQueueSlotPriceDefinitions = {{.Unlocked = true}, {.Price = MakeTransaction(Gold, 40)}};
    works.FactoryStorageSlotPriceDefinitions = {
        {.Unlocked = true}, {.Unlocked = true}, {.Price = MakeTransaction(Gems, 4)}};
    world.definitions.Put(works);
    world.SetBalance(Gold, 100);
    world.session.PlayerLevel = 2;
    factories.Load();
    SpawnDefinition spawn;
    spawn.Id = 560;
    spawn.Selection = WorksDefinition;
    factoryId = creator.Create(spawn, 11)->Id;
    // Drops the events reported while the fixture was set up, so a test sees its own.
    world.analytics.Names.clear();
  }

  Factory& TheFactory() { return *factories.Get(factoryId); }
  // Counts from the clock's present time, so In(3600) means a later moment after each Advance.
  DateTime In(double seconds) const { return world.clock.UtcNow() + TimeSpan::FromSeconds(seconds); }
  FactoryStartProductionResult Start() {
    Context context = world.NewContext();
    return service.StartProduction(context, {.FactoryId = factoryId, .RecipeDefinitionId = ToolsRecipe});
  }
  FactoryClaimStorageSlotResult Claim(std::int64_t slot) {
    Context context = world.NewContext();
    return service.FinishProduction(context, {.FactoryId = factoryId, .SlotIndex = slot});
  }
  FactorySpeedUpProductionResult SpeedUp(bool video) {
    Context context = world.NewContext();
    return video ? service.SpeedupProductionForAds(context, {.FactoryId = factoryId})
                 : service.SpeedupProduction(context, {.FactoryId = factoryId});
  }
  // Analytics and the player's level are not part of it, so a change in those would not show.
  std::string Snapshot() {
    std::string all;
    for (const auto& currency : world.currencies.GetAll()) {
      all += ToJson(*currency);
    }
    return all + ToJson(factories.GetAll()) + ToJson(world.TheWarehouse()) + ToJson(world.statistics.GetAll());
  }

  FactoryRepository factories{std::make_shared<Testing::MemoryTable>("FactoryTable")};
  FactoryCreator creator{factories, world.definitions};
  FactoryService service{
      {factories, world.definitions, world.stock, world.keeper, world.collector, world.analytics, world.clock}};
  Id factoryId = 0;
};

TEST_F(FactoryServiceTest, ANewFactoryOwnsTheSlotsItsDefinitionGivesFromTheStart) {
  const Factory& factory = TheFactory();
  // QueueSlotsCount counts the places owned, whereas StorageSlots also lists the locked one.
  EXPECT_EQ(factory.QueueSlotsCount, 1);
  ASSERT_EQ(factory.StorageSlots.size(), 3U);
  EXPECT_TRUE(factory.StorageSlots[1].Unlocked);
  EXPECT_FALSE(factory.StorageSlots[2].Unlocked);
  EXPECT_FALSE(factory.ProducingSlot.IsActive);
  EXPECT_EQ(factory.SpawnInfo.SpawnDefinitionSelection.DefinitionId, 560);
  EXPECT_EQ(creator.Create(SpawnDefinition{.Selection = 999}, 11), nullptr);
  EXPECT_FALSE(service.LoadFactory(world.session, {}).CurrentFactory == nullptr);
}

TEST_F(FactoryServiceTest, AProductionPaysItsInputsAndFreesTheRoomOfTheResourcesOnly) {
  const FactoryStartProductionResult started = Start();
  ASSERT_FALSE(started.HasError()) << started.Error;
  EXPECT_EQ(TheFactory().ProducingSlot.StartTime, world.clock.UtcNow());
  EXPECT_EQ(TheFactory().ProducingSlot.FinishTime, In(3600));
  EXPECT_EQ(world.Balance(Coal), 50);
  EXPECT_EQ(world.Balance(Gold), 95);
  // The 10 coal paid free 10 units of room; the 5 gold take no room and free none.
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 50);
  EXPECT_THAT(world.analytics.Names, testing::Contains("StartProductionFactory"));

  // The second production goes to the queue and is planned to start when the first ends, 3600
  // seconds from now.
  ASSERT_FALSE(Start().HasError());
  ASSERT_EQ(TheFactory().QueueSlots.size(), 1U);
  EXPECT_EQ(TheFactory().QueueSlots[0].StartTime, In(3600));
}

TEST_F(FactoryServiceTest, AStartIsRefusedBeforeAnySlotIsTaken) {
  struct Case {
    std::string Name;
    std::function<void()> Arrange;
    std::string Expected;
  };
  // The cases share one factory. The full queue comes last because nothing empties it again.
  const std::vector<Case> cases = {
      {"level", [&] { world.session.PlayerLevel = 1; },
       "Player does not have required lv. Player Level: 1 Required Level: 2"},
      {"inputs", [&] { world.SetBalance(Coal, 9); }, "You don't have enough currencies"},
      {"queue full",
       [&] {
         // ASSERT needs a void function and leaves only this lambda. Two starts fill the producing
         // slot and the one queue place; 40 of the 60 coal are left, so the third fails for room,
         // not for inputs.
         ASSERT_FALSE(Start().HasError());
         ASSERT_FALSE(Start().HasError());
       },
       "All production slots are occupied"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.Name);
    each.Arrange();
    const std::string before = Snapshot();
    EXPECT_EQ(Start().Error, each.Expected);
    EXPECT_EQ(Snapshot(), before);
    // Undoes the first two cases, so that each refusal has one cause.
    world.session.PlayerLevel = 2;
    world.SetBalance(Coal, 60);
  }
  Context context = world.NewContext();
  // The slots are still full from the last case, yet the unknown recipe is what is reported: it is
  // looked up before the queue is checked.
  EXPECT_EQ(service.StartProduction(context, {.FactoryId = factoryId, .RecipeDefinitionId = 999}).Error,
            "Recipe definition with id 999 was not found");
}

TEST_F(FactoryServiceTest, AClaimNeedsRoomForAResourceAndLetsAHeldProductionGoOn) {
  ASSERT_FALSE(Start().HasError());
  // Reaching the finish time exactly is enough for the output to be claimable.
  world.clock.Advance(TimeSpan::FromSeconds(3600));
  EXPECT_EQ(Claim(1).Error, "Factory storage slot with index 1 have no reward");
  // Set by hand so that the 3 tools no longer fit.
  world.TheWarehouse().ReservedCapacity = 99;
  const std::string before = Snapshot();
  EXPECT_EQ(Claim(0).Error, "Warehouse doesn't have enough capacity");
  EXPECT_EQ(Snapshot(), before);
  // Back to the 50 left after the coal was paid; the 3 tools then make it 53.
  world.TheWarehouse().ReservedCapacity = 50;
  const FactoryClaimStorageSlotResult claimed = Claim(0);
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  EXPECT_FALSE(claimed.Reward);
  EXPECT_EQ(world.Balance(Tools), 3);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 53);
  EXPECT_FALSE(TheFactory().StorageSlots[0].HasReward());
  EXPECT_EQ(Claim(7).Error, "Factory slot with index 7 was not found");
}

TEST_F(FactoryServiceTest, APaidSpeedUpStoresTheOutputAndStartsTheQueueNow) {
  EXPECT_EQ(SpeedUp(false).Error, "Factory is not producing anything");
  EXPECT_EQ(SpeedUp(true).Error, "Factory is not producing anything");
  ASSERT_FALSE(Start().HasError());
  ASSERT_FALSE(Start().HasError());
  world.clock.Advance(TimeSpan::FromSeconds(3570));
  const FactorySpeedUpProductionResult sped = SpeedUp(false);
  ASSERT_FALSE(sped.HasError()) << sped.Error;
  EXPECT_EQ(world.Balance(Gems), 9) << "30 seconds left cost 1 gem";
  EXPECT_TRUE(TheFactory().StorageSlots[0].HasReward());
  EXPECT_TRUE(TheFactory().QueueSlots.empty());
  // The plan had it start 30 seconds from now, at the old finish. Speeding up starts it at once,
  // with its full hour still to run.
  EXPECT_EQ(TheFactory().ProducingSlot.StartTime, world.clock.UtcNow());
  EXPECT_EQ(TheFactory().ProducingSlot.FinishTime, In(3600));

  world.SetBalance(Gems, 0);
  const std::string before = Snapshot();
  EXPECT_EQ(SpeedUp(false).Error, "UI/Toasts/Currency/NotEnough");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(FactoryServiceTest, AVideoTakesTenMinutesOffAndLeavesTheQueuesPlan) {
  ASSERT_FALSE(Start().HasError());
  ASSERT_FALSE(Start().HasError());
  world.clock.Advance(TimeSpan::FromSeconds(1800));
  // Kept as a moment in time, because after the speed-up it has to equal the plan made at the
  // start and not follow the new finish.
  const DateTime queuedStart = TheFactory().QueueSlots.at(0).StartTime;
  ASSERT_FALSE(SpeedUp(true).HasError());
  // 1800 seconds were left, and 600 off makes 1200. The queued one keeps its start, 600 seconds
  // after this new finish.
  EXPECT_EQ(TheFactory().ProducingSlot.FinishTime, In(1200));
  EXPECT_EQ(TheFactory().QueueSlots.at(0).StartTime, queuedStart);
  EXPECT_EQ(world.Balance(Gems), 10);
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, AdWatchStatisticId).Value, 1);

  // Storage full of output: neither speed-up is offered.
  TheFactory().StorageSlots[0].Reward = MakeTransaction(Tools, 3);
  TheFactory().StorageSlots[1].Reward = MakeTransaction(Tools, 3);
  EXPECT_EQ(SpeedUp(true).Error, "All storage slots are occupied");
  EXPECT_EQ(SpeedUp(false).Error, "All storage slots are occupied");
}

TEST_F(FactoryServiceTest, SlotsAreSoldByTheirOwnPriceRows) {
  Context context = world.NewContext();
  EXPECT_EQ(service.BuyStorageSlot(context, {.FactoryId = factoryId, .SlotIndex = 1}).Error,
            "Factory storage slot with index 1 is already unlocked");
  ASSERT_FALSE(service.BuyStorageSlot(context, {.FactoryId = factoryId, .SlotIndex = 2}).HasError());
  EXPECT_TRUE(TheFactory().StorageSlots[2].Unlocked);
  EXPECT_EQ(world.Balance(Gems), 6);

  // The request gives no index: the next place is bought, at row 1's 40 gold, which takes 100 down
  // to 60.
  const FactoryBuyQueueSlotResult bought = service.BuyQueueSlot(context, {.FactoryId = factoryId});
  ASSERT_FALSE(bought.HasError()) << bought.Error;
  EXPECT_EQ(TheFactory().QueueSlotsCount, 2);
  EXPECT_EQ(world.Balance(Gold), 60);
  EXPECT_THAT(world.analytics.Names, testing::IsSupersetOf({"UnlockFactoryStorageSlot", "UnlockFactoryQueueSlot"}));
  const std::string before = Snapshot();
  // Both places are owned, and the next row would be index 2, which the definition lacks.
  EXPECT_EQ(service.BuyQueueSlot(context, {.FactoryId = factoryId}).Error,
            "Factory definition has no price for the place 2");
  EXPECT_EQ(service.BuyStorageSlot(context, {.FactoryId = 999, .SlotIndex = 0}).Error,
            "Factory with id 999 was not found");
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace Tavrin::Lumex
