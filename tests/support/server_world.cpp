/*
 * Fills the small server that the rules' tests run on. The constructor first puts most of the
 * definitions in place, then loads the repositories from their empty tables, and only then creates
 * the player's rows, since the creators look up definitions and add to the repositories. The ids
 * written here have to agree with each other: user 1, continent 11 and map 21 appear both in the
 * session and in the rows. The balance helpers at the end let a test read and set a currency
 * directly.
 */
#include "support/server_world.h"

namespace Tavrin::Lumex::Testing {

namespace {

// A statistic id left at 0 means none is named; of the currencies below only gold names them, 30
// for what is received and 31 for what is spent.
CurrencyDefinition CurrencyNamed(Id id, std::string name, CurrencyType type, Id received = 0, Id spent = 0) {
  CurrencyDefinition definition;
  definition.Id = id;
  definition.Name = std::move(name);
  definition.Type = type;
  definition.ReceivedStatistic = received;
  definition.SpendStatistic = spent;
  return definition;
}

MineDefinition CoalMine() {
  MineDefinition definition;
  definition.Id = CoalMineDefinition;
  definition.Name = "Coal";
  definition.CurrencyDefinitionId = Coal;
  definition.StatisticDefinitionIds = {40};
  definition.UnlockPrice = {MakeTransaction(Gold, 50)};
  definition.ReplenishPrice = {MakeTransaction(Gems, 5)};
  // Levels 1 to 3 cost 100, 200 and 300 gold and hold 60, 120 and 180, while an instant replenish
  // gives 30 at every level.
  for (int level = 1; level <= 3; ++level) {
    MineLevelDefinition row;
    row.Level = level;
    row.BuyPrice = MakeTransaction(Gold, 100 * level);
    row.ResourceCapacity = 60 * level;
    row.ResourceInstantReplenishAmount = 30;
    definition.Levels.push_back(row);
  }
  return definition;
}

}  // namespace

// Runs while the repositories are being initialized, so the tables map must stay declared before
// them in the header. The map keeps a second pointer to each table, by which a test can look at it
// later; a repeated name would replace the earlier entry.
std::shared_ptr<MemoryTable> ServerWorld::Table(std::string name) {
  auto table = std::make_shared<MemoryTable>(name);
  tables[name] = table;
  return table;
}

ServerWorld::ServerWorld()
    : statistics(Table("StatisticTable")),
      currencies(Table("CurrenciesTable")),
      debugSettings(Table("DebugSettingsTable")),
      warehouses(Table("WarehousesTable")),
      trains(Table("TrainsTable")),
      centers(Table("TrainDispatchingCentersTable")),
      mines(Table("MinesTable")) {
  session.UserId = 1;
  session.ActiveContinentId = 11;
  session.ActiveMapId = 21;

  definitions.Put(CurrencyNamed(Gold, "Gold", CurrencyType::Currency, 30, 31));
  definitions.Put(CurrencyNamed(Coal, "Coal", CurrencyType::Resource));
  definitions.Put(CurrencyNamed(Gems, "Gems", CurrencyType::Currency));
  definitions.Put(CurrencyNamed(BattlePassPointsCurrencyId, "BattlePass", CurrencyType::Currency));
  definitions.Put(CoalMine());

  StarLevelChartDefinition chart;
  chart.Id = 300;
  chart.StarLevels = {StarLevelDefinition{.Level = 1, .Cargo = 50}, StarLevelDefinition{.Level = 2, .Cargo = 80}};
  definitions.Put(chart);
  TrainDefinition train;
  train.Id = TrainDefinitionId;
  train.Name = "Rocket";
  train.StarLevelChartDefinitionId = 300;
  definitions.Put(train);

  TrainDispatchingCenterDefinition center;
  center.Id = 400;
  center.Dispatchers.resize(2);
  for (auto& slot : center.Dispatchers) {
    slot.PurchaseOptions = {{.IsInitial = true, .ExpirationType = ExpirationType::Permanent}};
  }
  definitions.Put(center);

  // No table has been saved to yet, so each Read returns nullopt and the repositories start
  // without rows.
  statistics.Load();
  currencies.Load();
  debugSettings.Load();
  warehouses.Load();
  trains.Load();
  centers.Load();
  mines.Load();

  WarehouseDefinition store;
  store.Id = 600;
  store.Name = "Depot";
  store.WarehouseLevelDefinitions = {
      {.ResourceCapacity = 100, .Level = 1},
      {.ResourceCapacity = 250, .Level = 2, .UpgradePrice = {MakeTransaction(Gold, 40)}}};
  definitions.Put(store);

  TrainDispatchingCenter dispatching;
  dispatching.UserId = 1;
  dispatching.ContinentId = 11;
  dispatching.Definition = 400;
  // The definition indexes 0 and 1 match the two slots made by resize(2) above, so both
  // dispatchers are already obtained.
  dispatching.ObtainedDispatchers = {{.DefinitionIndex = 0, .ObtainedAt = clock.UtcNow(), .Purchases = {{0}}},
                                     {.DefinitionIndex = 1, .ObtainedAt = clock.UtcNow(), .Purchases = {{0}}}};
  centers.Add(std::make_shared<TrainDispatchingCenter>(dispatching));

  SpawnDefinition warehouseSpawn;
  warehouseSpawn.Id = 501;
  warehouseSpawn.Selection = 600;
  // The spawn's selection, 600, is the id of the store put above, which therefore has to be
  // defined first.
  WarehouseCreator(warehouses, teller, definitions).Create(session, warehouseSpawn, 11);

  SpawnDefinition spawn;
  spawn.Id = 500;
  spawn.Type = "Mine";
  spawn.Selection = CoalMineDefinition;
  // The id is kept for TheMine(); at(0) throws here if no mine was created.
  mineId = minesCreator.Create({&spawn}, 21, 11).at(0)->Id;

  // Three trains of the same definition, reached through TrainAt(0) to TrainAt(2).
  for (int index = 0; index < 3; ++index) {
    Train owned;
    owned.UserId = 1;
    owned.MapId = 21;
    owned.ContinentId = 11;
    owned.Definition = TrainDefinitionId;
    trainIds.push_back(trains.Add(std::make_shared<Train>(owned))->Id);
  }
  // Drops whatever the set-up itself reported, so a test sees only the events of its own actions.
  analytics.Names.clear();
  analytics.Events.clear();
}

std::int32_t ServerWorld::Balance(Id currency) const {
  const auto balance = currencies.GetCurrencyByDefinition(session.UserId, currency);
  // A currency the player has no row for reads as 0.
  return balance ? balance->Amount : 0;
}

// Writes the row directly and not through the teller, so no statistic is collected and no event is
// sent. A missing row is added first, for user 1, the same user as the session's.
void ServerWorld::SetBalance(Id currency, std::int32_t amount) {
  auto balance = currencies.GetCurrencyByDefinition(session.UserId, currency);
  if (!balance) {
    balance = currencies.Add(std::make_shared<Currency>(Currency{.CurrencyDefinitionId = currency, .UserId = 1}));
  }
  balance->Amount = amount;
}

}  // namespace Tavrin::Lumex::Testing
