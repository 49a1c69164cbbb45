// Resource generators on the small server: creating them, claiming their production against the warehouse's room, and
// the client's copy over the real request road.
#include <gmock/gmock.h>

#include "client/resource_generator/resource_generator_api.h"
#include "server/resource_generator/resource_generator_creator.h"
#include "server/resource_generator/resource_generator_service.h"
#include "support/client_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gold;
constexpr Id CoalPit = 800;
constexpr Id GoldPress = 801;

// Makes 10 units an hour and stops at 50, so a generator is full five hours after its last claim.
ResourceGeneratorDefinition Generator(Id id, std::string name, Id currency) {
  return {.Id = id,
          .Name = std::move(name),
          .CurrencyDefinitionId = currency,
          .ResourceCapacity = 50,
          .ProductionInSeconds = 3600,
          .ProductionAmount = 10};
}

SpawnDefinition SpawnOf(Id spawnId, Id definition) {
  SpawnDefinition spawn;
  spawn.Id = spawnId;
  spawn.Type = "ResourceGenerator";
  spawn.Selection = definition;
  return spawn;
}

// The small server with a coal pit and a gold press on map 21, both claimed just now; the warehouse holds 100.
class ResourceGeneratorTest : public testing::Test {
 protected:
  ResourceGeneratorTest() {
    world.definitions.Put(Generator(CoalPit, "CoalPit", Coal));
    world.definitions.Put(Generator(GoldPress, "GoldPress", Gold));
    generators.Load();
    // The spawns are named variables because the creator's list takes pointers to them.
    const SpawnDefinition coal = SpawnOf(520, CoalPit);
    const SpawnDefinition gold = SpawnOf(521, GoldPress);
    const SpawnDefinition nothing = SpawnOf(522, 999);
    const auto created = creator.Create({&coal, &nothing, &gold}, 21);
    coalId = created.at(0)->Id;
    // The spawn with the unknown selection is skipped and leaves no gap, so the gold press is at
    // index 1 and not 2.
    goldId = created.at(1)->Id;
    for (const auto& generator : created) {
      // A new generator starts with its last claim ten days back and would be full. Setting it to
      // now lets a test work out the production from the time it advances.
      generator->LastClaimed = world.clock.UtcNow();
    }
    world.analytics.Names.clear();
  }

  ResourceGeneratorClaimResult Claim(Id generatorId) {
    Context context = world.NewContext();
    return service.ClaimResource(context, {.ResourceGeneratorId = generatorId});
  }

  std::string Snapshot() {
    // Holds the balances, the generators with their last claims and the warehouse. The analytics
    // names are not part of it.
    std::string all;
    for (const auto& currency : world.currencies.GetAll()) {
      all += ToJson(*currency);
    }
    return all + ToJson(generators.GetAll()) + ToJson(world.TheWarehouse());
  }

  Testing::ServerWorld world;
  // Declared above the creator and the service, which are handed it when they are built.
  ResourceGeneratorRepository generators{std::make_shared<Testing::MemoryTable>("ResourceGeneratorsTable")};
  ResourceGeneratorCreator creator{generators, world.definitions, world.analytics, world.clock};
  ResourceGeneratorService service{{generators, world.definitions, world.teller, world.keeper, world.clock}};
  Id coalId = 0;
  Id goldId = 0;
};

TEST_F(ResourceGeneratorTest, ANewGeneratorIsFullAtItsFirstClaimAndIsAnnounced) {
  const SpawnDefinition spawn = SpawnOf(523, CoalPit);
  const auto generator = creator.Create(spawn, 22);
  ASSERT_TRUE(generator);
  EXPECT_EQ(generator->MapId, 22);
  EXPECT_EQ(generator->SpawnInfo.SpawnDefinitionSelection.DefinitionId, 523);
  EXPECT_EQ(generator->LastClaimed, world.clock.UtcNow() - TimeSpan::FromDays(10));
  EXPECT_THAT(world.analytics.Names, testing::ElementsAre("CreateResourceGenerator"));
  EXPECT_FALSE(creator.Create(SpawnOf(524, 999), 22));

  Session elsewhere = world.session;
  // Changes a copy, so the world's own session stays on map 21.
  elsewhere.ActiveMapId = 22;
  Context context{elsewhere, {}};
  const auto claimed = service.ClaimResource(context, {.ResourceGeneratorId = generator->Id});
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  // Ten days at 10 an hour would be 2400; the capacity cuts that to 50.
  EXPECT_EQ(claimed.ClaimedAmount, 50);
}

