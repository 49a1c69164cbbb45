/*
 * Runs the notifications manager against a fake system service and a handler that both write down
 * what reaches them. The manager must be initialised before it schedules; pausing lets the handler
 * schedule its reminders, and resuming clears them. Permission goes through the game's own
 * question first and then the system's, with the player's refusal kept in the preferences. The
 * last tests read the data that a notification carries.
 */
#include "framework/services/local_notifications.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "support/reported_errors.h"

namespace Tavrin::LocalNotifications {
namespace {

using testing::ElementsAre;

// The system's side, as the test decides it.
struct FakeService : INotificationService {
  // What the system reports now, and what the player will reply when it asks. A test sets them
  // before the call that reads them.
  NotificationPermission Status = NotificationPermission::NotRequested;
  PermissionRequestStatus Answer = PermissionRequestStatus::Granted;
  std::vector<PlatformNotification> Sent;
  int Requests = 0;
  int SettingsOpened = 0;
  int Cleared = 0;

  // Holds one entry for each Initialize call, so a second setup of the service would show.
  std::vector<std::string> Channels;
  void Initialize(const NotificationChannel& channel) override { Channels.push_back(channel.Id); }
  NotificationPermission Permission() const override { return Status; }
  Task<PermissionRequestStatus> RequestPermission() override {
    ++Requests;
    // A denial leaves Status as it was; just a grant changes it.
    if (Answer == PermissionRequestStatus::Granted) {
      Status = NotificationPermission::Allowed;
    }
    co_return Answer;
  }
  void OpenSettings() override { ++SettingsOpened; }
  void Send(PlatformNotification notification) override { Sent.push_back(std::move(notification)); }
  void CancelAllScheduled() override { ++Cleared; }
  // Not counted, so Cleared tells of scheduled notifications alone.
  void CancelAllDelivered() override {}
  std::optional<PlatformNotification> LastResponded() const override { return std::nullopt; }
  void SetArrivedInForeground(std::function<void(const PlatformNotification&)>) override {}
};

// Keeps the calls in the order they came, as text that the tests compare whole.
struct Handler : ILocalNotificationHandler {
  std::vector<std::string> Heard;
  void CustomInitialize() override { Heard.push_back("custom initialise"); }
  // The manager calls this on pause, and the handler calls back into it to schedule. The two hours
  // and the id are what the pause test finds in the service.
  void AppWillSuspendOrQuit(LocalNotificationsManager& manager) override {
    Heard.push_back("suspend");
    manager.ScheduleNotificationAfter(
        LocalNotification::CreateNew("Trains are back", "Collect your coal").AppendData("id", "7"),
        TimeSpan::FromHours(2));
  }
  void AppStartedOrResumedThroughNotification(const LocalNotification& notification) override {
    Heard.push_back("opened " + notification.Title());
  }
  void AppPermissionSet(bool byApp, bool bySystem, const std::string& place) override {
    Heard.push_back(fmt::format("permission {} {} {}", byApp, bySystem, place));
  }
};

struct NotificationsTest : testing::Test {
  // Each call gives a new manager over the same service, preferences and handler, so records add
  // up across managers within a test. The manager holds a pointer to the handler and must not
  // outlive the fixture.
  LocalNotificationsManager Make(LocalNotificationsSettings settings = {}) {
    return LocalNotificationsManager(service, preferences, clock, settings, &handler);
  }

