// A pin is a small interface panel that floats over a destination on the map and shows what it is doing. Its view is
// a pooled prefab: it finds its parts by name, passes trigger names to its animator or animation widget, carries the
// pin's onboarding key and, while spawned, is placed on the screen by the world pins manager above it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "base/types/ref.h"
#include "engine/animation/animator.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"
#include "framework/services/object_pool.h"
#include "widgets/controls/ui_button.h"
#include "widgets/onboarding/onboarding_marks.h"
#include "widgets/visuals/images.h"
#include "world/pins/animation_widget.h"

namespace Tavrin::Lumex {

class WorldPinsManager;
struct WorldPinsVisibilityConfigDefinition;

// The names under which states and controllers find the parts of a pin.
namespace PinParts {
inline constexpr std::string_view Button = "PinButton";
inline constexpr std::string_view TimerComponent = "PinTimerComponent";
inline constexpr std::string_view QuestProgress = "QuestProgressComponent";
inline constexpr std::string_view ResourceCounter = "ResourceCounter";
inline constexpr std::string_view ResourceFillBar = "ResourceFillBar";
inline constexpr std::string_view RecipeGroup = "PinRecipeGroup";
inline constexpr std::string_view IconStrokeGroup = "UIIconStrokeGroup";
inline constexpr std::string_view Image = "PinImage";
inline constexpr std::string_view WaitForActionCompleted = "OnboardingWaitForActionCompletedComponent";
// The pictures that stop taking taps while the pin is hidden.
inline constexpr std::string_view LockedState = "LockedState";
inline constexpr std::string_view RaycastEnablerList = "RaycastEnablerList";
// The recipe slot of an input, counted from 1.
std::string RecipeSlot(std::size_t number);
}  // namespace PinParts

class PinView : public Pooling::Poolable {
 public:
  // One of the two, or neither; an animator wins.
  Ref<Animator> animator;
  Ref<AnimationWidget> animationWidget;

  void OnSpawn() override;
  void OnDespawn() override;

  virtual void SetVisible(bool visible);
  virtual std::string GetPinType() const { return "Destination"; }
  // Pins stay out of sight under a destination's screen, whatever their states show meanwhile.
  void SetHiddenByOwner(bool hidden);

  void SetTrigger(std::string_view triggerName);
  bool IsVisible() const;

  // The onboarding finds the pin by its key, as its pointer's target and as its button's key, with a postfix such as
  // "_collect" for the collect tap.
  void SetOnboardingKey(const std::string& key);
  void SetOnboardingKeyPostfix(std::string_view postfix);
  void ClearOnboardingKeyPostfix();
  void ClearOnboardingKey();
  // The mark of the destination's collect stands only while a collect waits, so that a step waiting for it ends when
  // the train is back and not as soon as the pin shows.
  void SetCollectWaiting(bool waiting);
  const std::string& OnboardingKey() const { return currentOnboardingKey; }

  // The visibility configuration of the pin's type, given by the manager it registered with; null without one.
  const WorldPinsVisibilityConfigDefinition* GetPinDefinition() const { return pinDefinition; }
  void SetPinDefinition(const WorldPinsVisibilityConfigDefinition* definition) { pinDefinition = definition; }
  // The world point the pin stands for.
  glm::vec3 GetOriginalPosition() const { return originalPosition; }
  // The pointer's target aims there too.
  void SetOriginalPosition(glm::vec3 position);

  // The part of that name, when its object carries a T; otherwise, when no part has the name, the first T in the
  // pin. Null when there is none.
  template <typename T>
  T* GetPinComponent(std::string_view key) const {
    if (SceneObject* part = Object().FindDescendant(key)) {
      return part->Get<T>();
    }
    return GetPinComponent<T>();
  }
  template <typename T>
  T* GetPinComponent() const {
    return Object().FindInChildren<T>(Inactive::Include);
  }

  // The pin's button: what a tap on the pin presses. It is found under its key once, since showing the pin renames
  // its object after the destination.
  UIButton* Button() const;
  // What the tutorial's pointer aims at; null for a pin without one.
  OnboardingTargetComponent* OnboardingTarget() const { return GetPinComponent<OnboardingTargetComponent>(); }

 private:
  void SetKeys(const std::string& key);

