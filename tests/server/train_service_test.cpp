/*
 * Upgrades and evolves trains through the service and checks what was paid, saved and sent to
 * analytics. The fixture gives the world's train kind a status and a rarity with short price
 * lists, then clears the recorded events and notes the save count, so each test sees only its own
 * effects. A successful request is expected to save the trains once and to send the train's event
 * after those of the payment; a refused one must do neither.
 */
#include "server/train/train_service.h"

#include <algorithm>

#include <gmock/gmock.h>

#include "model/train/train_analytics.h"
#include "support/server_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Gems;
using Testing::Gold;

// The world's trains may go from star level 1 to 2 for 30 gold or 2 gems, and evolve from 0 to 1 for 20 gold.
class TrainServiceTest : public testing::Test {
 protected:
  TrainServiceTest() {
    // A copy of the world's definition is changed and put back under the same id, so the trains
    // that already exist follow the new status and rarity.
    TrainDefinition definition = *world.definitions.Find<TrainDefinition>(Testing::TrainDefinitionId);
    definition.StatusDefinitionId = 310;
    definition.RarityDefinitionId = 320;
    world.definitions.Put(definition);
    world.definitions.Put(
        TrainStatusDefinition{.Id = 310,
                              .Name = "Premium",
                              .UpgradeLevelPriceDefinitions = {{.Level = 1},
                                                               {.Level = 2,
                                                                .UpgradeHardPrice = {MakeTransaction(Gems, 2)},
                                                                .UpgradeSoftPrice = {MakeTransaction(Gold, 30)}}}});
    world.definitions.Put(TrainRarityDefinition{
        .Id = 320, .EvolutionLevels = {{.Level = 0}, {.Level = 1, .UpgradePrice = {MakeTransaction(Gold, 20)}}}});
    world.SetBalance(Gold, 100);
    world.SetBalance(Gems, 10);
    world.analytics.Names.clear();
    world.analytics.Events.clear();
    // Taken last: building the world may already have saved the trains, and TrainSaves counts from
    // here.
    savesBefore = world.tables.at("TrainsTable")->Saves;
  }

  int TrainSaves() { return world.tables.at("TrainsTable")->Saves - savesBefore; }

  // The train's own event comes last, after the teller's events for the payment.
  template <typename Event>
  const Event& OnlyTrainEvent(std::string_view name) {
    // Names and Events are read in parallel, so the last entry of both belongs to one event. The
    // cast is unchecked: Event must be the type sent under this name, and callers first assert
    // that something was recorded, as back() on an empty list is undefined. The reference ends
    // with the next Events.clear().
    EXPECT_EQ(std::ranges::count(world.analytics.Names, name), 1);
    EXPECT_EQ(world.analytics.Names.back(), name);
    return static_cast<const Event&>(*world.analytics.Events.back());
  }

  Testing::ServerWorld world;
  TrainService service{world.trains, world.definitions, world.stock, world.collector, world.analytics};
  int savesBefore = 0;
};

// A train of another player is answered as one that does not exist: nothing is paid, saved or sent.
TEST_F(TrainServiceTest, AnotherPlayersTrainOrAMissingOneIsRefusedAndNothingChanges) {
  // A reference to the live record, so the change of owner takes effect at once. Both balances
  // would cover either price, so the refusal cannot come from a lack of money.
  Train& foreign = world.TrainAt(1);
  foreign.UserId = 2;
  for (const Id id : {foreign.Id, Id{999}}) {
    const std::string missing = fmt::format("Missing Train with id: {}", id);
    for (const bool softPrice : {true, false}) {
      Context context = world.NewContext();
      EXPECT_EQ(service.UpgradeTrainStarLevel(context, {.TrainId = id, .SoftPrice = softPrice}).Error, missing);
    }
    Context context = world.NewContext();
    EXPECT_EQ(service.EvolveTrain(context, {.TrainId = id}).Error, missing);
  }
  EXPECT_EQ(foreign.StarLevel, 1);
  EXPECT_EQ(foreign.Evolution.Level, 0);
  EXPECT_EQ(world.Balance(Gold), 100);
  EXPECT_EQ(world.Balance(Gems), 10);
  EXPECT_EQ(TrainSaves(), 0);
  EXPECT_THAT(world.analytics.Names, testing::IsEmpty());
}

