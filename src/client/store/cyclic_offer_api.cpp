/*
 * Replaces the cached offers with each good answer, to a load or a delete, and decides from the
 * last showing whether the popup may appear. A load also plans the next one by setting nextLoad
 * twice: first as a retry time, then, on success, as the next midnight in UTC.
 */
#include "client/store/cyclic_offer_api.h"

#include "base/scope_guard.h"

namespace Tavrin::Lumex {

CyclicOfferApi::CyclicOfferApi(ClientServices services, StoreApi& store, Preferences* preferences)
    : AReloadingApi(services), store(store), preferences(preferences) {}

void CyclicOfferApi::Take(const LoadCyclicOffersResult& answer) {
  offers = answer.Offers;
  store.TakeItems(answer.StoreItems, answer.RemovedStoreItemIds);
}

Task<Result> CyclicOfferApi::Load() {
  loading = true;
  const ScopeGuard done([this] { loading = false; });
  // A load that fails is tried again a minute later, not every frame.
  nextLoad = clock.UtcNow() + RetryPause;
  const LoadCyclicOffersResult answer = co_await serviceFacade.Ask(CyclicOfferActions::Load, {});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  Take(answer);
  // A load that succeeds at 15:00 UTC makes the next one due at 00:00, nine hours later.
  nextLoad = clock.UtcNow().Date() + TimeSpan::FromDays(1);
  co_return Result();
}

Task<Result> CyclicOfferApi::Delete() {
  const LoadCyclicOffersResult answer = co_await serviceFacade.Ask(CyclicOfferActions::Delete, {});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  Take(answer);
  co_return Result();
}

bool CyclicOfferApi::CanShowOfferPopup() const {
  if (seenThisRun) {
    return false;
  }
  const std::string stored = preferences ? preferences->GetString(LastSeenKey, "0") : std::string("0");
  std::int64_t ticks = 0;
  try {
    ticks = std::stoll(stored);
  } catch (const std::exception&) {
    ticks = 0;
  }
  // Missing or unreadable text and negative numbers count as tick 0, so far back that the popup
  // may show.
  return clock.UtcNow() - DateTime::FromTicks(std::max<std::int64_t>(ticks, 0)) >= PopupPause;
}

void CyclicOfferApi::SetOfferPopupSeen() {
  seenThisRun = true;
  if (preferences != nullptr) {
    preferences->SetString(LastSeenKey, std::to_string(clock.UtcNow().Ticks()));
    preferences->Save();
  }
}

}  // namespace Tavrin::Lumex
