/*
 * Answers a player's requests to load, level up, sell from and discard from a warehouse, and
 * creates or deletes the warehouse that belongs to a continent. Each request is checked before
 * anything changes; then currency moves through the stock or its teller, the warehouse object is
 * altered in place, and the repository is saved. A sale and a discard go through CheckRemoval
 * first and rely on what it has proved. A failure comes back as a result holding an error text.
 */
#include "server/warehouse/warehouse_service.h"

#include <fmt/format.h>

#include "model/common/bounded.h"
#include "model/currency/currency_analytics.h"
#include "model/level/level_helper.h"

namespace Tavrin::Lumex {

WarehouseService::WarehouseService(WarehouseRepository& warehouses, const DefinitionSet& definitions, Stock& stock,
                                   IGameAnalytics& analytics)
    : warehouses(warehouses), definitions(definitions), stock(stock), analytics(analytics) {
  Register(WarehouseActions::LoadWarehouse, &WarehouseService::LoadWarehouse);
  Register(WarehouseActions::LevelUpWarehouse, &WarehouseService::LevelUpWarehouse);
  Register(WarehouseActions::SellResource, &WarehouseService::SellResource);
  Register(WarehouseActions::DiscardResource, &WarehouseService::DiscardResource);
}

LoadWarehouseResult WarehouseService::LoadWarehouse(Session& session) {
  LoadWarehouseResult result;
  // Delete tests this same lookup for null, so a continent without a warehouse gives an empty
  // Warehouse here, not an error.
  result.Warehouse = warehouses.GetByContinentId(session.ActiveContinentId);
  return result;
}

// Looks up the warehouse, its definition and the next level before any money moves, so a failed
// lookup costs the player nothing.
LevelUpWarehouseResult WarehouseService::LevelUpWarehouse(Context& context, const LevelUpWarehouseRequest& request) {
  const auto warehouse = warehouses.Get(request.WarehouseId);
  if (!warehouse) {
    return LevelUpWarehouseResult(fmt::format("LevelUpWarehouse Error getting warehouse {}", request.WarehouseId));
  }
  const WarehouseDefinition* definition = definitions.Find(warehouse->DefinitionId);
  if (definition == nullptr) {
    return LevelUpWarehouseResult(
        fmt::format("Could not find a warehouse definition with id: {}", warehouse->DefinitionId.DefinitionId));
  }
  // No next level is taken to mean that the warehouse is at its top level.
  const WarehouseLevelDefinition* next = FindNextLevel(definition->WarehouseLevelDefinitions, warehouse->Level);
  if (next == nullptr) {
    return LevelUpWarehouseResult(
        fmt::format("Warehouse ID:{} is at max level (lvl {})", request.WarehouseId, warehouse->Level));
  }
  const TransactionCauseAnalyticData cause = MakeCause("WarehouseUpgrades", definition->Name);
  // Payment is the first change. A refusal returns here with the level and the capacity as they
  // were.
  if (Result paid = stock.Pay(context, next->UpgradePrice, &cause); paid.HasError()) {
    return LevelUpWarehouseResult(paid.Error);
  }
  // The capacity is replaced, not added to: going from 100 to a level that names 150 gives 150,
  // not 250.
  warehouse->Level = next->Level;
  warehouse->ResourceCapacity = next->ResourceCapacity;
  warehouses.Save();
  // The event is filled after the update, so it reports the level just reached.
  LevelUpWarehouseAnalyticsEvent event;
  event.Level = warehouse->Level;
  event.ReservedCapacity = warehouse->ReservedCapacity;
  analytics.Send(std::move(event));
  LevelUpWarehouseResult result;
  result.Warehouse = warehouse;
  return result;
}

// Changes nothing itself. Success promises a warehouse on the active continent, a resource that is
// present with an amount of at least 1, a known currency and a balance that can pay.
DataResult<WarehouseService::Removal> WarehouseService::CheckRemoval(
    const Session& session, Id warehouseId, const std::optional<CurrencyTransactionDefinition>& resource) const {
  const auto warehouse = warehouses.Get(warehouseId);
  // A warehouse on another continent gets the same answer as one that does not exist.
  if (!warehouse || warehouse->ContinentId != session.ActiveContinentId) {
    return DataResult<Removal>::Failure(fmt::format("Warehouse with id {} was not found", warehouseId));
  }
  // The callers dereference the optional without a test of their own, so this check must stay
  // ahead of them.
  if (!resource) {
    return DataResult<Removal>::Failure("Error getting transaction");
  }
  // A negative amount would reverse the trade: -5 pieces at a unit price of 3 would make a payout
  // of -15.
  if (resource->Amount < 1) {
    return DataResult<Removal>::Failure(fmt::format("Amount {} is less or equal 0", resource->Amount));
  }
  const CurrencyDefinition* currency = definitions.Find(resource->CurrencyDefinitionId);
  if (currency == nullptr) {
    return DataResult<Removal>::Failure(
        fmt::format("Could not find a currency definition with id: {}", resource->DefinitionId()));
  }
  if (Result check = stock.CanPay(session, {*resource}); check.HasError()) {
    return DataResult<Removal>::Failure(check.Error);
  }
  return DataResult<Removal>::Success({.Warehouse = warehouse, .Currency = currency});
}

// Prices the goods, makes sure the payout fits, then takes the resource, pays, releases the room
// and saves, in that order.
SellResourceResult WarehouseService::SellResource(Context& context, const SellResourceRequest& request) {
  const auto checked = CheckRemoval(context.Session, request.WarehouseId, request.SellingResource);
  if (checked.HasError()) {
    return Result(checked.Error());
  }
  const CurrencyTransactionDefinition& sold = *request.SellingResource;
  const CurrencyTransactionDefinition& unitPrice = checked.Data().Currency->SellPrice;
  // A copy, because the unit price belongs to the shared definition and must keep its own amount.
  CurrencyTransactionDefinition payout = unitPrice;
  // Widening comes before the multiplication, so the product itself cannot overflow. A price of
  // 50,000 for 100,000 pieces makes 5,000,000,000, above the 32-bit limit of 2,147,483,647, and is
  // clamped.
  payout.Amount = ClampToInt32(static_cast<std::int64_t>(unitPrice.Amount) * sold.Amount);

  // A payout the balance cannot hold refuses the sale before the resource goes.
  if (Result room = stock.Teller().CanHold(context.Session, {payout}); room.HasError()) {
    return room;
  }
  // Taking comes before paying, so a refused subtraction has paid nothing out.
  if (Result taken = stock.Teller().Subtract(context, {sold}); taken.HasError()) {
    return taken;
  }
  if (Result paid = stock.Teller().Add(context, {payout}); paid.HasError()) {
    return paid;
  }
  // Only currencies that count as resources take up room in the warehouse; selling another kind
  // leaves the reserved capacity alone.
  if (checked.Data().Currency->IsResource()) {
    ReleaseCapacity(*checked.Data().Warehouse, sold.Amount);
  }
  warehouses.Save();
  SellResourceAnalyticsEvent event;
  event.Amount = sold.Amount;
  event.CurrencyId = sold.DefinitionId();
  event.PlayerLevel = context.Session.PlayerLevel;
  analytics.Send(std::move(event));
  return {};
}

// Follows the same path as a sale but without a payout, so neither a price nor room for a payment
// is looked at.
DiscardResourceResult WarehouseService::DiscardResource(Context& context, const DiscardResourceRequest& request) {
  const auto checked = CheckRemoval(context.Session, request.WarehouseId, request.DiscardingResource);
  if (checked.HasError()) {
    return Result(checked.Error());
  }
  if (Result taken = stock.Teller().Subtract(context, {*request.DiscardingResource}); taken.HasError()) {
    return taken;
  }
  if (checked.Data().Currency->IsResource()) {
    ReleaseCapacity(*checked.Data().Warehouse, request.DiscardingResource->Amount);
  }
  warehouses.Save();
  return {};
}

std::shared_ptr<Warehouse> WarehouseCreator::Create(const Session& session, const SpawnDefinition& spawn,
                                                    Id continentId) {
  const WarehouseDefinition* definition = definitions.Find<WarehouseDefinition>(spawn.Selection.DefinitionId);
  // Leaves before anything is granted or stored, so the caller's null means that nothing happened.
  if (definition == nullptr) {
    return nullptr;
  }
  auto warehouse = std::make_shared<Warehouse>();
  warehouse->SpawnInfo.SpawnDefinitionSelection = spawn.Id;
  warehouse->DefinitionId = definition->Id;
  warehouse->ContinentId = continentId;
  // A new warehouse takes its capacity from level 1; a definition without that level leaves the
  // field at its default.
  if (const WarehouseLevelDefinition* first = FindLevel(definition->WarehouseLevelDefinitions, 1)) {
    warehouse->ResourceCapacity = first->ResourceCapacity;
  }
  // The starting currencies are the new continent's gift: balances that cannot hold them keep what they have, and
  // the warehouse books no room for resources it was not given.
  if (teller.Add(session, definition->StartingCurrencies).HasError()) {
    LogManager::GetLogger("WarehouseCreator").Warning("Create: the starting currencies were not given");
  } else {
    ReserveResources(*warehouse, definition->StartingCurrencies,
                     [&](Id id) { return definitions.Find<CurrencyDefinition>(id); });
  }
  // Added only once its fields and reservations are filled in, so the save that follows writes the
  // finished warehouse.
  warehouses.Add(warehouse);
  warehouses.Save();
  return warehouse;
}

Result WarehouseCreator::Delete(const Session& session) {
  const auto warehouse = warehouses.GetByContinentId(session.ActiveContinentId);
  if (!warehouse) {
    return Result(fmt::format("Warehouse under map Id: {} was not found", session.ActiveMapId));
  }
  // Without a definition there is no list of currencies to clear, but the warehouse is still
  // removed.
  if (const WarehouseDefinition* definition = definitions.Find(warehouse->DefinitionId)) {
    std::vector<Id> cleared;
    for (const auto& currency : definition->ClearCurrencies) {
      cleared.push_back(currency.DefinitionId);
    }
    // Dropping balances cannot be refused.
    static_cast<void>(teller.Remove(session, cleared));
  }
  warehouses.Remove(warehouse->Id);
  warehouses.Save();
  return {};
}

}  // namespace Tavrin::Lumex
