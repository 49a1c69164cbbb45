// The client APIs of currencies, the warehouse and mines over the real request road: facade, hub, in-process server,
// dispatcher and service.
#include <gmock/gmock.h>

#include "client/settings/debug_settings_api.h"
#include "model/train/train_analytics.h"
#include "support/client_world.h"
#include "support/reported_errors.h"

namespace Tavrin::Lumex {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// The world has two sides. Changes through world reach the server's records, while stock, trains
// and the APIs hold the client's copies. A test that changes one side directly must change or load
// the other as well, unless the difference between them is what it tests.
class ClientRoad : public testing::Test, public Testing::ClientWorld {};

// Remembers what it heard, and who heard first.
class HeardValues final : public ClientStatisticListener {
 public:
  // The order list is shared by several listeners and kept by reference, so it must outlive them
  // all.
  HeardValues(Id statistic, std::vector<std::string>& order, std::string name)
      : ClientStatisticListener(statistic), order(order), name(std::move(name)) {}
  void Update(const Statistic& statistic) override {
    values.push_back(statistic.Value);
    order.push_back(name);
  }

  std::vector<std::int64_t> values;

 private:
  std::vector<std::string>& order;
  std::string name;
};

TEST_F(ClientRoad, StatisticsArriveAsTotalsThatMaySafelyComeTwice) {
  std::vector<std::string> order;
  HeardValues first(5, order, "first");
  HeardValues second(5, order, "second");
  statisticsApi.RegisterListener(first);
  statisticsApi.RegisterListener(second);
  // Sending a train raises statistic 5 to a total of 1, which reaches the listeners with the
  // answer.
  ASSERT_FALSE(mineApi.CreateAssignment(world.trainIds[0], world.mineId).Result().HasError());
  ASSERT_NE(statisticsApi.Find(5), nullptr);
  EXPECT_EQ(statisticsApi.Find(5)->Value, 1);
  // The listener registered last hears first, and each hears the change once.
  EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));

  StatisticChangeData again;
  // The change carries the new total and not an increase. Taking in the same 1 again leaves 1,
  // where adding it would give 2.
  again.Set(*statisticsApi.Find(5));
  statisticsApi.UpdateStatistics(again);
  EXPECT_EQ(statisticsApi.Find(5)->Value, 1);
  EXPECT_TRUE(statisticsApi.DoesStatisticExist(5));
  EXPECT_FALSE(statisticsApi.DoesStatisticExist(6));
}

TEST_F(ClientRoad, ALevelUpRewardIsMirroredWithItsRoom) {
  std::vector<std::int32_t> reached;
  levelApi.RegisterLevelHandler([&](std::int32_t level) { reached.push_back(level); });
  // This handler would record the level as a negative number, so a -2 in the list below would show
  // that it was not removed.
  const std::uint64_t gone = levelApi.RegisterLevelHandler([&](std::int32_t level) { reached.push_back(-level); });
  levelApi.UnregisterLevelHandler(gone);
  // At the starting level there is no reward waiting, and the claim is refused.
  EXPECT_EQ(levelApi.ClaimLevelUpReward().Result().Error, "Reward already received");
  EXPECT_EQ(levelApi.CurrentLevelExperience(), 0);
  EXPECT_EQ(levelApi.NextLevelExperience(), 100);

  // The gain is entered on the server and on the client separately, as this test sends no request
  // that would carry it across. Both sides need the same 150 for the claim below to be accepted
  // and mirrored.
  ASSERT_TRUE(experience.IncreaseExperience(world.session, 150));
  levelApi.IncreaseExperience(150, "Mine");
  // 150 passes the threshold of 100, so level 2 is reached and told once, to the handler that is
  // still registered.
  EXPECT_EQ(reached, (std::vector<std::int32_t>{2}));
  EXPECT_EQ(levelApi.CurrentLevelProgress(), 1) << "the top level shows as full";
  // At the top level the shown experience stays at the threshold of 100, although 150 were gained.
  EXPECT_EQ(levelApi.CurrentLevelExperience(), 100);
  EXPECT_EQ(levelApi.NextLevelExperience(), 0) << "the top level has no next threshold";
  EXPECT_NE(levelApi.CurrentLevelAdRewards(), nullptr);

  ASSERT_FALSE(levelApi.ClaimLevelUpReward().Result().HasError());
  // The coal and the room it takes must move together: the balance, the client's warehouse and the
  // server's all show 20.
  EXPECT_EQ(currencyApi.Balances().Get(Testing::Coal).Amount, 20);
  EXPECT_EQ(stock.TheWarehouse()->ReservedCapacity, 20);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 20);
}

