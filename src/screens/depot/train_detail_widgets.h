// The train detail screen's widgets: the shown train's info card (home map, rarity, class, evolution stars, capacity
// and the evolve button), the holder that keeps the card of its rarity, and the star-level upgrade.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "client/train/train_models.h"
#include "screens/depot/depot_services.h"
#include "screens/depot/train_station_view.h"
#include "widgets/controls/pooled_card_slot.h"
#include "widgets/controls/text_style_changer.h"
#include "widgets/controls/train_parts.h"
#include "widgets/controls/ui_button.h"
#include "widgets/top_bar/widget_controller.h"

namespace Tavrin::Lumex {

namespace TrainDetailConstants {
inline constexpr const char* TRAIN_EVOLVE_KEY = "UI/TrainDetail/EvolveButtonText";
inline constexpr const char* TRAIN_UPGRADE_BUTTON_TEXT_KEY = "UI/TrainDetail/UpgradeButtonText";
inline constexpr const char* UpgradeRefused = "UI/Toasts/Train/UpgradeNotEnoughCurrency";
// Where gears come from, said when a star level waits for them.
inline constexpr const char* GearsFrom = "UI/Toasts/Train/GearsFrom";
// Said once a train has evolved: {0} its name, {1} the most it may now carry.
inline constexpr const char* Evolved = "UI/Toasts/Train/Evolved";
// The question before an evolution: {0} in its header is the train's name.
inline constexpr const char* EvolveDialogKey = "Warehouse_UpgradePopup";
inline constexpr const char* EvolveHeader = "UI/TrainDetail/EvolveDialog/Header";
inline constexpr const char* EvolvePrice = "UI/TrainDetail/EvolveDialog/Price";
inline constexpr const char* EvolveGains = "UI/TrainDetail/EvolveDialog/Gains";
inline constexpr const char* EvolveLevel = "UI/TrainDetail/EvolveDialog/Level";
inline constexpr const char* EvolveTopCapacity = "UI/TrainDetail/EvolveDialog/TopCapacity";
inline constexpr const char* CapacityIcon = "Icon_Base_Capacity";
std::string UpgradeDialogHeader(std::string_view trainName);
std::string UpgradeDialogDetailText(std::int64_t level);
}  // namespace TrainDetailConstants

// Whether the player's stock holds the price.
bool CanAfford(const DepotScreenServices* services, const Price& price);
// What the player lacks to pay the price, said as a refused button says it; empty when it can be paid.
std::string ShortfallOf(const DepotScreenServices* services, const Price& price);

// The shown train's card: who it is, where from, whether the player owns it, and its evolution. One prefab per
// rarity ("Card_TrainAttributes_" followed by its name).
class TrainInfoCardPoolable : public Pooling::Poolable {
 public:
  static constexpr const char* KeyPrefix = "Card_TrainAttributes_";

  Ref<Label> nameText;
  Ref<Label> regionText;
  Ref<Label> rarityText;
  Ref<EngineTypeWidget> engineTypeWidget;
  Ref<SceneObject> ownedTrainInfo;
  Ref<SceneObject> notOwnedInfo;
  Ref<EvolutionStarsWidget> evolutionStarsWidget;
  Ref<SceneObject> maxCapacityGroup;
  Ref<Label> maxCapacityText;
  Ref<Label> capacityIncreaseText;
  Ref<SceneObject> infoMaxLevel;
  Ref<UIIconStrokeAmountButton> evolveButton;
  Ref<TextStyleChanger> evolveButtonStyleChanger;
  Ref<SceneObject> notOwnedRibbon;
  Ref<Animator> notification;

  UIIconStrokeAmountButton& EvolveButton() const { return *evolveButton; }
  Task<> Load(TrainModel model, const DepotScreenServices* services);
  Task<> UpdateCard();
  Task<> UpdateOwnedInfo();
  const std::optional<TrainModel>& Model() const { return trainModel; }

 private:
  void LoadAttributes(const TrainModel& model);

  std::optional<TrainModel> trainModel;
  const DepotScreenServices* services = nullptr;
};
BOOST_DESCRIBE_STRUCT(TrainInfoCardPoolable, (),
                      (nameText, regionText, rarityText, engineTypeWidget, ownedTrainInfo, notOwnedInfo,
                       evolutionStarsWidget, maxCapacityGroup, maxCapacityText, capacityIncreaseText, infoMaxLevel,
                       evolveButton, evolveButtonStyleChanger, notOwnedRibbon, notification))

// Holds the card of the shown train's rarity, and keeps it while the rarity stays.
class TrainInfoCardComponent : public PooledCardSlot<TrainInfoCardPoolable> {
 public:
  Task<> Load(TrainModel model, const DepotScreenServices* services);
  Task<> UpdateOwnedInfo();
};

// The capacity against what the evolution allows, the next star level's gain, and the upgrade with its price.
class TrainUpgradeWidget : public Behaviour {
 public:
  Ref<SceneObject> maxLevelInfo;
  Ref<UIIconStrokeAmountButton> upgradeBtn;
  Ref<Animator> upgradeButtonNotification;
  Ref<MultipleCurrenciesPriceWidget> multipleCurrenciesPriceWidget;
  Ref<TrainAttributeComponentWithSlider> trainCapacityComponent;

  UIIconStrokeAmountButton& UpgradeBtn() const { return *upgradeBtn; }
  void SetModel(const TrainModel& model, const DepotScreenServices& screen) {
    trainModel = model;
    services = &screen;
  }
  const std::optional<TrainModel>& Model() const { return trainModel; }
  Task<> UpdateCard();

 private:
  Task<> LoadAttributes();

  std::optional<TrainModel> trainModel;
  const DepotScreenServices* services = nullptr;
};
BOOST_DESCRIBE_STRUCT(TrainUpgradeWidget, (),
                      (maxLevelInfo, upgradeBtn, upgradeButtonNotification, multipleCurrenciesPriceWidget,
                       trainCapacityComponent))

}  // namespace Tavrin::Lumex
