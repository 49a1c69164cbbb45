// The code-driven looks of pins: a pin without an animator hands each trigger name to its animation widget, which
// shows, hides and fades the pin and, in the kinds below, switches indicators and plays short scale loops. A widget's
// hidden flag is what the world pins manager reads to pass over hidden pins.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/async/event.h"
#include "base/types/ref.h"
#include "engine/animation/tween.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"

namespace Tavrin::Lumex {

class AnimationWidget : public Behaviour {
 public:
  static constexpr std::string_view ShowTrigger = "Show";
  static constexpr std::string_view HideTrigger = "Hide";
  static constexpr std::string_view HiddenTrigger = "Hidden";
  static constexpr std::string_view DefaultTrigger = "Default";

  // The alpha of the whole pin, and the object that grows and shrinks.
  Ref<Group> visibilityGroup;
  Ref<SceneObject> root;
  float visibilityTransitionTime = 0.1f;

  // True when the pin becomes visible, false when it becomes hidden.
  Event<bool> ShowStateChanged;

  ~AnimationWidget() override;

  // The visibility names first, then the kind's own handling.
  void SetTrigger(std::string_view triggerName);
  // Fades the pin in or out while it is not hidden; a hidden pin stays hidden.
  virtual void SetVisibility(bool visible);
  bool IsVisible() const { return !isHidden; }
  void TriggerShowStateChanged() { ShowStateChanged.Raise(IsVisible()); }

  void Show();
  void Shown();
  void Hide();
  void Hidden();
  // Ends a running show or hide: completed, running what follows it, or dropped.
  void StopVisibilityAnimation(bool complete);

 protected:
  void Awake() override;

  // Names other than the visibility ones are reported as not handled.
  virtual void SetTriggerOverride(std::string_view triggerName);

  Tweens& Motion();
  // Scales an object uniformly, now or over some seconds.
  static void SetScale(SceneObject& object, float scale);
  Tween ScaleTo(SceneObject& object, float scale, float seconds, Ease ease = Ease::OutQuad);
  static void SetActive(const Ref<SceneObject>& object, bool active);
  // A loop that waits `interval`, then pops the objects `count` times, each pop taking `seconds` up to the popped
  // scale and as long back to 1, and repeats until it is killed.
  Sequence PopForever(std::vector<Ref<SceneObject>> objects, float interval, int count, float seconds);

 private:
  // Ends any show or hide and stands the pin shown or hidden at once.
  void Settle(bool shown);

  std::unique_ptr<Tweens> tweens;
  Tween visibilitySequence;
  bool isHidden = false;
};
BOOST_DESCRIBE_STRUCT(AnimationWidget, (), (visibilityGroup, root, visibilityTransitionTime))

// A looping "pop" of a collect or upgrade look: a show tween that settles into a static look, then a loop that pops the
// icons now and then. Every trigger first ends both, the show by completing it.
class PopLoop {
 public:
  Tween Showing;
  Sequence Looping;

  // Completes a running show (which starts its loop), then kills any loop.
  void Stop();
};

// A pin whose collect look shows over some seconds and then pops its icons now and then, with those timings.
class CollectAnimationWidget : public AnimationWidget {
 public:
  float collectAnimationTime = 0.3f;
  float collectLoopInterval = 3;
  int popoutCollectCount = 2;
  float popoutCollectAnimationTime = 0.5f;

 protected:
  PopLoop collect;
};
BOOST_DESCRIBE_STRUCT(CollectAnimationWidget, (AnimationWidget),
                      (collectAnimationTime, collectLoopInterval, popoutCollectCount, popoutCollectAnimationTime))

// A resource generator's pin: a timer, or a collect look with a checkmark, rays and a popping icon.
class BonusAnimationWidget final : public CollectAnimationWidget {
 public:
  Ref<SceneObject> Checkmark;
  Ref<SceneObject> Icon;
  Ref<SceneObject> RaysParticles;
  Ref<Group> PinCanvasGroup;
  Ref<SceneObject> Timer;

 protected:
  void SetTriggerOverride(std::string_view triggerName) override;

 private:
  // The static look of one trigger, before or after its motion.
  struct Look {
    bool Checkmark = false;
    float CheckmarkScale = 0;
    float IconScale = 1;
    bool Rays = false;
    float BodyAlpha = 1;
    bool Timer = false;
  };

