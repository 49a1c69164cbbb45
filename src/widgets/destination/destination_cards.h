// The information cards at the top of destination screens. A card holds its parts and does the little it does for
// itself: load its picture, fill a trade card's slots or an office card's lines, and hand an animation event of the
// mine card back to its screen. What it shows, the screen writes straight
// into its parts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/async/task.h"
#include "base/types/ref.h"
#include "engine/animation/animator.h"
#include "engine/scene/behaviour_types.h"
#include "engine/ui/widgets.h"
#include "model/currency/currency.h"
#include "widgets/controls/text_style_changer.h"
#include "widgets/controls/ui_button.h"
#include "widgets/controls/value_widgets.h"
#include "widgets/controls/watch_ad_button.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

// The label that stands in for upgrade controls at the top level.
class InfoMaxLevel : public Behaviour {
 public:
  Ref<Label> label;
};
BOOST_DESCRIBE_STRUCT(InfoMaxLevel, (), (label))

class MineWidget : public Behaviour {
 public:
  // The name of the animation event at which the card's shown values change.
  static constexpr const char* UpdateWidgetEvent = "AnimationUpdateWidget";

  Ref<Label> cardDescription;
  Ref<UIIconStrokeGroup> cardImage;
  Ref<ResourceWidget> levelWidget;
  Ref<ResourceWidget> resourceWidget;
  Ref<ResourceWidget> maxResourceWidget;
  Ref<TimerGroupIcon> replenishProgress;
  Ref<TimerGroupIcon> replenishAmountUpgrade;
  Ref<TimerGroupIcon> replenishTimeUpgrade;
  Ref<UIIconStrokeAmountButton> upgradePriceButton;
  Ref<TextStyleChanger> upgradePriceStyleChanger;
  Ref<UIIconStrokeAmountButton> replenishPriceButton;
  Ref<TextStyleChanger> replenishPriceStyleChanger;
  Ref<WatchAdButtonComponent> watchAdButtonComponent;
  Ref<SceneObject> replenishVideoContainer;
  Ref<InfoMaxLevel> infoMaxLevel;
  Ref<Animator> animator;
  Ref<SceneObject> upgradeGroup;
  // How full the mine is, and how far the running step has come.
  Ref<Slider> stockBar;
  Ref<Slider> stepBar;

  // The screen's redraw, run at the card's animation event.
  std::function<Task<>()> AnimationUpdateWidgetEventHandlerFunc;

  // Loads the card's outlined picture; the resource widgets' icons are the screen's to set.
  Task<> LoadImages(std::string asset2DKey, std::string resourceWidgetsIcon);
  Task<> AnimationUpdateWidgetEventHandler();

 protected:
  void Start() override;
};
BOOST_DESCRIBE_STRUCT(MineWidget, (),
                      (cardDescription, cardImage, levelWidget, resourceWidget, maxResourceWidget, replenishProgress,
                       replenishAmountUpgrade, replenishTimeUpgrade, upgradePriceButton, upgradePriceStyleChanger,
                       replenishPriceButton, replenishPriceStyleChanger, watchAdButtonComponent,
                       replenishVideoContainer, infoMaxLevel, animator, upgradeGroup, stockBar, stepBar))

class RefineryWidget : public Behaviour {
 public:
  Ref<Label> cardDescription;
  Ref<UIIconStrokeGroup> cardImage;
  Ref<ResourceWidget> resourceWidget;

  // Loads the card's outlined picture; the resource widget's icon is the screen's to set.
  Task<> LoadImages(std::string asset2DKey, std::string resourceWidgetsIcon);
};
BOOST_DESCRIBE_STRUCT(RefineryWidget, (), (cardDescription, cardImage, resourceWidget))

// One resource of a trade card: what it is and how much of it.
struct TradeDestinationCardResourceModel {
  const CurrencyDefinition* Definition = nullptr;
  std::int32_t Amount = 0;
};

// What a trade card shows: the destination's name and picture, what it asks and what it gives.
struct TradeDestinationCardViewModel {
  std::string Name;
  std::vector<TradeDestinationCardResourceModel> Price;
  TradeDestinationCardResourceModel Reward;
  std::string DestinationIconAsset2DKey;
  // The trade in words, naming what it takes and what it gives, which the icons alone do not.
  std::string Description;
};

class TradeDestinationWidget : public Behaviour {
 public:
  static constexpr const char* TooManyPriceItems =
      "There is more price items than possible resources showed on trade destination card";

  Ref<Label> cardName;
  Ref<UIAddressableImage> cardImage;
  Ref<Label> cardDescription;
  // The price slots, shown or hidden whole, index for index with their amounts.
  std::vector<Ref<SceneObject>> resources;
  std::vector<Ref<ResourceStrokeWidget>> resourcesWidgetPrice;
  Ref<ResourceWidget> resourceWidgetReward;

  // Fills the card and shows a slot per price item, as many as it has; ends when every picture has loaded.
  Task<> SetData(TradeDestinationCardViewModel model);
  // Hides every price slot.
  void Clear();
};
BOOST_DESCRIBE_STRUCT(TradeDestinationWidget, (),
                      (cardName, cardImage, cardDescription, resources, resourcesWidgetPrice, resourceWidgetReward))

// The information card of an office, such as the warehouse's: a level line, and a capacity line with its bar.
class OfficeInfoWidget : public Behaviour {
 public:
  Ref<Label> levelText;
  Ref<Label> levelAmount;
  Ref<Label> descriptionText;
  Ref<Label> descriptionAmount;
  Ref<UIIconStrokeAmountButton> button;
  Ref<SceneObject> capacityGroup;
  Ref<InfoMaxLevel> infoMaxLevel;
  Ref<Slider> warehouseSlider;

  // The level line alone.
  void UpdateInfo(const std::string& level, std::int64_t levelValue);
  // The level line and one amount with its text.
  void UpdateInfo(const std::string& level, std::int64_t levelValue, std::int32_t amount,
                  const std::string& description);
  // The level line and an amount out of a total, with the bar filled by their ratio; a total of 0 shows it empty.
  void UpdateInfo(const std::string& level, std::int64_t levelValue, std::int32_t left, std::int32_t right,
                  const std::string& description);
};
BOOST_DESCRIBE_STRUCT(OfficeInfoWidget, (),
                      (levelText, levelAmount, descriptionText, descriptionAmount, button, capacityGroup, infoMaxLevel,
                       warehouseSlider))

void AddDestinationCardBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
