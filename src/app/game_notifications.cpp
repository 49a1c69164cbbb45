#include "app/game_notifications.h"

namespace Tavrin::Lumex {

// Where the program has no desktop service: the notifications come due and are shown to nobody.
class GameNotifications::SilentBus final : public INotificationBus {
 public:
  void Show(int /*key*/, const PlatformNotification& /*notification*/) override {}
  void Hide(int /*key*/) override {}
  void SetActivated(std::function<void(int key)> /*activated*/) override {}
};

GameNotifications::GameNotifications(INotificationService* platform, Preferences& preferences, const IClock& clock,
                                     TrainsLocalNotificationHandler::Sources sources, const ITextsApi* texts)
    : handler(std::move(sources)) {
  if (platform == nullptr) {
    silentBus = std::make_unique<SilentBus>();
    ownService = std::make_unique<DesktopNotifications>(clock, *silentBus);
    platform = ownService.get();
  }
  manager = std::make_shared<LocalNotifications::LocalNotificationsManager>(
      *platform, preferences, clock,
      LocalNotifications::LocalNotificationsSettings{.CheckForLastRespondedNotificationAutomatically = true}, &handler,
      texts);
}

GameNotifications::~GameNotifications() = default;

}  // namespace Tavrin::Lumex