TEST_F(ResourceGeneratorTest, ClaimsWhatWasProducedAndCountsOnFromTheClaim) {
  // An hour and a half at 10 an hour makes 15.
  world.clock.Advance(TimeSpan::FromMinutes(90));
  const auto claimed = Claim(coalId);
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  EXPECT_EQ(claimed.ClaimedAmount, 15);
  EXPECT_EQ(claimed.LastClaimed, world.clock.UtcNow());
  EXPECT_EQ(world.Balance(Coal), 15);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 15);

  // A second later the fraction of a unit is not enough, and still the clock moves.
  world.clock.Advance(TimeSpan::FromSeconds(1));
  const auto again = Claim(coalId);
  ASSERT_FALSE(again.HasError());
  EXPECT_EQ(again.ClaimedAmount, 0);
  EXPECT_EQ(generators.Get(coalId)->LastClaimed, world.clock.UtcNow());
  EXPECT_EQ(world.Balance(Coal), 15);
}

TEST_F(ResourceGeneratorTest, AResourceIsCutToTheRoomLeftAndTheRestIsLost) {
  // Leaves room for 3 of the 15 produced. The claim takes those, and the other 12 are gone because
  // the last claim still moves to now.
  world.TheWarehouse().ReservedCapacity = 97;
  world.clock.Advance(TimeSpan::FromMinutes(90));
  const auto claimed = Claim(coalId);
  ASSERT_FALSE(claimed.HasError());
  EXPECT_EQ(claimed.ClaimedAmount, 3);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 100);
  world.clock.Advance(TimeSpan::FromMinutes(6));
  world.TheWarehouse().ReservedCapacity = 0;
  // Six minutes make 1 unit. Had the 12 been kept, this claim would give 13, as the warehouse has
  // been emptied to make room.
  EXPECT_EQ(Claim(coalId).ClaimedAmount, 1);
}

// Gold is not a resource, so its claim neither asks for room nor books any: two hours give 20
// while the warehouse stays at 100.
TEST_F(ResourceGeneratorTest, APlainCurrencyIgnoresAFullWarehouse) {
  world.TheWarehouse().ReservedCapacity = 100;
  world.clock.Advance(TimeSpan::FromHours(2));
  const auto claimed = Claim(goldId);
  ASSERT_FALSE(claimed.HasError());
  EXPECT_EQ(claimed.ClaimedAmount, 20);
  EXPECT_EQ(world.Balance(Gold), 20);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 100);
}

TEST_F(ResourceGeneratorTest, RefusalsChangeNothing) {
  world.clock.Advance(TimeSpan::FromHours(2));
  const std::string before = Snapshot();

  EXPECT_EQ(Claim(12345).Error, "Resource generator with id 12345 was not found");
  world.TheWarehouse().ReservedCapacity = 100;
  // Filling the warehouse changes the text, so this refusal is compared with a baseline of its
  // own. Emptying it again brings the first one back.
  const std::string full = Snapshot();
  // With no room at all the claim is refused and the last claim stays put, so nothing is lost,
  // unlike a claim that is cut to a small room.
  EXPECT_EQ(Claim(coalId).Error, "This map with id:21 have full warehouse capacity");
  EXPECT_EQ(Snapshot(), full);
  world.TheWarehouse().ReservedCapacity = 0;
  EXPECT_EQ(Snapshot(), before);

  // Replaces the coal pit's definition under the same id with one whose currency doesn't exist.
  world.definitions.Put(Generator(CoalPit, "CoalPit", 777));
  EXPECT_EQ(Claim(coalId).Error, "Currency definition with id 777 was not found");
  generators.Get(coalId)->DefinitionId = 778;
  EXPECT_EQ(Claim(coalId).Error, "Resource generator definition with id 778 was not found");
  // Put back before the comparison, since the definition id is part of the generator and would
  // show up in the text.
  generators.Get(coalId)->DefinitionId = CoalPit;
  EXPECT_EQ(Snapshot(), before);
}

// The player is on one map at a time: another map's generator, which may be another player's, is not found.
TEST_F(ResourceGeneratorTest, AGeneratorOfAMapThePlayerIsNotOnIsNotFound) {
  world.clock.Advance(TimeSpan::FromHours(2));
  const std::string before = Snapshot();
  // Both generators still exist; moving the session to another map is enough to hide them, and the
  // message is the same as for an id that was never there.
  world.session.ActiveMapId = 22;
  EXPECT_EQ(Claim(coalId).Error, ResourceGeneratorTexts::NotFound(coalId));
  EXPECT_EQ(Claim(goldId).Error, ResourceGeneratorTexts::NotFound(goldId));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ResourceGeneratorTest, LoadsTheActiveMapsGeneratorsAndDeletesThem) {
  Session& session = world.session;
  EXPECT_EQ(service.LoadResourceGenerators(session, {}).Mines.size(), 2U);
  Session elsewhere = session;
  elsewhere.ActiveMapId = 99;
  // A map without generators loads as an empty list, while deleting on it is an error.
  EXPECT_TRUE(service.LoadResourceGenerators(elsewhere, {}).Mines.empty());
  EXPECT_EQ(creator.Delete(elsewhere).Error, "Resource generators under map Id 99 were not found");

  EXPECT_FALSE(creator.Delete(session).HasError());
  EXPECT_TRUE(generators.GetAll().empty());
  // One event for each of the two generators, and none from the refused deletion on map 99.
  EXPECT_THAT(world.analytics.Names, testing::ElementsAre("DeleteResourceGenerator", "DeleteResourceGenerator"));
}