  Ref<WorldPinsManager> worldPinsManager;
  mutable Ref<UIButton> pinButton;
  std::string currentOnboardingKey;
  glm::vec3 originalPosition{0};
  const WorldPinsVisibilityConfigDefinition* pinDefinition = nullptr;
  bool wantsVisible = true;
  bool hiddenByOwner = false;
};
BOOST_DESCRIBE_STRUCT(PinView, (), (animator, animationWidget))

// The pin of a destination; its type picks its visibility configuration.
class DestinationPinView final : public PinView {
 public:
  std::string pinType;

  void OnDespawn() override;
  std::string GetPinType() const override { return pinType.empty() ? "Destination" : pinType; }
};
BOOST_DESCRIBE_STRUCT(DestinationPinView, (PinView), (pinType))

// The remaining time of a trip and how much of it has passed.
class PinTimerComponent final : public Behaviour {
 public:
  Ref<Image> timerFill;
  Ref<Label> timerText;

  void SetText(std::string text);
  void SetFill(float fraction);
  // Sets the fill and leaves the text.
  void SetFill(float fraction, std::string_view text);
};
BOOST_DESCRIBE_STRUCT(PinTimerComponent, (), (timerFill, timerText))

// A delivery's progress: delivered of wanted, and behind it what is on its way.
class QuestProgressComponent final : public Behaviour {
 public:
  Ref<Label> number;
  Ref<Image> fill;
  Ref<Image> fillAdditional;

  void UpdateWidget(int current, int max);
  void UpdateAdditionalWidget(int current, int additional, int max);
};
BOOST_DESCRIBE_STRUCT(QuestProgressComponent, (), (number, fill, fillAdditional))

// A stripe that slides from one place to another and starts again, as on a building site's pin.
class ScrollingAnimationComponent final : public Behaviour {
 public:
  Ref<SceneObject> animationTransform;
  glm::vec2 startAnchorPosition{0};
  glm::vec2 endAnchorPosition{0};
  float animationLength = 1;

 protected:
  void Update() override;

 private:
  float animationTimer = 0;
};
BOOST_DESCRIBE_STRUCT(ScrollingAnimationComponent, (),
                      (animationTransform, startAnchorPosition, endAnchorPosition, animationLength))

// An image drawn only where a mask is opaque, such as a portrait cut round. The image's material is told where its
// sprite and the mask's lie in their textures, and told again whenever the image shows another sprite.
class ShaderMaskingComponent final : public Behaviour {
 public:
  static constexpr std::string_view MainSpriteData = "_MainSpriteData";
  static constexpr std::string_view MaskSpriteData = "_MaskSpriteData";

  Ref<Image> maskedImage;
  // The asset key of the mask's picture.
  std::string maskSprite;

  void SetSpriteData();
  const Sprite& CachedSprite() const { return cachedSprite; }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  Sprite cachedSprite;
};
BOOST_DESCRIBE_STRUCT(ShaderMaskingComponent, (), (maskedImage, maskSprite))

// One recipe icon under a pin, with a bar of how much of it the destination holds.
class PinRecipe final : public Behaviour {
 public:
  Colour colorNotEnoughResource{0.886f, 0.314f, 0.235f, 1};
  Colour colorEnoughResource{0.227f, 0.655f, 0.341f, 1};
  Ref<UIIconStrokeGroup> uiIconStrokeGroup;
  Ref<Image> uiProgressImage;

  // The same key as shown loads nothing.
  Task<> Show(std::string iconKey);
  void Hide();
  void SetRecipeState(bool hasEnough);
  const std::string& ShownKey() const { return cashedIconKey; }

 private:
  std::string cashedIconKey;
};
BOOST_DESCRIBE_STRUCT(PinRecipe, (), (colorNotEnoughResource, colorEnoughResource, uiIconStrokeGroup, uiProgressImage))

// The row of recipe icons under a pin.
class PinRecipeGroup final : public Behaviour {
 public:
  std::vector<Ref<PinRecipe>> pinRecipes;

  // One icon a slot, in order; slots past the keys hide, keys past the slots are not shown.
  Task<> Show(std::vector<std::string> iconKeys);
  void Hide();
};
BOOST_DESCRIBE_STRUCT(PinRecipeGroup, (), (pinRecipes))

}  // namespace Tavrin::Lumex
