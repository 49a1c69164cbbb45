/*
 * Spawns one pooled card per store item, sizes the popup to the cards that succeeded, then sets
 * the banner. OnShow fills spawnedWidgets and the clock, store and ads pointers that the later
 * methods read. Ticks and the claimed-or-expired check walk those cards until OnClear hands them
 * back to the pool.
 */
#include "screens/main_map/offer_dialog.h"

#include <algorithm>

#include "base/scope_guard.h"
#include "client/ads/ads_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/interface_node.h"

namespace Tavrin::Lumex {

namespace {

InterfaceNode* InterfaceOf(SceneObject* object) {
  return object ? dynamic_cast<InterfaceNode*>(&object->Node()) : nullptr;
}

}  // namespace

// Two items of 300 give 40 + 600 + 10 = 650; one gives 340, raised to 600.
float OfferDialog::PopupWidth(const std::vector<float>& itemWidths) {
  float width = Margins;
  for (const float each : itemWidths) {
    width += each;
  }
  // The size is unsigned, so subtracting one from an empty list would wrap to a huge count.
  if (!itemWidths.empty()) {
    width += Gap * static_cast<float>(itemWidths.size() - 1);
  }
  return std::max(width, LeastWidth);
}

Task<> OfferDialog::OnShow(std::shared_ptr<OfferDialogData> data) {
  clock = data->Items.Clock;
  store = data->Store;
  ads = data->Ads;
  Pooling::PoolManager& pool = Manager()->Pool();
  std::vector<float> widths;
  for (const StoreItemModel& item : data->StoreItems) {
    const std::string& prefab = item.Definition->PrefabKey.Asset3DKey;
    const std::string key = prefab.empty() ? ShopItemWidget::AssetKey : prefab;
    AShopItemWidget* widget = nullptr;
    try {
      widget = co_await pool.SpawnUnderParentAsync<AShopItemWidget>(key, container.Get());
      // The index counts only cards kept so far, so a failed item leaves no hole in the order.
      widget->Object().SetSiblingIndex(spawnedWidgets.size());
      co_await widget->Setup(item, data->EventBuilder, data->Items);
    } catch (const std::exception& failure) {
      // The dialog opens with the other items.
      logger.Warning("Couldn't spawn shop item widget for {Key}: {Message}", key, failure.what());
      // Set only when Setup threw after a successful spawn. The card is not in spawnedWidgets yet,
      // so OnClear would never return it.
      if (widget) {
        pool.Despawn(*widget);
      }
      continue;
    }
    spawnedWidgets.emplace_back(widget);
    auto* node = InterfaceOf(&widget->Object());
    widths.push_back(node ? node->Size().x : 0);
    // The pool puts a card it hands out again in the middle of the row, which places its cards across and leaves
    // their height to them: each stands at the row's top.
    if (node) {
      node->SetProperty("y", 0.0);
    }
  }
  if (auto* card = InterfaceOf(popupTransform.Get())) {
    card->SetProperty("cardWidth", static_cast<double>(PopupWidth(widths)));
  }
  AdjustToPayerStatus();
}

void OfferDialog::OnClear() {
  for (const auto& widget : spawnedWidgets) {
    if (widget && Manager()) {
      Manager()->Pool().Despawn(*widget);
    }
  }
  spawnedWidgets.clear();
}

Task<> OfferDialog::OnTimerTick() {
  // A tick that is still redrawing a card lets the next one pass.
  if (ticking) {
    co_return;
  }
  ticking = true;
  // Resets the flag even when a card's tick throws; otherwise every later tick would be skipped.
  const ScopeGuard done([this] { ticking = false; });
  // Each card's tick may suspend, and OnClear can empty spawnedWidgets meanwhile, so the loop
  // walks a copy.
  const auto shown = spawnedWidgets;
  for (const auto& widget : shown) {
    if (widget) {
      co_await widget->OnTimerTick();
    }
  }
}

bool OfferDialog::AllClaimedOrExpired() const {
  if (spawnedWidgets.empty()) {
    return false;
  }
  const DateTime now = clock ? clock->UtcNow() : DateTime();
  return std::ranges::all_of(spawnedWidgets, [now](const Ref<AShopItemWidget>& widget) {
    // A card that is gone or was never set up counts as finished, so it cannot hold the result at
    // false.
    if (!widget || !widget->IsSetUp()) {
      return true;
    }
    const StoreItemModel& model = widget->ItemModel();
    return model.IsClaimed() || model.IsExpired(now);
  });
}

void OfferDialog::AdjustToPayerStatus() {
  const bool payer = store && store->IsPayer();
  const bool interstitials = ads && ads->IsAnyInterstitialEnabled();
  const bool banner = !payer && interstitials;
  if (noAdsObject) {
    noAdsObject->SetActive(banner);
  }
  if (auto* row = InterfaceOf(container.Get())) {
    row->SetProperty("topMargin", static_cast<double>(banner ? noAdsEnabledPadding : noAdsDisabledPadding));
  }
}

}  // namespace Tavrin::Lumex
