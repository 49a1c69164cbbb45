// Notifications scheduled for the player, the flow that asks for the permission to post them, and the player's own
// switch for them. The game plugs in through a handler, which schedules its notifications whenever the game is left
// and hears of the notification that the player came back through.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe.hpp>
#include <boost/json/value.hpp>

#include "base/async/task.h"
#include "base/clock.h"
#include "platform/notifications.h"
#include "platform/preferences.h"
#include "sdk/texts/texts.h"

namespace Tavrin::LocalNotifications {

struct NotificationTemplate {
  std::string TemplateId;
  // Text keys.
  std::string Title;
  std::string Text;
  std::string SmallIcon;
  std::string LargeIcon;
  std::string BigPicture;
};
BOOST_DESCRIBE_STRUCT(NotificationTemplate, (), (TemplateId, Title, Text, SmallIcon, LargeIcon, BigPicture))

class LocalNotification {
 public:
  // The title and text are text keys when texts are given, and are shown as they stand otherwise.
  static LocalNotification CreateNew(std::string title, std::string text, const ITextsApi* texts = nullptr);
  static LocalNotification CreateFromTemplate(const NotificationTemplate& from, const ITextsApi* texts = nullptr);

  const std::string& Title() const { return title; }
  const std::string& Text() const { return text; }
  std::string SmallIconId;
  std::string LargeIconId;
  std::string BigPictureId;

  // A key given twice keeps its first value, with an error.
  LocalNotification& AppendData(std::string key, std::string value);
  // The value of the key as a text, a whole number, a number or a flag, as it was stored. The default of T for a key
  // that is absent; also, with an error, when there is no data at all or the value is of another type.
  template <typename T = std::string>
  T GetData(const std::string& key) const;
  std::string GetSerializedData() const;
  LocalNotification& SetData(const std::string& serialized);

 private:
  std::string title;
  std::string text;
  // The values as they came, so that a number read back from a notification stays one.
  std::optional<std::map<std::string, boost::json::value>> data;
};

extern template std::string LocalNotification::GetData<std::string>(const std::string& key) const;
extern template std::int64_t LocalNotification::GetData<std::int64_t>(const std::string& key) const;
extern template double LocalNotification::GetData<double>(const std::string& key) const;
extern template bool LocalNotification::GetData<bool>(const std::string& key) const;

class LocalNotificationsManager;

class ILocalNotificationHandler {
 public:
  virtual ~ILocalNotificationHandler() = default;
  // Sets the notification service up in the handler's own way, in place of the manager's channel settings.
  virtual void CustomInitialize() {}
  virtual void AppWillSuspendOrQuit(LocalNotificationsManager& manager) = 0;
  virtual void AppStartedOrResumedThroughNotification(const LocalNotification& notification) = 0;
  virtual void AppPermissionSet(bool /*byApp*/, bool /*bySystem*/, const std::string& /*place*/) {}
};

struct LocalNotificationsSettings {
  bool ReceiveNotificationWhenInForeground = false;
  bool ClearNotificationOnAppResume = true;
  bool RequestPermissionAutomatically = false;
  bool CheckForLastRespondedNotificationAutomatically = false;
  // The handler's CustomInitialize sets the service up, and the channel below is not used.
  bool UseCustomInitializeMethodInHandler = false;
  // Most permission flows with the game's own request; negative for no limit.
  int NumberOfCustomPrequestDialogDisplayes = -1;
  NotificationChannel Channel{"default", "Notifications", "Main notifications"};
};

class LocalNotificationsManager final : public Lifetime {
 public:
  static constexpr const char* EnabledKey = "Settings_Notifications";
  static constexpr const char* AskedKey = "notifications_permission_asked";
  static constexpr const char* PlacePrefix = "NotificationPlace_";

  // The game's own request to the player: true when they agreed.
  using CustomRequest = std::function<Task<bool>()>;

  LocalNotificationsManager(INotificationService& service, Preferences& preferences, const IClock& clock,
                            LocalNotificationsSettings settings = {}, ILocalNotificationHandler* handler = nullptr,
                            const ITextsApi* texts = nullptr);
  ~LocalNotificationsManager() override;

  Task<> Initialize();
  Task<> RequestPermission();
  bool CheckPermission() const;
  Task<> RunPermissionFlow(CustomRequest customRequest, bool openSettingsIfNeeded, std::string place,
                           bool forceFlow = false);
  bool HasPermissionFlowAlreadyStartedFrom(const std::string& place) const;
  // Dropped unless initialised and switched on.
  void ScheduleNotificationAt(const LocalNotification& notification, DateTime when);
  void ScheduleNotificationAfter(const LocalNotification& notification, TimeSpan after);
  void CancelAllScheduledNotifications() { service.CancelAllScheduled(); }
  void CancelAllDeliveredNotifications() { service.CancelAllDelivered(); }
  bool IsEnabledAndHasPermission() const;
  // Switching on runs the permission flow; answers whether notifications can now be posted.
  Task<bool> SetEnabled(bool enabled, std::string place);

  void OnPause(bool paused);
  bool IsDisabled() const { return isDisabled; }

 private:
  void InitializeFromSave();
  void Save();
  Task<bool> PlatformFlow(CustomRequest customRequest, bool openSettings, std::string place);
  void Send(const LocalNotification& notification, DateTime when);

  INotificationService& service;
  Preferences& preferences;
  const IClock& clock;
  LocalNotificationsSettings settings;
  ILocalNotificationHandler* handler;
  const ITextsApi* texts;
  bool isInitialized = false;
  bool isDisabled = false;
};

}  // namespace Tavrin::LocalNotifications
