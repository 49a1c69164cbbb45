// What the train gacha screen shares with the screens that open it and with the reveal: the kind of gacha an offer is,
// the open event that the shop, the purchase helper and deep links build, the screen's own events and its text keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/types/id.h"
#include "client/store/store_api.h"
#include "screens/gacha/gacha_screen_names.h"

namespace Tavrin::Lumex {

enum class GachaType : std::int32_t { Trains = 0, Gears = 1, FreeGears = 2 };

// The type of its name, as deep links write it ("Trains"); none for any other text.
std::optional<GachaType> ParseGachaType(std::string_view name);
// The gacha that a store item's name says it is, ignoring case; none for an item that is no gacha.
std::optional<GachaType> GachaTypeOfItemName(std::string_view itemName);

// Opens the gacha screen on an offer. Without a type the screen keeps the gacha and the card it had: the reveal hands
// the same event back, with its type cleared on first use.
struct TrainPreviewOpenEvent {
  static constexpr auto Screen = ScreenNames::TrainPreview;
  std::optional<Lumex::GachaType> GachaType;
  Lumex::StoreItemModel StoreItemModel;
};

// A card's press: the card's id, a train definition's or a gear row's. The id rather than the card itself travels,
// since a pooled card may be given back before the screen handles the press.
//
// Buying an offer reveals the won train at once: there is no claim ticket between purchase and reveal, so no claim
// event or ticket card exists.
struct TrainPreviewCardSelectEvent {
  std::int64_t CardId = -1;
  bool IsClaiming = false;
};

// The odds of an offer.
struct ShowGachaContentEvent {
  Lumex::StoreItemModel StoreItemModel;
};

// The name of the store that holds the train gachas of the map, by the map definition's name.
std::string GetTrainsGachaStoreKey(std::string_view mapName);

namespace TrainPreviewConstants {
inline constexpr const char* TrainsGachaKeyPrefix = "GachaTrains_";
inline constexpr const char* HeaderTitleText = "UI/States/TrainStationView/TrainDepot";
inline constexpr const char* PossibleRewardText = "UI/States/TrainStationView/PossibleRewardText";
inline constexpr const char* GachaDialogTitle = "UI/States/Shop/GachaDialog/Title";
inline constexpr const char* GachaDialogOtherInfo = "UI/States/Shop/GachaDialog/OtherInfo";
inline constexpr const char* GachaContentDialogKey = "GachaContentDialog";
inline constexpr const char* GearBoxWidgetKey = "Shop_Product_TrainBox";
// The source of a train gacha's purchase; the store adds "_" and the item's name.
inline constexpr const char* PurchaseSource = "TrainPreviewShopItem";
// The key of the offer widget's buttons among the tutorial's pointer targets.
inline constexpr const char* OnboardingTargetKey = "TrainPreviewBox";
}  // namespace TrainPreviewConstants

}  // namespace Tavrin::Lumex
