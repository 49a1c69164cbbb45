/*
 * Checks how rewards are built from tables, summed up and paid out to a player's client-side
 * state. Distribute writes currencies to the balance cache, reserved room to the warehouse and
 * received trains to the train cache, and reports items to analytics. The fixture wires real
 * caches and definitions together, so the tests read the effects from the caches themselves.
 */
#include "client/reward/reward_api.h"

#include <gmock/gmock.h>

#include "model/reward/item_received_event.h"
#include "support/reported_errors.h"

namespace Tavrin::Lumex {
namespace {

using testing::ElementsAre;

constexpr Id Gold = 1;
constexpr Id Gems = 9;
constexpr Id Coal = 3;

class Items final : public IGameAnalytics {
 public:
  // The cast to a reference throws for an event of another kind, so one sent by mistake does not
  // pass unnoticed.
  void SendEvent(std::shared_ptr<Kestro::AAnalyticsEvent> event) override {
    const auto& item = dynamic_cast<const ItemReceivedAnalyticsEvent&>(*event);
    Sent.push_back(item.ItemType + " " + item.ItemName + " " + std::to_string(item.Amount));
  }
  std::vector<std::string> Sent;
};

RewardRow Row(std::string_view type, Id id, std::int32_t amount) {
  RewardRow row{.Amount = amount};
  row.Reference.Type = std::string(type);
  row.Reference.SetDefinition(id);
  return row;
}

// Flattens a reward to pairs of id and amount, so that one comparison covers order, ids and
// amounts.
std::vector<std::pair<Id, std::int32_t>> Lines(const Reward& reward) {
  std::vector<std::pair<Id, std::int32_t>> lines;
  for (const auto& line : reward.CurrencyTransactionDefinitions) {
    lines.emplace_back(line.DefinitionId(), line.Amount);
  }
  return lines;
}

class RewardApiTest : public testing::Test {
 protected:
  RewardApiTest() {
    // The events carry an item's name and not its id, so the definitions must know each currency
    // before a payout.
    for (const auto& [id, name, type] :
         {std::tuple{Gold, "Gold", CurrencyType::Currency}, std::tuple{Gems, "Gems", CurrencyType::Currency},
          std::tuple{Coal, "Coal", CurrencyType::Resource}}) {
      CurrencyDefinition currency;
      currency.Id = id;
      currency.Name = name;
      currency.Type = type;
      definitions.Put(currency);
    }
    // The stock needs a warehouse for the reservation of a payout to be written to.
    auto warehouse = std::make_shared<Warehouse>();
    warehouse->ResourceCapacity = 100;
    stock.TheWarehouse() = warehouse;
  }

  DefinitionSet definitions;
  CurrencyCache balances;
  // Built on the balances and definitions above it, and used by the API at the end; the
  // declaration order keeps each alive for as long as it is used.
  ClientStock stock{balances, definitions};
  TrainCache trains;
  ManualClock clock;
  Items analytics;
  RewardApi api{{.Stock = stock, .Trains = trains, .Definitions = definitions, .Analytics = analytics, .Clock = clock}};
};

TEST_F(RewardApiTest, ConvertingATableKeepsItsCurrencyRowsInOrder) {
  RewardTable table;
  // The train row between the two currencies is left out without disturbing their order.
  table.Rewards = {Row(CurrencyRewardType, Gold, 50), Row(TrainRewardType, 58, 1), Row(CurrencyRewardType, Gems, 20)};
  EXPECT_THAT(Lines(api.ConvertRewardTable(&table)), ElementsAre(std::pair{Gold, 50}, std::pair{Gems, 20}));

  Testing::ReportedErrors errors;
  // A missing table yields an empty reward and one reported error, not an exception.
  const Reward none = api.ConvertRewardTable(nullptr);
  EXPECT_TRUE(none.CurrencyTransactionDefinitions.empty());
  EXPECT_THAT(errors.Take(), ElementsAre(testing::HasSubstr("Missing reward")));
}

TEST_F(RewardApiTest, AggregatingAddsUpEachCurrencyInTheOrderItFirstAppears) {
  Reward reward;
  reward.CurrencyTransactionDefinitions = {MakeTransaction(Gold, 10), MakeTransaction(Gems, 5),
                                           MakeTransaction(Gold, 7)};
  // 10 + 7 = 17 stays in the place of the first Gold line, ahead of Gems.
  RewardApi::AggregateCurrencies(reward);
  EXPECT_THAT(Lines(reward), ElementsAre(std::pair{Gold, 17}, std::pair{Gems, 5}));
}

TEST_F(RewardApiTest, DistributingTakesInCurrenciesTheirRoomAndConvertedTrains) {
  Reward reward;
  reward.CurrencyTransactionDefinitions = {MakeTransaction(Coal, 12), MakeTransaction(Gold, 3)};
  // The same 12 units as the Coal line: the payout adds them to the balance and to the warehouse's
  // reserved capacity.
  reward.ResourcesReserved = 12;
  Train owned{.Id = 5, .Definition = 58};
  // The player gets the price instead of the train, so Gold ends at 3 + 40 = 43.
  reward.TrainReceiveResults = {{.TrainReceiveType = TrainReceiveType::Convert,
                                 .Train = std::make_shared<Train>(owned),
                                 .ConvertReward = Price{MakeTransaction(Gold, 40), MakeTransaction(Gems, 2)}}};

  api.Distribute(reward, "Test");

  EXPECT_EQ(balances.Get(Coal).Amount, 12);
  EXPECT_EQ(balances.Get(Gold).Amount, 43);
  EXPECT_EQ(balances.Get(Gems).Amount, 2);
  EXPECT_EQ(stock.TheWarehouse()->ReservedCapacity, 12);
  EXPECT_TRUE(trains.Trains.empty()) << "a converted train is not the player's";
  // Each payment is reported by itself, Gold twice and not as 43. Coal goes out as "Currency" too,
  // though its definition calls it a resource.
  EXPECT_THAT(analytics.Sent,
              ElementsAre("Currency Coal 12", "Currency Gold 3", "Currency Gold 40", "Currency Gems 2"));
}

TEST_F(RewardApiTest, DistributingAReceivedTrainAddsItAndReportsItOnlyWhenItsRarityIsKnown) {
  // Names rarity 2, which has no definition yet. The train is still added, but no event goes out.
  definitions.Put(TrainDefinition{.Id = 58, .RarityDefinitionId = 2, .Name = "Comet"});
  Reward reward;
  reward.TrainReceiveResults = {{.TrainReceiveType = TrainReceiveType::Receive,
                                 .Train = std::make_shared<Train>(Train{.Id = 5, .Definition = 58})}};
  api.Distribute(reward, "Test");
  ASSERT_NE(trains.Find(5), nullptr);
  EXPECT_TRUE(analytics.Sent.empty());

  definitions.Put(TrainRarityDefinition{.Id = 2, .Name = "Rare"});
  // Changes the train through the shared pointer in the reward, so the second payout brings
  // another train of the same definition.
  reward.TrainReceiveResults.at(0).Train->Id = 6;
  api.Distribute(reward, "Test");
  EXPECT_NE(trains.Find(6), nullptr);
  // The first train's event is not made up for once the rarity is known.
  EXPECT_THAT(analytics.Sent, ElementsAre("Train Comet 1"));
}

}  // namespace
}  // namespace Tavrin::Lumex
