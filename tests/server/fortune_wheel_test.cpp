// The fortune wheel through its client API over the request road, with the server's record checked after each step.
#include <limits>

#include <gmock/gmock.h>

#include "client/fortune_wheel/fortune_wheel_api.h"
#include "model/reward/item_received_event.h"
#include "server/fortune_wheel/fortune_wheel_service.h"
#include "support/client_world.h"
#include "support/reported_errors.h"

namespace Tavrin::Lumex {
namespace {

// Tests the fortune wheel by spinning, claiming and granting tokens through the client API, then
// comparing the server's record, the balances and the analytics events with fixed numbers. The
// fixture puts two wheels into the definitions, registers a real service with the dispatcher and
// loads the client once, so a test body starts with a loaded model. Balances set on the world
// change the server's side alone; a test reloads the currency API when the client has to know of
// them. Most tests end by checking that the client's copies still agree with the server.
constexpr Id FreeToken = 20;
constexpr Id PremiumToken = 21;
constexpr Id BonusTable = 900;

// Min and Max are the same, so a tile pays one known amount. Tests can therefore read the granted
// gold from Min, whichever tile the lottery draws.
FortuneWheelRewardDefinition GoldTile(std::int32_t index, float chance, std::int32_t amount) {
  FortuneWheelRewardDefinition tile{.Chance = chance, .RewardIndex = index};
  RewardRowDefinition row{.Min = amount, .Max = amount, .Probability = 1};
  row.Reference.Type = CurrencyRewardType;
  row.Reference.SetDefinition(Testing::Gold);
  tile.RewardDefinition.RewardRowDefinitions = {row};
  return tile;
}

FortuneWheelDefinition Wheel(Id id, std::string name, Id token) {
  FortuneWheelDefinition wheel;
  wheel.Id = id;
  wheel.Name = std::move(name);
  wheel.SpinCurrencyDefinition = token;
  // Ten counted spins buy one bonus, which is why a claim at 99 free spins leaves 89.
  wheel.SpinsForBonus = 10;
  wheel.BonusRewardDefinition = BonusTable;
  wheel.rewards = {GoldTile(0, 1, 10), GoldTile(1, 1, 20), GoldTile(2, 2, 40)};
  return wheel;
}

class FortuneWheelRoad : public testing::Test, public Testing::ClientWorld {
 protected:
  // The definitions go in before the service is registered and the wheel loaded, because both look
  // up their wheels and tokens there.
  FortuneWheelRoad() {
    for (const auto& [id, name] :
         {std::pair{FreeToken, "FreeSpinToken"}, std::pair{PremiumToken, "PremiumSpinToken"}}) {
      CurrencyDefinition token;
      token.Id = id;
      token.Name = name;
      world.definitions.Put(token);
    }
    RewardTableDefinition bonus{.Id = BonusTable, .Name = "Bonus"};
    bonus.RewardRowDefinitions = GoldTile(0, 1, 500).RewardDefinition.RewardRowDefinitions;
    world.definitions.Put(bonus);
    world.definitions.Put(Wheel(PremiumWheelDefinitionId, "premium", PremiumToken));
    world.definitions.Put(Wheel(FreeWheelDefinitionId, "free", FreeToken));
    // The service is a member of the fixture, which destroys it, so the dispatcher's pointer gets
    // a deleter that does nothing. The default deleter would delete a member object.
    dispatcher.Add(std::shared_ptr<IService>(&service, [](IService*) {}));
    EXPECT_FALSE(wheelApi.Load().Result().HasError());
  }

  const FortuneWheel& Stored() const { return *wheels.GetByUserId(1); }
  // The client's copies must match what a fresh load answers.
  void ExpectInStep() {
    const auto cached = wheelApi.FortuneWheelModel();
    // ASSERT leaves only this helper, not the test that called it; it stops the lines below from
    // dereferencing an empty model.
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->FreeSpins, Stored().FreeSpins);
    EXPECT_EQ(cached->PremiumSpins, Stored().PremiumSpins);
    for (const Id currency : {Testing::Gold, FreeToken, PremiumToken}) {
      EXPECT_EQ(currencyApi.Balances().Get(currency).Amount, world.Balance(currency)) << "currency " << currency;
    }
  }

