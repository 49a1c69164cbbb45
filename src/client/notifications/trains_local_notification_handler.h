// The game's side of local notifications: whenever the player leaves the game it schedules each periodic
// notification of the game definitions, to fire its time later, and it reports to the core event log a notification
// that the player came back through.
#pragma once

#include <functional>

#include "framework/content/version_content.h"
#include "framework/services/local_notifications.h"
#include "framework/services/log_manager.h"
#include "sdk/texts/texts.h"

namespace Tavrin::Lumex {

class TrainsLocalNotificationHandler final : public LocalNotifications::ILocalNotificationHandler {
 public:
  static constexpr const char* SmallIcon = "ic_train_simple";
  static constexpr const char* DataKey = "Key";

  // Where the definitions and the texts are found at each pause; either may be missing then.
  struct Sources {
    std::function<const VersionContent*()> Definitions;
    std::function<const ITextsApi*()> Texts;
  };

  explicit TrainsLocalNotificationHandler(Sources sources) : sources(std::move(sources)) {}

  void AppWillSuspendOrQuit(LocalNotifications::LocalNotificationsManager& manager) override;
  void AppStartedOrResumedThroughNotification(const LocalNotifications::LocalNotification& notification) override;

 private:
  Sources sources;
  Logger logger = LogManager::GetLogger("LocalNotifications");
};

}  // namespace Tavrin::Lumex
