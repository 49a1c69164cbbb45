/*
 * Checks the arithmetic of a trade: how many steps the cargo and the player's balances allow, what
 * those steps pay and cost, and how a destination is stored. CalculateRewardMultiplier yields a
 * step count, the kind of factor that CreateTradeReward and ScaledPrice take; each is tested on
 * its own with given numbers. Balances are reached through a lookup callback, which the tests
 * serve from a map.
 */
#include <map>

#include <gmock/gmock.h>

#include "base/json/json.h"
#include "model/trade/trade_destination.h"

namespace Tavrin::Lumex {
namespace {

constexpr Id A = 1;
constexpr Id B = 2;
constexpr Id Reward = 3;

// Fixes the reward's currency and leaves CurrencyReward at its default, so a test of the bonus has
// to set it itself.
TradeDefinition Trade(Price price, std::int32_t reward) {
  TradeDefinition trade;
  trade.TradePrice = std::move(price);
  trade.TradeReward = MakeTransaction(Reward, reward);
  return trade;
}

// Balances maps a definition id to the amount held, and an absent id means no balance at all.
// Error is empty when at least one step is possible; otherwise Multiplier is 0.
struct MultiplierCase {
  const char* Name;
  std::int32_t Cargo;
  TradeDefinition Trade;
  bool RewardIsCurrency;
  std::map<Id, std::int32_t> Balances;
  std::int32_t Multiplier;
  std::string Error;
};

TEST(TradeMultiplier, IsBoundedByCargoPriceRewardAndEveryBalance) {
  const std::map<Id, std::int32_t> rich = {{A, 1000}, {B, 1000}};
  const Price threeAndTwo = {MakeTransaction(A, 3), MakeTransaction(B, 2)};
  // Cargo is divided by the price sum, or by the reward if that is a resource and larger: 10 /
  // max(5, 4) = 2, but 10 / max(5, 8) = 1. Each price line then cuts the steps to what its balance
  // covers. In the preview, 100 / 30 gives 3 steps needing 30 A, and 25 / 30 × 3 = 2.5 leaves 2. A
  // balance of 29 against 100 steps gives 28, as 0.29 × 100 lands just below 29 in double
  // precision before it is truncated; whole-number division would change that result.
  const std::vector<MultiplierCase> cases = {
      {"price sum divides", 10, Trade(threeAndTwo, 4), false, rich, 2, ""},
      {"a resource reward worth more divides", 10, Trade(threeAndTwo, 8), false, rich, 1, ""},
      {"a currency reward never divides", 10, Trade(threeAndTwo, 8), true, rich, 2, ""},
      {"cargo under one step", 4, Trade(threeAndTwo, 4), true, rich, 0, "Price multiplier is not higher than 0"},
      {"nothing to divide by", 10, Trade({}, 4), true, rich, 0, "Price multiplier is not higher than 0"},
      {"a free resource trade", 5, Trade({}, 2), false, rich, 2, ""},
      {"the balance caps, truncated", 100, Trade({MakeTransaction(A, 1)}, 1), true, {{A, 29}}, 28, ""},
      {"not one step affordable",
       100,
       Trade({MakeTransaction(A, 10)}, 1),
       true,
       {{A, 7}},
       0,
       "user doesn't have enough currency with definition id: 1"},
      {"no balance at all",
       100,
       Trade({MakeTransaction(B, 10)}, 1),
       true,
       {{A, 7}},
       0,
       "user doesn't have enough currency with definition id: 2"},
      // The trade card's preview: 10 A and 5 B a step for 30 of a resource, 100 units of cargo; 25 A pay for two of
      // the three steps, so the card shows 2 × 30 = 60.
      {"the preview's two steps of three",
       100,
       Trade({MakeTransaction(A, 10), MakeTransaction(B, 5)}, 30),
       false,
       {{A, 25}, {B, 100}},
       2,
       ""},
      {"a currency reward divides by the price sum, then the balance cuts",
       100,
       Trade({MakeTransaction(A, 10), MakeTransaction(B, 5)}, 30),
       true,
       {{A, 1000}, {B, 1000}},
       6,
       ""},
      {"a later line lowers the steps again",
       100,
       Trade({MakeTransaction(A, 1), MakeTransaction(B, 1)}, 1),
       true,
       {{A, 50}, {B, 10}},
       10,
       ""},
  };
  for (const MultiplierCase& test : cases) {
    // Returns a pointer into the case's map, which outlives the call, and null for an id without
    // an entry, which keeps a missing balance distinct from a balance of zero.
    const auto balanceOf = [&](Id id) -> const std::int32_t* {
      const auto found = test.Balances.find(id);
      return found == test.Balances.end() ? nullptr : &found->second;
    };
    const TradeMultiplier result = CalculateRewardMultiplier(test.Cargo, test.Trade, test.RewardIsCurrency, balanceOf);
    EXPECT_EQ(result.Multiplier, test.Multiplier) << test.Name;
    EXPECT_EQ(result.Error, test.Error) << test.Name;
  }
}

TEST(TradeReward, PaysTheStepsAndABonusRoundedHalfAwayFromZero) {
  TradeDefinition trade = Trade({MakeTransaction(A, 1)}, 4);
  // The bonus amount counts thousandths per step and is rounded once, after multiplying: 1500 × 3
  // / 1000 = 4.5 gives 5, where rounding each step first would give 6.
  trade.CurrencyReward = MakeTransaction(B, 1500);
  const auto amounts = [](const RewardTable& table) {
    std::vector<std::int32_t> found;
    for (const RewardRow& row : table.Rewards) {
      found.push_back(row.Amount);
    }
    return found;
  };
  EXPECT_THAT(amounts(CreateTradeReward(trade, 3)), testing::ElementsAre(12, 5));
  trade.CurrencyReward.Amount = 500;
  EXPECT_THAT(amounts(CreateTradeReward(trade, 1)), testing::ElementsAre(4, 1));
  // 2.5 separates the rounding rules: half to even would give 2, half away from zero gives 3.
  trade.CurrencyReward.Amount = 2500;
  const RewardTable table = CreateTradeReward(trade, 1);
  EXPECT_THAT(amounts(table), testing::ElementsAre(4, 3));
  EXPECT_EQ(table.Rewards.at(1).Reference.SelectionDefinition.DefinitionId, B);
  EXPECT_EQ(table.Rewards.at(0).Reference.Type, CurrencyRewardType);

  // A bonus that names no currency adds no row, whatever its amount.
  trade.CurrencyReward = MakeTransaction(0, 9000);
  EXPECT_THAT(amounts(CreateTradeReward(trade, 2)), testing::ElementsAre(8));
}

// The last check scales 1 << 30 by 8, which is 2^33 and past the 32-bit range, hence the expected
// cap.
TEST(TradePrice, ScalesEachLineAndKeepsItsCurrencyAndCause) {
  TradeDefinition trade = Trade({MakeTransaction(A, 10), MakeTransaction(B, 5)}, 1);
  // The second line alone is given this cause, so a cause that got lost in scaling would show.
  trade.TradePrice[1].Cause = MakeCause("Trade", "Glass");
  const Price price = ScaledPrice(trade, 3);
  ASSERT_EQ(price.size(), 2U);
  EXPECT_EQ(price[0].Amount, 30);
  EXPECT_EQ(price[1].Amount, 15);
  EXPECT_EQ(price[1].DefinitionId(), B);
  EXPECT_EQ(price[1].Cause, MakeCause("Trade", "Glass"));
  // Scaling stops at the end of the range instead of turning negative.
  EXPECT_EQ(ScaledPrice(Trade({MakeTransaction(A, 1 << 30)}, 1), 8).at(0).Amount, 2147483647);
}

TEST(TradeDestinationRecords, StoreTheirFieldsAndDefaults) {
  const TradeDestinationDefinition definition;
  EXPECT_EQ(definition.OnRailsTime, 4.0F);
  EXPECT_EQ(definition.SumTime, 10.0F);
  // The stop is what the total leaves after the rails there and back: 10 − 2 × 4 = 2.
  EXPECT_EQ(definition.Times().StopDestinationTime(), 2.0F);
  EXPECT_TRUE(definition.UnlockPrice.empty());
  EXPECT_TRUE(definition.Trade.TradePrice.empty());

  TradeDestination destination;
  destination.Id = 4;
  destination.Unlocked = true;
  destination.DefinitionId = 901;
  destination.MapId = 21;
  const std::string json = ToJson(destination);
  // Matching substrings fixes the order of the keys without pinning the contents of the nested
  // SpawnInfo and Assignment.
  EXPECT_THAT(json, testing::HasSubstr(R"("Id":4,"SpawnInfo":)"));
  EXPECT_THAT(json, testing::HasSubstr(R"("Unlocked":true,"DefinitionId":901,"MapId":21,"Assignment":)"));
  EXPECT_THAT(json, testing::Not(testing::HasSubstr("DestinationType")));
  EXPECT_EQ(FromJson<TradeDestination>(json), destination);
}

}  // namespace
}  // namespace Tavrin::Lumex
