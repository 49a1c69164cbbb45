// Small parts of the screens that show one train: its evolution stars, its engine class, a price of several
// currencies, its star-level badges, an attribute row with sliders, its name panel and rarity glow, the holder of its
// repair speed-up button, and the drag that turns a turntable. The depot's screens use them, and the reward and
// preview screens show the same facts.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/async/task.h"
#include "base/types/ref.h"
#include "engine/animation/animator.h"
#include "engine/ui/widgets.h"
#include "framework/host/frame_rate.h"
#include "framework/services/object_pool.h"
#include "model/common/definition_set.h"
#include "model/currency/currency.h"
#include "model/train/train.h"
#include "sdk/texts/texts.h"
#include "widgets/controls/ui_button.h"
#include "widgets/controls/value_widgets.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

class TrainModel;
struct RarityColor;

enum class EvolutionStarState { Unacquired = 0, Acquiring = 1, Acquired = 2 };

class EvolutionStar : public Behaviour {
 public:
  static constexpr const char* GOLD_STAR_ASSET_KEY = "Icon_LevelStar_Gold";
  static constexpr const char* HALF_EMPTY_STAR_ASSET_KEY = "Icon_LevelStar_Gold_Empty";
  static constexpr const char* EMPTY_STAR_ASSET_KEY = "Icon_Star_Empty_Dark";
  static constexpr const char* IdleState = "Star_Evolution_Idle";
  static constexpr const char* AcquireTrigger = "Upgrade";

  Ref<Animator> animator;
  Ref<UIAddressableImage> icon;

  static const char* IconOf(EvolutionStarState state);
  Task<> Setup(EvolutionStarState state);
  void Clear();
  Task<> PlayAcquireAnimation();
  EvolutionStarState State() const { return state; }

 private:
  EvolutionStarState state = EvolutionStarState::Unacquired;
};
BOOST_DESCRIBE_STRUCT(EvolutionStar, (), (animator, icon))

// A row of stars: the train's evolution level out of its rarity's highest.
class EvolutionStarsWidget : public Behaviour {
 public:
  // First star first; the active stars among the children, in their order, when the view names none.
  std::vector<Ref<EvolutionStar>> evolutionStars;

  // A highest level other than the number of stars is logged and changes nothing.
  Task<> Setup(std::int32_t currentLevel, std::int32_t maxLevel, bool didEvolve);
  Task<> PlayLevelUpAnimation();
  void Clear();
  std::optional<std::size_t> AcquiredStar() const { return acquiredStar; }

 protected:
  void Awake() override { CollectStars(); }

 private:
  void CollectStars();
  std::optional<std::size_t> acquiredStar;
};
BOOST_DESCRIBE_STRUCT(EvolutionStarsWidget, (), (evolutionStars))

// A train class's name and icon.
class EngineTypeWidget : public Behaviour {
 public:
  Ref<Label> typeName;
  Ref<UIAddressableImage> icon;

  Task<> Setup(TrainClassDefinition definition, const ITextsApi* texts);
};
BOOST_DESCRIBE_STRUCT(EngineTypeWidget, (), (typeName, icon))

// A price of one or more currencies, one counter each, heaviest currency first.
class MultipleCurrenciesPriceWidget : public Behaviour {
 public:
  static constexpr const char* CURRENCY_WIDGET_VERTICAL_KEY = "RewardPoolable_TrainDetailScreen";
  static constexpr const char* CURRENCY_WIDGET_HORIZONTAL_KEY = "CurrencyGroup_Horizontal";
  using Formatter = std::function<std::string(std::int32_t)>;

  Ref<SceneObject> rewardContainer;

  // Replaces what the last load showed. Without a formatter amounts are written as they are. A currency named twice
  // gets one counter, showing the sum.
  Task<> Load(Price price, std::string widgetKey, Formatter formatter, const DefinitionSet* definitions);
  void Clear();
  const std::map<Id, Ref<CurrencyWidget>>& CurrencyToWidget() const { return currencyToWidget; }

 private:
  std::vector<Ref<CurrencyWidget>> spawnedPoolables;
  std::map<Id, Ref<CurrencyWidget>> currencyToWidget;
};
BOOST_DESCRIBE_STRUCT(MultipleCurrenciesPriceWidget, (), (rewardContainer))

// A train's star level, and whether it is the highest its evolution allows.
class StarLevelDetailComponent : public Behaviour {
 public:
  static constexpr const char* IsMaxed = "Level_Maxed";