  // Declaration order matters from here on: the repository is built over the table, the service
  // over the repository and the lottery, and members are initialised from top to bottom.
  std::shared_ptr<Testing::MemoryTable> table = std::make_shared<Testing::MemoryTable>("FortuneWheelTable");
  FortuneWheelRepository wheels{table};
  Xoshiro256p lottery{7};
  FortuneWheelService service{{Rewarding(), wheels, lottery}};
  FortuneWheelApi wheelApi{services, stock, world.definitions, world.analytics, &levelApi};
};

TEST_F(FortuneWheelRoad, ASpinWithoutATokenIsRefusedOnBothSidesAndPaysNothing) {
  world.SetBalance(FreeToken, 0);
  // The new balance was set behind the client's back; without this load the client would decide
  // from its older copy.
  EXPECT_FALSE(currencyApi.Load().Result().HasError());
  const std::int32_t gold = world.Balance(Testing::Gold);
  const auto refused = wheelApi.SpinTheWheel(false).Result();
  EXPECT_EQ(refused.Error, "Not enough currency of definition ID: 20");

  // The server refuses on its own too, whatever the client believes.
  auto context = world.NewContext();
  const auto direct = service.SpinTheWheel(context, SpinFortuneWheelRequest{.Premium = false});
  EXPECT_EQ(direct.Error, "Not enough currency of definition ID: 20");
  EXPECT_EQ(world.Balance(Testing::Gold), gold);
  EXPECT_EQ(world.Balance(FreeToken), 0);
  EXPECT_EQ(Stored().FreeSpins, 0);
  // The emptiness test must come first, since back() on an empty container is undefined.
  EXPECT_TRUE(world.analytics.Names.empty() || world.analytics.Names.back() != "FortuneWheelSpin");
  ExpectInStep();
}

TEST_F(FortuneWheelRoad, ASpinPaysATokenGrantsItsTileAndCountsTowardsTheBonus) {
  world.SetBalance(FreeToken, 1);
  world.SetBalance(PremiumToken, 3);
  EXPECT_FALSE(currencyApi.Load().Result().HasError());
  const std::int32_t gold = world.Balance(Testing::Gold);
  // Moving the clock separates the time of the spin from the time of the load, so the stamp
  // checked below can only come from the spin.
  world.clock.Advance(TimeSpan::FromHours(5));

  const auto free = wheelApi.SpinTheWheel(false).Result();
  ASSERT_FALSE(free.HasError()) << free.Error;
  ASSERT_TRUE(free.FortuneWheelRewardDefinition);
  // The lottery may pick the tile of 10, 20 or 40 gold, so the expected gain is read from the
  // answer and then compared with the balance.
  const std::int32_t won = free.FortuneWheelRewardDefinition->RewardDefinition.RewardRowDefinitions[0].Min;
  EXPECT_EQ(world.Balance(Testing::Gold), gold + won);
  EXPECT_EQ(world.Balance(FreeToken), 0);
  EXPECT_EQ(Stored().FreeSpins, 1);
  EXPECT_EQ(Stored().LastFreeSpinAdWatchTime, world.clock.UtcNow());
  ExpectInStep();

  const auto premium = wheelApi.SpinTheWheel(true).Result();
  ASSERT_FALSE(premium.HasError()) << premium.Error;
  EXPECT_EQ(world.Balance(PremiumToken), 2);
  // The two wheels count separately: the free spin above left this count at zero, so one premium
  // spin makes it 1.
  EXPECT_EQ(Stored().PremiumSpins, 1);
  ExpectInStep();
  ASSERT_FALSE(world.analytics.Events.empty());
  // A cast to a reference throws std::bad_cast when the last event has another type, which fails
  // the test instead of reading a wrong object.
  const auto& event = dynamic_cast<const FortuneWheelSpinAnalyticsEvent&>(*world.analytics.Events.back());
  EXPECT_EQ(event.Source, "Premium");
  // The price is reported under this text, not under the definition's name "PremiumSpinToken".
  EXPECT_EQ(event.Price, "Premium_token");
  EXPECT_EQ(event.Reward, "Gold");
  EXPECT_EQ(event.ToInternalEvent()->S4, "Premium_token");
}

TEST_F(FortuneWheelRoad, TheBonusNeedsItsSpinsAndTakesThemOffOnce) {
  // No spin is counted yet, which is below the ten needed, so the claim is refused with this text.
  EXPECT_EQ(wheelApi.ReceiveGuaranteedFortuneWheelReward(false).Result().Error, "Stage was already claimed");
  ASSERT_FALSE(wheelApi.Debug44_99_spinsClaim().Result().HasError());
  EXPECT_EQ(Stored().PremiumSpins, 44);
  EXPECT_EQ(Stored().FreeSpins, 99);
  const std::int32_t gold = world.Balance(Testing::Gold);
  const auto bonus = wheelApi.ReceiveGuaranteedFortuneWheelReward(false).Result();
  ASSERT_FALSE(bonus.HasError()) << bonus.Error;
  // One claim takes ten spins, 99 - 10 = 89, although 99 would cover several bonuses. The premium
  // count plays no part in it.
  EXPECT_EQ(bonus.Spins, 89);
  EXPECT_EQ(world.Balance(Testing::Gold), gold + 500);
  EXPECT_EQ(world.analytics.Names.back(), "FortuneWheelBonus");
  ExpectInStep();
}

TEST_F(FortuneWheelRoad, TokensComeOneAtATimeOrTenOfEachAndATesterCanForceATile) {
  const auto claimed = wheelApi.FreeTokenClaim(false).Result();
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  EXPECT_EQ(world.Balance(FreeToken), 1);
  // Claiming a free token stamps the same time field as a free spin does.
  EXPECT_EQ(wheelApi.FortuneWheelModel()->LastFreeSpinAdWatchTime, world.clock.UtcNow());
  ASSERT_FALSE(wheelApi.Debug10TokensClaim().Result().HasError());
  EXPECT_EQ(world.Balance(FreeToken), 11);
  EXPECT_EQ(world.Balance(PremiumToken), 10);
  ExpectInStep();

  // Each call moves the forced value up by one, and the step after 12 goes back to 0, so thirteen
  // steps make a full round.
  std::vector<std::int32_t> forced;
  for (int step = 0; step < 13; ++step) {
    forced.push_back(wheelApi.DebugIterateReward().Result().ForcedReward);
  }
  EXPECT_EQ(forced, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0}));
  // The round ended at 0, so two more steps set the forced value to 2.
  for (int step = 0; step < 2; ++step) {
    EXPECT_FALSE(wheelApi.DebugIterateReward().Result().HasError());
  }
  for (int spin = 0; spin < 3; ++spin) {
    // The forced value is one above the tile's index: 2 gives RewardIndex 1. It holds for all
    // three spins, premium, free and premium, so a spin does not use it up and both wheels obey
    // it. The tokens granted above pay for them.
    EXPECT_EQ(wheelApi.SpinTheWheel(spin % 2 == 0).Result().FortuneWheelRewardDefinition->RewardIndex, 1);
  }
  ExpectInStep();
}

