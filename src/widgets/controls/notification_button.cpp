/*
 * Turns a change of the badge's state into animator triggers and picks which of its pictures is
 * active.
 */
#include "widgets/controls/notification_button.h"

#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

void UINotificationButton::SetState(bool active) {
  const auto target = active ? NotificationState::Show : NotificationState::Hide;
  if (target == currentState) {
    return;
  }
  if (animator) {
    // Clears the opposite trigger, so that one still pending cannot fire after this one.
    animator->ResetTrigger(target == NotificationState::Show ? "Hide" : "Show");
    animator->SetTrigger(target == NotificationState::Show ? "Show" : "Hide");
  }
  currentState = target;
}

void UINotificationButton::SetNotificationIconIndex(std::size_t activeIndex) {
  for (std::size_t index = 0; index < notificationIcons.size(); ++index) {
    if (notificationIcons[index]) {
      // An index past the end deactivates them all.
      notificationIcons[index]->SetActive(index == activeIndex);
    }
  }
}

}  // namespace Tavrin::Lumex
