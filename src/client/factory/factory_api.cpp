#include "client/factory/factory_api.h"

#include "model/warehouse/warehouse.h"

namespace Tavrin::Lumex {

void FactoryApi::TakeAnswered(const std::shared_ptr<Factory>& answered) {
  if (answered) {
    factory = *answered;
  }
}

Task<Result> FactoryApi::Load() {
  const LoadFactoriesResult answer = co_await serviceFacade.LoadFactory();
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  factory = answer.CurrentFactory ? std::optional<Factory>(*answer.CurrentFactory) : std::nullopt;
  co_return Result();
}

Task<FactoryStartProductionResult> FactoryApi::StartProduction(Selection<FactoryRecipeDefinition> recipe) {
  using Answer = FactoryStartProductionResult;
  const FactoryRecipeDefinition* definition = definitions.Find(recipe);
  if (!factory) {
    co_return Answer(std::string(FactoryTexts::NoFactory));
  }
  if (definition == nullptr) {
    co_return Answer(FactoryTexts::RecipeNotFound(recipe.DefinitionId));
  }
  if (stock.HasEnough(definition->Price).HasError()) {
    co_return Answer(std::string(FactoryTexts::NotEnoughResourcesToStart));
  }
  Answer answer = co_await serviceFacade.StartProduction({.FactoryId = factory->Id, .RecipeDefinitionId = recipe});
  if (!answer.HasError()) {
    // The inputs left the stock, and the room of the resources among them was freed.
    stock.Paid(definition->Price);
    TakeAnswered(answer.Factory);
  }
  co_return answer;
}

Task<FactoryClaimStorageSlotResult> FactoryApi::FinishProduction(std::int32_t slotIndex) {
  using Answer = FactoryClaimStorageSlotResult;
  if (!factory) {
    co_return Answer(std::string(FactoryTexts::NoFactory));
  }
  // The server brings the factory up to now first, so the copy does too.
  Factory settled = *factory;
  UpdateFactory(settled, clock.UtcNow(), definitions);
  const FactoryStorageSlot* slot = settled.StorageSlot(slotIndex);
  if (slot == nullptr) {
    co_return Answer(FactoryTexts::SlotNotFound(slotIndex));
  }
  if (!slot->HasReward()) {
    co_return Answer(FactoryTexts::SlotHasNoReward(slotIndex));
  }
  const CurrencyTransactionDefinition output = *slot->Reward;
  const auto definitionOf = [&](Id id) { return definitions.Find<CurrencyDefinition>(id); };
  const std::shared_ptr<Warehouse>& warehouse = stock.TheWarehouse();
  if (warehouse && !HasCapacityToClaim(*warehouse, ResourceUnits({output}, definitionOf), stock.CapacityBonus())) {
    co_return Answer(std::string(FactoryTexts::NoRoomToClaim));
  }
  Answer answer = co_await serviceFacade.ClaimStorageSlot({.FactoryId = factory->Id, .SlotIndex = slotIndex});
  if (!answer.HasError()) {
    stock.GrantedWithRoom({output});
    answer.Reward = output;
    TakeAnswered(answer.Factory);
  }
  co_return answer;
}

std::optional<std::string> FactoryApi::CheckSpeedUp(DateTime now) {
  if (!factory) {
    return std::string(FactoryTexts::NoFactory);
  }
  UpdateFactory(*factory, now, definitions);
  if (HasAllStorageSlotsFull(*factory)) {
    logger.Warning("SpeedUp: {Error}", FactoryTexts::AllStorageSlotsOccupied);
    return std::string(FactoryTexts::AllStorageSlotsOccupied);
  }
  if (!factory->ProducingSlot.IsActive) {
    return std::string(FactoryTexts::NothingProducing);
  }
  return std::nullopt;
}

Task<FactorySpeedUpProductionResult> FactoryApi::SpeedUpProduction() {
  using Answer = FactorySpeedUpProductionResult;
  const DateTime now = clock.UtcNow();
  if (auto refusal = CheckSpeedUp(now)) {
    co_return Answer(std::move(*refusal));
  }
  const Price price = SpeedupCost(GetSpeedupPriceUntil(factory->ProducingSlot.FinishTime, now));
  if (stock.HasEnough(price).HasError()) {
    logger.Warning("SpeedUpProduction: {Error}", FactoryTexts::NotEnoughCurrency);
    co_return Answer(std::string(FactoryTexts::NotEnoughCurrency));
  }
  Answer answer = co_await serviceFacade.SpeedUpProductionSlot({.FactoryId = factory->Id});
  if (answer.HasError()) {
    logger.Error("SpeedUpProduction: {Error}", answer.Error);
    co_return answer;
  }
  stock.Paid(price);
  TakeAnswered(answer.Factory);
  co_return answer;
}

Task<FactorySpeedUpProductionResult> FactoryApi::SpeedUpForAds() {
  using Answer = FactorySpeedUpProductionResult;
  if (auto refusal = CheckSpeedUp(clock.UtcNow())) {
    co_return Answer(std::move(*refusal));
  }
  Answer answer = co_await serviceFacade.SpeedUpForAdsProductionSlot({.FactoryId = factory->Id});
  if (answer.HasError()) {
    logger.Error("SpeedUpForAds: {Error}", answer.Error);
    co_return answer;
  }
  TakeAnswered(answer.Factory);
  co_return answer;
}

std::optional<CurrencyTransactionDefinition> FactoryApi::PriceOf(bool storage, std::int64_t row) const {
  const FactoryDefinition* definition = factory ? definitions.Find(factory->DefinitionId) : nullptr;
  if (definition == nullptr) {
    return std::nullopt;
  }
  const auto& rows =
      storage ? definition->FactoryStorageSlotPriceDefinitions : definition->FactoryQueueSlotPriceDefinitions;
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) {
    return std::nullopt;
  }
  return rows[static_cast<std::size_t>(row)].Price;
}

Task<FactoryBuyStorageSlotResult> FactoryApi::BuyStorageSlot(std::int32_t slotIndex) {
  using Answer = FactoryBuyStorageSlotResult;
  const auto price = PriceOf(true, slotIndex);
  if (!price) {
    co_return Answer(FactoryTexts::NoSlotPrice(slotIndex));
  }
  if (stock.HasEnough({*price}).HasError()) {
    co_return Answer(std::string(FactoryTexts::NotEnoughCurrency));
  }
  Answer answer = co_await serviceFacade.BuyStorageSlot({.FactoryId = factory->Id, .SlotIndex = slotIndex});
  if (!answer.HasError()) {
    stock.Paid({*price});
    TakeAnswered(answer.Factory);
  }
  co_return answer;
}

Task<FactoryBuyQueueSlotResult> FactoryApi::BuyQueueSlot() {
  using Answer = FactoryBuyQueueSlotResult;
  const auto price = factory ? PriceOf(false, factory->QueueSlotsCount) : std::nullopt;
  if (!price) {
    co_return Answer(FactoryTexts::NoSlotPrice(factory ? factory->QueueSlotsCount : 0));
  }
  if (stock.HasEnough({*price}).HasError()) {
    co_return Answer(std::string(FactoryTexts::NotEnoughCurrency));
  }
  Answer answer = co_await serviceFacade.BuyQueueSlot({.FactoryId = factory->Id});
  if (!answer.HasError()) {
    stock.Paid({*price});
    TakeAnswered(answer.Factory);
  }
  co_return answer;
}

}  // namespace Tavrin::Lumex
