// The quest giver of a quest station or a building site: a figure over the giver's portrait that idles and talks, and
// a speech bubble with the giver's name and the task's hint. A tap on the figure makes it talk and opens the bubble;
// the next closes it. The screens pop the bubble up themselves for a task's first showing.
#pragma once

#include <cstdint>
#include <string>

#include <boost/describe.hpp>

#include "base/async/task.h"
#include "base/types/ref.h"
#include "engine/animation/animator.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/widgets.h"
#include "framework/services/object_pool.h"
#include "widgets/controls/ui_button.h"

namespace Tavrin::Lumex {

// The figure, a pooled prefab named by the destination's animation key. Its animator picks an idle by "IdlePlayCount"
// and talks on "Action"; each time it enters the state that counts the idles, the animator's event
// "QuestGiverStateMachineBehaviour" steps the count down, and once it is spent the next entry starts it again.
class QuestGiverAnimatorPoolable : public Pooling::Poolable {
 public:
  static constexpr const char* IdlePlayCount = "IdlePlayCount";
  static constexpr const char* Action = "Action";
  static constexpr const char* CountedStateEvent = "QuestGiverStateMachineBehaviour";

  Ref<Animator> animator;
  // How many entries into the counted state make one idle cycle.
  std::int32_t idleAnimationsCount = 0;

  void Setup();
  void SetIdleAnimationCounter(std::int32_t value);
  void Talk();
  // One entry into the counted state.
  void Step();
  std::int32_t Counter() const { return idleAnimationsCounter; }

 private:
  std::int32_t idleAnimationsCounter = 0;
  bool listening = false;
};
BOOST_DESCRIBE_STRUCT(QuestGiverAnimatorPoolable, (), (animator, idleAnimationsCount))

// The speech bubble. Its animator opens on "Show" and closes on "Hide"; the small marker shows while it is closed.
class QuestGiverHintWidget : public Behaviour {
 public:
  Ref<Animator> toolTipAnimator;
  Ref<SceneObject> hintIcon;
  Ref<Label> nameText;
  Ref<Label> hintText;

  void ShowHint();
  void HideHint();
};
BOOST_DESCRIBE_STRUCT(QuestGiverHintWidget, (), (toolTipAnimator, hintIcon, nameText, hintText))

class QuestGiverWidget : public Behaviour {
 public:
  Ref<SceneObject> questGiverAnimatorRoot;
  Ref<QuestGiverHintWidget> hintWidget;
  Ref<UIButton> toggleButton;

  // Spawns the figure of the key under its root from the pool and starts its idles. The figure already standing there
  // for the same key stays and starts its idles again: moving a figure between the pool and the widget binds and lays
  // out its whole tree anew, which made the first frame of each opening three times as long as a mine's.
  Task<> LoadAnimator(Pooling::PoolManager* pool, std::string key);
  // Gives the figure back to the pool.
  void ClearAnimator();
  void ToggleHint();
  QuestGiverAnimatorPoolable* Figure() const { return figure.Get(); }
  bool IsTooltipShown() const { return isTooltipShown; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Ref<QuestGiverAnimatorPoolable> figure;
  std::string figureKey;
  Pooling::PoolManager* figurePool = nullptr;
  bool isTooltipShown = false;
};
BOOST_DESCRIBE_STRUCT(QuestGiverWidget, (), (questGiverAnimatorRoot, hintWidget, toggleButton))

}  // namespace Tavrin::Lumex
