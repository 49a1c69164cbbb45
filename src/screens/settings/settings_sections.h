// The sections of the settings dialog: music and sound, the frame-rate limit, the language, the player's id and
// notifications. Each acts only through the service that owns its setting, which also keeps it across runs.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include <boost/describe.hpp>

#include "base/async/event.h"
#include "base/types/ref.h"
#include "engine/ui/widgets.h"
#include "screens/settings/settings_dialog.h"

namespace Tavrin {
class FramerateManager;
namespace Audio {
class AudioManager;
class AudioPlayer;
}  // namespace Audio
namespace LocalNotifications {
class LocalNotificationsManager;
}
}  // namespace Tavrin

namespace Tavrin::Lumex {

// A switch whose state is a number: 0 on, 1 off. Code shows a state without being told of it; the player's changes
// reach the one action hooked.
class UIToggleButton : public Behaviour {
 public:
  void PlayToggle(int state);
  int State() const;
  // Replaces the action before.
  void AddEventTriggerToggle(std::function<void(int state)> action);
  void SetInteractable(bool interactable);
  // Acts as a tap by the player.
  void Tap();

 protected:
  void Awake() override;

 private:
  Toggle& Control() const;

  Subscription changed;
};

class AudioSettingsComponent final : public ASettingsComponent {
 public:
  Ref<Slider> musicSlider;
  Ref<Slider> soundsSlider;
  Ref<UIToggleButton> musicToggle;
  Ref<UIToggleButton> soundsToggle;

  void InitializeData() override;
  void InitializeEvents() override;
  void OnClear() override;

 private:
  void Show(Audio::AudioPlayer& player, Slider& slider, UIToggleButton& toggle) const;
  void OnSlider(Audio::AudioPlayer& player, UIToggleButton& toggle, float volume) const;
  void OnToggle(Audio::AudioPlayer& player, Slider& slider, int state, bool music) const;

  std::shared_ptr<Audio::AudioManager> audioManager;
  std::shared_ptr<IGameAnalytics> analytics;
  Subscription musicMoved;
  Subscription soundsMoved;
};
BOOST_DESCRIBE_STRUCT(AudioSettingsComponent, (), (musicSlider, soundsSlider, musicToggle, soundsToggle))

class FpsSettingsComponent final : public ASettingsComponent {
 public:
  Ref<UIToggleButton> fpsLimiterToggle;
  Ref<Dropdown> fpsSelector;

  void InitializeData() override;
  void InitializeEvents() override;
  void OnClear() override;

 private:
  void OnLimiter(int state);
  void OnSelector(int option);

  std::shared_ptr<FramerateManager> framerateManager;
  std::shared_ptr<IGameAnalytics> analytics;
  Subscription selected;
};
BOOST_DESCRIBE_STRUCT(FpsSettingsComponent, (), (fpsLimiterToggle, fpsSelector))

class LocalizationSettingsComponent final : public ASettingsComponent {
 public:
  Ref<Dropdown> languageSelector;

  void InitializeData() override;
  void InitializeEvents() override;
  void OnClear() override;

  // The change under way, for callers that wait for it.
  const std::optional<Task<>>& Change() const { return change; }

 private:
  Task<> OnLanguage(int option);

  // Option index to the language's name.
  std::map<int, std::string> options;
  std::shared_ptr<ITextsApi> texts;
  std::shared_ptr<IGameAnalytics> analytics;
  Subscription selected;
  std::optional<Task<>> change;
};
BOOST_DESCRIBE_STRUCT(LocalizationSettingsComponent, (), (languageSelector))

class PlayerIdSettingsComponent final : public ASettingsComponent {
 public:
  Ref<Label> playerIdTextbox;

  void InitializeData() override;
};
BOOST_DESCRIBE_STRUCT(PlayerIdSettingsComponent, (), (playerIdTextbox))

class NotificationSettingsComponent final : public ASettingsComponent {
 public:
  // Where the system's permission is asked from.
  static constexpr const char* PermissionPlace = "permissionPlaceSettings";

  Ref<UIToggleButton> toggle;

  void InitializeComponent(std::shared_ptr<SettingsDialogData> data) override;
  void OnClear() override {}

  Task<> SetNotifications(int state);
  // The last switch under way, for callers that wait for it.
  const std::optional<Task<>>& Switching() const { return switching; }

 private:
  std::shared_ptr<LocalNotifications::LocalNotificationsManager> localNotificationsManager;
  std::optional<Task<>> switching;
};
BOOST_DESCRIBE_STRUCT(NotificationSettingsComponent, (), (toggle))

}  // namespace Tavrin::Lumex