  Ref<Animator> animator;
  Ref<Label> levelTxt;
  Ref<Label> maxLevelTxt;

  // Owned trains only.
  void Load(const TrainModel& model);
  void LoadNotOwned();
  bool Maxed() const { return isMaxed; }

 protected:
  void OnEnable() override;

 private:
  bool isMaxed = false;
};
BOOST_DESCRIBE_STRUCT(StarLevelDetailComponent, (), (animator, levelTxt, maxLevelTxt))

class StarLevelWidget : public Behaviour {
 public:
  Ref<Animator> animator;
  Ref<Label> premiumLevelTxt;
  Ref<Label> standardLevelTxt;

  // How the stars show: filled at the train's last level, in the premium colours, with the level's number.
  struct Look {
    bool Full = false;
    bool Premium = false;
    bool TextVisible = false;
  };
  void SetStarLevel(std::int32_t level, const Look& look);
  void ReloadAnimator();

 protected:
  void OnEnable() override { ReloadAnimator(); }

 private:
  bool isPremium = false;
  bool isTextVisible = false;
  bool isFull = false;
};
BOOST_DESCRIBE_STRUCT(StarLevelWidget, (), (animator, premiumLevelTxt, standardLevelTxt))

// A value against its maximum, with a bar for the value and one for what the next step adds.
class TrainAttributeComponentWithSlider : public Behaviour {
 public:
  Ref<Label> currentValueTxt;
  Ref<Label> maxValueTxt;
  Ref<Label> upgradeValueTxt;
  Ref<Slider> currentSlider;
  Ref<Slider> upgradeSlider;

  // A blank upgrade text hides the gain.
  void SetValues(const std::string& current, const std::string& max, const std::string& upgrade);
  void SetProgress(float current, float upgrade);
};
BOOST_DESCRIBE_STRUCT(TrainAttributeComponentWithSlider, (),
                      (currentValueTxt, maxValueTxt, upgradeValueTxt, currentSlider, upgradeSlider))

// The panel with a train's name, one look per rarity.
class TrainNamePanelPoolable : public Pooling::Poolable {
 public:
  static constexpr const char* KeyPrefix = "Panel_TrainName_";

  Ref<Label> nameTxt;
};
BOOST_DESCRIBE_STRUCT(TrainNamePanelPoolable, (), (nameTxt))

// A rarity's colour as the interface tints with it.
Colour ColourOf(const RarityColor& colour);

class RarityGlowPoolable : public Pooling::Poolable {};

// The glow of a rarity behind a card, kept while the rarity stays.
class RarityGlowComponent : public Behaviour {
 public:
  static constexpr const char* KeyPrefix = "Glow_Rarity_";

  Task<> Load(TrainRarityDefinition rarity);
  const std::string& Key() const { return key; }

 private:
  std::string key;
  Ref<RarityGlowPoolable> glow;
};

// Holds the button that speeds up a train's repair, for the screens that place one on a train's card.
class SpeedUpRepairButtonComponent : public Behaviour {
 public:
  Ref<UIIconStrokeAmountButton> speedUpRepairBtn;

  UIIconStrokeAmountButton& SpeedUpRepairBtn() const { return *speedUpRepairBtn; }
};
BOOST_DESCRIBE_STRUCT(SpeedUpRepairButtonComponent, (), (speedUpRepairBtn))

// Turns its target about the upright axis as the player drags sideways on its touch area, easing towards the dragged
// angle. It holds the smooth frame rate while enabled.
class RotationController : public Behaviour {
 public:
  float RotationSpeed = 10;

  void SetCameraRotationSpeed(float speed) { RotationSpeed = speed; }
  // Takes the target's yaw as where it stands and where it is to turn.
  void SetTargetTransform(SceneObject& target);
  void ResetTargetTransform() { target = Ref<SceneObject>(); }
  SceneObject* Target() const { return target.Get(); }

  void OnPointerDown(glm::vec2 position) { startDragPosition = position; }
  void OnDrag(glm::vec2 position, float seconds);
  float Yaw() const { return rotationY; }
  float TargetYaw() const { return targetRotationY; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  std::shared_ptr<FramerateManager> framerateManager;
  Ref<SceneObject> target;
  glm::vec2 startDragPosition{0};
  float rotationY = 0;
  float targetRotationY = 0;
  Subscription down;
  Subscription dragged;
};

}  // namespace Tavrin::Lumex
