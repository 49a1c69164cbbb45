// A small game server for the rules' tests: the tables in memory, a handful of definitions, a player on continent 11,
// map 21, with a warehouse, a dispatching centre of two dispatchers, one mine and two trains.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "server/mine/mine_service.h"
#include "server/mine/mines_creator.h"
#include "server/warehouse/warehouse_service.h"

namespace Tavrin::Lumex::Testing {

class MemoryTable final : public ITableSource {
 public:
  explicit MemoryTable(std::string name) : name(std::move(name)) {}
  const std::string& Name() const override { return name; }
  std::optional<std::string> Read() override { return text; }
  void Save(std::string json) override {
    text = std::move(json);
    ++Saves;
  }

  int Saves = 0;

 private:
  std::string name;
  std::optional<std::string> text;
};

class RecordedAnalytics final : public IGameAnalytics {
 public:
  void SendEvent(std::shared_ptr<Kestro::AAnalyticsEvent> event) override {
    Names.emplace_back(event->EventName());
    Events.push_back(std::move(event));
  }

  std::vector<std::string> Names;
  std::vector<std::shared_ptr<Kestro::AAnalyticsEvent>> Events;
};

// The world's ids. Each file has its own copy: the screen tests give some of these names the shipped content's ids,
// and both are linked into one program.
constexpr Id Gold = 1;
constexpr Id Coal = 3;
constexpr Id Gems = SpeedupCurrencyId;
constexpr Id CoalMineDefinition = 100;
constexpr Id TrainDefinitionId = 200;

struct ServerWorld {
  ServerWorld();

  Context NewContext() { return Context{session, {}}; }
  std::int32_t Balance(Id currency) const;
  void SetBalance(Id currency, std::int32_t amount);
  Warehouse& TheWarehouse() { return *warehouses.GetByContinentId(11); }
  Mine& TheMine() { return *mines.Get(mineId); }
  Train& TrainAt(int index) { return *trains.Get(trainIds.at(static_cast<std::size_t>(index))); }
  // What every delivery destination's service takes from the world.
  DeliveryTrainParts DeliveryParts() {
    return {trains, currencies, definitions, stock, collector, dispatchers, settings, keeper, analytics, clock};
  }

  ManualClock clock;
  DefinitionSet definitions;
  Session session;
  RecordedAnalytics analytics;
  std::map<std::string, std::shared_ptr<MemoryTable>> tables;

  StatisticsRepository statistics;
  CurrencyRepository currencies;
  DebugSettingsRepository debugSettings;
  WarehouseRepository warehouses;
  TrainRepository trains;
  DispatchingCenterRepository centers;
  MineRepository mines;

  StatisticsCollector collector{statistics};
  CurrencyTeller teller{currencies, collector, analytics, definitions};
  DebugSettingsService settings{debugSettings, clock};
  WarehouseKeeper keeper{warehouses, settings};
  Stock stock{teller, keeper, definitions};
  TrainDispatcherService dispatchers{centers, trains, definitions, clock};
  MineService mineService{{DeliveryParts(), mines}};
  MinesCreator minesCreator{mines, trains, dispatchers, definitions, analytics};
  WarehouseService warehouseService{warehouses, definitions, stock, analytics};

  Id mineId = 0;
  std::vector<Id> trainIds;

 private:
  std::shared_ptr<MemoryTable> Table(std::string name);
};

}  // namespace Tavrin::Lumex::Testing
