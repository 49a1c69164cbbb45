// The popup that offers one or more store items over the main map, side by side on the shop's own item cards, which
// buy through the purchase helper on the map's bus. The card is as wide as its items, and never narrower than a
// dialog; a banner says that buying removes the ads while the player has not paid and some interstitial may show.
#pragma once

#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "framework/services/log_manager.h"
#include "widgets/dialogs/dialog_manager.h"
#include "widgets/shop/shop_item_widget.h"

namespace Tavrin::Lumex {

class AdsManager;

struct OfferDialogData : ADialogData {
  OfferDialogData() { DialogAssetKey = "OfferDialog"; }

  // The bus that the item cards buy on.
  Tavrin::EventBuilder* EventBuilder = nullptr;
  std::vector<StoreItemModel> StoreItems;
  // What the cards read and buy through.
  ShopItemServices Items;
  // Whether the player has paid, and whether interstitials show, decide the banner; without them it is hidden.
  const StoreApi* Store = nullptr;
  const AdsManager* Ads = nullptr;
};

class OfferDialog : public ADialogOf<OfferDialogData> {
 public:
  static constexpr const char* AssetKey = "OfferDialog";
  static constexpr const char* TitleText = "UI/States/Shop/OffersTitle";
  static constexpr float LeastWidth = 600;
  // The card's margins around its items, and the gap between two of them.
  static constexpr float Margins = 40;
  static constexpr float Gap = 10;

  // The parent of the item cards, a row.
  Ref<SceneObject> container;
  // The card, whose width follows the items.
  Ref<SceneObject> popupTransform;
  Ref<SceneObject> noAdsObject;
  std::int32_t noAdsEnabledPadding = 75;
  std::int32_t noAdsDisabledPadding = 100;

  // Ticks every card: their timers, and their buttons once an item ends or is bought up.
  Task<> OnTimerTick();
  // Whether every item shown is bought up or over; false for a dialog without items.
  bool AllClaimedOrExpired() const;
  // The banner shows while the player has not paid and some interstitial may show.
  void AdjustToPayerStatus();
  const std::vector<Ref<AShopItemWidget>>& Widgets() const { return spawnedWidgets; }
  // The card's width for items of these widths.
  static float PopupWidth(const std::vector<float>& itemWidths);

 protected:
  Task<> OnShow(std::shared_ptr<OfferDialogData> data) override;
  void OnClear() override;

 private:
  std::vector<Ref<AShopItemWidget>> spawnedWidgets;
  const IClock* clock = nullptr;
  const StoreApi* store = nullptr;
  const AdsManager* ads = nullptr;
  bool ticking = false;
  Logger logger = LogManager::GetLogger("OfferDialog");
};
BOOST_DESCRIBE_STRUCT(OfferDialog, (ADialog),
                      (container, popupTransform, noAdsObject, noAdsEnabledPadding, noAdsDisabledPadding))

}  // namespace Tavrin::Lumex