// The experience of a level's reward may reach the next level, whose own reward is then still to be claimed: the
// claimed reward is marked received before its experience is taken in, not after, which would mark the new one received
// too.
TEST_F(ClientRoad, ALevelUpRewardWhoseExperienceReachesTheNextLevelLeavesItsRewardToClaim) {
  PlayerLevelDefinition chart = *world.definitions.Find<PlayerLevelDefinition>(700);
  LevelDescriptor& second = *chart.Levels.Find(2);
  RewardRowDefinition experienceRow{.Min = 200, .Max = 200, .Probability = 1};
  experienceRow.Reference.Type = ExperienceRewardType;
  // The third level copies the second's reward before the experience row is added below. Its own
  // reward therefore holds no experience, and claiming it ends the chain.
  LevelDescriptor third{.Experience = 300, .RewardDefinition = second.RewardDefinition};
  second.RewardDefinition.RewardRowDefinitions.push_back(experienceRow);
  // The insertion comes last because second refers to an entry inside the chart, and nothing uses
  // that reference afterwards.
  chart.Levels.insert_or_assign(3, third);
  world.definitions.Put(chart);

  // 150 reaches level 2, whose threshold is 100. The claim then adds 200 for a total of 350, which
  // passes the 300 of level 3.
  ASSERT_TRUE(experience.IncreaseExperience(world.session, 150));
  levelApi.IncreaseExperience(150, "Mine");
  ASSERT_FALSE(levelApi.ClaimLevelUpReward().Result().HasError());
  EXPECT_EQ(levelApi.Level(), 3);
  ASSERT_TRUE(levelApi.Record().has_value());
  // The client and the server must agree that the new reward is open; a copy that said it was
  // received would hide it from the player.
  EXPECT_FALSE(levelApi.Record()->RewardReceived) << "the third level's reward waits";
  EXPECT_FALSE(levels.GetPlayerLevelByUserId(world.session.UserId)->RewardReceived);
  // The second claim proves it: the reward of level 3 is still there to take.
  EXPECT_FALSE(levelApi.ClaimLevelUpReward().Result().HasError());
}

// Another feature's answer replaces the record after its reward is mirrored. A record ahead of the client's level does
// not raise the level by itself, which would pass the level by its handlers: the next gain reaches it and tells them.
TEST_F(ClientRoad, ARecordAheadOfTheLevelIsReachedAndToldAtTheNextGain) {
  std::vector<std::int32_t> reached;
  levelApi.RegisterLevelHandler([&](std::int32_t level) { reached.push_back(level); });
  ASSERT_TRUE(levelApi.Record().has_value());
  Lumex::PlayerLevel ahead = *levelApi.Record();
  // 150 is past the 100 that level 2 needs, but the record is replaced without raising the level.
  ahead.Experience = 150;
  levelApi.ReplaceRecord(ahead);
  EXPECT_EQ(levelApi.Level(), 1);
  EXPECT_EQ(levelApi.Record()->Experience, 150);

  // A gain of 10 would not reach level 2 from nothing; it does so because it is counted on top of
  // the record's 150.
  levelApi.IncreaseExperience(10, "Mine");
  EXPECT_EQ(levelApi.Level(), 2);
  EXPECT_EQ(reached, (std::vector<std::int32_t>{2}));
}

