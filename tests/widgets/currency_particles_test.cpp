/*
 * Plays currency collections through the particle manager and checks what comes out: how many
 * particles an amount gets, when the completion callback runs and how many objects end up back in
 * the pool. The fixture defines two currencies and shares one interface, whose host moves time by
 * hand. Running a few frames starts a flight, and advancing the host then carries it to its end,
 * before the task and the pool are read.
 */
#include "widgets/visuals/currency_particles.h"

#include <gmock/gmock.h>

#include "flying_currencies.h"
#include "support/interface_fixture.h"
#include "widgets/controls/value_widgets.h"

namespace Tavrin::Lumex {
namespace {

constexpr Id Coins = 1;
constexpr Id Coal = 10;

std::shared_ptr<CurrencyDefinition> Definition(Id id, std::string icon, CurrencyType type) {
  auto made = std::make_shared<CurrencyDefinition>();
  made->Id = id;
  made->Asset2DKey.Asset2DKey = std::move(icon);
  made->Type = type;
  return made;
}

struct ParticleTest : testing::Test {
  ParticleTest() {
    definitions.Add(std::vector{Definition(Coins, "Icon_Coins", CurrencyType::Currency),
                                Definition(Coal, "Icon_Rsc_Coal", CurrencyType::Resource)});
  }

  AnimationCurrencyCollectData Entry(Id currency, int amount, glm::vec2 end) {
    return {.TransactionDefinition = MakeTransaction(currency, amount), .EndPosition = end};
  }

  // Declaration order matters: flying is built on ui, and the references below it bind into
  // flying, so ui has to come first.
  Testing::Interface ui;
  Testing::FlyingCurrencies flying{ui};
  VersionContent& definitions = flying.definitions;
  ParticleEmitterComponent& emitter = flying.emitter;
  ParticleManager& particles = flying.particles;
};

TEST_F(ParticleTest, CountsParticlesByTheDigitsOfTheAmount) {
  const std::vector<std::pair<int, int>> counts = {{0, 0}, {-4, 0}, {3, 3}, {5, 7}, {40, 9}, {1500, 13}};
  for (const auto& [amount, particlesFor] : counts) {
    EXPECT_EQ(emitter.CountParticleAmount(amount), particlesFor) << amount;
  }
}

TEST_F(ParticleTest, FliesEachCurrencyIntoItsWidgetAndGivesTheParticlesBack) {
  int completed = 0;
  auto flight = particles.AnimateCurrencyCollectAwait(
      {Entry(Coins, 40, {1800, 1040}), Entry(99, 5, {0, 0}), Entry(Coal, 3, {1600, 1040})}, {960, 540}, {},
      [&] { ++completed; });
  ui.Frames();
  EXPECT_FALSE(flight.IsDone());
  // Forty coins take nine particles and three coal take three. The batches fly one after the
  // other, so the coal can reuse what the coins gave back and the pool ends with nine, not twelve.
  ui.host.Advance(TimeSpan::FromSeconds(4));
  ASSERT_TRUE(flight.IsDone());
  flight.Result();
  EXPECT_EQ(completed, 2);
  // The currency the definitions lack is left out; the coins' batch was the largest, nine particles.
  EXPECT_EQ(ui.pool.IdleCount(particles.particlePoolableAssetKey), 9u);
  EXPECT_THAT(ui.problems.Take(), testing::ElementsAre("Could not find currency definition with id: 99"));
}

TEST_F(ParticleTest, AllAtOnceTellsOfEveryBatchBeforeTheFirstLands) {
  int completed = 0;
  auto flight = particles.AnimateCurrencyCollectAwait({Entry(Coins, 3, {100, 100}), Entry(Coal, 2, {200, 100})},
                                                      {960, 540}, {.AllAtOnce = true}, [&] { ++completed; });
  ui.Frames();
  // Both callbacks have run although the flight is still under way.
  EXPECT_EQ(completed, 2);
  EXPECT_FALSE(flight.IsDone());
  ui.host.Advance(TimeSpan::FromSeconds(3));
  EXPECT_TRUE(flight.IsDone());
  EXPECT_EQ(particles.GetSoundKey(*definitions.TryGet<CurrencyDefinition>(Coal)), "Sfx_Collect");
}

TEST_F(ParticleTest, ADespawnedCounterStopsCounting) {
  auto& widget = *ui.pool.SpawnUnderParentAsync<CurrencyWidget>("CurrencyGroup", &ui.canvas).Result();
  // Detached, so the widget can be despawned without waiting for the count to end.
  Detach(widget.Setup(10, 20, "Icon_Coins"));
  ui.host.Advance(TimeSpan::FromSeconds(1.8));
  const auto shown = widget.amount->Text();
  ui.pool.Despawn(widget);
  ui.host.Advance(TimeSpan::FromSeconds(2));
  EXPECT_EQ(widget.amount->Text(), shown);
}

}  // namespace
}  // namespace Tavrin::Lumex
