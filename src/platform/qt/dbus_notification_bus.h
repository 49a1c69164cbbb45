// The desktop's notification service, reached over the session's D-Bus. Every call is sent without waiting for the
// service, so a slow or missing one never holds up a frame. Without a session bus nothing is shown and nothing fails.
#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QSet>

#include "platform/notifications.h"

namespace Tavrin {

class DbusNotificationBus final : public QObject, public INotificationBus {
  Q_OBJECT

 public:
  explicit DbusNotificationBus(const QDBusConnection& connection = QDBusConnection::sessionBus());

  void Show(int key, const PlatformNotification& notification) override;
  void Hide(int key) override;
  void SetActivated(std::function<void(int key)> callback) override { activated = std::move(callback); }

 private Q_SLOTS:
  void OnActionInvoked(uint id, const QString& action);

 private:
  void Call(const QString& method, const QList<QVariant>& arguments);

  QDBusConnection bus;
  // The service's numbers for ours; a key hidden before its number came waits in `hiddenEarly`.
  QHash<int, uint> shown;
  QSet<int> hiddenEarly;
  std::function<void(int key)> activated;
};

}  // namespace Tavrin
