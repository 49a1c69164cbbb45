/*
 * Keeps notifications in memory, ordered by fire time, until Update passes those that are due to
 * the bus and records them as delivered. Each gets a fresh key there, by which a later click or
 * hide finds it again.
 */
#include "platform/notifications.h"

#include <algorithm>

namespace Tavrin {

DesktopNotifications::DesktopNotifications(const IClock& clock, INotificationBus& bus) : clock(clock), bus(bus) {
  bus.SetActivated([this](int key) {
    const auto found = std::ranges::find(delivered, key, &Delivered::Key);
    if (found != delivered.end()) {
      // A copy, so that it outlasts CancelAllDelivered, which empties the list it came from.
      lastResponded = found->Notification;
    }
  });
}

DesktopNotifications::~DesktopNotifications() {
  // The callback captured this object's address, and the bus outlives it.
  bus.SetActivated({});
}

void DesktopNotifications::Initialize(const NotificationChannel&) {}

Task<PermissionRequestStatus> DesktopNotifications::RequestPermission() {
  return CompletedTask(PermissionRequestStatus::Granted);
}

void DesktopNotifications::Send(PlatformNotification notification) {
  // Stable, so that two of one time show in the order they were sent.
  const auto later = std::ranges::upper_bound(scheduled, notification.FireTime, {}, &PlatformNotification::FireTime);
  scheduled.insert(later, std::move(notification));
}

void DesktopNotifications::CancelAllDelivered() {
  for (const Delivered& shown : delivered) {
    bus.Hide(shown.Key);
  }
  delivered.clear();
}

void DesktopNotifications::Update() {
  const DateTime now = clock.UtcNow();
  while (!scheduled.empty() && scheduled.front().FireTime <= now) {
    // Taken out of the list before the listener runs, since a listener may call Send or
    // CancelAllScheduled and change that list.
    PlatformNotification due = std::move(scheduled.front());
    scheduled.erase(scheduled.begin());
    const int key = nextKey++;
    bus.Show(key, due);
    delivered.push_back({key, due});
    if (arrived) {
      arrived(due);
    }
  }
}

}  // namespace Tavrin
