// The game's local notifications: what it schedules each time the player leaves, and what it reports when the player
// comes back through one.
#include "app/game_notifications.h"

#include <gmock/gmock.h>

#include "kernel/log/analytics_log.h"
#include "model/notifications/local_notification_definition.h"
#include "platform/preferences.h"

namespace Tavrin::Lumex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Translates one id, "Notes/Title", and gives an empty string for any other, so "Notes/Text"
// counts as missing and the tests can see what is shown in its place.
class NamedTexts final : public ITextsApi {
 public:
  std::string LanguageName() const override { return "English"; }
  Task<> SelectUserLanguage(std::string /*languageName*/) override { co_return; }
  std::string GetText(std::string_view textId) const override {
    return textId == "Notes/Title" ? "Your trains are back" : std::string();
  }
  std::string GetText(std::string_view textId, std::span<const TextParameter> /*parameters*/) const override {
    return GetText(textId);
  }
  std::string GetText(std::string_view textId, std::span<const std::string> /*values*/) const override {
    return GetText(textId);
  }
  std::string FormatTime(TimeSpan span) const override { return span.ToString(); }
  std::string FormatTimeFull(TimeSpan span) const override { return span.ToString(); }
  Task<> Load() override { co_return; }
};

// Keeps each notification shown, with its key, in the order they came. It also keeps the callback
// that the notification system registers, so a test plays a player's click by calling Activated
// with a key taken from Shown.
class RecordingBus final : public INotificationBus {
 public:
  void Show(int key, const PlatformNotification& notification) override { Shown.emplace_back(key, notification); }
  void Hide(int /*key*/) override {}
  void SetActivated(std::function<void(int key)> activated) override { Activated = std::move(activated); }

  std::vector<std::pair<int, PlatformNotification>> Shown;
  std::function<void(int key)> Activated;
};

class RecordingProcessor final : public IAnalyticsProcessor {
 public:
  void Process(const AnalyticsEvent& event) override { Events.push_back(event); }
  std::vector<AnalyticsEvent> Events;
};

// Every definition gets the same template, so the tests can tell two notifications apart by name
// but not by their texts or icon.
std::shared_ptr<LocalNotificationDefinition> Definition(Id id, std::string name, std::string type, TimeSpan time) {
  auto made = std::make_shared<LocalNotificationDefinition>();
  made->Id = id;
  made->Name = std::move(name);
  made->Type = std::move(type);
  made->Time = time;
  made->Template = {.TemplateId = "t", .Title = "Notes/Title", .Text = "Notes/Text", .LargeIcon = "big_train"};
  return made;
}

// The members' order matters: the system is built over the clock and the bus, and the
// notifications over the system, preferences, clock and texts, so each must be declared before
// what refers to it and outlive it.
struct GameNotificationsTest : testing::Test {
  GameNotificationsTest() {
    // Of the three, only the two periodic ones are expected to be scheduled. The daily one, due
    // after an hour, would raise the counts below from 2 to 3.
    content.Add<LocalNotificationDefinition>({Definition(1, "Back", "Periodic", TimeSpan::FromHours(4)),
                                              Definition(2, "Once", "Daily", TimeSpan::FromHours(1)),
                                              Definition(3, "AlsoBack", "Periodic", TimeSpan::FromHours(4))});
    notifications.Initialize().Result();
  }
  // The log is reached through static calls and would outlive the fixture. Resetting it here keeps
  // one test's processor out of the next, even when an assertion ends the test early.
  ~GameNotificationsTest() override { AnalyticsLog::ResetForTests(); }

  ManualClock clock;
  Preferences preferences;
  RecordingBus bus;
  DesktopNotifications system{clock, bus};
  NamedTexts texts;
  VersionContent content;
  // Read through a lambda at each request, so a test can take the content away or put it back
  // after the notifications are built.
  const VersionContent* shownContent = &content;
  GameNotifications notifications{
      &system, preferences, clock,
      TrainsLocalNotificationHandler::Sources{.Definitions = [this] { return shownContent; },
                                              .Texts = [this]() -> const ITextsApi* { return &texts; }},
      &texts};
};

TEST_F(GameNotificationsTest, LeavingSchedulesEachPeriodicNotificationOnceWithItsOwnKey) {
  // Leaving four times in all must not add up: two notifications kept from each pause would make 8
  // rather than 2.
  for (int round = 0; round < 3; ++round) {
    notifications.OnPause(true);
    notifications.OnPause(false);
  }
  notifications.OnPause(true);
  ASSERT_EQ(system.ScheduledCount(), 2u);

  // Exactly the time of both periodic definitions, so they fall due together.
  clock.Advance(TimeSpan::FromHours(4));
  system.Update();
  ASSERT_EQ(bus.Shown.size(), 2u);
  std::vector<std::string> keys;
  for (const auto& [key, shown] : bus.Shown) {
    EXPECT_EQ(shown.Title, "Your trains are back");
    // A text without a translation shows its key.
    EXPECT_EQ(shown.Text, "Notes/Text");
    EXPECT_EQ(shown.SmallIcon, TrainsLocalNotificationHandler::SmallIcon);
    EXPECT_EQ(shown.LargeIcon, "big_train");
    // The name travels inside the intent data, so a blank notification takes that data in to read
    // the key back.
    keys.push_back(LocalNotifications::LocalNotification().SetData(shown.IntentData).GetData("Key"));
  }
  EXPECT_THAT(keys, ElementsAre("Back", "AlsoBack"));
}

TEST_F(GameNotificationsTest, SchedulesNothingWithoutDefinitionsOrWhenThePlayerSwitchedThemOff) {
  shownContent = nullptr;
  notifications.OnPause(true);
  EXPECT_EQ(system.ScheduledCount(), 0u);

  // The content is back before the switch goes off, so the second zero can only come from the
  // switch.
  shownContent = &content;
  EXPECT_FALSE(notifications.Manager()->SetEnabled(false, "permissionPlaceSettings").Result());
  notifications.OnPause(true);
  EXPECT_EQ(system.ScheduledCount(), 0u);
}

TEST_F(GameNotificationsTest, ComingBackThroughANotificationIsReported) {
  auto processor = std::make_shared<RecordingProcessor>();
  AnalyticsLog::Create({processor});
  notifications.OnPause(true);
  clock.Advance(TimeSpan::FromHours(5));
  system.Update();
  ASSERT_FALSE(bus.Shown.empty());
  // The click comes while the game is still paused, before the return that follows. Two
  // notifications were shown and one is clicked, hence a single event.
  bus.Activated(bus.Shown.front().first);
  notifications.OnPause(false);

  ASSERT_EQ(processor->Events.size(), 1u);
  const AnalyticsEvent& event = processor->Events.front();
  EXPECT_EQ(event.Category, "System");
  EXPECT_EQ(event.Subcategory, "Startup");
  EXPECT_EQ(event.Action, "NotificationClicked");
  // The event carries the translated title, not the text's key or the definition's name.
  EXPECT_EQ(event.S1, "Your trains are back");
  EXPECT_EQ(event.S2, std::nullopt);
}

}  // namespace
}  // namespace Tavrin::Lumex