TEST_F(ClientRoad, SendsClaimsAndUpgradesThroughTheApis) {
  const Id train = world.trainIds[0];
  const Result sent = mineApi.CreateAssignment(train, world.mineId).Result();
  ASSERT_FALSE(sent.HasError()) << sent.Error;
  // The room for the load is reserved when the train is sent and not when it is claimed, so the
  // trip cannot come home to a full warehouse.
  EXPECT_EQ(stock.TheWarehouse()->ReservedCapacity, 50);
  EXPECT_EQ(trains.Find(train)->AssigneeData->DestinationId, world.mineId);

  // Ten seconds are enough for the trip to end, so the claim below is accepted.
  world.clock.Advance(TimeSpan::FromSeconds(10));
  ASSERT_FALSE(mineApi.ClaimAssignment(train).Result().HasError());
  EXPECT_EQ(currencyApi.Balances().Get(Testing::Coal).Amount, 50);

  // Refused on the client, before anything is sent.
  EXPECT_EQ(mineApi.Upgrade(world.mineId).Result().Error, "UI/Toasts/Currency/NotEnough");
  // Paid in on the server alone; the load after it brings the 200 to the client, whose own test
  // would otherwise refuse the upgrade again.
  EXPECT_FALSE(world.teller.Add(world.session, {MakeTransaction(Testing::Gold, 200)}).HasError());
  ASSERT_FALSE(currencyApi.Load().Result().HasError());
  ASSERT_FALSE(mineApi.Upgrade(world.mineId).Result().HasError());
  EXPECT_EQ(mineApi.Mines().Find(world.mineId)->Level, 2);
  EXPECT_EQ(currencyApi.Balances().Get(Testing::Gold).Amount, 0);
  EXPECT_EQ(world.Balance(Testing::Gold), 0);

  // A refusal of the server comes back as it is, once the claim is not a second one within the same second.
  world.clock.Advance(TimeSpan::FromSeconds(1));
  EXPECT_EQ(mineApi.ClaimAssignment(train).Result().Error, "Rocket already finished assignment");
}

TEST_F(ClientRoad, SellsOnlyResourcesAndMirrorsTheLedger) {
  CurrencyDefinition coal = *world.definitions.Find<CurrencyDefinition>(Testing::Coal);
  // A price of its own is what lets coal be sold: one coal brings 2 gold.
  coal.SellPrice = MakeTransaction(Testing::Gold, 2);
  world.definitions.Put(coal);
  world.SetBalance(Testing::Coal, 10);
  // The reserved room is set to match the 10 coal by hand, as the balance was set without going
  // through the warehouse.
  world.TheWarehouse().ReservedCapacity = 10;
  ASSERT_FALSE(currencyApi.Load().Result().HasError());
  ASSERT_FALSE(warehouseApi.Load().Result().HasError());

  EXPECT_EQ(warehouseApi.Sell(MakeTransaction(Testing::Gold, 1)).Result().Error,
            "Can't sell a currency, it has to be a resource.");
  EXPECT_EQ(warehouseApi.Discard(MakeTransaction(Testing::Gold, 1)).Result().Error,
            "Can't discard a currency, it has to be a resource.");
  // An id without a definition is refused by that name, before the question of whether it is a
  // resource.
  EXPECT_EQ(warehouseApi.Sell(MakeTransaction(4040, 1)).Result().Error,
            "Could not find currency definition with id: 4040");
  EXPECT_TRUE(world.analytics.Names.empty()) << "nothing was sent";
  ASSERT_FALSE(warehouseApi.Sell(MakeTransaction(Testing::Coal, 4)).Result().HasError());
  // 4 coal at 2 gold each make 8, and the room falls from 10 to 6 on both sides.
  EXPECT_EQ(currencyApi.Balances().Get(Testing::Gold).Amount, 8);
  EXPECT_EQ(stock.TheWarehouse()->ReservedCapacity, 6);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 6);
  ASSERT_FALSE(world.analytics.Events.empty());
  const auto& sold = static_cast<const ResourceSoldAnalyticsEvent&>(*world.analytics.Events.back());
  EXPECT_EQ(sold.EventName(), "resource_sold");
  // Compares the end of the JSON text, which fixes the names and the order of these fields as well
  // as their values. What stands before them is left open.
  EXPECT_THAT(ToJson(sold), testing::EndsWith(R"("SoldResourceName":"Coal","AmountSold":4,"CurrencyId":)" +
                                              std::to_string(Testing::Gold) +
                                              R"(,"CurrencyName":"Gold","CurrencyAmount":8,"PlayerLevel":1})"));

  ASSERT_FALSE(warehouseApi.Discard(MakeTransaction(Testing::Coal, 2)).Result().HasError());
  EXPECT_EQ(stock.TheWarehouse()->ReservedCapacity, 4);
  const auto& discarded = static_cast<const ResourceDiscardedAnalyticsEvent&>(*world.analytics.Events.back());
  EXPECT_EQ(discarded.EventName(), "resource_discarded");
  EXPECT_EQ(discarded.ToInternalEvent()->Action, "ResourceDiscarded");
  EXPECT_EQ(discarded.AmountSold, 2);
  // Nothing is received for a discard, so the currency fields repeat the discarded resource and
  // its amount: 2 coal, where the sale reported 8 gold.
  EXPECT_EQ(discarded.CurrencyAmount, 2);
  EXPECT_EQ(discarded.CurrencyName, "Coal");
}

