// Two selectors that try one kind of provider before all of them: the first puts the unit's cross-promotion first,
// the other its first mediation provider. When that one does not get ready, the whole list is handed to the first
// ready selection, the provider tried included.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/ads/first_ready_selector.h"
#include "sdk/core/log.h"

namespace Ombrel {

namespace Detail {

// Prepares the first provider that `wanted` accepts and answers it once ready, else what the first ready selection
// of the whole list answers.
template <AdResultKind T, typename Wanted>
Tavrin::Task<std::shared_ptr<IAdUnitProvider<T>>> SelectPreferred(
    std::vector<std::shared_ptr<IAdUnitProvider<T>>> providers, std::string placement, Tavrin::CancellationToken token,
    Wanted wanted, std::string notReady) {
  for (const auto& provider : providers) {
    if (!wanted(provider)) {
      continue;
    }
    if (auto ready = co_await AdvertisementsExtensions::PrepareAsync<T>(provider, placement, token)) {
      co_return ready;
    }
    Log::Info(notReady);
    break;
  }
  co_return co_await FirstReadySelector<T>::SelectFirstReady(std::move(providers), std::move(placement),
                                                             std::move(token));
}

// What sets one of the two selectors apart: the kind of provider it tries first, its names and what it logs when
// that one does not get ready.
struct CrossPromoFirst {
  static constexpr std::string_view StoredName = "Ombrel.Advertisements.Selectors.CrossPromoFirstSelector`1";
  static constexpr std::string_view ClassName = "CrossPromoFirstSelector`1";
  static constexpr bool CrossPromoTriedFirst = true;
  static constexpr std::string_view NotReady =
      "[Advertisements:CrossPromoFirstSelector] CrossPromo provider was not ready, falling back to default provider.";
};

struct CrossPromoLast {
  static constexpr std::string_view StoredName = "Ombrel.Advertisements.Selectors.CrossPromoLastSelector`1";
  static constexpr std::string_view ClassName = "CrossPromoLastSelector`1";
  static constexpr bool CrossPromoTriedFirst = false;
  static constexpr std::string_view NotReady =
      "[Advertisements:CrossPromoLastSelector] Mediation provider was not ready, falling back to default provider.";
};

}  // namespace Detail

template <AdResultKind T, typename Kind>
class PreferringSelector : public FirstReadySelector<T> {
 public:
  using Provider = typename ISelector<T>::Provider;

  static constexpr std::string_view StoredName = Kind::StoredName;

  std::string ClassName() const override { return std::string(Kind::ClassName); }

  Tavrin::Task<Provider> SelectProvider(std::vector<Provider> providers, std::string placement, bool /*immediate*/,
                                        Tavrin::CancellationToken token) override {
    return Detail::SelectPreferred<T>(
        std::move(providers), std::move(placement), std::move(token),
        [](const Provider& provider) { return (AsCrossPromo(provider) != nullptr) == Kind::CrossPromoTriedFirst; },
        std::string(Kind::NotReady));
  }
};

template <AdResultKind T>
using CrossPromoFirstSelector = PreferringSelector<T, Detail::CrossPromoFirst>;

template <AdResultKind T>
using CrossPromoLastSelector = PreferringSelector<T, Detail::CrossPromoLast>;

}  // namespace Ombrel
