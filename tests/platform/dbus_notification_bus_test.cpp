/*
 * Runs the notification bus against a fake desktop service on a D-Bus daemon started just for the
 * test, so the user's own desktop is not involved. The game and the service each have a named
 * connection to that daemon. Calls travel from the bus to the fake's slots, and a click travels
 * back as a signal, both while RunUntil turns the event loop.
 */
#include "platform/qt/dbus_notification_bus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <gmock/gmock.h>

#include "qt_loop.h"

namespace Tavrin {

// Stands in for the desktop's notification service on a private bus.
class FakeNotificationService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

 public:
  QStringList Summaries;
  QList<uint> Closed;

 public Q_SLOTS:
  // The parameter types have to match the arguments of the desktop's Notify call, or Qt would find
  // no slot for it. The returned identifiers start at 101, which keeps them apart from the small
  // keys the test passes to Show.
  uint Notify(const QString&, uint, const QString&, const QString& summary, const QString&, const QStringList&,
              const QVariantMap&, int) {
    Summaries.append(summary);
    return static_cast<uint>(100 + Summaries.size());
  }
  void CloseNotification(uint id) { Closed.append(id); }
};

namespace {

using testing::ElementsAre;

// A bus of the test's own, gone with it.
class PrivateBus {
 public:
  PrivateBus() {
    // The daemon prints its address on standard output, and --nofork keeps it as this process's
    // child, so that kill() reaches it. If nothing arrives within ten seconds, the address stays
    // empty and the test stops on that.
    daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    if (daemon.waitForReadyRead(10'000)) {
      address = QString::fromUtf8(daemon.readLine()).trimmed();
    }
  }
  ~PrivateBus() {
    // These names must match the ones the test gives to connectToBus. The connections are dropped
    // before the daemon they talk to is killed.
    QDBusConnection::disconnectFromBus("game");
    QDBusConnection::disconnectFromBus("service");
    daemon.kill();
    daemon.waitForFinished();
  }

  QString address;

 private:
  QProcess daemon;
};

TEST(DbusNotificationBus, ShowsHidesAndHearsClicksThroughTheDesktopService) {
  Testing::EnsureQtApplication();
  QueueExecutor mainThread;
  PrivateBus privateBus;
  ASSERT_FALSE(privateBus.address.isEmpty()) << "dbus-daemon did not start";
  QDBusConnection serviceSide = QDBusConnection::connectToBus(privateBus.address, "service");
  FakeNotificationService service;
  ASSERT_TRUE(serviceSide.registerObject("/org/freedesktop/Notifications", &service, QDBusConnection::ExportAllSlots));
  ASSERT_TRUE(serviceSide.registerService("org.freedesktop.Notifications"));

  DbusNotificationBus bus(QDBusConnection::connectToBus(privateBus.address, "game"));
  std::vector<int> clicked;
  bus.SetActivated([&](int key) { clicked.push_back(key); });

  // The event loop is not run between these calls, yet Hide(1) must close notification 101, the
  // identifier the service returned for the first Show.
  bus.Show(1, {.Title = "Your train is back"});
  bus.Hide(1);
  bus.Show(2, {.Title = "The mine is full"});
  ASSERT_TRUE(Testing::RunUntil([&] { return service.Summaries.size() == 2 && !service.Closed.empty(); }, mainThread));
  EXPECT_THAT(service.Summaries, ElementsAre("Your train is back", "The mine is full"));
  EXPECT_THAT(service.Closed, ElementsAre(101U));

  QDBusMessage click =
      QDBusMessage::createSignal("/org/freedesktop/Notifications", "org.freedesktop.Notifications", "ActionInvoked");
  // The signal carries the service's identifier, not the game's key: 102 was given to the second
  // Show, so the handler must receive key 2. The U suffix matters, since the argument's D-Bus type
  // follows from its C++ type.
  click << 102U << QString("default");
  serviceSide.send(click);
  EXPECT_TRUE(Testing::RunUntil([&] { return !clicked.empty(); }, mainThread));
  EXPECT_THAT(clicked, ElementsAre(2));
}

}  // namespace
}  // namespace Tavrin

#include "dbus_notification_bus_test.moc"
