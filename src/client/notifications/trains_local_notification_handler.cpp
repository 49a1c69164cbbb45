/*
 * Turns the periodic notification definitions into scheduled notifications when the app is
 * suspended or quits, and logs an analytics event when the app is opened through one. Definitions
 * and texts are fetched anew at each pause through the sources, so nothing is held between pauses.
 */
#include "client/notifications/trains_local_notification_handler.h"

#include <fmt/format.h>

#include "kernel/log/analytics_log.h"
#include "model/notifications/local_notification_definition.h"

namespace Tavrin::Lumex {

void TrainsLocalNotificationHandler::AppWillSuspendOrQuit(LocalNotifications::LocalNotificationsManager& manager) {
  logger.Debug("LocalNotifications - sending daily notifications");
  const VersionContent* content = sources.Definitions ? sources.Definitions() : nullptr;
  const ITextsApi* texts = sources.Texts ? sources.Texts() : nullptr;
  // With any of these missing nothing is scheduled at this pause; the next one tries again.
  if (content == nullptr || !content->Has<LocalNotificationDefinition>() || texts == nullptr) {
    return;
  }
  const auto definitions = content->GetAll<LocalNotificationDefinition>();
  logger.Debug(fmt::format("LocalNotifications - version contents: {}", definitions.size()));
  for (const auto& definition : definitions) {
    if (definition->Type != LocalNotificationDefinition::PeriodicType) {
      continue;
    }
    logger.Debug(fmt::format("LocalNotifications - sending periodic notification {}/{}", definition->Name,
                             definition->Time.ToString()));
    // The texts are passed in now, at the pause, not when the notification fires.
    auto notification = LocalNotifications::LocalNotification::CreateFromTemplate(definition->Template, texts);
    notification.SmallIconId = SmallIcon;
    notification.AppendData(DataKey, definition->Name);
    manager.ScheduleNotificationAfter(notification, definition->Time);
  }
}

void TrainsLocalNotificationHandler::AppStartedOrResumedThroughNotification(
    const LocalNotifications::LocalNotification& notification) {
  auto event = AnalyticsEvent::Make("System", "Startup", "NotificationClicked");
  // The event carries the notification's title, not the definition name stored under DataKey.
  event.S1 = notification.Title();
  AnalyticsLog::Event(event);
}

}  // namespace Tavrin::Lumex
