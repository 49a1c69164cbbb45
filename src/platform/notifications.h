// Local notifications: what the game schedules for the player, shown by the system at their time. The desktop has
// no service that outlives the game, so there they are shown only while it runs, through the desktop's notification
// service, and nothing is shown where there is none.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe/enum.hpp>

#include "base/async/task.h"
#include "base/clock.h"

namespace Tavrin {

// Whether the system lets the game post notifications.
enum class NotificationPermission { NotRequested, Allowed, Denied, DeniedAndDontAskAgain, RequestPending, Blocked };
BOOST_DESCRIBE_ENUM(NotificationPermission, NotRequested, Allowed, Denied, DeniedAndDontAskAgain, RequestPending,
                    Blocked)

enum class PermissionRequestStatus { Pending, Granted, Denied };
BOOST_DESCRIBE_ENUM(PermissionRequestStatus, Pending, Granted, Denied)

struct NotificationChannel {
  std::string Id;
  std::string Name;
  std::string Description;
};

struct PlatformNotification {
  std::string Title;
  std::string Text;
  std::string SmallIcon;
  std::string LargeIcon;
  // A large picture under the text, when set (an empty name included).
  std::optional<std::string> BigPicture;
  // Given back with the notification that the player opened the game through.
  std::string IntentData;
  // In UTC.
  DateTime FireTime;
  std::string Channel;
};

class INotificationService {
 public:
  virtual ~INotificationService() = default;

  virtual void Initialize(const NotificationChannel& channel) = 0;
  virtual NotificationPermission Permission() const = 0;
  virtual Task<PermissionRequestStatus> RequestPermission() = 0;
  virtual void OpenSettings() = 0;

  // Shows the notification at its fire time, or at once when that has passed.
  virtual void Send(PlatformNotification notification) = 0;
  virtual void CancelAllScheduled() = 0;
  virtual void CancelAllDelivered() = 0;

  // The notification the player last opened the game with.
  virtual std::optional<PlatformNotification> LastResponded() const = 0;

  // Called with each notification that comes due while the game is in front; one listener at a time.
  virtual void SetArrivedInForeground(std::function<void(const PlatformNotification&)> listener) = 0;
};

// Shows and hides notifications on the desktop, under numbers of its caller's choosing.
class INotificationBus {
 public:
  virtual ~INotificationBus() = default;

  virtual void Show(int key, const PlatformNotification& notification) = 0;
  virtual void Hide(int key) = 0;

  // Called with the key of a notification that the player clicked.
  virtual void SetActivated(std::function<void(int key)> activated) = 0;
};

// The desktop's own: every posting is allowed, and a scheduled notification is shown by the first Update at or after
// its time. The game calls Update now and then; Qt's backend does so once a second.
class DesktopNotifications final : public INotificationService {
 public:
  DesktopNotifications(const IClock& clock, INotificationBus& bus);
  DesktopNotifications(const DesktopNotifications&) = delete;
  DesktopNotifications& operator=(const DesktopNotifications&) = delete;
  ~DesktopNotifications() override;

  void Initialize(const NotificationChannel& channel) override;
  NotificationPermission Permission() const override { return NotificationPermission::Allowed; }
  Task<PermissionRequestStatus> RequestPermission() override;
  void OpenSettings() override {}
  void Send(PlatformNotification notification) override;
  void CancelAllScheduled() override { scheduled.clear(); }
  void CancelAllDelivered() override;
  std::optional<PlatformNotification> LastResponded() const override { return lastResponded; }
  void SetArrivedInForeground(std::function<void(const PlatformNotification&)> listener) override {
    arrived = std::move(listener);
  }

  // Shows what has come due, in the order of their times.
  void Update();

  std::size_t ScheduledCount() const { return scheduled.size(); }

 private:
  struct Delivered {
    int Key = 0;
    PlatformNotification Notification;
  };

  const IClock& clock;
  INotificationBus& bus;
  std::vector<PlatformNotification> scheduled;
  std::vector<Delivered> delivered;
  std::optional<PlatformNotification> lastResponded;
  std::function<void(const PlatformNotification&)> arrived;
  int nextKey = 1;
};

}  // namespace Tavrin
