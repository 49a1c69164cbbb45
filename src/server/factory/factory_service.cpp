/*
 * Answers the player's factory requests: loading, starting production, claiming output, speeding
 * up and buying slots. The production and purchase actions check the request against the stored
 * factory, change a copy of it, and let Commit write that copy back and save. A refusal therefore
 * leaves the stored factory as it was. Payment comes after the checks that can refuse, and
 * analytics go out after the commit. UpdateFactory brings production up to the current time before
 * its state is relied on.
 */
#include "server/factory/factory_service.h"

#include "model/warehouse/warehouse.h"
#include "server/assignment/output_claim.h"

namespace Tavrin::Lumex {

// Gives the first factory found on the continent, or null when there is none.
FactoryRepository::Pointer FactoryRepository::GetFactoryUsingContinentId(Id continentId) const {
  return Table().FirstOrDefault([&](Id, const Factory& factory) { return factory.ContinentId == continentId; });
}

// The claim action is served by FinishProduction, despite the differing names.
FactoryService::FactoryService(FactoryServiceParts parts) : parts(parts) {
  Register(FactoryActions::LoadFactory, &FactoryService::LoadFactory);
  Register(FactoryActions::StartProduction, &FactoryService::StartProduction);
  Register(FactoryActions::ClaimStorageSlot, &FactoryService::FinishProduction);
  Register(FactoryActions::SpeedUpProduction, &FactoryService::SpeedupProduction);
  Register(FactoryActions::BuyStorageSlot, &FactoryService::BuyStorageSlot);
  Register(FactoryActions::BuyQueueSlot, &FactoryService::BuyQueueSlot);
  Register(FactoryActions::SpeedUpProductionAds, &FactoryService::SpeedupProductionForAds);
}

// The session's active continent takes part in the lookup, so an id alone is not enough to reach a
// factory. Callers treat null as not found.
std::shared_ptr<Factory> FactoryService::Find(const Session& session, Id factoryId) const {
  return FindOnContinent(parts.Factories, factoryId, session.ActiveContinentId);
}

// Wraps Find in a DataResult, the form in which FinishProduction hands the lookup to
// OpenOutputClaim.
DataResult<std::shared_ptr<Factory>> FactoryService::Locate(const Session& session, Id factoryId) const {
  auto factory = Find(session, factoryId);
  if (!factory) {
    return DataResult<std::shared_ptr<Factory>>::Failure(FactoryTexts::FactoryNotFound(factoryId));
  }
  return DataResult<std::shared_ptr<Factory>>::Success(std::move(factory));
}

// Assigns into the existing object instead of replacing the pointer, so the repository's entity
// and the one in the answer are the same. The copy is moved from: callers must read the factory,
// not the copy, afterwards, and pointers to slots inside the copy must no longer be used.
template <typename Answer>
Answer FactoryService::Commit(const std::shared_ptr<Factory>& factory, Factory worked) {
  *factory = std::move(worked);
  parts.Factories.Save();
  Answer result;
  result.Factory = factory;
  return result;
}

// A missing definition gives an empty name rather than an error, so it cannot block a payment.
TransactionCauseAnalyticData FactoryService::CauseOf(std::string cause, const Factory& factory) const {
  const FactoryDefinition* definition = parts.Definitions.Find(factory.DefinitionId);
  return MakeCause(std::move(cause), definition ? definition->Name : std::string());
}

// An empty optional means the price has been paid; a value is the refusal that the caller must
// return. Since success has already taken the currency, callers do their own checks before calling
// this.
template <typename Answer>
std::optional<Answer> FactoryService::PayForSlot(Context& context, const Factory& factory,
                                                 const CurrencyTransactionDefinition& price, std::string_view action) {
  const Price priced{price};
  if (parts.Stock.CanPay(context.Session, priced).HasError()) {
    return Refuse<Answer>(logger, action, std::string(FactoryTexts::NotEnoughCurrencies));
  }
  const TransactionCauseAnalyticData cause = CauseOf("FactorySlotPurchase", factory);
  if (Result paid = parts.Stock.Pay(context, priced, &cause); paid.HasError()) {
    return Answer(paid.Error);
  }
  return std::nullopt;
}

// Fills in the two ids common to the factory events; fields specific to one event must be set
// before the call.
template <typename Event>
void FactoryService::Announce(Event event, const Factory& factory) {
  event.FactoryId = factory.Id;
  event.FactoryDefinitionId = factory.DefinitionId.DefinitionId;
  parts.Analytics.Send(std::move(event));
}

LoadFactoriesResult FactoryService::LoadFactory(Session& session, const LoadFactoriesRequest& /*request*/) {
  LoadFactoriesResult result;
  result.CurrentFactory = parts.Factories.GetFactoryUsingContinentId(session.ActiveContinentId);
  // Here the stored factory is updated directly, without a copy, because no refusal can follow.
  // The save keeps the progress made since the last request. Having no factory is a normal answer
  // with a null CurrentFactory.
  if (result.CurrentFactory) {
    UpdateFactory(*result.CurrentFactory, parts.Clock.UtcNow(), parts.Definitions);
    parts.Factories.Save();
  }
  return result;
}

FactoryStartProductionResult FactoryService::StartProduction(Context& context,
                                                             const FactoryStartProductionRequest& request) {
  using Answer = FactoryStartProductionResult;
  constexpr std::string_view Action = "StartProduction";
  const auto factory = Find(context.Session, request.FactoryId);
  if (!factory) {
    return Refuse<Answer>(logger, Action, FactoryTexts::FactoryNotFound(request.FactoryId));
  }
  const FactoryRecipeDefinition* recipe = parts.Definitions.Find(request.RecipeDefinitionId);
  if (recipe == nullptr) {
    return Refuse<Answer>(logger, Action, FactoryTexts::RecipeNotFound(request.RecipeDefinitionId.DefinitionId));
  }
  // The required level itself is enough: level 5 may start a recipe that requires 5, level 4 may
  // not.
  if (context.Session.PlayerLevel < recipe->PlayerLvRequired) {
    return Refuse<Answer>(logger, Action,
                          FactoryTexts::LevelTooLow(context.Session.PlayerLevel, recipe->PlayerLvRequired));
  }
  // An early check that takes nothing. The payment itself waits until a slot and the warehouse are
  // known to be there.
  if (parts.Stock.CanPay(context.Session, recipe->Price).HasError()) {
    return Refuse<Answer>(logger, Action, std::string(FactoryTexts::NotEnoughCurrencies));
  }
  // Read once, so the update and the new production work from the same moment.
  const DateTime now = parts.Clock.UtcNow();
  Factory worked = *factory;
  UpdateFactory(worked, now, parts.Definitions);
  // The slot is chosen, and a queue place taken, on the copy only: a refusal below leaves no empty slot behind.
  const FreeProductionSlot free = GetFreeProductionSlot(worked);
  if (free.Full) {
    return Refuse<Answer>(logger, Action, std::string(FactoryTexts::AllProductionSlotsOccupied));
  }
  // Checked before paying, since a refusal after payment would cost the player the inputs.
  if (parts.Warehouses.GetWarehouse(context.Session).HasError()) {
    return Answer(std::string(WarehouseTexts::NotFound));
  }
  // The inputs leave the stock, and the room of those that are resources is freed.
  if (Result paid = parts.Stock.Pay(context, recipe->Price); paid.HasError()) {
    return Answer(paid.Error);
  }
  // The free slot belongs to the copy, so it has to be filled before Commit moves the copy away.
  StartProductionIn(*free.Slot, *recipe, free.Start, now);
  auto result = Commit<Answer>(factory, std::move(worked));
  StartProductionAnalyticsEvent event;
  event.RecipeDefinitionId = recipe->Id;
  Announce(std::move(event), *factory);
  return result;
}

FactoryClaimStorageSlotResult FactoryService::FinishProduction(Context& context,
                                                               const FactoryClaimStorageSlotRequest& request) {
  using Answer = FactoryClaimStorageSlotResult;
  constexpr std::string_view Action = "FinishProduction";
  // The result holds either a ready refusal or the warehouse and factory together, so both lookups
  // are settled before any state is touched.
  auto opened = OpenOutputClaim<Answer>(
      parts.Warehouses, context.Session, WarehouseTexts::NotFound,
      [&] { return Locate(context.Session, request.FactoryId); }, logger, Action);
  if (auto* refusal = std::get_if<Answer>(&opened)) {
    return std::move(*refusal);
  }
  const auto& [warehouse, factory] = std::get<OutputClaim<std::shared_ptr<Factory>>>(opened);
  const DateTime now = parts.Clock.UtcNow();
  Factory worked = *factory;
  // Updating first lets the slot checks below see the factory as of now, not as it was last saved.
  UpdateFactory(worked, now, parts.Definitions);
  FactoryStorageSlot* slot = worked.StorageSlot(request.SlotIndex);
  if (slot == nullptr) {
    return Refuse<Answer>(logger, Action, FactoryTexts::SlotNotFound(request.SlotIndex));
  }
  if (!slot->HasReward()) {
    return Refuse<Answer>(logger, Action, FactoryTexts::SlotHasNoReward(request.SlotIndex));
  }
  const Price output{*slot->Reward};
  // An output that cannot be taken in stays in its slot.
  if (Result granted = parts.Stock.Receive(context, *warehouse, output, WarehouseTexts::NotEnoughCapacity);
      granted.HasError()) {
    return Refuse<Answer>(logger, Action, granted.Error);
  }
  // Cleared only after the stock has accepted the output; the other order could lose it on a
  // refusal. It also has to precede the next update, which needs the freed slot.
  slot->Reward.reset();
  // A production held back by full storage carries on.
  UpdateFactory(worked, now, parts.Definitions);
  auto result = Commit<Answer>(factory, std::move(worked));
  Announce(ClaimFactorySlotAnalyticsEvent(), *factory);
  return result;
}

// Expects a factory already updated to now. Full storage is tested first, so it is the reason
// given when nothing is running either.
std::optional<std::string> FactoryService::SpeedupRefusal(const Factory& worked) {
  if (HasAllStorageSlotsFull(worked)) {
    return std::string(FactoryTexts::AllStorageSlotsOccupied);
  }
  // A speed-up with nothing running would be paid, or a video counted, for nothing.
  if (!worked.ProducingSlot.IsActive) {
    return std::string(FactoryTexts::NothingProducing);
  }
  return std::nullopt;
}

FactorySpeedUpProductionResult FactoryService::SpeedupProduction(Context& context,
                                                                 const FactorySpeedUpProductionRequest& request) {
  return Speedup(context, request, PaidBy::Currency);
}

FactorySpeedUpProductionResult FactoryService::SpeedupProductionForAds(Context& context,
                                                                       const FactorySpeedUpProductionRequest& request) {
  return Speedup(context, request, PaidBy::Video);
}

// Both speed-up actions meet here and differ in how they are paid and how far they shorten the
// production. A video takes a fixed time off and is counted in a statistic; currency finishes the
// production at once.
FactorySpeedUpProductionResult FactoryService::Speedup(Context& context, const FactorySpeedUpProductionRequest& request,
                                                       PaidBy by) {
  using Answer = FactorySpeedUpProductionResult;
  const bool video = by == PaidBy::Video;
  const std::string_view action = video ? "SpeedupProductionForAds" : "SpeedupProduction";
  const auto factory = Find(context.Session, request.FactoryId);
  if (!factory) {
    return Refuse<Answer>(logger, action, FactoryTexts::FactoryNotFound(request.FactoryId));
  }
  // A video counts on the definition's ad-watch statistic.
  const FactoryDefinition* definition = video ? parts.Definitions.Find(factory->DefinitionId) : nullptr;
  // The currency path leaves the definition null and never reads it. The video path stops here
  // without one, which is why the statistic update at the end can dereference it.
  if (video && definition == nullptr) {
    return Refuse<Answer>(logger, action, FactoryTexts::DefinitionNotFound(factory->DefinitionId.DefinitionId));
  }
  const DateTime now = parts.Clock.UtcNow();
  Factory worked = *factory;
  UpdateFactory(worked, now, parts.Definitions);
  if (auto refusal = SpeedupRefusal(worked)) {
    return Refuse<Answer>(logger, action, std::move(*refusal));
  }
  if (video) {
    // Takes off a fixed amount, which need not finish the production. Were SpeedupTime 30 minutes,
    // a finish 50 minutes ahead would move to 20 minutes ahead, and one 20 minutes ahead would
    // fall 10 minutes before now.
    worked.ProducingSlot.FinishTime -= FactoryConstants::SpeedupTime;
  } else {
    // Paid, the production in hand finishes now.
    const Price price = SpeedupCost(GetSpeedupPriceUntil(worked.ProducingSlot.FinishTime, now));
    const TransactionCauseAnalyticData cause = CauseOf("FactorySlotSpeedup", worked);
    // The price depends on the time left, so it is worked out before FinishTime is changed. A
    // failed payment returns with only the copy updated.
    if (Result paid = parts.Stock.Pay(context, price, &cause); paid.HasError()) {
      return Answer(paid.Error);
    }
    worked.ProducingSlot.FinishTime = now;
  }
  UpdateFactory(worked, now, parts.Definitions);
  // Currency always takes this extra pass; a video does so only if the finish time has been
  // reached after the update. A production still 20 minutes from its end skips it.
  if (!video || worked.ProducingSlot.FinishTime <= now) {
    UpdateAllProductionSlots(worked, now, parts.Definitions);
  }
  auto result = Commit<Answer>(factory, std::move(worked));
  // Counted after the commit, so a refused speed-up does not add to the statistic.
  if (video) {
    parts.Statistics.UpdateStatistic(context, definition->AdWatchStatistic.DefinitionId, 1);
  }
  Announce(SpeedupFactoryProductionAnalyticsEvent(), *factory);
  return result;
}

FactoryBuyStorageSlotResult FactoryService::BuyStorageSlot(Context& context,
                                                           const FactoryBuyStorageSlotRequest& request) {
  using Answer = FactoryBuyStorageSlotResult;
  constexpr std::string_view Action = "BuyStorageSlot";
  const auto factory = Find(context.Session, request.FactoryId);
  if (!factory) {
    return Refuse<Answer>(logger, Action, FactoryTexts::FactoryNotFound(request.FactoryId));
  }
  // This pointer leads into the stored factory and serves for checking only; the unlocking below
  // looks the slot up again in the copy.
  const FactoryStorageSlot* slot = factory->StorageSlot(request.SlotIndex);
  if (slot == nullptr) {
    return Refuse<Answer>(logger, Action, FactoryTexts::SlotNotFound(request.SlotIndex));
  }
  if (slot->Unlocked) {
    return Refuse<Answer>(logger, Action, FactoryTexts::SlotAlreadyUnlocked(request.SlotIndex));
  }
  const FactoryDefinition* definition = parts.Definitions.Find(factory->DefinitionId);
  if (definition == nullptr) {
    return Refuse<Answer>(logger, Action, FactoryTexts::DefinitionNotFound(factory->DefinitionId.DefinitionId));
  }
  const CurrencyTransactionDefinition* price = SlotPriceOf(*definition, FactorySlotKind::Storage, request.SlotIndex);
  if (price == nullptr) {
    return Refuse<Answer>(logger, Action, FactoryTexts::NoSlotPrice(request.SlotIndex));
  }
  // The last step that may refuse. A check added after it would turn the player away with the
  // price already taken.
  if (auto refusal = PayForSlot<Answer>(context, *factory, *price, Action)) {
    return std::move(*refusal);
  }
  Factory worked = *factory;
  // The time up to now is settled while the slot is still locked, so the new slot counts only from
  // the purchase on.
  UpdateFactory(worked, parts.Clock.UtcNow(), parts.Definitions);
  // Dereferenced without a null check: the index was found in the stored factory above, and this
  // relies on the update keeping that slot.
  worked.StorageSlot(request.SlotIndex)->Unlocked = true;
  auto result = Commit<Answer>(factory, std::move(worked));
  UnlockFactoryStorageSlotAnalyticsEvent event;
  event.FactoryStorageSlotIndex = request.SlotIndex;
  Announce(std::move(event), *factory);
  return result;
}

FactoryBuyQueueSlotResult FactoryService::BuyQueueSlot(Context& context, const FactoryBuyQueueSlotRequest& request) {
  using Answer = FactoryBuyQueueSlotResult;
  constexpr std::string_view Action = "BuyQueueSlot";
  const auto factory = Find(context.Session, request.FactoryId);
  if (!factory) {
    return Refuse<Answer>(logger, Action, FactoryTexts::FactoryNotFound(request.FactoryId));
  }
  const FactoryDefinition* definition = parts.Definitions.Find(factory->DefinitionId);
  if (definition == nullptr) {
    return Refuse<Answer>(logger, Action, FactoryTexts::DefinitionNotFound(factory->DefinitionId.DefinitionId));
  }
  // Queue places have no index in the request; the next one is always bought. The current count
  // serves as its index, so with 2 places the price at index 2 is asked for.
  const CurrencyTransactionDefinition* price =
      SlotPriceOf(*definition, FactorySlotKind::Queue, factory->QueueSlotsCount);
  // No price at that index means there is no further place to sell, and the purchase is refused
  // before payment.
  if (price == nullptr) {
    return Refuse<Answer>(logger, Action, FactoryTexts::NoSlotPrice(factory->QueueSlotsCount));
  }
  if (auto refusal = PayForSlot<Answer>(context, *factory, *price, Action)) {
    return std::move(*refusal);
  }
  Factory worked = *factory;
  ++worked.QueueSlotsCount;
  auto result = Commit<Answer>(factory, std::move(worked));
  UnlockFactoryQueueSlotAnalyticsEvent event;
  // Read after the commit, so it reports the new total: 3 when the player had 2.
  event.FactoryQueueSlotCount = factory->QueueSlotsCount;
  Announce(std::move(event), *factory);
  return result;
}

}  // namespace Tavrin::Lumex