// The mine screen's send buttons and the send itself ask the client's copy one question: a mine that the copy counts
// empty, or a full warehouse, keeps the train home with the server's refusal, and nothing is sent.
TEST_F(ClientRoad, AMineSendIsRefusedOnTheClientWhenTheCopyCountsTheMineEmptyOrTheWarehouseFull) {
  const Id train = world.trainIds[0];
  // A reference into the client's cache: the edits below change the copy, while the server's mine
  // stays able to load a train.
  Mine& copy = *mineApi.Mines().Find(world.mineId);
  copy.LastAmount = 0;
  // A mine refills with time, so the last increase is set to now; with an older time the copy
  // could count new resources and not be empty.
  copy.LastIncrementation = world.clock.UtcNow();
  EXPECT_EQ(mineApi.Mines().LoadFor(world.mineId, world.clock.UtcNow()), MineLoad::Empty);
  EXPECT_EQ(mineApi.CreateAssignment(train, world.mineId).Result().Error, MineTexts::NotEnoughResource);
  EXPECT_FALSE(world.trains.Get(train)->AssigneeData) << "the server heard nothing";

  // Gives the mine something to load again, so that the full warehouse is the one reason left for
  // the refusal.
  copy.LastAmount = 20;
  // Filled up to the total with the bonus included, since that is the limit the copy is measured
  // against.
  stock.TheWarehouse()->ReservedCapacity = TotalCapacity(*stock.TheWarehouse(), stock.CapacityBonus());
  EXPECT_EQ(mineApi.Mines().LoadFor(world.mineId, world.clock.UtcNow()), MineLoad::WarehouseFull);
  EXPECT_EQ(mineApi.CreateAssignment(train, world.mineId).Result().Error, MineTexts::FullWarehouse(copy.MapId));
  EXPECT_FALSE(world.trains.Get(train)->AssigneeData);
  // The warehouse is still full here, yet the answer is about the train: the train is looked up
  // first.
  EXPECT_EQ(mineApi.CreateAssignment(train + 1000, world.mineId).Result().Error, TrainDoesNotExist);
}

// The tests of a level-up, in their order: the definition, the next level, the player's level, then the price.
// The tester's extra warehouse room reaches the client's stock with every answer of the debug settings, so that a
// mine's copy sends into a warehouse that the bonus leaves room in, as the server does.
TEST_F(ClientRoad, TheDebugWarehouseBonusReachesTheStockAndTheMinesCopy) {
  // The settings service belongs to the world, so the pointer given to the dispatcher does not
  // delete it.
  dispatcher.Add(std::shared_ptr<IService>(&world.settings, [](IService*) {}));
  DebugSettingsApi debugSettings{services};
  debugSettings.SetStock(&stock);
  // Fills the server's warehouse to its capacity without any bonus, so that only a bonus can make
  // room again.
  world.TheWarehouse().ReservedCapacity = TotalCapacity(world.TheWarehouse(), 0);
  ASSERT_FALSE(warehouseApi.Load().Result().HasError());
  EXPECT_EQ(mineApi.Mines().LoadFor(world.mineId, world.clock.UtcNow()), MineLoad::WarehouseFull);

  ASSERT_FALSE(debugSettings.SetWarehouseCapacityBonus(100'000'000).Result().HasError());
  EXPECT_EQ(stock.CapacityBonus(), 100'000'000);
  EXPECT_EQ(mineApi.Mines().LoadFor(world.mineId, world.clock.UtcNow()), MineLoad::Ready);
  // The server must accept the trip too: a bonus known to the client alone would let it send what
  // the server then refuses.
  const Result sent = mineApi.CreateAssignment(world.trainIds[0], world.mineId).Result();
  EXPECT_FALSE(sent.HasError()) << sent.Error;

  // A later start loads the bonus with the settings; one set back to nothing takes it away.
  stock.SetCapacityBonus(0);
  ASSERT_FALSE(debugSettings.Load().Result().HasError());
  EXPECT_EQ(stock.CapacityBonus(), 100'000'000);
  ASSERT_FALSE(debugSettings.SetWarehouseCapacityBonus(0).Result().HasError());
  EXPECT_EQ(stock.CapacityBonus(), 0);
}

