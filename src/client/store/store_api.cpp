/*
 * Keeps the stores, items and products on the client and carries each purchase from the first
 * check to the mirrored result. PurchaseHelper picks the path by price type: Buy shows a video,
 * asks for a yes or goes straight on, Continue hands gacha items to a screen, and Run awaits the
 * StoreApi call and raises the outcome. StoreApi checks on the client first, then asks the server,
 * and a purchase changes balances and items only from an answer without an error. Items are held
 * by shared pointer, so a model handed to a screen sees what Mirror writes.
 */
#include "client/store/store_api.h"

#include <algorithm>
#include <cctype>

#include "base/scope_guard.h"
#include "client/ads/ads_manager.h"

namespace Tavrin::Lumex {

StoreApi::StoreApi(ClientServices services, ClientStock& stock, const DefinitionSet& definitions,
                   IBillingPlatform* billing, PlayerLevelApi* levels)
    : AApi(services), clock(services.Clock), stock(stock), definitions(definitions), billing(billing), levels(levels) {}

Task<Result> StoreApi::Load() {
  const LoadStoreResult answer = co_await serviceFacade.Ask(StoreActions::Load, {});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  stores = answer.Stores;
  // The items are made anew, so models handed out before this load keep the old copies and no
  // longer follow purchases.
  items.clear();
  std::vector<std::string> productIds;
  for (const StoreItem& item : answer.StoreItems) {
    items.insert_or_assign(item.Id, std::make_shared<StoreItem>(item));
    const StoreItemDefinition* definition = definitions.Find(item.Definition);
    if (definition != nullptr && definition->PriceType == StoreItemPriceType::InApp && !definition->ProductId.empty()) {
      productIds.push_back(definition->ProductId);
    }
  }
  payer = answer.IsPayer;
  // Set before the billing platform is asked, so the stores count as loaded while the products are
  // still on their way; at a first load, in-app items have no product until then.
  loaded = true;
  if (billing != nullptr && !productIds.empty()) {
    for (const StoreProduct& product : co_await billing->Initialize(std::move(productIds))) {
      products.insert_or_assign(product.Id, product);
    }
  }
  co_return Result();
}

std::vector<StoreItemModel> StoreApi::GetStoreContent(std::string_view storeKey) const {
  std::vector<StoreItemModel> content;
  for (const Store& store : stores) {
    const StoreDefinition* definition = definitions.Find(store.DefinitionId);
    if (definition == nullptr || definition->Name != storeKey) {
      continue;
    }
    const auto add = [&](const std::shared_ptr<StoreItem>& item) {
      StoreItemModel model{.Definition = definitions.Find(item->Definition), .Item = item};
      // An item whose definition the client does not know is left out of the content.
      if (model.Definition == nullptr) {
        return;
      }
      if (const auto product = products.find(model.Definition->ProductId); product != products.end()) {
        model.IAPProduct = product->second;
      }
      content.push_back(std::move(model));
    };
    // The definition's list sets the order, not the ids. With A and B listed and items 1 of B, 2
    // of C and 3 of A, this pass adds 3 and 1, and the next adds 2.
    for (const Selection<StoreItemDefinition>& selection : definition->StoreItems) {
      for (const auto& [id, item] : items) {
        if (item->StoreId == store.Id && item->Definition == selection) {
          add(item);
        }
      }
    }
    for (const auto& [id, item] : items) {
      const auto& listed = definition->StoreItems;
      if (item->StoreId == store.Id && std::find(listed.begin(), listed.end(), item->Definition) == listed.end()) {
        add(item);
      }
    }
    return content;
  }
  logger.Error("{Error}", StoreTexts::StoreNotFound(storeKey));
  return content;
}

void StoreApi::TakeItems(const std::vector<StoreItem>& taken, const std::vector<Id>& removed) {
  // Removal comes first, so an item named in both lists stays, in its new version.
  for (const Id id : removed) {
    items.erase(id);
  }
  for (const StoreItem& item : taken) {
    items.insert_or_assign(item.Id, std::make_shared<StoreItem>(item));
  }
}

void StoreApi::Mirror(const StorePurchaseResult& answer, const std::string& source) {
  stock.Paid(answer.Price);
  if (answer.Reward) {
    RewardApi::Take(rewards, stock, levels, *answer.Reward, source);
  }
  if (answer.StoreItem) {
    // Written through the shared pointer instead of replacing it, so that models already on screen
    // show the purchase. An item no longer cached is not added back.
    if (const auto cached = items.find(answer.StoreItem->Id); cached != items.end()) {
      *cached->second = *answer.StoreItem;
    }
  }
}

Task<StorePurchaseResult> StoreApi::Purchase(StoreItemModel model, std::int32_t priceIndex, std::string source) {
  // Refers to the definition the model points to, not to the model itself, so it still holds after
  // the model is moved.
  const StoreItemDefinition& definition = *model.Definition;
  if (definition.PriceType == StoreItemPriceType::InApp) {
    co_return co_await PurchaseInApp(std::move(model), std::move(source));
  }
  if (const auto refusal = StoreRules::CheckPurchase(
          *model.Item, definition,
          definition.PriceType == StoreItemPriceType::Free ? StoreItemPriceType::Free : StoreItemPriceType::InGame,
          clock.UtcNow())) {
    co_return StorePurchaseResult(*refusal);
  }
  if (definition.PriceType == StoreItemPriceType::InGame) {
    // With two prices, indexes 0 and 1 pass while -1 and 2 are refused. The sign is tested first,
    // as the cast would turn -1 into a huge number.
    if (priceIndex < 0 || static_cast<std::size_t>(priceIndex) >= definition.Prices.size()) {
      co_return StorePurchaseResult(std::string(StoreTexts::WrongPrice));
    }
    const Result affordable = stock.HasEnough(definition.Prices[static_cast<std::size_t>(priceIndex)]);
    if (affordable.HasError()) {
      co_return StorePurchaseResult(affordable.Error);
    }
  }
  // Free items take this request too; they skip the price checks above.
  StorePurchaseResult answer = co_await serviceFacade.Ask(StoreActions::PurchaseInGame,
                                                          {.StoreItemId = model.Item->Id, .PriceIndex = priceIndex});
  if (!answer.HasError()) {
    // The source Store and an item named Crate give Store_Crate.
    Mirror(answer, source + "_" + definition.Name);
  }
  co_return answer;
}

Task<StorePurchaseResult> StoreApi::PurchaseInApp(StoreItemModel model, std::string source) {
  const StoreItemDefinition& definition = *model.Definition;
  // Checked before billing is called, so that the player does not pay for an item the client
  // already knows is refused.
  if (const auto refusal =
          StoreRules::CheckPurchase(*model.Item, definition, StoreItemPriceType::InApp, clock.UtcNow())) {
    co_return StorePurchaseResult(*refusal);
  }
  if (billing == nullptr || !billing->IsAvailable()) {
    co_return StorePurchaseResult(std::string(NoStoreRefusal));
  }
  const PurchaseOutcome outcome = co_await billing->Purchase(definition.ProductId);
  if (outcome.Status != PurchaseStatus::Purchased) {
    co_return StorePurchaseResult(outcome.Error.empty() ? std::string(NoStoreRefusal) : outcome.Error);
  }
  // The receipt goes to the server before the transaction is finished. After any error but
  // ReceiptUsed the transaction stays unfinished, since nothing shows yet that the player got the
  // item.
  StorePurchaseResult answer =
      co_await serviceFacade.Ask(StoreActions::PurchaseInApp, {.StoreItemId = model.Item->Id,
                                                               .ProductId = outcome.ProductId,
                                                               .TransactionId = outcome.TransactionId,
                                                               .Receipt = outcome.Receipt});
  // A receipt the server has granted already is done with too.
  if (!answer.HasError() || answer.Error == StoreTexts::ReceiptUsed) {
    billing->Finish(outcome.TransactionId);
  }
  // A used receipt stops short of this: its transaction was finished above, but its answer carries
  // an error, so nothing is mirrored.
  if (!answer.HasError()) {
    payer = true;
    Mirror(answer, source + "_" + definition.Name);
  }
  co_return answer;
}

Task<StorePurchaseResult> StoreApi::WatchedAd(StoreItemModel model, std::string source) {
  if (const auto refusal =
          StoreRules::CheckPurchase(*model.Item, *model.Definition, StoreItemPriceType::Video, clock.UtcNow())) {
    co_return StorePurchaseResult(*refusal);
  }
  StorePurchaseResult answer =
      co_await serviceFacade.Ask(StoreActions::OnWatchAdFinished, {.StoreItemId = model.Item->Id});
  if (!answer.HasError()) {
    Mirror(answer, source + "_" + model.Definition->Name);
  }
  co_return answer;
}

bool PurchaseHelper::IsGacha(const StoreItemDefinition& definition) {
  std::string name = definition.Name;
  // The lambda takes unsigned char because tolower is undefined for most negative values, which a
  // plain char can hold. DailyGachaBox becomes dailygachabox and matches.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char each) { return std::tolower(each); });
  return name.find("gacha") != std::string::npos;
}

std::string PurchaseHelper::VideoPlacement(const StoreItemDefinition& definition) {
  return "RV_" + AdsManager::GetValidParameterName(definition.ItemNameKey);
}

void PurchaseHelper::Buy(StoreItemModel model, EventBuilder* bus, std::string source, std::int32_t priceIndex,
                         PurchaseConfirmation confirmation) {
  if (purchasing) {
    logger.Warning(StoreTexts::PurchaseRunning);
    return;
  }
  if (model.Definition->PriceType == StoreItemPriceType::Video) {
    // The callback may come after the helper is gone, so it carries a watch and calls Continue
    // only while the helper is alive.
    showVideo(VideoPlacement(*model.Definition), [this, watch = Watch(), model, bus, source, priceIndex] {
      if (watch.IsAlive()) {
        Continue(model, bus, source, priceIndex, true);
      }
    });
    // The video may never finish; the next purchase is not held up by it.
    return;
  }
  if (model.Definition->PriceType == StoreItemPriceType::InGame && confirmation == PurchaseConfirmation::Ask &&
      confirm) {
    Detach(ConfirmThenBuy(std::move(model), bus, std::move(source), priceIndex));
    return;
  }
  Continue(std::move(model), bus, std::move(source), priceIndex, false);
}

Task<> PurchaseHelper::ConfirmThenBuy(StoreItemModel model, EventBuilder* bus, std::string source,
                                      std::int32_t priceIndex) {
  // The question is a dialog over the shop, which takes the taps while it is open: a second purchase cannot start.
  if (co_await confirm(model, priceIndex)) {
    Continue(std::move(model), bus, std::move(source), priceIndex, false);
  }
}

void PurchaseHelper::Continue(StoreItemModel model, EventBuilder* bus, std::string source, std::int32_t priceIndex,
                              bool watched) {
  // Buy's own check may be long past: it returns while a video plays, and another purchase can
  // start meanwhile.
  if (purchasing) {
    logger.Warning(StoreTexts::PurchaseRunning);
    return;
  }
  if (IsGacha(*model.Definition)) {
    BuyGachaItem.Raise(model, priceIndex);
    if (bus) {
      bus->FireEvent(BuyGachaItemEvent{.ItemModel = model, .PriceIndex = priceIndex});
    }
    return;
  }
  Detach(Run(std::move(model), bus, std::move(source), priceIndex, watched));
}

Task<> PurchaseHelper::Run(StoreItemModel model, EventBuilder* bus, std::string source, std::int32_t priceIndex,
                           bool watched) {
  purchasing = true;
  // Clears the flag on every way out, but only when Run ends, so a handler of the events below
  // that calls Buy at once is refused.
  const ScopeGuard done([this] { purchasing = false; });
  const StorePurchaseResult result =
      watched ? co_await store.WatchedAd(model, source) : co_await store.Purchase(model, priceIndex, source);
  if (result.HasError()) {
    PurchaseFailed.Raise(result.Error);
    co_return;
  }
  PurchaseCompleted.Raise(model, result, priceIndex);
  if (bus) {
    bus->FireEvent(PurchaseStoreItemCompletedEvent{.ItemModel = model, .Result = result, .PriceIndex = priceIndex});
  }
}

}  // namespace Tavrin::Lumex
