/*
 * Gathers the client APIs and managers behind the warehouse screens into one struct and answers
 * the small lookups built on them. Resolve fills the struct from the global locator, and the
 * lookups then work on the pointers it holds. A definition that cannot be found comes back as
 * null, so callers test the pointer before going on.
 */
#include "screens/warehouse/warehouse_services.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/view_vortex_manager.h"
#include "kernel/log/log.h"
#include "model/level/level_helper.h"
#include "model/warehouse/warehouse.h"
#include "widgets/events/building_upgraded_event.h"

namespace Tavrin::Lumex {

namespace {

void LogMissingWarehouse(Id id) {
  Log::Error(fmt::format("Could not find warehouse definition with id: {}", id));
}

}  // namespace

WarehouseServices WarehouseServices::Resolve() {
  const CommonLocator& locator = CommonLocator::Global();
  // The first three are dereferenced below without a test, so they must be registered before a
  // screen resolves its services; the TryGet ones may be null and are tested before use.
  return {.currencyApi = locator.Get<CurrencyApi>(),
          .versionContent = locator.Get<DefinitionSet>(),
          .warehouseApi = locator.Get<WarehouseApi>(),
          .toastManager = locator.TryGet<ToastManager>(),
          .textsApi = locator.TryGet<ITextsApi>(),
          .playerLevelApi = locator.TryGet<PlayerLevelApi>(),
          .dialogManager = locator.TryGet<DialogManager>(),
          .analyticsService = locator.TryGet<IGameAnalytics>(),
          .debugSettingsApi = locator.TryGet<DebugSettingsApi>()};
}

std::string WarehouseServices::Text(std::string_view key) const {
  return textsApi ? textsApi->GetText(key) : std::string(key);
}

const WarehouseDefinition* WarehouseServices::FindWarehouseDefinition() const {
  const auto& warehouse = warehouseApi->Stock().TheWarehouse();
  // No warehouse gives null without a log line, while a missing definition logs its id. A non-null
  // answer therefore also tells the caller that the stock holds a warehouse.
  if (!warehouse) {
    return nullptr;
  }
  const WarehouseDefinition* definition = versionContent->Find(warehouse->DefinitionId);
  if (definition == nullptr) {
    LogMissingWarehouse(warehouse->DefinitionId.DefinitionId);
  }
  return definition;
}

const CurrencyDefinition* WarehouseServices::FindCurrency(Id currencyDefinitionId) const {
  const CurrencyDefinition* definition = versionContent->Find<CurrencyDefinition>(currencyDefinitionId);
  if (definition == nullptr) {
    Log::Error(fmt::format("Could not find currency definition with id: {}", currencyDefinitionId));
  }
  return definition;
}

bool WarehouseServices::CanPay(const Price& price) const {
  return !currencyApi->Balances().HasEnoughCurrency(price).HasError();
}

}  // namespace Tavrin::Lumex