TEST_F(TrainServiceTest, AnUpgradeSendsOneEventWithTheNewLevelAndThePriceListUsed) {
  for (const bool softPrice : {true, false}) {
    SCOPED_TRACE(softPrice);
    // Each round takes its own train at star 1, because the price list has no row after 2 and an
    // upgraded train could not go again.
    Train& train = world.TrainAt(softPrice ? 0 : 2);
    train.Evolution.Level = 1;
    // Without this the second round would count the first round's event too, and OnlyTrainEvent
    // expects exactly one.
    world.analytics.Names.clear();
    world.analytics.Events.clear();
    Context context = world.NewContext();
    const Result answer = service.UpgradeTrainStarLevel(context, {.TrainId = train.Id, .SoftPrice = softPrice});
    ASSERT_FALSE(answer.HasError()) << answer.Error;
    EXPECT_EQ(train.StarLevel, 2);
    ASSERT_FALSE(world.analytics.Names.empty());
    const auto& event = OnlyTrainEvent<UpgradeTrainStarLevelAnalyticsEvent>("UpgradeTrainStarLevel");
    EXPECT_EQ(event.TrainId, train.Id);
    EXPECT_EQ(event.TrainDefinitionId, Testing::TrainDefinitionId);
    EXPECT_EQ(event.TrainName, "Rocket");
    EXPECT_EQ(event.StarLevel, 2);
    EXPECT_EQ(event.TrainStatus, "Premium");
    // The status goes out by name, the rarity by its definition's id.
    EXPECT_EQ(event.TrainRarity, 320);
    EXPECT_EQ(event.SoftPriceUsed, softPrice);
  }
  // 100 - 30 gold from the soft round and 10 - 2 gems from the hard one: each round charges one
  // list and leaves the other alone.
  EXPECT_EQ(world.Balance(Gold), 70);
  EXPECT_EQ(world.Balance(Gems), 8);
  EXPECT_EQ(TrainSaves(), 2);
}

TEST_F(TrainServiceTest, AnEvolutionSendsOneEventWithTheTrainsStarLevelAndRarity) {
  Train& train = world.TrainAt(0);
  Context context = world.NewContext();
  const Result answer = service.EvolveTrain(context, {.TrainId = train.Id});
  ASSERT_FALSE(answer.HasError()) << answer.Error;
  EXPECT_EQ(train.Evolution.Level, 1);
  EXPECT_EQ(world.Balance(Gold), 80);
  EXPECT_EQ(TrainSaves(), 1);
  ASSERT_FALSE(world.analytics.Names.empty());
  const auto& event = OnlyTrainEvent<EvolveTrainAnalyticsEvent>("EvolveTrain");
  EXPECT_EQ(event.TrainId, train.Id);
  EXPECT_EQ(event.TrainDefinitionId, Testing::TrainDefinitionId);
  EXPECT_EQ(event.TrainName, "Rocket");
  // Evolving leaves the star level as it was.
  EXPECT_EQ(event.StarLevel, 1);
  EXPECT_EQ(event.TrainRarity, 320);

  // At the rarity's last row nothing more is paid or sent.
  const std::size_t sent = world.analytics.Names.size();
  // The 80 gold left would pay the 20 again, so the refusal is due to the end of the rarity's list
  // and not to the balance.
  Context again = world.NewContext();
  EXPECT_EQ(service.EvolveTrain(again, {.TrainId = train.Id}).Error,
            fmt::format("Can't evolve train with id {}, it already reached maximum level: 1", train.Id));
  EXPECT_EQ(world.Balance(Gold), 80);
  EXPECT_EQ(world.analytics.Names.size(), sent);
}

}  // namespace
}  // namespace Tavrin::Lumex
