// The client end of the cyclic offers: the offers of the day, whose store items it hands to the store's copy, reloaded
// once the day is over, and whether their popup may show: once a run, and no sooner than twelve hours after it was
// last seen.
#pragma once

#include <optional>
#include <vector>

#include "client/store/store_api.h"
#include "framework/protocol/reloading_api.h"
#include "model/store/cyclic_offer.h"
#include "platform/preferences.h"

namespace Tavrin::Lumex {

class CyclicOfferServiceFacade final : public FeatureFacade<CyclicOfferActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

class CyclicOfferApi final : public AReloadingApi<CyclicOfferServiceFacade> {
 public:
  static constexpr std::string_view LastSeenKey = "CyclicOfferLastSeenTimestamp";
  static constexpr TimeSpan PopupPause = TimeSpan::FromSeconds(43200);
  static constexpr TimeSpan RetryPause = TimeSpan::FromMinutes(1);

  // Without preferences the popup's last showing is not remembered across runs.
  CyclicOfferApi(ClientServices services, StoreApi& store, Preferences* preferences = nullptr);

  // An answer with an error keeps the offers cached. The next day's offers are loaded once the day is over.
  Task<Result> Load() override;
  Task<Result> Delete();
  const std::vector<CyclicOffer>& Offers() const { return offers; }

  bool CanShowOfferPopup() const;
  void SetOfferPopupSeen();

 private:
  void Take(const LoadCyclicOffersResult& answer);

  StoreApi& store;
  Preferences* preferences;
  std::vector<CyclicOffer> offers;
  bool seenThisRun = false;
};

}  // namespace Tavrin::Lumex
