// The selector that every unit falls back on: the first provider that is ready, or else the first that a prepare of
// all of them at once makes ready.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "sdk/ads/ad_contracts.h"
#include "sdk/ads/advertisements_service.h"

namespace Ombrel {

template <AdResultKind T>
class FirstReadySelector : public ISelector<T> {
 public:
  using Provider = typename ISelector<T>::Provider;

  static constexpr std::string_view StoredName = "Ombrel.Advertisements.Selectors.FirstReadySelector`1";

  std::string ClassName() const override { return "FirstReadySelector`1"; }

  // `immediate` changes nothing here.
  Tavrin::Task<Provider> SelectProvider(std::vector<Provider> providers, std::string placement, bool /*immediate*/,
                                        Tavrin::CancellationToken token) override {
    return SelectFirstReady(std::move(providers), std::move(placement), std::move(token));
  }

  // A prepare that fails with an error ends the selection with it; the prepares still running when one answers are
  // left to run on. Holds no selector, so that a selection may outlive the selector that started it.
  static Tavrin::Task<Provider> SelectFirstReady(std::vector<Provider> providers, std::string placement,
                                                 Tavrin::CancellationToken token) {
    for (const auto& provider : providers) {
      if (provider->IsReady()) {
        co_return provider;
      }
    }
    std::vector<Tavrin::Task<Provider>> running;
    for (const auto& provider : providers) {
      running.push_back(AdvertisementsExtensions::PrepareAsync<T>(provider, placement, token));
    }
    while (!running.empty()) {
      const std::size_t first = co_await Tavrin::WhenAny(std::vector<Tavrin::Task<>>(running.begin(), running.end()));
      Provider prepared = running[first].Result();
      if (prepared) {
        co_return prepared;
      }
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(first));
    }
    co_return nullptr;
  }

  void OnFinished(std::shared_ptr<T> /*result*/) override {}
};

}  // namespace Ombrel
