/*
 * Holds the offers of one kind, merging those that arrive as changes and replacing the whole list
 * on a load, and limits how often the upsell popup shows. Both ways of arrival go through Take,
 * which also passes the store items on. The popup's limits are read from preferences where there
 * are any, and otherwise from values kept for this run.
 */
#include "client/store/offer_api.h"

#include <algorithm>

namespace Tavrin::Lumex {

template <typename Kind>
TriggeredOfferApi<Kind>::TriggeredOfferApi(ClientServices services, StoreApi& store)
    : AApi<OfferServiceFacade<Kind>>(services), clock(services.Clock), store(store) {
  this->serviceFacade.template RegisterContextDataAction<typename Kind::Change>(
      [this](const typename Kind::Change& change) { Take(change.Offers, change.StoreItems); });
}

template <typename Kind>
void TriggeredOfferApi<Kind>::Take(const std::vector<typename Kind::Offer>& taken,
                                   const std::vector<StoreItem>& items) {
  for (const auto& offer : taken) {
    const auto held = std::ranges::find_if(offers, [&](const auto& each) { return each.Id == offer.Id; });
    if (held == offers.end()) {
      offers.push_back(offer);
    } else {
      *held = offer;
    }
  }
  store.TakeItems(items, {});
}

template <typename Kind>
Task<Result> TriggeredOfferApi<Kind>::Load() {
  const typename Kind::LoadResult answer = co_await this->serviceFacade.Load();
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  // Cleared only after a good answer, so that offers the server no longer lists go, which merging
  // alone would not do.
  offers.clear();
  Take(answer.Offers, answer.StoreItems);
  co_return Result();
}

// The template's bodies are visible only here, so a new kind needs its own line here, or its users
// fail to link.
template class TriggeredOfferApi<SpecialOfferKind>;
template class TriggeredOfferApi<UpsellOfferKind>;

namespace {

std::int64_t StoredNumber(const Preferences* preferences, std::string_view key, std::string_view fallback) {
  const std::string stored = preferences ? preferences->GetString(key, std::string(fallback)) : std::string(fallback);
  try {
    return std::stoll(stored);
  } catch (const std::exception&) {
    // Text that is no number, or too large for one, reads as 0.
    return 0;
  }
}

}  // namespace

UpsellOfferApi::UpsellOfferApi(ClientServices services, StoreApi& store, Preferences* preferences)
    : TriggeredOfferApi(std::move(services), store), preferences(preferences) {}

bool UpsellOfferApi::CanShowPopupAfterRarityRoute() const {
  const std::int64_t count = preferences ? StoredNumber(preferences, ShowCountKey, "0") : shownThisRun;
  // The count is of earlier showings: 0, 1 and 2 pass and 3 is refused, so three showings in all.
  if (count > MostShows) {
    return false;
  }
  const DateTime last =
      preferences ? DateTime::FromTicks(std::max<std::int64_t>(StoredNumber(preferences, LastShownKey, "0"), 0))
                  : lastShownThisRun;
  return clock.UtcNow() - last >= PopupPause;
}

void UpsellOfferApi::SetPopupShownDataAfterRarityRoute() {
  const DateTime now = clock.UtcNow();
  ++shownThisRun;
  lastShownThisRun = now;
  if (preferences != nullptr) {
    preferences->SetString(ShowCountKey, std::to_string(StoredNumber(preferences, ShowCountKey, "0") + 1));
    preferences->SetString(LastShownKey, std::to_string(now.Ticks()));
    preferences->Save();
  }
}

}  // namespace Tavrin::Lumex
