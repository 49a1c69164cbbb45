/*
 * Turns trigger names into pin looks made of tweens, scales and switched objects. SetTrigger first
 * runs the show or hide that the name stands for, then passes the same name to the virtual
 * SetTriggerOverride, where each kind sets its indicators and starts its loops. Motions are made
 * through one Tweens object per widget, which the destructor kills because completion callbacks
 * hold a raw `this`. The kinds with loops stop their old motion before applying a new look, since
 * stopping can itself apply a look.
 */
#include "world/pins/animation_widget.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "base/report.h"

namespace Tavrin::Lumex {
namespace {

constexpr float PoppedScale = 1.2f;
// In a collect look the icon rests at 1.3 and pops to 1.6 and back, while a checkmark pops from 1
// to 1.2.
constexpr float RaisedIconScale = 1.3f;
constexpr float PoppedIconScale = 1.6f;

}  // namespace

AnimationWidget::~AnimationWidget() {
  if (tweens) {
    tweens->KillAll();
  }
}

void AnimationWidget::Awake() {
  Motion();
}

// Made on first use, so a trigger that comes before Awake still has something to animate with.
Tweens& AnimationWidget::Motion() {
  if (!tweens) {
    tweens = std::make_unique<Tweens>(Loop());
  }
  return *tweens;
}

void AnimationWidget::SetScale(SceneObject& object, float scale) {
  object.SetLocalScale(glm::vec3(scale));
}

// The starting scale is read here, when the tween is made, not when it begins to play; a caller
// that needs a certain start must set it first. Only x is read, as scales here are uniform. From 1
// to 0, a share of 0.25 gives 0.75.
Tween AnimationWidget::ScaleTo(SceneObject& object, float scale, float seconds, Ease ease) {
  const float from = object.LocalScale().x;
  Ref<SceneObject> target = object;
  return Motion()
      .Make(seconds,
            [target, from, scale](float share) {
              // The object can go away while the tween runs, so it is looked up anew at each step.
              if (SceneObject* shown = target.Get()) {
                SetScale(*shown, from + (scale - from) * share);
              }
            })
      .SetEase(ease);
}

void AnimationWidget::SetActive(const Ref<SceneObject>& object, bool active) {
  if (SceneObject* shown = object.Get()) {
    shown->SetActive(active);
  }
}

// One round lasts interval + count * 2 * seconds: with 3, 2 and 0.5 that is 3 + 2 * 2 * 0.5 = 5
// seconds. The ends of each pop are fixed at 1 and 1.2 instead of going through ScaleTo, which
// would take the scale at building time as the start of every tween. One tween drives all the
// objects, so they move in step.
Sequence AnimationWidget::PopForever(std::vector<Ref<SceneObject>> objects, float interval, int count, float seconds) {
  const auto scaleAll = [objects = std::move(objects)](float from, float to) {
    // The inner function takes its own copy of the references, because `scaleAll` is gone once the
    // loop has been built.
    return [objects, from, to](float share) {
      for (const Ref<SceneObject>& each : objects) {
        if (SceneObject* shown = each.Get()) {
          SetScale(*shown, from + (to - from) * share);
        }
      }
    };
  };
  Sequence loop = Motion().MakeSequence();
  loop.AppendInterval(interval);
  for (int pop = 0; pop < count; ++pop) {
    loop.Append(Motion().Make(seconds, scaleAll(1, PoppedScale)));
    loop.Append(Motion().Make(seconds, scaleAll(PoppedScale, 1)));
  }
  loop.SetLoops(-1);
  return loop;
}

void AnimationWidget::SetTrigger(std::string_view triggerName) {
  if (triggerName == ShowTrigger) {
    Show();
  } else if (triggerName == DefaultTrigger) {
    Shown();
  } else if (triggerName == HideTrigger) {
    Hide();
  } else if (triggerName == HiddenTrigger) {
    Hidden();
  }
  // The visibility names go on to the kind as well: "Default" both stands the pin shown and resets
  // the kind's look, and "Show" or "Hide" ends a running pop loop in the kinds that have one.
  SetTriggerOverride(triggerName);
}

// The end of the line for names that no kind took. The four visibility names pass silently, as
// SetTrigger has already acted on them.
void AnimationWidget::SetTriggerOverride(std::string_view triggerName) {
  if (triggerName != ShowTrigger && triggerName != HideTrigger && triggerName != DefaultTrigger &&
      triggerName != HiddenTrigger) {
    ReportWarning(fmt::format("[AnimationWidget] triggerName={} not handled!", triggerName));
  }
}

// Only the alpha changes: IsVisible still answers true for a pin faded out here, and
// ShowStateChanged is not raised.
void AnimationWidget::SetVisibility(bool visible) {
  if (!isHidden && visibilityGroup) {
    visibilityGroup->SetAlpha(visible ? 1 : 0);
  }
}

void AnimationWidget::StopVisibilityAnimation(bool complete) {
  // The handle is let go of first: completing a hide runs Hidden, which comes back here.
  Tween running = std::exchange(visibilitySequence, {});
  complete ? running.Complete() : running.Kill();
}

void AnimationWidget::Show() {
  // A hide still running is completed first, which raises false and sets alpha and scale to 0; the
  // lines below then undo that. Stopping it later would leave the pin hidden.
  StopVisibilityAnimation(true);
  if (visibilityGroup) {
    visibilityGroup->SetAlpha(1);
  }
  isHidden = false;
  // Raised as the growth begins, whereas a hide is announced only once the shrinking has ended.
  ShowStateChanged.Raise(true);
  if (root) {
    visibilitySequence = ScaleTo(*root, 1, visibilityTransitionTime).OnComplete([this] { visibilitySequence = {}; });
  }
}

void AnimationWidget::Shown() {
  Settle(true);
}

// Until the shrinking ends the pin still counts as visible. With no root there is nothing to
// shrink, so it is hidden at once.
void AnimationWidget::Hide() {
  StopVisibilityAnimation(true);
  if (!root) {
    Hidden();
    return;
  }
  visibilitySequence = ScaleTo(*root, 0, visibilityTransitionTime).OnComplete([this] {
    // Emptied before Hidden runs, since Settle completes whatever this handle holds and would
    // otherwise reach the very tween that is finishing.
    visibilitySequence = {};
    Hidden();
  });
}

void AnimationWidget::Hidden() {
  Settle(false);
}

void AnimationWidget::Settle(bool shown) {
  // Must come before the rest: completing a hide runs a nested Settle(false), whose values the
  // lines below overwrite. Shown during a hide therefore raises false, then true.
  StopVisibilityAnimation(true);
  if (visibilityGroup) {
    visibilityGroup->SetAlpha(shown ? 1 : 0);
  }
  isHidden = !shown;
  if (root) {
    SetScale(*root, shown ? 1 : 0);
  }
  ShowStateChanged.Raise(shown);
}

void PopLoop::Stop() {
  // Completing the show applies its static look and starts the loop, which the kill then ends.
  Tween showing = std::exchange(Showing, {});
  showing.Complete();
  // Read only after the show has completed, as that completion may have just stored a new loop
  // here.
  Sequence looping = std::exchange(Looping, {});
  looping.Kill();
}

// Sets every part of the look, so nothing stays over from the last one; triggers name only the
// fields that differ from the defaults of Look.
void BonusAnimationWidget::ApplyLook(const Look& look) {
  SetActive(Checkmark, look.Checkmark);
  if (Checkmark) {
    SetScale(*Checkmark, look.CheckmarkScale);
  }
  if (Icon) {
    SetScale(*Icon, look.IconScale);
  }
  SetActive(RaysParticles, look.Rays);
  if (PinCanvasGroup) {
    PinCanvasGroup->SetAlpha(look.BodyAlpha);
  }
  SetActive(Timer, look.Timer);
}

// Expects the static look to be applied already: ScaleTo takes the present scales as the start of
// each pop, which should be 1.3 for the icon and 1 for the checkmark. Without an icon the loop
// holds just its wait, and the checkmark does not pop alone.
void BonusAnimationWidget::StartLoop(bool withCheckmark) {
  Sequence loop = Motion().MakeSequence();
  loop.AppendInterval(collectLoopInterval);
  for (int pop = 0; pop < popoutCollectCount; ++pop) {
    if (Icon) {
      loop.Append(ScaleTo(*Icon, PoppedIconScale, popoutCollectAnimationTime));
      if (withCheckmark && Checkmark) {
        loop.Join(ScaleTo(*Checkmark, PoppedScale, popoutCollectAnimationTime));
      }
      // The pops run from the static look, not from wherever the icon stood when the loop was built.
      Ref<SceneObject> icon = Icon;
      Ref<SceneObject> checkmark = withCheckmark ? Checkmark : Ref<SceneObject>();
      // The way back down: at a share of 0.5 the icon is at 1.6 - 0.3 * 0.5 = 1.45 and the
      // checkmark at 1.1. Without a checkmark the reference is empty and its step is skipped.
      loop.Append(Motion()
                      .Make(popoutCollectAnimationTime,
                            [icon, checkmark](float share) {
                              if (SceneObject* shown = icon.Get()) {
                                SetScale(*shown, PoppedIconScale + (RaisedIconScale - PoppedIconScale) * share);
                              }
                              if (SceneObject* shown = checkmark.Get()) {
                                SetScale(*shown, PoppedScale + (1 - PoppedScale) * share);
                              }
                            })
                      .SetEase(Ease::OutQuad));
    }
  }
  loop.SetLoops(-1);
  collect.Looping = loop;
}

void BonusAnimationWidget::SetTriggerOverride(std::string_view triggerName) {
  // What a collect shows once it has popped: the raised icon over its rays, with the pin's body gone.
  static constexpr Look Collected{
      .Checkmark = true, .CheckmarkScale = 1, .IconScale = RaisedIconScale, .Rays = true, .BodyAlpha = 0};
  // Comes before any look is applied: completing a running show applies Collected, which would
  // otherwise cover the new look.
  collect.Stop();
  if (triggerName == "Default") {
    ApplyLook({.CheckmarkScale = 1});
  } else if (triggerName == "Timer") {
    ApplyLook({.Timer = true});
  } else if (triggerName == "Collect") {
    // Puts the checkmark at 0 and the icon at 1 before the tweens below read their starting
    // scales.
    ApplyLook({.Checkmark = true});
    Sequence show = Motion().MakeSequence();
    if (Checkmark) {
      show.Join(ScaleTo(*Checkmark, 1, collectAnimationTime, Ease::OutBack));
    }
    if (Icon) {
      show.Join(ScaleTo(*Icon, RaisedIconScale, collectAnimationTime));
    }
    if (PinCanvasGroup) {
      Ref<Group> body = PinCanvasGroup;
      // The body fades in the first third of the show: 0.3 * 0.33 is about 0.1 seconds.
      show.Join(Motion().Make(collectAnimationTime * 0.33f, [body](float share) {
        if (Group* group = body.Get()) {
          group->SetAlpha(1 - share);
        }
      }));
    }
    // Ends in the same look and loop as "Collect_Static", so both triggers lead to one resting
    // state.
    show.OnComplete([this] {
      collect.Showing = {};
      ApplyLook(Collected);
      StartLoop(true);
    });
    collect.Showing = show;
  } else if (triggerName == "Collect_Static") {
    ApplyLook(Collected);
    StartLoop(true);
  } else if (triggerName == "CollectNoCheckmark") {
    ApplyLook({.IconScale = RaisedIconScale, .Rays = true, .BodyAlpha = 0});
    StartLoop(false);
  } else {
    AnimationWidget::SetTriggerOverride(triggerName);
  }
}

void DestinationAnimationWidget::StartLoop() {
  if (!UpgradeIcon) {
    return;
  }
  // After "Default" the arrow stands at 0, and it would stay unseen through the loop's first wait
  // without this.
  SetScale(*UpgradeIcon, 1);
  upgrade.Looping = PopForever({UpgradeIcon}, upgradeLoopInterval, popoutUpgradeCount, popoutUpgradeAnimationTime);
}

void DestinationAnimationWidget::SetTriggerOverride(std::string_view triggerName) {
  upgrade.Stop();
  if (triggerName == "Default" || triggerName == "Locked") {
    if (UpgradeIcon) {
      // The arrow is hidden by its scale, not switched off, so "Upgrade" can grow it from 0.
      SetScale(*UpgradeIcon, 0);
    }
    SetActive(IndicatorLocked, triggerName == "Locked");
  } else if (triggerName == "Upgrade") {
    SetActive(IndicatorLocked, false);
    if (UpgradeIcon) {
      upgrade.Showing = ScaleTo(*UpgradeIcon, 1, upgradeAnimationTime, Ease::OutBack).OnComplete([this] {
        upgrade.Showing = {};
        StartLoop();
      });
    }
  } else if (triggerName == "Upgrade_Static") {
    SetActive(IndicatorLocked, false);
    StartLoop();
  } else {
    AnimationWidget::SetTriggerOverride(triggerName);
  }
}

void MineAnimationWidget::SetTriggerOverride(std::string_view triggerName) {
  enum class Shown { None, Checkmark, Delivery, Locked };
  // Sets all three indicators on each call, so at most one is on.
  const auto indicate = [this](Shown shown) {
    SetActive(IndicatorCheckmark, shown == Shown::Checkmark);
    SetActive(IndicatorDelivery, shown == Shown::Delivery);
    SetActive(IndicatorLocked, shown == Shown::Locked);
  };
  if (triggerName == "Default" || triggerName == "InProgress") {
    indicate(Shown::None);
  } else if (triggerName == "EnRoute") {
    indicate(Shown::Delivery);
  } else if (triggerName == "Collect") {
    indicate(Shown::Checkmark);
  } else if (triggerName == "Locked") {
    indicate(Shown::Locked);
  } else {
    AnimationWidget::SetTriggerOverride(triggerName);
  }
}

void QuestAnimationWidget::SetPortrait(Portrait place) {
  SceneObject* avatar = Avatar.Get();
  if (avatar == nullptr) {
    return;
  }
  // The resting place is taken once, before the first shift, and both places are worked out from
  // it. With a rest at y = 100, Down gives 88 however often it is asked for.
  if (!portraitRest) {
    portraitRest = avatar->LocalPosition();
  }
  // Down makes room for the progress under the portrait.
  constexpr float Lowered = 12;
  glm::vec3 at = *portraitRest;
  if (place == Portrait::Down) {
    at.y -= Lowered;
  }
  avatar->SetLocalPosition(at);
}

void QuestAnimationWidget::StartLoop() {
  collect.Looping =
      PopForever({Circle, IndicatorCheckmarkBig}, collectLoopInterval, popoutCollectCount, popoutCollectAnimationTime);
}

void QuestAnimationWidget::SetTriggerOverride(std::string_view triggerName) {
  // If a collect show is running, this completes it, which re-enters this method with
  // "Collect_Static" and starts a loop; Stop then kills that loop before the new look is set.
  collect.Stop();
  const auto scale = [](const Ref<SceneObject>& object, float value) {
    if (SceneObject* shown = object.Get()) {
      SetScale(*shown, value);
    }
  };
  // The settings every row of a "plain" look shares: the circle shown, no big checkmark.
  struct PlainLook {
    float Lock = 0;
    bool Indicators = false;
    bool Ribbon = false;
    float Progress = 0;
  };
  const auto plain = [&](PlainLook look) {
    scale(Circle, 1);
    // Hidden by scale, so that "Collect" can grow the checkmark from 0.
    scale(IndicatorCheckmarkBig, 0);
    scale(IndicatorLockedBig, look.Lock);
    SetActive(Indicators, look.Indicators);
    SetActive(PinRibbon, look.Ribbon);
    scale(ProgressBar, look.Progress);
  };
  // A quest under way: its trains not yet sent, on their way, or on the last of their trips, whose time shows.
  enum class Leg { InProgress, EnRoute, LastDelivery };
  // The timer and the value label share the row in turn: the timer on the last delivery, the label
  // otherwise.
  const auto progressRow = [&](Leg leg) {
    const bool delivering = leg != Leg::InProgress;
    const bool timer = leg == Leg::LastDelivery;
    plain({.Indicators = delivering, .Progress = 1});
    SetActive(IndicatorCheckmark, false);
    SetActive(IndicatorDelivery, delivering);
    SetActive(Timer, timer);
    SetActive(ValueLabel, !timer);
    SetPortrait(Portrait::Down);
  };
  if (triggerName == "New") {
    plain({.Ribbon = true});
    SetPortrait(Portrait::Up);
  } else if (triggerName == "Locked") {
    plain({.Lock = 1});
    SetPortrait(Portrait::Up);
  } else if (triggerName == "InProgress") {
    progressRow(Leg::InProgress);
  } else if (triggerName == "EnRoute") {
    progressRow(Leg::EnRoute);
  } else if (triggerName == "LastDelivery") {
    progressRow(Leg::LastDelivery);
  } else if (triggerName == "Collect") {
    SetActive(IndicatorCheckmarkBig, true);
    scale(IndicatorLockedBig, 0);
    SetActive(Indicators, false);
    SetActive(PinRibbon, false);
    // The circle and the portrait are left as they are during the show; "Collect_Static" sets them
    // when it completes.
    Sequence show = Motion().MakeSequence();
    if (IndicatorCheckmarkBig) {
      show.Join(ScaleTo(*IndicatorCheckmarkBig, 1, collectAnimationTime, Ease::OutBack));
    }
    if (ProgressBar) {
      show.Join(ScaleTo(*ProgressBar, 0, collectAnimationTime * 0.3f));
    }
    show.OnComplete([this] {
      // Emptied first, since the call below stops the motion again and would complete this same
      // sequence.
      collect.Showing = {};
      SetTriggerOverride("Collect_Static");
    });
    collect.Showing = show;
  } else if (triggerName == "Collect_Static") {
    scale(Circle, 1);
    SetActive(IndicatorCheckmarkBig, true);
    scale(IndicatorCheckmarkBig, 1);
    scale(IndicatorLockedBig, 0);
    SetActive(Indicators, false);
    SetActive(PinRibbon, false);
    scale(ProgressBar, 0);
    SetPortrait(Portrait::Up);
    StartLoop();
  } else {
    AnimationWidget::SetTriggerOverride(triggerName);
  }
}

void RefineryAnimationWidget::Update() {
  if (!isRefining) {
    return;
  }
  if (SceneObject* cog = RefiningCog.Get()) {
    const float degrees = refiningCogRotationSpeed * Time().DeltaTime;
    // Multiplying on the right turns the cog about its own z axis. Scaling by the frame time keeps
    // the speed even: at -30 degrees a second, a frame of 0.02 seconds turns it by -0.6 degrees.
    cog->SetLocalRotation(cog->LocalRotation() * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
  }
}

// Three separate pairs of names, each switching one thing on or off and leaving the others, so the
// cog can turn while the delivery indicator shows.
void RefineryAnimationWidget::SetTriggerOverride(std::string_view triggerName) {
  if (triggerName == "Refining" || triggerName == "NotRefining") {
    isRefining = triggerName == "Refining";
  } else if (triggerName == "EnRoute" || triggerName == "LastDelivery") {
    SetActive(DeliveryIndicator, triggerName == "EnRoute");
  } else if (triggerName == "Collect" || triggerName == "CollectDefault") {
    SetActive(Checkmark, triggerName == "Collect");
  } else {
    AnimationWidget::SetTriggerOverride(triggerName);
  }
}

}  // namespace Tavrin::Lumex
