/*
 * Fills the players' stores from their definitions and sells the items in them. The three purchase
 * actions share one path: Find checks the item and prepares a restocked copy of it, the action
 * checks its own kind of payment, and Grant rolls and hands out the reward, takes the price and
 * writes the copy back. Found carries the stored item, its definition and the copy between these
 * steps. StoreCreator serves the offer services as well, which put their own items into a store.
 */
#include "server/store/store_service.h"

#include <algorithm>

namespace Tavrin::Lumex {

StoreRepository::Pointer StoreRepository::GetStoreByDefinitionId(Id userId, Id storeDefinitionId) const {
  for (const Pointer& store : GetStoresByUserId(userId)) {
    if (store->DefinitionId.DefinitionId == storeDefinitionId) {
      return store;
    }
  }
  return nullptr;
}

// Looks through the receipts of all players, so a transaction used by one of them counts as used
// for everyone.
bool InAppReceiptRepository::HasReceiptWithTransactionId(std::string_view transactionId) const {
  const auto all = GetAll();
  return std::any_of(all.begin(), all.end(),
                     [&](const Pointer& receipt) { return receipt->TransactionId == transactionId; });
}

// Null means that no store definition has this name. When the definition exists but the player
// lacks the store, all of the player's stores are made, not just this one.
StoreRepository::Pointer StoreCreator::StoreNamed(const Session& session, std::string_view name) {
  const auto definitions = parts.Definitions.All<StoreDefinition>();
  const auto definition =
      std::ranges::find_if(definitions, [name](const auto& candidate) { return candidate->Name == name; });
  if (definition == definitions.end()) {
    return nullptr;
  }
  auto store = parts.Stores.GetStoreByDefinitionId(session.UserId, (*definition)->Id);
  if (!store) {
    CreateStores(session);
    store = parts.Stores.GetStoreByDefinitionId(session.UserId, (*definition)->Id);
  }
  return store;
}

// Adds the items without saving, so a caller with several offers can save once; it has to save
// parts.Items itself. A selection whose definition is not found is skipped, so fewer items than
// listed may come back.
std::vector<StoreItemRepository::Pointer> StoreCreator::AddOfferItems(
    const Store& store, const std::vector<Selection<StoreItemDefinition>>& listed, DateTime now,
    std::optional<DateTime> end) {
  std::vector<StoreItemRepository::Pointer> added;
  for (const Selection<StoreItemDefinition>& selection : listed) {
    const StoreItemDefinition* definition = parts.Definitions.Find(selection);
    if (definition == nullptr) {
      continue;
    }
    StoreItem item{.StoreId = store.Id, .Definition = definition->Id};
    item.Availability = StoreRules::NewAvailability(*definition, now);
    // The offer's end replaces the one from the item's definition; without it the definition's
    // stays.
    if (end) {
      item.Availability.EndTime = *end;
    }
    added.push_back(parts.Items.Add(std::make_shared<StoreItem>(item)));
  }
  return added;
}

// Can run at each load: it adds the stores and items that are missing and restocks those already
// held. Items that a definition does not list, such as those of offers, are left as they are.
void StoreCreator::CreateStores(const Session& session) {
  const DateTime now = parts.Clock.UtcNow();
  bool storesChanged = false;
  bool itemsChanged = false;
  for (const auto& definition : parts.Definitions.All<StoreDefinition>()) {
    auto store = parts.Stores.GetStoreByDefinitionId(session.UserId, definition->Id);
    if (!store) {
      store =
          parts.Stores.Add(std::make_shared<Store>(Store{.UserId = session.UserId, .DefinitionId = definition->Id}));
      storesChanged = true;
    }
    const auto items = parts.Items.GetStoreItemsByStoreId(store->Id);
    for (const Selection<StoreItemDefinition>& selection : definition->StoreItems) {
      const StoreItemDefinition* itemDefinition = parts.Definitions.Find(selection);
      if (itemDefinition == nullptr) {
        continue;
      }
      const auto held = std::find_if(items.begin(), items.end(), [&](const auto& item) {
        return item->Definition.DefinitionId == itemDefinition->Id;
      });
      if (held != items.end()) {
        // Restock stands before the flag on purpose: the other way round, `||` would skip the call
        // for the remaining items once one had changed.
        itemsChanged = StoreRules::Restock(**held, *itemDefinition, now) || itemsChanged;
        continue;
      }
      StoreItem item{.StoreId = store->Id, .Definition = itemDefinition->Id};
      item.Availability = StoreRules::NewAvailability(*itemDefinition, now);
      parts.Items.Add(std::make_shared<StoreItem>(item));
      itemsChanged = true;
    }
  }
  if (storesChanged) {
    parts.Stores.Save();
  }
  if (itemsChanged) {
    parts.Items.Save();
  }
}

StoreService::StoreService(StoreParts parts, StoreCreator& creator, const IReceiptValidator* receipts)
    : parts(parts), creator(creator), receipts(receipts) {
  Register(StoreActions::Load, &StoreService::Load);
  Register(StoreActions::PurchaseInGame, &StoreService::PurchaseInGame);
  Register(StoreActions::PurchaseInApp, &StoreService::PurchaseInApp);
  Register(StoreActions::OnWatchAdFinished, &StoreService::OnWatchAdFinished);
}

// Stores are completed and restocked first, so the answer already shows the current stock.
LoadStoreResult StoreService::Load(Session& session, const LoadStoreRequest& /*request*/) {
  creator.CreateStores(session);
  LoadStoreResult result;
  for (const auto& store : parts.Stores.GetStoresByUserId(session.UserId)) {
    result.Stores.push_back(*store);
    for (const auto& item : parts.Items.GetStoreItemsByStoreId(store->Id)) {
      result.StoreItems.push_back(*item);
    }
  }
  // One recorded in-app receipt is enough; in-game purchases and watched ads leave none.
  result.IsPayer = !parts.Receipts.GetUserReceipts(session.UserId).empty();
  return result;
}

// Decides whether the player may buy the item in the given way, changing nothing stored.
// `alternative` is a second accepted price type that replaces `way` when the definition has it,
// which is how a free item passes through the in-game purchase.
DataResult<StoreService::Found> StoreService::Find(const Session& session, Id itemId, StoreItemPriceType way,
                                                   std::optional<StoreItemPriceType> alternative) const {
  using Answer = DataResult<Found>;
  Found found;
  found.Item = parts.Items.Get(itemId);
  const auto store = found.Item ? parts.Stores.Get(found.Item->StoreId) : nullptr;
  found.Definition = found.Item ? parts.Definitions.Find(found.Item->Definition) : nullptr;
  // An unknown item, one in another player's store and one whose definition is gone get the same
  // refusal.
  if (!store || store->UserId != session.UserId || found.Definition == nullptr) {
    return Answer::Failure(std::string(StoreTexts::ItemNotFound));
  }
  if (alternative && found.Definition->PriceType == *alternative) {
    way = *alternative;
  }
  // Restocking works on a copy, so the check sees the stock as of now while a refused purchase
  // leaves the stored item untouched. Grant stores the copy.
  found.Current = *found.Item;
  StoreRules::Restock(found.Current, *found.Definition, parts.Clock.UtcNow());
  if (const auto refusal = StoreRules::CheckPurchase(found.Current, *found.Definition, way, parts.Clock.UtcNow())) {
    return Answer::Failure(*refusal);
  }
  return Answer::Success(std::move(found));
}

// Expects a Found that Find has just accepted, and a price already checked against the player's
// balance; an empty price takes nothing.
StorePurchaseResult StoreService::Grant(Context& context, Found& found, const Price& price) {
  const StoreItemDefinition& definition = *found.Definition;
  const RewardTableDefinition* table = parts.Definitions.Find(definition.RewardTable);
  RewardTable rolled = table ? parts.Roller.Roll(context.Session, *table) : RewardTable{};
  // Entries are appended to the context from here on; a refusal cuts the list back to this size,
  // so that the answer does not announce trains that were not given.
  const std::size_t contextBefore = context.ContextData.size();
  // A gacha's guaranteed trains come at every count-th purchase, and its trains stand in for duplicates.
  const Id gacha = definition.GachaStatistic.DefinitionId;
  if (gacha != 0 && !definition.GuaranteedTrains.empty()) {
    // The counter is raised only near the end of Grant, so 1 is added for the purchase under way.
    // With a GachaStatisticCount of 10 and a counter at 9, the count is 10 and the guarantee
    // applies; at the next purchase it is 11 and does not.
    const std::int64_t count = parts.Statistics.GetUserStatistic(context.Session, gacha).Value + 1;
    // A count of -1 guarantees at every purchase. With 0 there is no guarantee, and the test for
    // more than 0 also keeps the remainder from dividing by zero.
    if (definition.GachaStatisticCount == -1 ||
        (definition.GachaStatisticCount > 0 && count % definition.GachaStatisticCount == 0)) {
      auto guaranteed = std::make_shared<TrainGachaGuaranteedData>();
      guaranteed->DefinitionGachaGuaranteedTrains = definition.GuaranteedTrains;
      context.ContextData.push_back(std::move(guaranteed));
    }
  }
  // Lists the train rows as they were rolled, before Distribute turns the rewards into what the
  // player receives.
  auto trains = std::make_shared<TrainChangeData>();
  for (const RewardRow& row : rolled.Rewards) {
    if (row.Reference.Type == TrainRewardType) {
      trains->TrainDefinitionIds.push_back(row.Reference.DefinitionId);
    }
  }
  if (!trains->TrainDefinitionIds.empty()) {
    context.ContextData.push_back(std::move(trains));
  }
  const TransactionCauseAnalyticData cause = MakeCause(std::string(StoreTexts::PurchaseCause), definition.Name);
  auto granted = parts.Rewards.Distribute(context, rolled, &cause);
  if (granted.HasError()) {
    context.ContextData.resize(contextBefore);
    return StorePurchaseResult(granted.Error());
  }
  if (!price.empty()) {
    if (Result paid = parts.Stock.Pay(context, price, &cause); paid.HasError()) {
      context.ContextData.resize(contextBefore);
      return StorePurchaseResult(paid.Error);
    }
  }
  // Counted once the reward is given and the price paid, so a refused purchase does not bring the
  // next guarantee closer. The triggers run here and may add to the context.
  if (gacha != 0) {
    parts.Statistics.UpdateStatistic(context, gacha, 1);
  }
  *found.Item = found.Current;
  // The stored item holds the restocked values by now, so the purchase is recorded on top of the
  // same stock that Find checked.
  StoreRules::Purchased(*found.Item, definition);
  parts.Items.Save();
  StorePurchaseResult result;
  result.Reward = std::move(granted.Data());
  result.StoreItem = *found.Item;
  result.Price = price;
  return result;
}

StorePurchaseResult StoreService::PurchaseInGame(Context& context, const PurchaseInGameRequest& request) {
  // A free item is bought the same way, for nothing.
  auto found = Find(context.Session, request.StoreItemId, StoreItemPriceType::InGame, StoreItemPriceType::Free);
  if (found.HasError()) {
    return StorePurchaseResult(found.Error());
  }
  Price price;
  // A free item leaves the price empty, and its PriceIndex is not looked at.
  if (found.Data().Definition->PriceType == StoreItemPriceType::InGame) {
    const auto& prices = found.Data().Definition->Prices;
    // The index comes from the request: with three prices, 0 to 2 are accepted. The negative case
    // is tested before the cast to an unsigned type.
    if (request.PriceIndex < 0 || static_cast<std::size_t>(request.PriceIndex) >= prices.size()) {
      return StorePurchaseResult(std::string(StoreTexts::WrongPrice));
    }
    price = prices[static_cast<std::size_t>(request.PriceIndex)];
    // Asked before Grant, which hands out the reward before it takes the price.
    const Result affordable = parts.Stock.CanPay(context.Session, price);
    if (affordable.HasError()) {
      return StorePurchaseResult(affordable.Error);
    }
  }
  return Grant(context, found.Data(), price);
}

StorePurchaseResult StoreService::PurchaseInApp(Context& context, const PurchaseInAppRequest& request) {
  auto found = Find(context.Session, request.StoreItemId, StoreItemPriceType::InApp);
  if (found.HasError()) {
    return StorePurchaseResult(found.Error());
  }
  // The receipt has to be for the very product this item is sold as; a receipt for another product
  // does not buy it.
  if (request.ProductId != found.Data().Definition->ProductId || request.Receipt.empty()) {
    return StorePurchaseResult(std::string(StoreTexts::WrongProduct));
  }
  // A receipt grants once, however often the store hands it over.
  if (request.TransactionId.empty() || parts.Receipts.HasReceiptWithTransactionId(request.TransactionId)) {
    return StorePurchaseResult(std::string(StoreTexts::ReceiptUsed));
  }
  // Without a validator each in-app purchase is refused. An empty optional from either branch
  // would mean the receipt is accepted.
  const auto refusal =
      receipts == nullptr
          ? std::optional<std::string>(NoStoreRefusal)
          : receipts->Validate(
                {.ProductId = request.ProductId, .TransactionId = request.TransactionId, .Receipt = request.Receipt});
  if (refusal) {
    LogManager::GetLogger("StoreService")
        .Warning("The receipt of transaction {TransactionId} was refused: {Reason}", request.TransactionId, *refusal);
    return StorePurchaseResult(*refusal);
  }
  // The price is empty because the player has paid through the platform's store.
  StorePurchaseResult result = Grant(context, found.Data(), {});
  if (result.HasError()) {
    return result;
  }
  // Recorded only after the reward was given. When Grant refuses, for instance for lack of
  // warehouse room, the transaction stays unused and the same receipt can be sent again.
  parts.Receipts.Add(std::make_shared<InAppReceipt>(InAppReceipt{.UserId = context.Session.UserId,
                                                                 .TransactionId = request.TransactionId,
                                                                 .ProductId = request.ProductId,
                                                                 .StoreItemId = request.StoreItemId,
                                                                 .Date = parts.Clock.UtcNow()}));
  parts.Receipts.Save();
  return result;
}

StorePurchaseResult StoreService::OnWatchAdFinished(Context& context, const WatchAdFinishedRequest& request) {
  auto found = Find(context.Session, request.StoreItemId, StoreItemPriceType::Video);
  if (found.HasError()) {
    return StorePurchaseResult(found.Error());
  }
  StorePurchaseResult result = Grant(context, found.Data(), {});
  if (!result.HasError()) {
    // Counts ads that brought a reward; a refused grant leaves the counter alone.
    parts.Statistics.UpdateStatistic(context, AdWatchStatisticId, 1);
  }
  return result;
}

}  // namespace Tavrin::Lumex