TEST_F(ClientRoad, AWarehouseLevelUpIsRefusedOnTheClientWithTheFirstThingAmiss) {
  ASSERT_FALSE(warehouseApi.Load().Result().HasError());
  WarehouseDefinition store = *world.definitions.Find<WarehouseDefinition>(600);
  // Index 1 is the step to level 2, the one the warehouse takes next.
  store.WarehouseLevelDefinitions[1].PlayerLevelRequirement = 5;
  world.definitions.Put(store);
  // The player is short of gold as well, so this answer shows which of the two is tested first.
  EXPECT_EQ(warehouseApi.CanLevelUp(4).Error, "Player level is too low") << "tested before the price";
  EXPECT_EQ(warehouseApi.CanLevelUp(5).Error, "UI/Toasts/Currency/NotEnough");

  EXPECT_FALSE(world.teller.Add(world.session, {MakeTransaction(Testing::Gold, 100)}).HasError());
  ASSERT_FALSE(currencyApi.Load().Result().HasError());
  ASSERT_FALSE(warehouseApi.LevelUp(5).Result().HasError());
  // The price is 40. Taking it once on the client leaves 60 of the 100; taking it again when the
  // answer is mirrored would leave 20.
  EXPECT_EQ(currencyApi.Balances().Get(Testing::Gold).Amount, 60) << "the price is taken once";
  EXPECT_EQ(stock.TheWarehouse()->Level, 2);
  EXPECT_EQ(stock.TheWarehouse()->ResourceCapacity, 250);
  // A player level of 99 meets any requirement here, so what stops it is that no third level is
  // defined.
  EXPECT_EQ(warehouseApi.CanLevelUp(99).Error, "Warehouse is at max level (lvl 2)");

  // The warehouse is still at its top level, but the missing definition is named instead, as the
  // levels are read from it.
  stock.TheWarehouse()->DefinitionId = 601;
  EXPECT_EQ(warehouseApi.CanLevelUp(99).Error, "Could not find office definition with id: 601");
  stock.TheWarehouse()->DefinitionId = 600;
}

// A successful answer that lacks a record the client reads is refused as unreadable, and no copy moves.
struct DroppedField {
  ServiceId Service = 0;
  ActionId Action = 0;
  std::string Field;
  bool Null = false;
};

void Drop(Testing::EditingCommunicationLayer& road, DroppedField dropped) {
  // The edit is kept after this function returns, so it holds its own copy of the values. Setting
  // it replaces the edit before it, so one field at a time is dropped.
  road.EditAnswer = [dropped](const BinaryRequest& request, boost::json::object& answer) {
    // Both ids must match, so the answers of other services and other actions pass through
    // unchanged.
    if (request.Service != dropped.Service || request.Action != dropped.Action) {
      return;
    }
    if (dropped.Null) {
      answer[dropped.Field] = nullptr;
    } else {
      answer.erase(dropped.Field);
    }
  };
}

