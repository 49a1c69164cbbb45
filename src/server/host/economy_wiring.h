// The balances, statistics, trip settings and warehouse on the server: the teller through which every feature pays and
// grants, the keeper of the warehouses and the stock that moves resources between them.
#pragma once

#include "server/currency/currency_teller.h"
#include "server/host/server_parts.h"
#include "server/settings/debug_settings_service.h"
#include "server/statistics/statistics.h"
#include "server/warehouse/stock.h"
#include "server/warehouse/warehouse_service.h"

namespace Tavrin::Lumex {

struct EconomyWiring {
  explicit EconomyWiring(ServerParts& parts);

  StatisticsRepository Statistics;
  CurrencyRepository Currencies;
  DebugSettingsRepository DebugSettings;
  WarehouseRepository Warehouses;

  StatisticsCollector Collector;
  CurrencyTeller Teller;
  DebugSettingsService Settings;
  WarehouseKeeper Keeper;
  Lumex::Stock Stock;
  WarehouseCreator Warehouse;

  StatisticsService StatisticsServer;
  CurrencyService CurrencyServer;
  WarehouseService WarehouseServer;
};

}  // namespace Tavrin::Lumex
