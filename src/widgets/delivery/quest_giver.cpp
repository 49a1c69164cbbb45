/*
 * Runs the giver's pooled figure and its speech bubble. The widget spawns the figure, returns it
 * to its pool, and turns taps into talking and opening or closing the bubble. The figure counts
 * its idles down through events from its own animator, while the bubble is driven by a pair of
 * opposite triggers. The widget's isTooltipShown changes only in OnEnable and ToggleHint, not in
 * the bubble's own methods.
 */
#include "widgets/delivery/quest_giver.h"

#include "engine/scene/scene_object.h"
#include "kernel/log/log.h"

namespace Tavrin::Lumex {

void QuestGiverAnimatorPoolable::Setup() {
  // Stands before the early return, so a figure spawned again starts a full idle cycle although it
  // does not subscribe again.
  SetIdleAnimationCounter(idleAnimationsCount);
  auto* figureAnimator = animator.Get();
  if (!figureAnimator || listening) {
    return;
  }
  // A pooled figure is set up on every spawn, and listens once.
  listening = true;
  figureAnimator->EventReached.Subscribe(*this, [this](const std::string& name) {
    if (name == CountedStateEvent) {
      Step();
    }
  });
}

void QuestGiverAnimatorPoolable::Step() {
  // With idleAnimationsCount 3, Setup sets 3 and the steps give 2, 1 and 0; the next step starts
  // from 3 again and gives 2.
  const std::int32_t counter = idleAnimationsCounter != 0 ? idleAnimationsCounter : idleAnimationsCount;
  SetIdleAnimationCounter(counter - 1);
}

void QuestGiverAnimatorPoolable::SetIdleAnimationCounter(std::int32_t value) {
  // The field is kept even when the animator or its parameter is absent, so Counter() and Step()
  // do not depend on them.
  idleAnimationsCounter = value;
  if (auto* figureAnimator = animator.Get(); figureAnimator && figureAnimator->HasParameter(IdlePlayCount)) {
    figureAnimator->SetInteger(IdlePlayCount, value);
  }
}

void QuestGiverAnimatorPoolable::Talk() {
  // Restarts the count, so a full idle cycle is due after the talk.
  SetIdleAnimationCounter(idleAnimationsCount);
  if (auto* figureAnimator = animator.Get(); figureAnimator && figureAnimator->HasParameter(Action)) {
    figureAnimator->SetTrigger(Action);
  }
}

namespace {

void ForgetTrigger(Animator& animator, std::string_view name) {
  if (animator.HasParameter(name)) {
    animator.ResetTrigger(name);
  }
}

enum class Bubble { Open, Closed };

// Opens or closes the hint's bubble; its marker stands while it is closed. A turn the other way asked for in the same
// frame, as enabling the giver asks for a hide, must not undo it.
void TurnBubble(SceneObject* marker, Animator* bubble, Bubble towards) {
  const bool open = towards == Bubble::Open;
  if (marker) {
    marker->SetActive(!open);
  }
  if (bubble) {
    // If OnEnable has set "Hide" and ShowHint follows before the animator used it, "Hide" is
    // dropped here and only "Show" remains.
    ForgetTrigger(*bubble, open ? "Hide" : "Show");
    bubble->SetTrigger(open ? "Show" : "Hide");
  }
}

}  // namespace

void QuestGiverHintWidget::ShowHint() {
  TurnBubble(hintIcon.Get(), toolTipAnimator.Get(), Bubble::Open);
}

void QuestGiverHintWidget::HideHint() {
  TurnBubble(hintIcon.Get(), toolTipAnimator.Get(), Bubble::Closed);
}

void QuestGiverWidget::Awake() {
  if (auto* button = toggleButton.Get()) {
    button->AddEventTrigger([this] { ToggleHint(); });
  }
}

void QuestGiverWidget::OnEnable() {
  isTooltipShown = false;
  if (auto* hint = hintWidget.Get()) {
    hint->HideHint();
  }
}

void QuestGiverWidget::OnDisable() {
  if (auto* hint = hintWidget.Get()) {
    hint->HideHint();
  }
}

Task<> QuestGiverWidget::LoadAnimator(Pooling::PoolManager* pool, std::string key) {
  // The pool must match as well as the key, since a figure goes back to the pool that made it.
  if (auto* held = figure.Get(); held && !key.empty() && key == figureKey && pool == figurePool) {
    held->Setup();
    co_return;
  }
  // Must come before figurePool is replaced, because ClearAnimator returns the old figure through
  // it. An empty key then leaves the widget without a figure.
  ClearAnimator();
  if (key.empty()) {
    co_return;
  }
  figurePool = pool;
  auto* made = co_await pool->SpawnUnderParentAsync<QuestGiverAnimatorPoolable>(key, questGiverAnimatorRoot.Get());
  // A failed spawn leaves the figure and its key empty, so a later call with the same key tries
  // again.
  if (!made) {
    co_return;
  }
  figure = *made;
  figureKey = std::move(key);
  made->Setup();
}

void QuestGiverWidget::ClearAnimator() {
  if (auto* held = figure.Get(); held && figurePool) {
    figurePool->Despawn(*held);
  }
  figure = nullptr;
  figureKey.clear();
}

void QuestGiverWidget::ToggleHint() {
  try {
    if (isTooltipShown) {
      // The flag turns before the calls that may throw, so after a failure the next tap still goes
      // the other way.
      isTooltipShown = false;
      hintWidget->HideHint();
      return;
    }
    isTooltipShown = true;
    if (auto* held = figure.Get()) {
      held->Talk();
      hintWidget->ShowHint();
    }
  } catch (const std::exception& error) {
    // A tap that cannot finish leaves what it did.
    Log::Debug(std::string("[QuestGiverWidget] ") + error.what());
  }
}

}  // namespace Tavrin::Lumex