// With the reward API, as the game builds the wheel, what a spin, the bonus and a token grant is reported under the
// spin's, the bonus's and the token's video source.
TEST_F(FortuneWheelRoad, TheWheelsItemsAreReportedUnderTheSpinsTheBonussAndTheTokensSources) {
  wheelApi.SetRewards(&rewardApi);
  world.SetBalance(FreeToken, 1);
  ASSERT_FALSE(currencyApi.Load().Result().HasError());
  // This puts the free count at 99, so the bonus can be claimed later in the test.
  ASSERT_FALSE(wheelApi.Debug44_99_spinsClaim().Result().HasError());
  const auto sources = [&] {
    std::vector<std::string> found;
    // Exchanging the list for an empty one means a call returns only the sources reported since
    // the previous call.
    for (const auto& event : std::exchange(world.analytics.Events, {})) {
      if (const auto* item = dynamic_cast<const ItemReceivedAnalyticsEvent*>(event.get())) {
        found.push_back(item->Source);
      }
    }
    return found;
  };
  // Throws away what the setup reported, so that the next call sees the spin alone.
  sources();
  ASSERT_FALSE(wheelApi.SpinTheWheel(false).Result().HasError());
  EXPECT_THAT(sources(), testing::Contains("FortuneWheelSpin_"));
  ASSERT_FALSE(wheelApi.ReceiveGuaranteedFortuneWheelReward(false).Result().HasError());
  EXPECT_THAT(sources(), testing::ElementsAre("FortuneWheelGuaranteed_"));
  ASSERT_FALSE(wheelApi.FreeTokenClaim(false).Result().HasError());
  EXPECT_THAT(sources(), testing::ElementsAre("RV_FortuneWheelFreeToken"));
  ExpectInStep();
}

