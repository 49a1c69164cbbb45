// The settings a player changes stay changed: played through lumex-drive, the settings dialog is opened from the main
// map, the quality, notifications, music and frame-rate limit are switched, the game is closed, and the next start
// finds them as they were left, in the preferences and on the dialog.
#include <algorithm>

#include <boost/json/serialize.hpp>
#include <gmock/gmock.h>

#include "framework/host/frame_rate.h"
#include "framework/services/audio_manager.h"
#include "framework/services/local_notifications.h"
#include "platform/preferences.h"
#include "support/drive_play.h"
#include "widgets/dynamic_quality_settings.h"

namespace Tavrin::Testing {
namespace {

class SettingsRestart : public DrivePlay {
 protected:
  SettingsRestart() : DrivePlay(Captions::Unchecked) {}

  // The settings, opened from the map's button; the screen then, with no text key on it.
  JsonObject OpenSettings() {
    EXPECT_EQ(UntilMap(*drive).at("ok"), true) << drive->LogTail();
    Send("tap settings");
    Send("wait 1");
    return Look();
  }

  static std::optional<bool> Enabled(const JsonObject& screen, std::string_view name) {
    for (const JsonValue& target : screen.at("targets").as_array()) {
      const std::string_view shown = target.at("name").as_string();
      if (shown == name || shown.ends_with("/" + std::string(name))) {
        return target.at("enabled").as_bool();
      }
    }
    return std::nullopt;
  }
};

TEST_F(SettingsRestart, StayAsThePlayerLeftThem) {
  Start();
  // A new player is given the welcome gift and the level it reaches before the map.
  EXPECT_EQ(UntilShown(*drive, "GraphBasicRewardScreenState").at("ok"), true) << drive->LogTail();
  Send("tap claim");
  EXPECT_EQ(UntilShown(*drive, "LevelUpRewardScreenState").at("ok"), true) << drive->LogTail();
  Send("tap claim");
  JsonObject settings = OpenSettings();
  // A level other than the one the game chose for this machine.
  const std::pair<std::string, Lumex::DynamicQualityLevel> levels[] = {{"low", Lumex::DynamicQualityLevel::Low},
                                                                       {"medium", Lumex::DynamicQualityLevel::Medium},
                                                                       {"high", Lumex::DynamicQualityLevel::High}};
  const auto picked =
      std::ranges::find_if(levels, [&](const auto& level) { return Enabled(settings, level.first).value_or(false); });
  ASSERT_NE(picked, std::end(levels)) << boost::json::serialize(settings);
  Send("tap " + picked->first);
  Send("tap notificationsToggle");
  Send("tap musicToggle");
  Send("tap fpsToggle");
  Send("wait 1");
  EXPECT_EQ(Enabled(Send("screen"), picked->first), false) << "the chosen level is the one that cannot be chosen again";
  Quit();

  Preferences saved(folder.Path() / "save" / "preferences.json");
  EXPECT_EQ(saved.GetInt(std::string(Lumex::DynamicQualitySettings::QualityKey), -1), static_cast<int>(picked->second));
  // Notifications start on, where the system allows them; the tap switched them off.
  EXPECT_EQ(saved.GetInt(LocalNotifications::LocalNotificationsManager::EnabledKey, -1), 0);
  EXPECT_EQ(saved.GetInt(Audio::AudioConstants::MusicToggleKey, -1), 0);
  EXPECT_EQ(saved.GetInt(Audio::AudioConstants::SoundsToggleKey, -1), 1);
  EXPECT_EQ(saved.GetInt(FramerateManager::LimitingKey, -1), 1);

  Start();
  settings = OpenSettings();
  for (const auto& [name, level] : levels) {
    EXPECT_EQ(Enabled(settings, name), name != picked->first) << name;
  }
  Send("tap notificationsToggle");
  Send("wait 1");
  Quit();
  EXPECT_EQ(Preferences(folder.Path() / "save" / "preferences.json")
                .GetInt(LocalNotifications::LocalNotificationsManager::EnabledKey, -1),
            1);
}

}  // namespace
}  // namespace Tavrin::Testing