TEST_F(ClientRoad, AnAnswerWithoutARecordItMustCarryIsRefusedAndMovesNoCopy) {
  Tavrin::Testing::ReportedErrors errors;
  // Runs once with the field missing and once with it null; both must be refused alike. The second
  // round uses another train, since the first is really on its way on the server.
  for (const bool null : {false, true}) {
    const Id train = world.trainIds[null ? 1 : 0];
    // Read anew in each round, because the load at the end of the first brings that round's trip
    // and its reserved room into the copy.
    const std::int32_t reserved = stock.TheWarehouse()->ReservedCapacity;
    const std::size_t trips = mineApi.Mines().Find(world.mineId)->Assignment.size();
    Drop(road, {MineActions::ServiceId, MineActions::CreateAssignment, "Assignment", null});
    EXPECT_EQ(mineApi.CreateAssignment(train, world.mineId).Result().Error, UnreadableAnswerError);
    EXPECT_FALSE(trains.Find(train)->AssigneeData) << null;
    EXPECT_EQ(mineApi.Mines().Find(world.mineId)->Assignment.size(), trips);
    EXPECT_EQ(stock.TheWarehouse()->ReservedCapacity, reserved);
    // Taking the reports also empties the list, so the second round has to produce one of its own.
    EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("came without its Assignment")));
    // The server did send the train: the next attempt starts from its state.
    road.EditAnswer = {};
    LoadAll();
  }

  // The mine now has room to replenish, which a video pays for.
  const std::int32_t amount = mineApi.Mines().Find(world.mineId)->LastAmount;
  // The answer lacks the mine itself, so the client has no new amount to show and keeps the one it
  // had.
  Drop(road, {MineActions::ServiceId, MineActions::Replenish, "Mine"});
  EXPECT_EQ(mineApi.Replenish(world.mineId, true).Result().Error, UnreadableAnswerError);
  EXPECT_EQ(mineApi.Mines().Find(world.mineId)->LastAmount, amount);

  ASSERT_FALSE(world.teller.Add(world.session, {MakeTransaction(Testing::Gold, 100)}).HasError());
  // The gold is loaded with no edit in place; the next one is set just before the call it is meant
  // for.
  road.EditAnswer = {};
  ASSERT_FALSE(currencyApi.Load().Result().HasError());
  Drop(road, {WarehouseActions::ServiceId, WarehouseActions::LevelUpWarehouse, "Warehouse"});
  EXPECT_EQ(warehouseApi.LevelUp(5).Result().Error, UnreadableAnswerError);
  // The level and the balance stay as they were together, so the copy is old but consistent, and a
  // later load can replace it.
  EXPECT_EQ(stock.TheWarehouse()->Level, 1);
  EXPECT_EQ(currencyApi.Balances().Get(Testing::Gold).Amount, 100) << "the price is not mirrored either";
  // The load answers a null warehouse for a continent without one; an answer without the member at all is thin.
  Drop(road, {WarehouseActions::ServiceId, WarehouseActions::LoadWarehouse, "Warehouse", true});
  EXPECT_FALSE(warehouseApi.Load().Result().HasError());
  // The null is a real answer here: it empties the stock instead of leaving the old warehouse in
  // it.
  EXPECT_EQ(stock.TheWarehouse(), nullptr);
  Drop(road, {WarehouseActions::ServiceId, WarehouseActions::LoadWarehouse, "Warehouse"});
  EXPECT_EQ(warehouseApi.Load().Result().Error, UnreadableAnswerError);
  // Takes away the reports of the later refusals, whose texts are not compared.
  errors.Take();
}

// The first train may go to star level 2 for 30 gold once its evolution is 1.
Id PrepareUpgrade(Testing::ServerWorld& world) {
  TrainDefinition definition = *world.definitions.Find<TrainDefinition>(Testing::TrainDefinitionId);
  definition.StatusDefinitionId = 310;
  world.definitions.Put(definition);
  TrainStatusDefinition status;
  status.Id = 310;
  // The entry for level 1 has no price, as nobody pays to reach it; the 30 gold stand at the
  // second one.
  status.UpgradeLevelPriceDefinitions = {{.Level = 1},
                                         {.Level = 2, .UpgradeSoftPrice = {MakeTransaction(Testing::Gold, 30)}}};
  world.definitions.Put(status);
  StarLevelChartDefinition chart = *world.definitions.Find<StarLevelChartDefinition>(300);
  // Position 1 is star level 2, so the requirement is tested when a train at level 1 is to be
  // raised.
  chart.StarLevels[1].RequiredEvolutionLevel = 1;
  world.definitions.Put(chart);
  return world.trainIds[0];
}

TEST_F(ClientRoad, RaisesATrainsStarLevelWhenItsEvolutionAllows) {
  const Id train = PrepareUpgrade(world);
  EXPECT_EQ(trainApi.UpgradeTrain(train, true).Result().Error, "Can't upgrade to level 2 at evolution level 0");
  // The evolution is raised on both sides by hand. With only the server's changed, the client
  // would go on refusing without asking.
  world.TrainAt(0).Evolution.Level = 1;
  trains.Find(train)->Evolution.Level = 1;
  EXPECT_EQ(trainApi.UpgradeTrain(train, true).Result().Error, "UI/Toasts/Currency/NotEnough");
  EXPECT_FALSE(world.teller.Add(world.session, {MakeTransaction(Testing::Gold, 30)}).HasError());
  ASSERT_FALSE(currencyApi.Load().Result().HasError());
  ASSERT_FALSE(trainApi.UpgradeTrain(train, true).Result().HasError());
  EXPECT_EQ(trains.Find(train)->StarLevel, 2);
  EXPECT_EQ(world.TrainAt(0).StarLevel, 2);
  EXPECT_EQ(currencyApi.Balances().Get(Testing::Gold).Amount, 0);
  // The chart ends at level 2, and this is told before the price, though the gold is used up by
  // now.
  EXPECT_EQ(trainApi.UpgradeTrain(train, true).Result().Error, "Train: Rocket is at max level 2");

  // The event reports the level and cargo before the upgrade, and the price paid.
  ASSERT_EQ(world.analytics.Names.back(), "train_upgraded");
  const auto& upgraded = static_cast<const UpgradeTrainAnalyticsEvent&>(*world.analytics.Events.back());
  EXPECT_EQ(upgraded.TrainId, train);
  // The train is at level 2 when the event is sent, so the values must be taken before the copy
  // changes: level 1, a capacity of 50, and the 30 gold.
  EXPECT_EQ(std::tie(upgraded.Level, upgraded.Capacity, upgraded.AmountSpent), std::make_tuple(1, 50, 30));
  EXPECT_EQ(upgraded.Currency, "Gold");
}

