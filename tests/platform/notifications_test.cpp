/*
 * Checks how desktop notifications come due, are shown, cancelled and clicked, using a clock moved
 * by hand and a bus that records. The tests send, move the clock and call Update, after which due
 * notifications are on the bus under keys counted from 1. A click returns from the bus as a key,
 * which leads back to the notification.
 */
#include "platform/notifications.h"

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

using testing::ElementsAre;

class RecordingBus final : public INotificationBus {
 public:
  void Show(int key, const PlatformNotification& notification) override { Shown.emplace_back(key, notification.Title); }
  void Hide(int key) override { Hidden.push_back(key); }
  // Kept so that a test can play a click by calling Activate with a key.
  void SetActivated(std::function<void(int key)> callback) override { Activate = std::move(callback); }

  std::vector<std::pair<int, std::string>> Shown;
  std::vector<int> Hidden;
  std::function<void(int key)> Activate;
};

// The intent data comes from the time alone, so equal times give equal data whatever the title.
// The click test relies on this to rebuild the data it expects.
PlatformNotification At(DateTime time, std::string title) {
  return {.Title = std::move(title),
          .IntentData = "{\"id\":\"" + std::to_string(time.Ticks() % 97) + "\"}",
          .FireTime = time};
}

class Notifications : public testing::Test {
 protected:
  ManualClock clock;
  RecordingBus bus;
  // Built from the clock and the bus, so it must stay declared after them.
  DesktopNotifications notifications{clock, bus};
  DateTime start = clock.UtcNow();
};

TEST_F(Notifications, AreShownWhenTheyComeDueInTheOrderOfTheirTimes) {
  std::vector<std::string> arrived;
  notifications.SetArrivedInForeground(
      [&](const PlatformNotification& notification) { arrived.push_back(notification.Title); });
  notifications.Send(At(start.AddHours(2), "later"));
  notifications.Send(At(start.AddHours(1), "first"));
  notifications.Send(At(start.AddHours(1), "second"));
  notifications.Send(At(start.AddHours(-1), "overdue"));

  notifications.Update();
  EXPECT_THAT(arrived, ElementsAre("overdue"));

  clock.Advance(TimeSpan::FromHours(1));
  notifications.Update();
  EXPECT_THAT(arrived, ElementsAre("overdue", "first", "second"));
  // Of the four sent, three are shown and "later" remains, due an hour from now.
  EXPECT_EQ(notifications.ScheduledCount(), 1U);
  EXPECT_EQ(bus.Shown.size(), 3U);
}

TEST_F(Notifications, CancelledOnesAreNeverShownAndDeliveredOnesAreHidden) {
  notifications.Send(At(start, "shown"));
  notifications.Update();
  notifications.Send(At(start.AddMinutes(5), "dropped"));

  notifications.CancelAllScheduled();
  notifications.CancelAllDelivered();
  clock.Advance(TimeSpan::FromHours(1));
  notifications.Update();

  EXPECT_THAT(bus.Shown, ElementsAre(std::pair(1, std::string("shown"))));
  EXPECT_THAT(bus.Hidden, ElementsAre(1));
  // The delivered ones were forgotten when hidden, so a second call hides nothing more.
  notifications.CancelAllDelivered();
  EXPECT_EQ(bus.Hidden.size(), 1U);
}

TEST_F(Notifications, RememberTheOneThePlayerClicked) {
  EXPECT_EQ(notifications.LastResponded(), std::nullopt);
  notifications.Send(At(start, "first"));
  notifications.Send(At(start, "second"));
  notifications.Update();

  bus.Activate(2);
  // The keys shown are 1 and 2, so 99 matches nothing and must leave the earlier click in place.
  bus.Activate(99);

  ASSERT_TRUE(notifications.LastResponded());
  EXPECT_EQ(notifications.LastResponded()->Title, "second");
  EXPECT_EQ(notifications.LastResponded()->IntentData, At(start, "").IntentData);
}

TEST_F(Notifications, AreAlwaysAllowedOnTheDesktop) {
  EXPECT_EQ(notifications.Permission(), NotificationPermission::Allowed);
  const auto request = notifications.RequestPermission();
  ASSERT_TRUE(request.IsDone());
  EXPECT_EQ(request.Result(), PermissionRequestStatus::Granted);
}

}  // namespace
}  // namespace Tavrin
