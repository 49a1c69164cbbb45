/*
 * Builds notifications, passes their data through the platform service as JSON text, and holds
 * them back while the player's switch is off. The manager reads the saved switch when constructed,
 * but scheduling, pausing and permission calls need Initialize to have finished, except for the
 * flow that Initialize forces itself. RunPermissionFlow wraps PlatformFlow with a limit and saved
 * records, while SetEnabled calls PlatformFlow directly.
 */
#include "framework/services/local_notifications.h"

#include <boost/json.hpp>

#include "base/json/json.h"
#include "base/report.h"

namespace Tavrin::LocalNotifications {

namespace {

void LogInfo(const std::string& message) {
  ReportInfo("LocalNotifications - " + message);
}
void LogError(const std::string& message) {
  ReportError("LocalNotifications - " + message);
}

// The key itself stands in when there are no texts or the text found is empty, so the player sees
// the key rather than a blank.
std::string Localised(const ITextsApi* texts, const std::string& key) {
  if (!texts) {
    return key;
  }
  auto found = texts->GetText(key);
  return found.empty() ? key : found;
}

}  // namespace

LocalNotification LocalNotification::CreateNew(std::string title, std::string text, const ITextsApi* texts) {
  LocalNotification made;
  made.title = Localised(texts, title);
  made.text = Localised(texts, text);
  return made;
}

LocalNotification LocalNotification::CreateFromTemplate(const NotificationTemplate& from, const ITextsApi* texts) {
  auto made = CreateNew(from.Title, from.Text, texts);
  made.SmallIconId = from.SmallIcon;
  made.LargeIconId = from.LargeIcon;
  made.BigPictureId = from.BigPicture;
  return made;
}

LocalNotification& LocalNotification::AppendData(std::string key, std::string value) {
  if (!data) {
    data.emplace();
  }
  if (data->contains(key)) {
    ReportError("Key " + key + " already present inside notification data");
  } else {
    // The value is stored as a JSON string whatever it holds: after AppendData("level", "5"),
    // GetData gives "5" as a text, but asked for a std::int64_t it reports a wrong type and gives
    // 0.
    data->emplace(std::move(key), std::move(value));
  }
  return *this;
}

namespace {

// The value as T, or nothing when it is stored as another type.
template <typename T>
std::optional<T> ValueAs(const boost::json::value& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    if (value.is_string()) {
      return std::string(value.as_string());
    }
  } else if constexpr (std::is_same_v<T, bool>) {
    if (value.is_bool()) {
      return value.as_bool();
    }
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    // Only the signed integer kind matches, so a stored 5.0 is no whole number; the double branch
    // below takes 5 and 5.0 alike.
    if (value.is_int64()) {
      return value.as_int64();
    }
  } else {
    if (value.is_number()) {
      return value.to_number<double>();
    }
  }
  return std::nullopt;
}

}  // namespace

template <typename T>
T LocalNotification::GetData(const std::string& key) const {
  if (!data) {
    ReportError("No data associated with notification");
    return T();
  }
  const auto found = data->find(key);
  if (found == data->end()) {
    return T();
  }
  if (auto value = ValueAs<T>(found->second)) {
    return *value;
  }
  ReportError("Wrong type of data with key " + key + " requested!");
  return T();
}

// The template's body is in this source file, so the header's extern declarations need these
// instantiations to link; another T needs a line in both places.
template std::string LocalNotification::GetData<std::string>(const std::string& key) const;
template std::int64_t LocalNotification::GetData<std::int64_t>(const std::string& key) const;
template double LocalNotification::GetData<double>(const std::string& key) const;
template bool LocalNotification::GetData<bool>(const std::string& key) const;

// No data gives an empty text, while data without members gives "{}"; SetData turns each back into
// the same state.
std::string LocalNotification::GetSerializedData() const {
  if (!data) {
    return {};
  }
  boost::json::object object;
  for (const auto& [key, value] : *data) {
    object[key] = value;
  }
  return boost::json::serialize(object);
}

LocalNotification& LocalNotification::SetData(const std::string& serialized) {
  if (serialized.empty()) {
    data.reset();
    return *this;
  }
  data.emplace();
  const auto parsed = ParseJson(serialized);
  for (const auto& member : parsed.as_object()) {
    (*data)[std::string(member.key())] = member.value();
  }
  return *this;
}

LocalNotificationsManager::LocalNotificationsManager(INotificationService& notifications, Preferences& store,
                                                     const IClock& wallClock, LocalNotificationsSettings chosen,
                                                     ILocalNotificationHandler* gameHandler, const ITextsApi* textsApi)
    : service(notifications),
      preferences(store),
      clock(wallClock),
      settings(std::move(chosen)),
      handler(gameHandler),
      texts(textsApi) {
  InitializeFromSave();
}

