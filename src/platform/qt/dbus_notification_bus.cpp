/*
 * Shows notifications through the desktop's D-Bus service and ties them to the schedule of
 * DesktopNotifications. Show sends a request, and the service's number for it arrives later;
 * `shown` maps our key to that number, which Hide and clicks need. A Hide that comes before the
 * number is remembered and carried out when it arrives. The service class at the end adds the
 * timer that drives Update.
 */
#include "platform/qt/dbus_notification_bus.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

#include "platform/qt/desktop.h"

namespace Tavrin {
namespace {

const QString ServiceName = QStringLiteral("org.freedesktop.Notifications");
const QString ServicePath = QStringLiteral("/org/freedesktop/Notifications");
// The action that clicking a notification's body invokes.
const QString DefaultAction = QStringLiteral("default");

}  // namespace

DbusNotificationBus::DbusNotificationBus(const QDBusConnection& connection) : bus(connection) {
  if (bus.isConnected()) {
    // The slot is found by its text signature, so the signature must match the declared slot and
    // the types the signal carries.
    bus.connect(ServiceName, ServicePath, ServiceName, QStringLiteral("ActionInvoked"), this,
                SLOT(OnActionInvoked(uint, QString)));
  }
}

void DbusNotificationBus::Call(const QString& method, const QList<QVariant>& arguments) {
  QDBusMessage message = QDBusMessage::createMethodCall(ServiceName, ServicePath, ServiceName, method);
  message.setArguments(arguments);
  bus.asyncCall(message);
}

void DbusNotificationBus::Show(int key, const PlatformNotification& notification) {
  if (!bus.isConnected()) {
    return;
  }
  // The order and types must match what Notify expects: 0U replaces no earlier notification, the
  // actions are pairs of key and label, and -1 leaves the display time to the service.
  const QList<QVariant> arguments = {
      QStringLiteral("Lumex"),
      0U,
      QString::fromStdString(notification.SmallIcon),
      QString::fromStdString(notification.Title),
      QString::fromStdString(notification.Text),
      QStringList{DefaultAction, QStringLiteral("Open")},
      QVariantMap(),
      -1,
  };
  QDBusMessage message =
      QDBusMessage::createMethodCall(ServiceName, ServicePath, ServiceName, QStringLiteral("Notify"));
  message.setArguments(arguments);
  // Owned by this object, which is also the context of the connection, so an answer that comes
  // after its end calls nothing.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, key](QDBusPendingCallWatcher* call) {
    call->deleteLater();
    const QDBusPendingReply<uint> reply = *call;
    if (reply.isError()) {
      return;
    }
    // Show(5), then Hide(5) before the answer, leaves 5 in `hiddenEarly`; when number 42 arrives
    // it is closed at once and never enters `shown`.
    if (hiddenEarly.remove(key)) {
      Call(QStringLiteral("CloseNotification"), {reply.value()});
      return;
    }
    shown.insert(key, reply.value());
  });
}

void DbusNotificationBus::Hide(int key) {
  if (const auto found = shown.find(key); found != shown.end()) {
    Call(QStringLiteral("CloseNotification"), {found.value()});
    shown.erase(found);
  } else if (bus.isConnected()) {
    hiddenEarly.insert(key);
  }
}

void DbusNotificationBus::OnActionInvoked(uint id, const QString& action) {
  if (action != DefaultAction || !activated) {
    return;
  }
  // The signal can concern other programs' notifications too, so a number not found here is
  // ignored.
  for (auto each = shown.cbegin(); each != shown.cend(); ++each) {
    if (each.value() == id) {
      activated(each.key());
      // Leaves at once, as the callback may have changed `shown` and with it the iterator.
      return;
    }
  }
}

namespace {

// Owns the bus, and ticks the schedule once a second while anything waits in it, so that an idle game stays asleep.
class DesktopNotificationService final : public INotificationService {
 public:
  explicit DesktopNotificationService(const IClock& clock) : notifications(clock, bus) {
    ticker.setInterval(1000);
    QObject::connect(&ticker, &QTimer::timeout, [this] {
      notifications.Update();
      if (notifications.ScheduledCount() == 0) {
        // Checked after Update, so a notification that the listener sent during it keeps the timer
        // going.
        ticker.stop();
      }
    });
  }

  void Initialize(const NotificationChannel& channel) override { notifications.Initialize(channel); }
  NotificationPermission Permission() const override { return notifications.Permission(); }
  Task<PermissionRequestStatus> RequestPermission() override { return notifications.RequestPermission(); }
  void OpenSettings() override { notifications.OpenSettings(); }
  void Send(PlatformNotification notification) override {
    notifications.Send(std::move(notification));
    // Starting a running timer would begin its second anew, and frequent sends could then put off
    // every tick.
    if (!ticker.isActive()) {
      ticker.start();
    }
  }
  void CancelAllScheduled() override {
    notifications.CancelAllScheduled();
    ticker.stop();
  }
  void CancelAllDelivered() override { notifications.CancelAllDelivered(); }
  std::optional<PlatformNotification> LastResponded() const override { return notifications.LastResponded(); }
  void SetArrivedInForeground(std::function<void(const PlatformNotification&)> listener) override {
    notifications.SetArrivedInForeground(std::move(listener));
  }

 private:
  // The order matters: `notifications` uses the bus in its constructor and destructor, so the bus
  // is made before it and destroyed after it, while the timer goes first.
  DbusNotificationBus bus;
  DesktopNotifications notifications;
  QTimer ticker;
};

}  // namespace

std::unique_ptr<INotificationService> MakeDesktopNotificationService(const IClock& clock) {
  return std::make_unique<DesktopNotificationService>(clock);
}

}  // namespace Tavrin