  void ApplyLook(const Look& look);
  void StartLoop(bool withCheckmark);
};
BOOST_DESCRIBE_STRUCT(BonusAnimationWidget, (CollectAnimationWidget),
                      (Checkmark, Icon, RaysParticles, PinCanvasGroup, Timer))

// The warehouse's, depot's and factory's pin: an upgrade arrow that pops while an upgrade can be bought.
class DestinationAnimationWidget final : public AnimationWidget {
 public:
  Ref<SceneObject> UpgradeIcon;
  // Shown while the destination is locked.
  Ref<SceneObject> IndicatorLocked;
  float upgradeAnimationTime = 0.3f;
  float upgradeLoopInterval = 3;
  int popoutUpgradeCount = 2;
  float popoutUpgradeAnimationTime = 0.5f;

 protected:
  void SetTriggerOverride(std::string_view triggerName) override;

 private:
  void StartLoop();

  PopLoop upgrade;
};
BOOST_DESCRIBE_STRUCT(DestinationAnimationWidget, (AnimationWidget),
                      (UpgradeIcon, IndicatorLocked, upgradeAnimationTime, upgradeLoopInterval, popoutUpgradeCount,
                       popoutUpgradeAnimationTime))

// A mine's pin: a checkmark while a train waits to be collected, a wagon while one is on its way, a lock while the
// mine is locked.
class MineAnimationWidget final : public AnimationWidget {
 public:
  Ref<SceneObject> IndicatorCheckmark;
  Ref<SceneObject> IndicatorDelivery;
  Ref<SceneObject> IndicatorLocked;

 protected:
  void SetTriggerOverride(std::string_view triggerName) override;
};
BOOST_DESCRIBE_STRUCT(MineAnimationWidget, (AnimationWidget), (IndicatorCheckmark, IndicatorDelivery, IndicatorLocked))

// The pin of quest stations, live-ops quests and building sites: the quest giver's portrait in a circle, with a lock,
// a ribbon for a new one, a progress bar and a big checkmark when the reward waits.
class QuestAnimationWidget final : public CollectAnimationWidget {
 public:
  Ref<SceneObject> Circle;
  Ref<SceneObject> IndicatorCheckmarkBig;
  Ref<SceneObject> IndicatorLockedBig;
  Ref<SceneObject> Indicators;
  Ref<SceneObject> IndicatorCheckmark;
  Ref<SceneObject> IndicatorDelivery;
  Ref<SceneObject> PinRibbon;
  Ref<SceneObject> ProgressBar;
  Ref<SceneObject> Timer;
  Ref<SceneObject> ValueLabel;
  Ref<SceneObject> Avatar;

 protected:
  void SetTriggerOverride(std::string_view triggerName) override;

 private:
  enum class Portrait { Up, Down };
  void SetPortrait(Portrait place);
  void StartLoop();

  // Where the portrait stands in the raised look.
  std::optional<glm::vec3> portraitRest;
};
BOOST_DESCRIBE_STRUCT(QuestAnimationWidget, (CollectAnimationWidget),
                      (Circle, IndicatorCheckmarkBig, IndicatorLockedBig, Indicators, IndicatorCheckmark,
                       IndicatorDelivery, PinRibbon, ProgressBar, Timer, ValueLabel, Avatar))

// A refinery's pin: a cog that turns while it refines, a wagon while goods are on their way and a checkmark when the
// product is ready.
class RefineryAnimationWidget final : public AnimationWidget {
 public:
  Ref<SceneObject> Checkmark;
  Ref<SceneObject> DeliveryIndicator;
  Ref<SceneObject> RefiningCog;
  // Degrees a second about the cog's own axis.
  float refiningCogRotationSpeed = -30;

  bool IsRefining() const { return isRefining; }

 protected:
  void Update() override;
  void SetTriggerOverride(std::string_view triggerName) override;

 private:
  bool isRefining = false;
};
BOOST_DESCRIBE_STRUCT(RefineryAnimationWidget, (AnimationWidget),
                      (Checkmark, DeliveryIndicator, RefiningCog, refiningCogRotationSpeed))

}  // namespace Tavrin::Lumex
