// The client end of the special and upsell offers: the player's offers, whose store items it hands to the store's copy,
// whether they came with a load or with the answer of a request whose counters brought them, and when their popups may
// show: a special offer's once a run, an upsell offer's after a rarity route at most three times, a day apart.
#pragma once

#include <vector>

#include "client/store/store_api.h"
#include "model/store/offer.h"
#include "platform/preferences.h"

namespace Tavrin::Lumex {

template <typename Kind>
class OfferServiceFacade final : public FeatureFacade<Kind::ServiceId> {
 public:
  using FeatureFacade<Kind::ServiceId>::FeatureFacade;

  Task<typename Kind::LoadResult> Load() { return this->Ask(Kind::Load, LoadOffersRequest()); }
};

template <typename Kind>
class TriggeredOfferApi : public AApi<OfferServiceFacade<Kind>> {
 public:
  // An answer with an error keeps the offers cached.
  Task<Result> Load();
  const std::vector<typename Kind::Offer>& Offers() const { return offers; }

 protected:
  TriggeredOfferApi(ClientServices services, StoreApi& store);

  const IClock& clock;

 private:
  // Offers already held are replaced by the version taken.
  void Take(const std::vector<typename Kind::Offer>& taken, const std::vector<StoreItem>& items);

  StoreApi& store;
  std::vector<typename Kind::Offer> offers;
};

extern template class TriggeredOfferApi<SpecialOfferKind>;
extern template class TriggeredOfferApi<UpsellOfferKind>;

class SpecialOfferApi final : public TriggeredOfferApi<SpecialOfferKind> {
 public:
  SpecialOfferApi(ClientServices services, StoreApi& store) : TriggeredOfferApi(std::move(services), store) {}

  bool CanShowOfferPopup() const { return !seenThisRun; }
  void SetOfferPopupSeen() { seenThisRun = true; }

 private:
  bool seenThisRun = false;
};

class UpsellOfferApi final : public TriggeredOfferApi<UpsellOfferKind> {
 public:
  static constexpr std::string_view ShowCountKey = "UpsellOfferRarityRouteShowCount";
  static constexpr std::string_view LastShownKey = "UpsellOfferRarityRouteLastShownTicks";
  static constexpr std::int32_t MostShows = 2;
  static constexpr TimeSpan PopupPause = TimeSpan::FromHours(24);

  // Without preferences the showings are not remembered across runs.
  UpsellOfferApi(ClientServices services, StoreApi& store, Preferences* preferences = nullptr);

  bool CanShowPopupAfterRarityRoute() const;
  void SetPopupShownDataAfterRarityRoute();

 private:
  Preferences* preferences;
  std::int32_t shownThisRun = 0;
  DateTime lastShownThisRun;
};

}  // namespace Tavrin::Lumex