  FakeService service;
  Preferences preferences;
  ManualClock clock;
  Handler handler;
};

TEST_F(NotificationsTest, SetsTheServiceUpByTheChannelOrThroughTheHandler) {
  Make().Initialize().Result();
  EXPECT_THAT(service.Channels, ElementsAre("default"));
  EXPECT_THAT(handler.Heard, ElementsAre());

  // The channel list still has its one entry from the first manager: the handler's method replaces
  // the service's setup and does not add to it.
  Make({.UseCustomInitializeMethodInHandler = true}).Initialize().Result();
  EXPECT_THAT(service.Channels, ElementsAre("default"));
  EXPECT_THAT(handler.Heard, ElementsAre("custom initialise"));

  // Without a handler the service stays as it was, and the manager is usable all the same.
  Testing::ReportedErrors errors;
  LocalNotificationsManager alone(service, preferences, clock, {.UseCustomInitializeMethodInHandler = true});
  alone.Initialize().Result();
  EXPECT_THAT(errors.Take(), ElementsAre("Custom initialization is used but handler is null!"));
  EXPECT_THAT(service.Channels, ElementsAre("default"));
  alone.ScheduleNotificationAfter(
      LocalNotification::CreateNew("Trains are back", "Collect your coal").AppendData("id", "3"),
      TimeSpan::FromHours(1));
  // It is sent although the permission still stands at NotRequested.
  EXPECT_EQ(service.Sent.size(), 1u);
}

TEST_F(NotificationsTest, SchedulesOnPauseAndClearsOnResume) {
  service.Status = NotificationPermission::Allowed;
  auto manager = Make();
  manager.ScheduleNotificationAfter(LocalNotification::CreateNew("a", "b"), TimeSpan::FromHours(1));
  EXPECT_TRUE(service.Sent.empty()) << "dropped before initialisation";
  Detach(manager.Initialize());
  // Initialising already clears what an earlier run of the game may have left scheduled.
  EXPECT_EQ(service.Cleared, 1);
  manager.OnPause(true);
  // One, not two: the notification from before initialisation was dropped and not held back for
  // later.
  ASSERT_EQ(service.Sent.size(), 1u);
  EXPECT_EQ(service.Sent[0].Title, "Trains are back");
  // The manual clock has not moved since the pause, so the time can be compared exactly.
  EXPECT_EQ(service.Sent[0].FireTime, clock.UtcNow() + TimeSpan::FromHours(2));
  EXPECT_EQ(service.Sent[0].IntentData, R"({"id":"7"})");
  EXPECT_EQ(service.Sent[0].Channel, "default");
  manager.OnPause(false);
  EXPECT_EQ(service.Cleared, 2);
}

TEST_F(NotificationsTest, AsksOnceThroughTheGamesOwnRequestAndRemembersARefusal) {
  auto manager = Make({.NumberOfCustomPrequestDialogDisplayes = 1});
  Detach(manager.Initialize());
  bool agreed = false;
  // Captures by reference, so the change of agreed below reaches later asks. The lambda is a
  // coroutine that reads its captures from the closure, so it needs a name that outlives the flow.
  const auto request = [&]() -> Task<bool> { co_return agreed; };
  Detach(manager.RunPermissionFlow(request, true, "permissionPlaceSettings"));
  // The player said no to the game's own question, so the system was not asked and both answers
  // are false. The refusal is stored as 0 and the ask is counted.
  EXPECT_THAT(handler.Heard, ElementsAre("permission false false permissionPlaceSettings"));
  EXPECT_TRUE(manager.IsDisabled());
  EXPECT_EQ(preferences.GetInt(LocalNotificationsManager::EnabledKey, -1), 0);
  EXPECT_EQ(preferences.GetInt(LocalNotificationsManager::AskedKey), 1);
  EXPECT_TRUE(manager.HasPermissionFlowAlreadyStartedFrom("permissionPlaceSettings"));

  // The limit of one ask is reached: nothing more is asked.
  agreed = true;
  Detach(manager.RunPermissionFlow(request, true, {}));
  EXPECT_EQ(service.Requests, 0);

  // The settings' switch asks the system and clears the refusal even when the player says no there.
  service.Answer = PermissionRequestStatus::Denied;
  auto enabled = manager.SetEnabled(true, "permissionPlaceSettings");
  // The result is the system's answer, while IsDisabled tells of the player's own switch; here the
  // two differ.
  EXPECT_FALSE(enabled.Result());
  EXPECT_FALSE(manager.IsDisabled());
  EXPECT_EQ(service.Requests, 1);
}

TEST_F(NotificationsTest, ReadsTheSwitchAndTheNotificationsData) {
  // 0 reads as off; 5 stands for a number that is neither 0 nor 1, and reads as on.
  preferences.SetInt(LocalNotificationsManager::EnabledKey, 0);
  EXPECT_TRUE(Make().IsDisabled());
  preferences.SetInt(LocalNotificationsManager::EnabledKey, 5);
  EXPECT_FALSE(Make().IsDisabled());

  Testing::ReportedErrors errors;
  auto notification = LocalNotification::CreateNew("t", "x");
  // A notification without data reports the read and gives empty text.
  EXPECT_EQ(notification.GetData("id"), "");
  // The first value stays when a key is added again; the second is reported and dropped.
  notification.AppendData("id", "1").AppendData("id", "2");
  EXPECT_EQ(notification.GetData("id"), "1");
  EXPECT_THAT(errors.Take(),
              ElementsAre("No data associated with notification", "Key id already present inside notification data"));
  EXPECT_EQ(LocalNotification::CreateNew("t", "x").SetData(R"({"id":"9"})").GetData("id"), "9");
}

TEST_F(NotificationsTest, ReadsDataAsTheTypeItWasStoredAs) {
  Testing::ReportedErrors errors;
  auto notification = LocalNotification::CreateNew("t", "x");
  notification.SetData(R"({"id":"9","count":3,"share":0.5,"urgent":true})");
  EXPECT_EQ(notification.GetData<std::string>("id"), "9");
  EXPECT_EQ(notification.GetData<std::int64_t>("count"), 3);
  EXPECT_DOUBLE_EQ(notification.GetData<double>("share"), 0.5);
  EXPECT_TRUE(notification.GetData<bool>("urgent"));
  // Take also empties the list, so the check further down sees just the reports made after this
  // line.
  EXPECT_TRUE(errors.Take().empty());

  // Each read of another type gives the default, with the key named; an absent key gives it silently.
  EXPECT_EQ(notification.GetData<std::string>("count"), "");
  EXPECT_EQ(notification.GetData<std::int64_t>("id"), 0);
  EXPECT_FALSE(notification.GetData<bool>("count"));
  // Cutting 0.5 down would give 0 as well, so it is the report below that shows the read was
  // refused.
  EXPECT_EQ(notification.GetData<std::int64_t>("share"), 0);
  EXPECT_EQ(notification.GetData<std::int64_t>("missing"), 0);
  // Five reads but four reports, in the order of the reads: the missing key adds none.
  EXPECT_THAT(
      errors.Take(),
      ElementsAre("Wrong type of data with key count requested!", "Wrong type of data with key id requested!",
                  "Wrong type of data with key count requested!", "Wrong type of data with key share requested!"));
  // Kept as they came, through a round trip of the whole.
  EXPECT_EQ(LocalNotification().SetData(notification.GetSerializedData()).GetData<std::int64_t>("count"), 3);
}

}  // namespace
}  // namespace Tavrin::LocalNotifications
