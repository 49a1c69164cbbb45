/*
 * Builds the four economy tables, then the helpers that work on them, then the services that
 * answer requests. Each helper takes references to those named before it: the teller reports to
 * the collector, and the stock uses the teller and the keeper.
 */
#include "server/host/economy_wiring.h"

namespace Tavrin::Lumex {

EconomyWiring::EconomyWiring(ServerParts& parts)
    : Statistics(parts.Table("StatisticTable")),
      Currencies(parts.Table("CurrenciesTable")),
      DebugSettings(parts.Table("DebugSettingsTable")),
      Warehouses(parts.Table("WarehousesTable")),
      Collector(Statistics),
      Teller(Currencies, Collector, parts.Environment.Analytics, parts.Definitions),
      Settings(DebugSettings, parts.Environment.Clock),
      Keeper(Warehouses, Settings),
      Stock(Teller, Keeper, parts.Definitions),
      Warehouse(Warehouses, Teller, parts.Definitions),
      StatisticsServer(Statistics),
      CurrencyServer(Currencies),
      WarehouseServer(Warehouses, parts.Definitions, Stock, parts.Environment.Analytics) {
  // The tables have different types, so the list holds them as pointers to their common base.
  for (IRepository* repository :
       std::initializer_list<IRepository*>{&Statistics, &Currencies, &DebugSettings, &Warehouses}) {
    parts.Keep(*repository);
  }
  parts.Serve(StatisticsServer);
  parts.Serve(CurrencyServer);
  parts.Serve(WarehouseServer);
  parts.Serve(Settings);
}

}  // namespace Tavrin::Lumex
