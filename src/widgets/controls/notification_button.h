// A button with a badge that shows when something behind it wants the player's attention. The badge appears and goes
// through the button's animator, whose triggers are "Show" and "Hide"; asking for the state it is in fires nothing.
#pragma once

#include <cstdint>
#include <vector>

#include <boost/describe.hpp>

#include "engine/animation/animator.h"
#include "widgets/controls/ui_button.h"

namespace Tavrin::Lumex {

enum class NotificationState : std::int32_t { Show = 0, Hide = 1 };

class UINotificationButton : public UIButton {
 public:
  Ref<SceneObject> notification;
  // Alternative pictures of the badge, one shown at a time.
  std::vector<Ref<SceneObject>> notificationIcons;
  Ref<Animator> animator;
  Ref<Label> amountText;

  void SetState(bool active);
  void SetNotificationIconIndex(std::size_t activeIndex);
  NotificationState CurrentState() const { return currentState; }

 protected:
  // Enabled again, the button starts from a hidden badge.
  void OnEnable() override { currentState = NotificationState::Hide; }

 private:
  NotificationState currentState = NotificationState::Hide;
};
BOOST_DESCRIBE_STRUCT(UINotificationButton, (UIButton), (notification, notificationIcons, animator, amountText))

}  // namespace Tavrin::Lumex
