// The gacha reward reveal's view and its info cards. The view shows the depot's picture full-screen, with the top bar,
// a "new" ribbon, the skip button and the card of what was won. A train's card tells its name, home map, rarity,
// class and capacity, and for a duplicate what it turned into; a gear's card tells the gear and its amount.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "client/map/continent_api.h"
#include "client/train/train_api.h"
#include "framework/navigation/displayable.h"
#include "model/train/train.h"
#include "widgets/controls/pooled_card_slot.h"
#include "widgets/controls/train_parts.h"
#include "widgets/controls/ui_button.h"
#include "widgets/controls/value_widgets.h"
#include "widgets/destination/destination_services.h"
#include "widgets/top_bar/widget_controller.h"

namespace Tavrin::Lumex {

namespace GachaRewardTexts {
inline constexpr const char* Collect = "UI/Buttons/Shared/Collect";
inline constexpr const char* Convert = "UI/Buttons/Shared/Convert";
inline constexpr const char* RegionTitle = "UI/States/TrainAttributes/Region";
inline constexpr const char* RarityTitle = "UI/States/TrainAttributes/Rarity";
inline constexpr const char* EngineTitle = "UI/States/TrainAttributes/Engine";
inline constexpr const char* CapacityTitle = "UI/States/TrainDetailView/TrainCapacity";
inline constexpr const char* AlreadyOwnedHeader = "UI/States/TrainGachaRewardAlreadyOwnedHeader";
inline constexpr const char* AlreadyOwnedBody = "UI/States/TrainGachaRewardAlreadyOwnedBody";
}  // namespace GachaRewardTexts

// What the cards read: the texts, definitions and pool of the screens, the trains and the continent's maps.
struct GachaCardServices {
  const DestinationServices* Common = nullptr;
  TrainApi* TrainModels = nullptr;
  ContinentApi* Continent = nullptr;
};

// The card of a won reward: filled from the reward, with the buttons that claim it and the places currencies fly from.
class AGachaRewardCardPoolable : public Pooling::Poolable {
 public:
  // Where a currency of the definition flies from at the claim, on the canvas.
  virtual glm::vec2 GetCurrencyPosition(Id currencyDefinitionId) const = 0;
  virtual std::vector<UIButton*> GetClaimButtons() const = 0;
  virtual Task<> Load(Reward reward, GachaCardServices services) = 0;
  virtual Task<> PlayClaimAnimation() { co_return; }
  virtual void Clear() {}
};

class TrainGachaRewardCardPoolable : public AGachaRewardCardPoolable {
 public:
  Ref<Label> regionTitleText;
  Ref<Label> rarityTitleText;
  Ref<Label> engineTitleText;
  Ref<Label> trainCapacityText;
  Ref<Label> nameText;
  Ref<Label> regionText;
  Ref<Label> rarityText;
  Ref<Label> ownedHeaderText;
  Ref<Label> ownedBodyText;
  Ref<EngineTypeWidget> engineTypeWidget;
  Ref<TrainAttributeComponentWithSlider> newTrainInfoCargoAttributeComponentWithSlider;
  Ref<MultipleCurrenciesPriceWidget> trainDetailPriceWidget;
  Ref<SceneObject> newTrainInfo;
  Ref<SceneObject> conversionInfo;
  Ref<UIButton> claimButton;
  Ref<UIButton> convertButton;

  glm::vec2 GetCurrencyPosition(Id currencyDefinitionId) const override;
  std::vector<UIButton*> GetClaimButtons() const override;
  Task<> Load(Reward reward, GachaCardServices services) override;

 private:
  // What the duplicate shown turned into; empty for a new train.
  Price shownConversion;
};
BOOST_DESCRIBE_STRUCT(TrainGachaRewardCardPoolable, (),
                      (regionTitleText, rarityTitleText, engineTitleText, trainCapacityText, nameText, regionText,
                       rarityText, ownedHeaderText, ownedBodyText, engineTypeWidget,
                       newTrainInfoCargoAttributeComponentWithSlider, trainDetailPriceWidget, newTrainInfo,
                       conversionInfo, claimButton, convertButton))

class GearsGachaRewardCardPoolable : public AGachaRewardCardPoolable {
 public:
  Ref<Label> nameText;
  Ref<CurrencyWidget> currencyWidget;
  Ref<UIButton> claimButton;

  glm::vec2 GetCurrencyPosition(Id currencyDefinitionId) const override;
  std::vector<UIButton*> GetClaimButtons() const override;
  Task<> Load(Reward reward, GachaCardServices services) override;
};
BOOST_DESCRIBE_STRUCT(GearsGachaRewardCardPoolable, (), (nameText, currencyWidget, claimButton))

// Holds the card of the reward's kind and rarity; a reward of the same key reloads the card shown.
class ClaimGachaRewardCardComponent : public PooledCardSlot<AGachaRewardCardPoolable> {
 public:
  static constexpr const char* TrainCardPrefix = "Card_TrainGachaReward_";
  static constexpr const char* GearsCardPrefix = "Card_Gears_GachaReward_";

  // The card's key: by the rarity of the first train won, else by the first currency's rarity.
  static std::string CardKey(const Reward& reward, const TrainApi* trains);

  Task<> Load(Reward reward, GachaCardServices services);
  Task<> PlayClaimAnimation();

 protected:
  void BeforeRelease(AGachaRewardCardPoolable& shown) override { shown.Clear(); }
};

class GachaRewardView : public GameView {
 public:
  static constexpr const char* ShowTrigger = "Show";

  Ref<CurrencyInteractiveWidgetController> currencyWidgetController;
  Ref<ClaimGachaRewardCardComponent> gachaRewardInfoCard;
  Ref<SceneObject> cameraOutput;
  Ref<RotationController> rotationController;
  Ref<SceneObject> newRibbon;
  Ref<Animator> animator;
  Ref<UIButton> skipBtn;
  Ref<SceneObject> splashScreen;
};
BOOST_DESCRIBE_STRUCT(GachaRewardView, (),
                      (currencyWidgetController, gachaRewardInfoCard, cameraOutput, rotationController, newRibbon,
                       animator, skipBtn, splashScreen))

}  // namespace Tavrin::Lumex