LocalNotificationsManager::~LocalNotificationsManager() {
  EndLifetime();
}

// Only a stored 0 switches notifications off; a player with no saved choice counts as switched on.
void LocalNotificationsManager::InitializeFromSave() {
  isDisabled = preferences.HasKey(EnabledKey) && preferences.GetInt(EnabledKey) == 0;
  LogInfo(std::string("InitializeFromSave - isDisabled set to: ") + (isDisabled ? "True" : "False"));
}

void LocalNotificationsManager::Save() {
  preferences.SetInt(EnabledKey, isDisabled ? 0 : 1);
}

Task<> LocalNotificationsManager::Initialize() {
  if (isInitialized) {
    LogError("EngineLocalNotificationsManager already initialized");
    co_return;
  }
  if (!settings.UseCustomInitializeMethodInHandler) {
    service.Initialize(settings.Channel);
  } else if (handler) {
    handler->CustomInitialize();
  } else {
    ReportError("Custom initialization is used but handler is null!");
  }
  if (settings.RequestPermissionAutomatically) {
    InitializeFromSave();
    if (!isDisabled) {
      // isInitialized is still false here, so the flow must be forced or it would stop at its
      // first check. The wait also holds back the end of Initialize, and until then scheduling is
      // dropped.
      co_await RunPermissionFlow(nullptr, true, {}, true);
    }
  }
  if (settings.ReceiveNotificationWhenInForeground) {
    service.SetArrivedInForeground([this](const PlatformNotification& arrived) {
      if (!handler) {
        ReportError("localNotificationHandler handler is null, notification will not be processed");
        return;
      }
      handler->AppStartedOrResumedThroughNotification(
          LocalNotification::CreateNew(arrived.Title, arrived.Text, texts).SetData(arrived.IntentData));
    });
  }
  LogInfo("Initialization finished");
  isInitialized = true;
  // A start counts as a resume, and the flag has to be set first because OnPause returns early
  // without it.
  OnPause(false);
}

void LocalNotificationsManager::OnPause(bool paused) {
  if (!isInitialized) {
    return;
  }
  if (paused) {
    if (handler) {
      handler->AppWillSuspendOrQuit(*this);
    }
    return;
  }
  if (settings.CheckForLastRespondedNotificationAutomatically && handler) {
    if (const auto responded = service.LastResponded()) {
      handler->AppStartedOrResumedThroughNotification(
          LocalNotification::CreateNew(responded->Title, responded->Text, texts).SetData(responded->IntentData));
    }
  }
  // With this setting on, a resume also drops what the handler scheduled in the call just above,
  // so notifications have to be scheduled again on the way out, in AppWillSuspendOrQuit.
  if (settings.ClearNotificationOnAppResume) {
    LogInfo("OnApplicationResume - clearing all notifications");
    service.CancelAllDelivered();
    service.CancelAllScheduled();
  }
}

Task<> LocalNotificationsManager::RequestPermission() {
  if (!isInitialized) {
    ReportError("EngineLocalNotificationsManager is not initialized");
    co_return;
  }
  co_await service.RequestPermission();
}

bool LocalNotificationsManager::CheckPermission() const {
  if (!isInitialized) {
    ReportError("EngineLocalNotificationsManager is not initialized");
    return false;
  }
  return service.Permission() == NotificationPermission::Allowed;
}

bool LocalNotificationsManager::IsEnabledAndHasPermission() const {
  return CheckPermission() && !isDisabled;
}

bool LocalNotificationsManager::HasPermissionFlowAlreadyStartedFrom(const std::string& place) const {
  return preferences.HasKey(PlacePrefix + place);
}

Task<> LocalNotificationsManager::RunPermissionFlow(CustomRequest customRequest, bool openSettingsIfNeeded,
                                                    std::string place, bool forceFlow) {
  if (!isInitialized && !forceFlow) {
    LogError("RunPermissionFlow - EngineLocalNotificationsManager is not initialized");
    co_return;
  }
  const auto limit = settings.NumberOfCustomPrequestDialogDisplayes;
  // The count covers flows that had a custom request, but the check stops the ones without as
  // well. With a limit of 2, counts 0 and 1 pass and 2 stops; a limit of 0 stops every flow, and a
  // negative one skips the check.
  if (limit >= 0 && preferences.GetInt(AskedKey) >= limit) {
    LogInfo("RunPermissionFlow - will not started - number of custom popup dialog displays exceeded the limit");
    co_return;
  }
  if (!handler) {
    LogError("RunPermissionFlow - localNotificationHandler is null, cannot ask for application permission request");
  }
  // Read before the move below, which may leave customRequest empty.
  const bool hadCustomRequest = static_cast<bool>(customRequest);
  const auto allowed = co_await PlatformFlow(std::move(customRequest), openSettingsIfNeeded, place);
  if (hadCustomRequest) {
    preferences.SetInt(AskedKey, preferences.GetInt(AskedKey) + 1);
  }
  if (!place.empty()) {
    preferences.SetInt(PlacePrefix + place, 1);
  }
  // A refusal also saves the player's switch as off, and so does a flow that ended at the system
  // settings, since PlatformFlow answers false there without waiting for a choice.
  if (!allowed) {
    isDisabled = true;
    Save();
  }
}

