// The desktop's notification service, reached over the session's D-Bus. Without a session bus, or without the service
// on it, nothing is shown and nothing fails.
#pragma once

#include <QDBusInterface>
#include <QHash>
#include <QObject>

#include "platform/notifications.h"

namespace Tavrin {

class DbusNotificationBus final : public QObject, public INotificationBus {
  Q_OBJECT

 public:
  DbusNotificationBus();

  void Show(int key, const PlatformNotification& notification) override;
  void Hide(int key) override;
  void SetActivated(std::function<void(int key)> callback) override { activated = std::move(callback); }

 private slots:
  void OnActionInvoked(uint id, const QString& action);

 private:
  QDBusInterface service;
  // The service's numbers for ours; a key hidden before its number came waits in `hiddenEarly`.
  QHash<int, uint> shown;
  QSet<int> hiddenEarly;
  std::function<void(int key)> activated;
};

}  // namespace Tavrin