// The client over the real road: its copies follow the server's, and a failed load keeps what it had.
class ResourceGeneratorRoad : public testing::Test, public Testing::ClientWorld {
 protected:
  ResourceGeneratorRoad() {
    world.definitions.Put(Generator(CoalPit, "CoalPit", Coal));
    world.definitions.Put(Generator(GoldPress, "GoldPress", Gold));
    generators.Load();
    // The last claim is left ten days back here, so both generators start full at 50.
    coalId = creator.Create(SpawnOf(520, CoalPit), 21)->Id;
    goldId = creator.Create(SpawnOf(521, GoldPress), 21)->Id;
    // The service is a member of this fixture, so the pointer gets a deleter that does nothing; an
    // ordinary one would delete an object that was never allocated on its own. It must be added
    // before the load below, which needs it to answer.
    dispatcher.Add(std::shared_ptr<IService>(&service, [](IService*) {}));
    // EXPECT and not ASSERT, because GoogleTest's fatal checks can't be used in a constructor.
    EXPECT_FALSE(api.Load().Result().HasError());
  }

  ResourceGeneratorRepository generators{std::make_shared<Testing::MemoryTable>("ResourceGeneratorsTable")};
  ResourceGeneratorCreator creator{generators, world.definitions, world.analytics, world.clock};
  ResourceGeneratorService service{{generators, world.definitions, world.teller, world.keeper, world.clock}};
  ResourceGeneratorApi api{services, stock, world.definitions};
  Id coalId = 0;
  Id goldId = 0;
};

TEST_F(ResourceGeneratorRoad, MirrorsAClaimIntoTheBalancesAndTheLedger) {
  ASSERT_EQ(api.Generators().All().size(), 2U);
  world.TheWarehouse().ReservedCapacity = 60;
  // The client works out what is claimable from its own copy of the warehouse, so it has to fetch
  // the 60 booked units first.
  EXPECT_FALSE(warehouseApi.Load().Result().HasError());
  const ResourceGenerator* coal = api.Generators().Find(coalId);
  ASSERT_NE(coal, nullptr);
  // 50 are ready but 100 - 60 leaves room for 40, and the client comes to the same number that the
  // server pays out below.
  EXPECT_EQ(api.Generators().Claimable(*coal, world.clock.UtcNow()), 40);

  const auto claimed = api.ClaimResource(coalId).Result();
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  EXPECT_EQ(claimed.ClaimedAmount, 40);
  EXPECT_EQ(claimed.ClaimedCurrencyDefinition.DefinitionId, Coal);
  const auto gold = api.ClaimResource(goldId).Result();
  // The coal claim has just filled the warehouse, yet the gold comes in full.
  EXPECT_EQ(gold.ClaimedAmount, 50);

  EXPECT_EQ(currencyApi.Balances().Get(Coal).Amount, world.Balance(Coal));
  EXPECT_EQ(currencyApi.Balances().Get(Gold).Amount, world.Balance(Gold));
  EXPECT_EQ(stock.TheWarehouse()->ReservedCapacity, world.TheWarehouse().ReservedCapacity);
  // Keeps what the client worked out from the claims. The reload then brings the server's state,
  // and the two must be equal, last claims included.
  const auto mirrored = api.Generators().All();
  ASSERT_FALSE(api.Load().Result().HasError());
  EXPECT_EQ(api.Generators().All(), mirrored);

  EXPECT_EQ(api.ClaimResource(12345).Result().Error, "Resource generator with id 12345 was not found");
}

// No generator service is added to the dispatcher here, so a load has nothing to answer it.
class ResourceGeneratorUnserved : public testing::Test, public Testing::ClientWorld {};

TEST_F(ResourceGeneratorUnserved, AFailedLoadKeepsTheCachedGenerators) {
  ResourceGeneratorApi api{services, stock, world.definitions};
  // Put into the cache by hand; a load that cleared the cache before it knew the outcome would
  // lose this entry.
  api.Generators().Add({.Id = 4, .DefinitionId = CoalPit, .MapId = 21});
  EXPECT_TRUE(api.Load().Result().HasError());
  EXPECT_EQ(api.Generators().All().size(), 1U);
}

}  // namespace
}  // namespace Tavrin::Lumex