// Each of the client's tests before an upgrade or an evolution, with the train it refuses; the copies name what is
// wrong and nothing reaches the server.
TEST_F(ClientRoad, AnUpgradeOrEvolutionIsRefusedOnTheClientNamingTheFirstThingAmiss) {
  const Id train = PrepareUpgrade(world);
  // Three trains that each break one link. The first names a chart that does not exist, the second
  // a status that does not exist, and the third a status that exists but lists no price beyond
  // level 1.
  for (const auto& [id, name, chart, status] :
       {std::tuple{901, "NoChart", 999, 310}, std::tuple{902, "NoStatus", 300, 998},
        std::tuple{903, "NoPrice", 300, 311}}) {
    TrainDefinition definition{.Id = id, .Name = name};
    definition.StarLevelChartDefinitionId = chart;
    definition.StatusDefinitionId = status;
    // No rarity 997 exists yet. The evolution tests below first meet it missing and then define
    // it.
    definition.RarityDefinitionId = 997;
    world.definitions.Put(definition);
  }
  world.definitions.Put(TrainStatusDefinition{.Id = 311, .UpgradeLevelPriceDefinitions = {{.Level = 1}}});
  struct Case {
    Id Definition;
    std::int32_t StarLevel;
    std::int32_t Evolution;
    std::string Upgrade;
  };
  // The rows follow the order of the client's tests, and each one passes the tests of the rows
  // before it. The player cannot pay in any of them, so every row but the last also shows that its
  // test comes before the price.
  for (const Case& each : {
           Case{996, 1, 1, "Could not find train definition with id: 996"},
           Case{901, 1, 1, "Could not find star level chart definition with id: 999"},
           Case{Testing::TrainDefinitionId, 2, 1, "Train: Rocket is at max level 2"},
           Case{Testing::TrainDefinitionId, 1, 0, "Can't upgrade to level 2 at evolution level 0"},
           Case{902, 1, 1, "Could not find train status definition with id: 998"},
           Case{903, 1, 1, "Train: 903 is missing star level price 1"},
           Case{Testing::TrainDefinitionId, 1, 1, "UI/Toasts/Currency/NotEnough"},
       }) {
    SCOPED_TRACE(each.Upgrade);
    // Only the client's copy is bent to fit the case; the server's train stays at star level 1,
    // which the last check of the loop confirms.
    Train& cached = *trains.Find(train);
    cached.Definition = each.Definition;
    cached.StarLevel = each.StarLevel;
    cached.Evolution.Level = each.Evolution;
    EXPECT_EQ(trainApi.UpgradeTrain(train, true).Result().Error, each.Upgrade);
    EXPECT_EQ(world.TrainAt(0).StarLevel, 1);
  }
  EXPECT_EQ(trainApi.UpgradeTrain(999, true).Result().Error, "This train doesn't exist");

  EXPECT_EQ(trainApi.EvolveTrain(999).Result().Error, "This train doesn't exist");
  trains.Find(train)->Definition = 996;
  EXPECT_EQ(trainApi.EvolveTrain(train).Result().Error, "Could not find train definition with id: 996");
  // Definition 901 has no usable chart, but an evolution does not ask for one: it gets as far as
  // the rarity.
  trains.Find(train)->Definition = 901;
  EXPECT_EQ(trainApi.EvolveTrain(train).Result().Error, "Rarity definition with id 997 doesn't exist");
  world.definitions.Put(TrainRarityDefinition{.Id = 997, .EvolutionLevels = {{.Level = 0}, {.Level = 1}}});
  // The last case above left the evolution at 1, which is the highest of the two levels just
  // defined.
  EXPECT_EQ(trainApi.EvolveTrain(train).Result().Error, "UI/Toasts/LevelUp/NextLevelDoesNotExist");
  ASSERT_TRUE(trainApi.CanEvolveTrain(world.trainIds[1]).HasError()) << "the world's trains have no rarity";
  // From 0 there is a next level, and the test hands back its definition, here level 1.
  trains.Find(train)->Evolution.Level = 0;
  EXPECT_EQ(trainApi.CanEvolveTrain(train).Data().Level, 1);
}

