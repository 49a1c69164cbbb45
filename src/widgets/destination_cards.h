// The information cards at the top of destination screens. A card holds its parts and does the little it does for
// itself: load its picture, and hand an animation event back to its screen. What it shows, the screen writes straight
// into its parts.
#pragma once

#include <functional>
#include <string>

#include <boost/describe.hpp>

#include "base/ref.h"
#include "base/task.h"
#include "engine/animation/animator.h"
#include "engine/scene/behaviour_types.h"
#include "engine/ui/widgets.h"
#include "widgets/images.h"
#include "widgets/text_style_changer.h"
#include "widgets/ui_button.h"
#include "widgets/value_widgets.h"
#include "widgets/watch_ad_button.h"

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

void AddDestinationCardBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
