/*
 * Tests each factory action against the client's copy, sends it, and mirrors the answer in the
 * stock and the copy. An action first finds what it needs (factory, recipe, slot or price), then
 * tests payment or room where that applies, and then gives SendChecked the request and the mirror
 * step. Claims and speed-ups are tested on a settled copy brought up to now, while the member
 * itself changes only through an answer or AddFactory.
 */
#include "client/factory/factory_api.h"

#include "client/destination/send_step.h"
#include "model/warehouse/warehouse.h"

namespace Tavrin::Lumex {

// An answer that carries no factory leaves the cached one in place.
void FactoryApi::TakeAnswered(const std::shared_ptr<Factory>& answered) {
  if (answered) {
    factory = *answered;
  }
}

// The price leaves the stock even when the answer carries no factory, as the two steps do not
// depend on each other.
void FactoryApi::TakePaid(const CurrencyTransactionDefinition& price, const std::shared_ptr<Factory>& answered) {
  stock.Paid({price});
  TakeAnswered(answered);
}

Task<Result> FactoryApi::Load() {
  co_return co_await SendChecked<Result>(
      {}, [&] { return serviceFacade.Ask(FactoryActions::LoadFactory, {}); },
      [&](const LoadFactoriesResult& answer) {
        // Unlike TakeAnswered, a missing factory here clears the copy, so a factory cached for
        // another continent does not stay behind.
        factory = answer.CurrentFactory ? std::optional<Factory>(*answer.CurrentFactory) : std::nullopt;
      });
}

Task<FactoryStartProductionResult> FactoryApi::StartProduction(Selection<FactoryRecipeDefinition> recipe) {
  using Answer = FactoryStartProductionResult;
  const FactoryRecipeDefinition* definition = definitions.Find(recipe);
  // Tested before the recipe, so with both missing the caller hears of the factory. The request
  // below also reads factory->Id and relies on this test.
  if (!factory) {
    co_return Answer(std::string(FactoryTexts::NoFactory));
  }
  if (definition == nullptr) {
    co_return Answer(FactoryTexts::RecipeNotFound(recipe.DefinitionId));
  }
  if (stock.HasEnough(definition->Price).HasError()) {
    co_return Answer(std::string(FactoryTexts::NotEnoughResourcesToStart));
  }
  co_return co_await SendChecked<Answer>(
      {},
      [&] {
        return serviceFacade.Ask(FactoryActions::StartProduction,
                                 {.FactoryId = factory->Id, .RecipeDefinitionId = recipe});
      },
      [&](const Answer& answer) {
        // The inputs left the stock, and the room of the resources among them was freed.
        stock.Paid(definition->Price);
        TakeAnswered(answer.Factory);
      });
}

Task<FactoryClaimStorageSlotResult> FactoryApi::FinishProduction(std::int32_t slotIndex) {
  using Answer = FactoryClaimStorageSlotResult;
  if (!factory) {
    co_return Answer(std::string(FactoryTexts::NoFactory));
  }
  // The server brings the factory up to now first, so the copy does too.
  Factory settled = *factory;
  // Works on a local copy, so a refusal below leaves the cached factory as it was.
  UpdateFactory(settled, clock.UtcNow(), definitions);
  const FactoryStorageSlot* slot = settled.StorageSlot(slotIndex);
  if (slot == nullptr) {
    co_return Answer(FactoryTexts::SlotNotFound(slotIndex));
  }
  if (!slot->HasReward()) {
    co_return Answer(FactoryTexts::SlotHasNoReward(slotIndex));
  }
  // Kept as one value for the whole claim: it is tested for room, added to the stock and written
  // into the answer.
  const CurrencyTransactionDefinition output = *slot->Reward;
  const auto definitionOf = [&](Id id) { return definitions.Find<CurrencyDefinition>(id); };
  const std::shared_ptr<Warehouse>& warehouse = stock.TheWarehouse();
  // Without a warehouse there is no room to test, and the claim goes on to the server.
  if (warehouse && !HasCapacityToClaim(*warehouse, ResourceUnits({output}, definitionOf), stock.CapacityBonus())) {
    co_return Answer(std::string(WarehouseTexts::NoRoomToClaim));
  }
  co_return co_await SendChecked<Answer>(
      {},
      [&] {
        return serviceFacade.Ask(FactoryActions::ClaimStorageSlot, {.FactoryId = factory->Id, .SlotIndex = slotIndex});
      },
      [&](Answer& answer) {
        stock.GrantedWithRoom({output});
        // Sets the reward from the client's own figure, so the caller is told exactly what the
        // stock was given; this is why the mirror step takes the answer by non-const reference.
        answer.Reward = output;
        TakeAnswered(answer.Factory);
      });
}

Result FactoryApi::CheckSpeedUp(DateTime now, Factory& settled) const {
  if (!factory) {
    return Result(std::string(FactoryTexts::NoFactory));
  }
  // The server settles its record before it tests, and keeps nothing of that when it refuses; so does the copy.
  settled = *factory;
  UpdateFactory(settled, now, definitions);
  // Tested before the idle check, so a factory with full storage and nothing running is reported
  // as full.
  if (HasAllStorageSlotsFull(settled)) {
    logger.Warning("SpeedUp: {Error}", FactoryTexts::AllStorageSlotsOccupied);
    return Result(std::string(FactoryTexts::AllStorageSlotsOccupied));
  }
  if (!settled.ProducingSlot.IsActive) {
    return Result(std::string(FactoryTexts::NothingProducing));
  }
  return {};
}

Task<FactorySpeedUpProductionResult> FactoryApi::SpeedUpProduction() {
  using Answer = FactorySpeedUpProductionResult;
  // One instant serves both the settling and the price, so the remaining time that is charged
  // belongs to the state that was tested.
  const DateTime now = clock.UtcNow();
  Factory settled;
  Result check = CheckSpeedUp(now, settled);
  Price price;
  // A price exists only for a passed check, because without a factory settled holds nothing to
  // price. A failed check is not returned here but handed to SendChecked; the request reads
  // factory->Id and so depends on that check.
  if (!check.HasError()) {
    price = SpeedupCost(GetSpeedupPriceUntil(settled.ProducingSlot.FinishTime, now));
    if (stock.HasEnough(price).HasError()) {
      logger.Warning("SpeedUpProduction: {Error}", FactoryTexts::NotEnoughCurrency);
      check = Result(std::string(FactoryTexts::NotEnoughCurrency));
    }
  }
  co_return co_await SendChecked<Answer>(
      std::move(check),
      [&] { return serviceFacade.Ask(FactoryActions::SpeedUpProduction, {.FactoryId = factory->Id}); },
      [&](const Answer& answer) {
        // Takes the amount worked out before sending. It is not computed again from the time the
        // answer came, when less production time would be left.
        stock.Paid(price);
        TakeAnswered(answer.Factory);
      },
      RefusalLog{logger, "SpeedUpProduction"});
}

Task<FactorySpeedUpProductionResult> FactoryApi::SpeedUpForAds() {
  using Answer = FactorySpeedUpProductionResult;
  // Needed only as the output of CheckSpeedUp; an ad speed-up has no price, so nothing is read
  // from it and no stock moves.
  Factory settled;
  co_return co_await SendChecked<Answer>(
      CheckSpeedUp(clock.UtcNow(), settled),
      [&] { return serviceFacade.Ask(FactoryActions::SpeedUpProductionAds, {.FactoryId = factory->Id}); },
      [&](const Answer& answer) { TakeAnswered(answer.Factory); }, RefusalLog{logger, "SpeedUpForAds"});
}

// None covers three cases: no factory, a factory whose definition is not found, and no price for
// that row. A caller that got a price may therefore read factory.
std::optional<CurrencyTransactionDefinition> FactoryApi::PriceOf(FactorySlotKind kind, std::int64_t row) const {
  const FactoryDefinition* definition = factory ? definitions.Find(factory->DefinitionId) : nullptr;
  const CurrencyTransactionDefinition* price = definition ? SlotPriceOf(*definition, kind, row) : nullptr;
  return price ? std::optional(*price) : std::nullopt;
}

Task<FactoryBuyStorageSlotResult> FactoryApi::BuyStorageSlot(std::int32_t slotIndex) {
  using Answer = FactoryBuyStorageSlotResult;
  const auto price = PriceOf(FactorySlotKind::Storage, slotIndex);
  // This is also the answer when there is no factory at all.
  if (!price) {
    co_return Answer(FactoryTexts::NoSlotPrice(slotIndex));
  }
  if (stock.HasEnough({*price}).HasError()) {
    co_return Answer(std::string(FactoryTexts::NotEnoughCurrency));
  }
  co_return co_await SendChecked<Answer>(
      {},
      [&] {
        return serviceFacade.Ask(FactoryActions::BuyStorageSlot, {.FactoryId = factory->Id, .SlotIndex = slotIndex});
      },
      [&](const Answer& answer) { TakePaid(*price, answer.Factory); });
}

Task<FactoryBuyQueueSlotResult> FactoryApi::BuyQueueSlot() {
  using Answer = FactoryBuyQueueSlotResult;
  // The row asked for is the number of places owned now: with 2 places, row 2 gives the price of
  // the next one.
  const auto price = factory ? PriceOf(FactorySlotKind::Queue, factory->QueueSlotsCount) : std::nullopt;
  if (!price) {
    // Without a factory the message names slot 0.
    co_return Answer(FactoryTexts::NoSlotPrice(factory ? factory->QueueSlotsCount : 0));
  }
  if (stock.HasEnough({*price}).HasError()) {
    co_return Answer(std::string(FactoryTexts::NotEnoughCurrency));
  }
  co_return co_await SendChecked<Answer>(
      {}, [&] { return serviceFacade.Ask(FactoryActions::BuyQueueSlot, {.FactoryId = factory->Id}); },
      [&](const Answer& answer) { TakePaid(*price, answer.Factory); });
}

}  // namespace Tavrin::Lumex
