/*
 * Decides what a shop tab lists and whether it carries a news mark. The constructor loads the seen
 * ids from the preferences into one set, which the mark checks read and MarkSeen extends and
 * writes back whole. Items are not cached: each query goes through TabItems to the store again, so
 * a mark follows the store's contents and the clock.
 */
#include "widgets/shop/shop_view_manager.h"

#include <algorithm>
#include <charconv>

namespace Tavrin::Lumex {

namespace {

// The tabs whose news the shop's button tells of; the wheel and the pass have none of their own.
constexpr std::string_view MarkedTabs[] = {ShopTabs::Offers, ShopTabs::Gold, ShopTabs::Gems, ShopTabs::Dispatchers};

}  // namespace

ShopViewManager::ShopViewManager(const StoreApi& store, const IClock& clock, Preferences* preferences)
    : store(store), clock(clock), preferences(preferences) {
  if (!preferences) {
    return;
  }
  const std::string kept = preferences->GetString(SeenKey);
  std::string_view rest = kept;
  while (!rest.empty()) {
    const auto comma = rest.find(',');
    const std::string_view part = rest.substr(0, comma);
    Id id = 0;
    // A part that does not start with a number is skipped and the rest still load: "12,,x,40"
    // gives 12 and 40.
    if (std::from_chars(part.data(), part.data() + part.size(), id).ec == std::errc()) {
      seen.insert(id);
    }
    // The last part has no comma after it, and npos + 1 wraps to 0, which would read the same part
    // forever; the empty view ends the loop instead.
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
}

bool ShopViewManager::OnSale(const StoreItemModel& model, DateTime now) {
  return !model.IsClaimed() && !model.IsExpired(now);
}

std::vector<StoreItemModel> ShopViewManager::TabItems(std::string_view tabKey, std::string_view mapName) const {
  if (!store.IsLoaded()) {
    return {};
  }
  if (tabKey == ShopTabs::Offers) {
    std::vector<StoreItemModel> offers;
    const DateTime now = clock.UtcNow();
    for (const std::string_view key : OfferStores) {
      for (StoreItemModel& model : store.GetStoreContent(key)) {
        if (OnSale(model, now)) {
          offers.push_back(std::move(model));
        }
      }
    }
    // By priority; equal priorities keep the stores' order.
    std::vector<std::size_t> order(offers.size());
    // Indices are sorted instead of the models so that the position can break ties, as
    // std::ranges::sort is not stable. Priorities 5, 9, 5 give the order 1, 0, 2.
    for (std::size_t index = 0; index < order.size(); ++index) {
      order[index] = index;
    }
    std::ranges::sort(order, [&offers](std::size_t left, std::size_t right) {
      const auto first = offers[left].Definition->Priority;
      const auto second = offers[right].Definition->Priority;
      return first != second ? first > second : left < right;
    });
    std::vector<StoreItemModel> sorted;
    sorted.reserve(order.size());
    for (const std::size_t index : order) {
      sorted.push_back(offers[index]);
    }
    return sorted;
  }
  if (tabKey == ShopTabs::Gacha) {
    // Without a map name the list is empty, which is what IsNotificationActive and MarkSeen get
    // for this tab, as they pass none.
    return mapName.empty() ? std::vector<StoreItemModel>()
                           : store.GetStoreContent(std::string(GachaStorePrefix) + std::string(mapName));
  }
  if (tabKey == ShopTabs::Gold || tabKey == ShopTabs::Gems || tabKey == ShopTabs::Dispatchers) {
    return store.GetStoreContent(tabKey);
  }
  return {};
}

bool ShopViewManager::IsNotificationActive(std::string_view tabKey) const {
  const DateTime now = clock.UtcNow();
  return std::ranges::any_of(TabItems(tabKey), [&](const StoreItemModel& model) {
    // The sale check is needed here too, since TabItems filters only the offers and returns the
    // other stores' claimed and ended items as well.
    return OnSale(model, now) && !seen.contains(model.Item->Id);
  });
}

bool ShopViewManager::AnyNotificationActive() const {
  return std::ranges::any_of(MarkedTabs, [this](std::string_view tab) { return IsNotificationActive(tab); });
}

void ShopViewManager::MarkSeen(std::string_view tabKey) {
  bool added = false;
  for (const StoreItemModel& model : TabItems(tabKey)) {
    // The insert stands left of the ||; on the right it would be skipped once one id had been new,
    // and the later items would stay unseen.
    added = seen.insert(model.Item->Id).second || added;
  }
  if (!added || !preferences) {
    return;
  }
  std::string kept;
  for (const Id id : seen) {
    kept += (kept.empty() ? "" : ",") + std::to_string(id);
  }
  preferences->SetString(SeenKey, kept);
}

}  // namespace Tavrin::Lumex
