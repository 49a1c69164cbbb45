// The factory screen's events, cards and view: the recipes the player may start, the running production with its
// timer and speed-ups, the queue behind it and the storage slots that hold finished output, beside the top bar.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "engine/animation/animator.h"
#include "framework/navigation/displayable.h"
#include "framework/services/object_pool.h"
#include "model/factory/factory.h"
#include "widgets/controls/text_style_changer.h"
#include "widgets/controls/ui_button.h"
#include "widgets/controls/value_widgets.h"
#include "widgets/destination/destination_services.h"
#include "widgets/top_bar/warehouse_widget.h"
#include "widgets/top_bar/widget_controller.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

struct StartFactoryProductionEvent {
  Selection<FactoryRecipeDefinition> RecipeDefinitionId;
};
struct FactoryStorageClaimEvent {
  std::int32_t SlotIndex = 0;
  glm::vec2 Position{0};
};
struct FactoryStorageBuyEvent {
  std::int32_t SlotIndex = 0;
};
struct FactoryQueueBuyEvent {};
struct SpeedupFactoryProductionEvent {};
struct WatchAdFactoryProductionEvent {};

enum class FactoryProductionCardState { CollectInfo, InProduction, ProductionToEmpty, Empty, None };
enum class FactoryStorageCardState { Show, Hide, Empty, Idle, Locked, None };

namespace FactoryTexts {
inline constexpr const char* Speedup = "UI/Buttons/Speedup";
inline constexpr const char* WatchAdsIcon = "Icon_WatchAds";
}  // namespace FactoryTexts

// What the cards read: the definitions, the balances, the clock and the texts.
struct FactoryCardServices {
  const DestinationServices* Common = nullptr;

  const DefinitionSet& Definitions() const { return *Common->Definitions; }
  DateTime Now() const { return Common->Clock->UtcNow(); }
  std::string IconOf(Id currencyId) const;
  bool CanPay(const Price& price) const { return !Common->Stock->HasEnough(price).HasError(); }
  std::string FormatTime(TimeSpan span) const;
};

class FactoryProductionCard : public Behaviour {
 public:
  Ref<UIIconStrokeGroup> currencyImage;
  Ref<Animator> cardAnimator;
  Ref<Label> currencyAmount;
  Ref<UIIconStrokeAmountButton> speedupButton;
  Ref<UIIconStrokeAmountButton> watchAdButton;
  Ref<Label> timerGroup;
  Ref<TextStyleChanger> textStyleChanger;
  Ref<Slider> buttonProgressWidget;
  Ref<SceneObject> watchAdButtonLabelObject;

  Task<> Load(Factory factory, FactoryCardServices services);
  void UpdateSpeedupButton(const FactoryProductionSlot& slot, const FactoryCardServices& services);
  void SetStateNew(FactoryProductionCardState state);
  void Clear() { currentState = FactoryProductionCardState::None; }
  FactoryProductionCardState State() const { return currentState; }

 private:
  FactoryProductionCardState currentState = FactoryProductionCardState::None;
};
BOOST_DESCRIBE_STRUCT(FactoryProductionCard, (),
                      (currencyImage, cardAnimator, currencyAmount, speedupButton, watchAdButton, timerGroup,
                       textStyleChanger, buttonProgressWidget, watchAdButtonLabelObject))

// A queue place or a storage slot; a storage slot's card has a claim button besides.
class FactoryStorageCard : public Behaviour {
 public:
  Ref<UIIconStrokeGroup> currencyImage;
  Ref<Animator> cardAnimator;
  Ref<Label> currencyAmount;
  Ref<UIButton> claimButton;
  Ref<UIIconStrokeAmountButton> buyButton;

  // A storage slot: locked until bought, its product while it holds one, empty otherwise.
  Task<> UpdateSlot(FactoryStorageSlot slot, FactoryCardServices services);
  // A queued production: its product.
  Task<> UpdateQueued(FactoryProductionSlot slot, FactoryCardServices services);
  // Switching to the state the card is in changes nothing; the product's picture loads as the card turns to Show.
  Task<> SetStateNew(FactoryStorageCardState state, std::optional<CurrencyTransactionDefinition> shown,
                     const FactoryCardServices* services);
  glm::vec2 GetPosition() const { return glm::vec2(Object().WorldPosition()); }
  void Clear() { currentState = FactoryStorageCardState::None; }
  FactoryStorageCardState State() const { return currentState; }

 private:
  FactoryStorageCardState currentState = FactoryStorageCardState::None;
};
BOOST_DESCRIBE_STRUCT(FactoryStorageCard, (), (currencyImage, cardAnimator, currencyAmount, claimButton, buyButton))

// A recipe's two ingredients, what the player holds of each against what a run takes, and the ways to their producers.
// An ingredient held short of what a run takes shows its picture in the missing tint.
class FactoryRecipeTooltip : public Behaviour {
 public:
  Colour defaultColor{1, 1, 1, 1};
  Colour missingColor{0.89f, 0.31f, 0.24f, 1};
  Ref<ResourceWidget> recipePriceLeft;
  Ref<ResourceWidget> recipePriceRight;
  Ref<Image> recipeImageLeft;
  Ref<Image> recipeImageRight;
  Ref<UIButton> leftButton;
  Ref<UIButton> rightButton;
  Ref<Label> productName;

  Task<> Load(FactoryRecipeDefinition recipe, FactoryCardServices services, EventBuilder* events);
  Task<> Refresh(Price price, FactoryCardServices services);
};
BOOST_DESCRIBE_STRUCT(FactoryRecipeTooltip, (),
                      (defaultColor, missingColor, recipePriceLeft, recipePriceRight, recipeImageLeft, recipeImageRight,
                       leftButton, rightButton, productName))

class FactoryRecipeCard : public Pooling::Poolable {
 public:
  static constexpr const char* AssetKey = "FactoryRecipeCard";

  Ref<UIIconStrokeGroup> currencyImage;
  Ref<Animator> cardAnimator;
  Ref<Label> currencyAmount;
  Ref<UIButton> btnProduce;
  Ref<UIButton> btnRecipe;
  Ref<Label> timerGroup;
  Ref<FactoryRecipeTooltip> factoryRecipeTooltip;

  Task<> Load(FactoryRecipeDefinition recipe, FactoryCardServices services, EventBuilder* events);
  void RefreshButtonState();
  void SetSelected(bool selected);
  bool IsSelected() const { return isSelected; }
  const FactoryRecipeDefinition& Recipe() const { return recipe; }

 private:
  FactoryRecipeDefinition recipe;
  FactoryCardServices services;
  bool isSelected = false;
};
BOOST_DESCRIBE_STRUCT(FactoryRecipeCard, (),
                      (currencyImage, cardAnimator, currencyAmount, btnProduce, btnRecipe, timerGroup,
                       factoryRecipeTooltip))

class FactoryView : public GameView {
 public:
  Ref<UIButton> closeButton;
  Ref<SceneObject> recipeContainer;
  Ref<FactoryProductionCard> factoryProductionCard;
  std::vector<Ref<FactoryStorageCard>> factoryQueueCards;
  std::vector<Ref<FactoryStorageCard>> factoryStorageCards;
  Ref<WarehouseWidgetController> warehouseWidgetController;
  Ref<CurrencyWidgetController> currencyWidgetController;
  Ref<Label> factoryName;
};
BOOST_DESCRIBE_STRUCT(FactoryView, (),
                      (closeButton, recipeContainer, factoryProductionCard, factoryQueueCards, factoryStorageCards,
                       warehouseWidgetController, currencyWidgetController, factoryName))

}  // namespace Tavrin::Lumex