// The client tests its own copy of the tokens before it asks: a spin that it refuses reaches no server, so a token the
// server holds and the client has not yet seen is not spent on a spin the client would then report as refused.
TEST_F(FortuneWheelRoad, ASpinTheClientRefusesSpendsNoTokenOnTheServer) {
  world.SetBalance(FreeToken, 0);
  EXPECT_FALSE(currencyApi.Load().Result().HasError());
  // The client is not reloaded after this, so it still believes that it holds no token.
  world.SetBalance(FreeToken, 1);
  EXPECT_EQ(wheelApi.SpinTheWheel(false).Result().Error, "Not enough currency of definition ID: 20");
  EXPECT_EQ(world.Balance(FreeToken), 1);
  EXPECT_EQ(Stored().FreeSpins, 0);
}

TEST_F(FortuneWheelRoad, TenTokensForATesterAreRefusedWholeWithoutAFreeWheel) {
  // Replaces the whole table, so after the next line the premium wheel is the only one left.
  world.definitions.SetTable(SerializableDataTable<FortuneWheelDefinition>());
  world.definitions.Put(Wheel(PremiumWheelDefinitionId, "premium", PremiumToken));
  EXPECT_EQ(wheelApi.Debug10TokensClaim().Result().Error, "Missing definition in FortuneWheel Offer");
  // The premium wheel could have been served, yet its balance stays at zero: the grant is all or
  // nothing.
  EXPECT_EQ(world.Balance(PremiumToken), 0);
  // Without a free wheel there is no token to name, so the refusal names id 0.
  EXPECT_EQ(wheelApi.SpinTheWheel(false).Result().Error, "Not enough currency of definition ID: 0");
}

TEST_F(FortuneWheelRoad, TokensThatABalanceCannotHoldAreRefusedAndTheClientAddsNone) {
  constexpr std::int32_t Full = std::numeric_limits<std::int32_t>::max();
  world.SetBalance(FreeToken, Full);
  // There is room for 5 more premium tokens, so a grant of ten would pass the largest 32-bit
  // value; the free balance has no room even for one.
  world.SetBalance(PremiumToken, Full - 5);
  EXPECT_FALSE(currencyApi.Load().Result().HasError());
  const Tavrin::Testing::ReportedErrors errors;

  EXPECT_EQ(wheelApi.FreeTokenClaim(false).Result().Error, "UI/Toasts/Currency/BalanceFull");
  EXPECT_EQ(wheelApi.Debug10TokensClaim().Result().Error, "UI/Toasts/Currency/BalanceFull");

  EXPECT_EQ(world.Balance(FreeToken), Full);
  EXPECT_EQ(world.Balance(PremiumToken), Full - 5) << "ten of each or none";
  ExpectInStep();
}

TEST_F(FortuneWheelRoad, TheRecordOutlivesARestartAndAForcedTileStaysInForce) {
  EXPECT_FALSE(wheelApi.Debug44_99_spinsClaim().Result().HasError());
  EXPECT_FALSE(wheelApi.DebugIterateReward().Result().HasError());
  // Stored() returns a reference to the live record, so a copy is taken to keep the values of this
  // moment.
  const FortuneWheel before = Stored();
  // A second repository over the same table shares no records in memory with the first, so what it
  // finds must have been saved.
  FortuneWheelRepository reloaded{table};
  reloaded.Load();
  ASSERT_TRUE(reloaded.GetByUserId(1));
  EXPECT_EQ(*reloaded.GetByUserId(1), before);
  EXPECT_EQ(wheels.GetAll().size(), 1);
  EXPECT_FALSE(wheelApi.Load().Result().HasError());
  // Loading again finds the player's record and does not add a second one.
  EXPECT_EQ(wheels.GetAll().size(), 1);
  EXPECT_EQ(wheelApi.FortuneWheelModel()->DebugForcedReward, 1);
}

}  // namespace
}  // namespace Tavrin::Lumex