// The train leaves the client's copy while the upgrade's answer comes in: the upgrade was made, so its event is still
// sent, and the answer says the train is gone.
TEST_F(ClientRoad, AnUpgradeOfATrainThatLeftTheCopyMeanwhileIsStillReported) {
  const Id train = PrepareUpgrade(world);
  // The statistic that an upgrade raises. A listener on it runs while the answer is being taken
  // in, which is the moment the test needs.
  const Id upgradeStatistic =
      world.definitions.Find<TrainDefinition>(Testing::TrainDefinitionId)->UpgradeTrainStatistic.DefinitionId;
  world.TrainAt(0).Evolution.Level = 1;
  trains.Find(train)->Evolution.Level = 1;
  EXPECT_FALSE(world.teller.Add(world.session, {MakeTransaction(Testing::Gold, 30)}).HasError());
  ASSERT_FALSE(currencyApi.Load().Result().HasError());
  struct SellsTheTrain final : ClientStatisticListener {
    SellsTheTrain(Id statistic, TrainCache& trains, Id train)
        : ClientStatisticListener(statistic), trains(trains), train(train) {}
    // Removes the train after the server has upgraded it but before the client has finished with
    // its copy. Code that still held a pointer to the cached train would then read freed memory,
    // so the train has to be looked up again.
    void Update(const Statistic& /*statistic*/) override { trains.Trains.erase(train); }
    TrainCache& trains;
    Id train;
  } sells(upgradeStatistic, trains, train);
  statisticsApi.RegisterListener(sells);

  // The error speaks of the client's copy only; the upgrade is neither undone nor refused.
  EXPECT_EQ(trainApi.UpgradeTrain(train, true).Result().Error, "This train doesn't exist");
  EXPECT_EQ(world.TrainAt(0).StarLevel, 2) << "the server made the upgrade";
  ASSERT_FALSE(world.analytics.Names.empty());
  ASSERT_EQ(world.analytics.Names.back(), "train_upgraded");
  const auto& upgraded = static_cast<const UpgradeTrainAnalyticsEvent&>(*world.analytics.Events.back());
  EXPECT_EQ(upgraded.TrainId, train);
  EXPECT_EQ(upgraded.TrainName, "") << "the copy no longer names it";
  // With the copy gone the level falls back to 0, while the 30 gold are still reported, as the
  // price does not depend on the cached train.
  EXPECT_EQ(std::tie(upgraded.Level, upgraded.AmountSpent), std::make_tuple(0, 30));
  EXPECT_EQ(upgraded.Currency, "Gold");
}

TEST_F(ClientRoad, AnUpgradeWhoseEventFailsIsStillMirrored) {
  // Throws at every event, standing for analytics that cannot be reached.
  struct Down final : IGameAnalytics {
    void SendEvent(std::shared_ptr<Kestro::AAnalyticsEvent> /*event*/) override {
      throw std::runtime_error("analytics are down");
    }
  } down;
  // A second API over the fixture's own train and warehouse copies, so that what it mirrors can be
  // read through trains and currencyApi as usual.
  TrainApi failing{services, trains, stock, world.definitions, &down};
  const Id train = PrepareUpgrade(world);
  world.TrainAt(0).Evolution.Level = 1;
  trains.Find(train)->Evolution.Level = 1;
  EXPECT_FALSE(world.teller.Add(world.session, {MakeTransaction(Testing::Gold, 30)}).HasError());
  ASSERT_FALSE(currencyApi.Load().Result().HasError());
  // The exception must stay inside the API. If it came through, the server would have taken the
  // gold and raised the train while the client still showed the old state.
  ASSERT_FALSE(failing.UpgradeTrain(train, true).Result().HasError());
  EXPECT_EQ(trains.Find(train)->StarLevel, 2);
  EXPECT_EQ(currencyApi.Balances().Get(Testing::Gold).Amount, 0);
}

}  // namespace
}  // namespace Tavrin::Lumex