// Goes through up to three stages: the current permission, the game's own request, then the system
// dialog or the settings page. The request and the place are taken by value because the coroutine
// uses them after it has been suspended, when a caller's temporaries may be gone.
Task<bool> LocalNotificationsManager::PlatformFlow(CustomRequest customRequest, bool openSettings, std::string place) {
  LogInfo("RunPermissionFlow - start running permission flow for android");
  auto status = service.Permission();
  LogInfo("RunPermissionFlow - resolved permission status " + std::string(boost::describe::enum_to_string(status, "")));
  if (status == NotificationPermission::Allowed) {
    LogInfo("RunPermissionFlow - permission flow will not started - permission status is ALLOWED");
    co_return true;
  }
  if (customRequest && !co_await customRequest()) {
    LogInfo(
        "RunPermissionFlow - permission flow WILL NOT continue - user declined requestin custom application request");
    if (handler) {
      // The first flag is the player's answer to the game, the second the system's: false and
      // false here, true and the dialog's result further down. The handler hears nothing when
      // permission was already there or the settings are opened.
      handler->AppPermissionSet(false, false, place);
    }
    co_return false;
  }
  status = service.Permission();
  if (status == NotificationPermission::NotRequested) {
    LogInfo("RunPermissionFlow - permission is NotRequested - system dialog will should appear");
    const auto answer = co_await service.RequestPermission();
    LogInfo("RunPermissionFlow - permission after user decision on system dialog " +
            std::string(boost::describe::enum_to_string(answer, "")));
    const bool granted = answer == PermissionRequestStatus::Granted;
    if (handler) {
      handler->AppPermissionSet(true, granted, place);
    }
    co_return granted;
  }
  if (openSettings) {
    LogInfo("RunPermissionFlow - opening application settings");
    service.OpenSettings();
  } else {
    LogError("RunPermissionFlow - will not do anything!!!");
  }
  co_return false;
}

Task<bool> LocalNotificationsManager::SetEnabled(bool enabled, std::string place) {
  if (!isInitialized) {
    ReportError("EngineLocalNotificationsManager is not initialized");
    co_return false;
  }
  if (enabled) {
    co_await PlatformFlow(nullptr, true, place);
  }
  // The player's wish is saved whatever the flow answered: switching on with permission refused
  // stores 1 and still returns false. Unlike RunPermissionFlow, this leaves the count of requests
  // and the places untouched.
  isDisabled = !enabled;
  Save();
  co_return IsEnabledAndHasPermission();
}

void LocalNotificationsManager::Send(const LocalNotification& notification, DateTime when) {
  service.Send({.Title = notification.Title(),
                .Text = notification.Text(),
                .SmallIcon = notification.SmallIconId,
                .LargeIcon = notification.LargeIconId,
                .BigPicture = notification.BigPictureId,
                .IntentData = notification.GetSerializedData(),
                .FireTime = when,
                .Channel = settings.Channel.Id});
}

void LocalNotificationsManager::ScheduleNotificationAt(const LocalNotification& notification, DateTime when) {
  if (!isInitialized || isDisabled) {
    return;
  }
  // The id is read for the log line alone; a notification without data is still sent, after
  // GetData has reported an error.
  LogInfo("ScheduleNotificationAt android - localNotification id: " + notification.GetData("id") +
          " title: " + notification.Title() + " when: " + when.ToString());
  Send(notification, when);
}

void LocalNotificationsManager::ScheduleNotificationAfter(const LocalNotification& notification, TimeSpan after) {
  if (!isInitialized || isDisabled) {
    return;
  }
  LogInfo("ScheduleNotificationAfter android - localNotification id: " + notification.GetData("id") +
          " title: " + notification.Title() + " after minutes: " + std::to_string(after.TotalMinutes()));
  // The delay is counted from the present UTC time: 90 minutes asked for at 10:00 UTC give a fire
  // time of 11:30 UTC.
  Send(notification, clock.UtcNow() + after);
}

}  // namespace Tavrin::LocalNotifications
