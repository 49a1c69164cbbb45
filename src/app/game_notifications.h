// The game's local notifications as the running game has them: the platform's service (or, where the program gives
// none, one that shows nothing), the manager that holds the player's switch and the permission, and the game's handler
// that schedules the periodic notifications each time the player leaves.
#pragma once

#include <memory>

#include "base/clock.h"
#include "client/notifications/trains_local_notification_handler.h"
#include "framework/services/local_notifications.h"
#include "platform/notifications.h"

namespace Tavrin {
class Preferences;
}

namespace Tavrin::Lumex {

class GameNotifications {
 public:
  // The service, when given, must outlive this.
  GameNotifications(INotificationService* platform, Preferences& preferences, const IClock& clock,
                    TrainsLocalNotificationHandler::Sources sources, const ITextsApi* texts);
  ~GameNotifications();

  Task<> Initialize() { return manager->Initialize(); }
  void OnPause(bool paused) { manager->OnPause(paused); }
  const std::shared_ptr<LocalNotifications::LocalNotificationsManager>& Manager() const { return manager; }

 private:
  class SilentBus;

  std::unique_ptr<SilentBus> silentBus;
  std::unique_ptr<DesktopNotifications> ownService;
  TrainsLocalNotificationHandler handler;
  std::shared_ptr<LocalNotifications::LocalNotificationsManager> manager;
};

}  // namespace Tavrin::Lumex
