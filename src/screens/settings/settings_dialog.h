// The settings dialog: music and sound, the frame-rate limit, the language, the graphics quality, the player's id,
// notifications, the privacy choices and the player's account. The dialog itself holds the account, quality and
// privacy controls; every other part is a section, a behaviour on the dialog's sections object, driven through the
// same four calls at each opening and closing. A new language and every change of account reload the game, back
// through the loading screen, which signs in and loads everything anew.
//
// A control whose service this machine lacks is left out: the platform account and account switching where there is
// no platform sign-in, the privacy choices where the library has no consent service, and account deletion on the
// in-process server, which keeps no accounts to delete.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "engine/scene/behaviour_types.h"
#include "kernel/log/analytics_event.h"
#include "screens/loading/account_manager.h"
#include "sdk/privacy/consent.h"
#include "widgets/dialogs/confirmation_dialog.h"

namespace Tavrin {
class ViewVortexManager;
}  // namespace Tavrin

namespace Tavrin::Lumex {

class UserApi;
class PlayerLevelApi;
class DynamicQualitySettings;
class IGameAnalytics;
enum class DynamicQualityLevel : std::int32_t;

namespace SettingsConstants {
inline constexpr int TOGGLE_ON = 0;
inline constexpr int TOGGLE_OFF = 1;
inline constexpr int FPS_OPTION_1 = 30;
inline constexpr int FPS_OPTION_2 = 60;
inline constexpr const char* TEXT_VERSION = "UI/Settings/Version";
inline constexpr const char* TEXT_PLAYER_ID = "UI/Settings/PlayerId";
}  // namespace SettingsConstants

namespace SettingsTexts {
inline constexpr const char* GooglePlay = "UI/Settings/GooglePlay";
inline constexpr const char* Connected = "UI/Settings/Connected";
inline constexpr const char* Disconnected = "UI/Settings/Disconnected";
inline constexpr const char* ConfirmationHeader = "UI/Settings/Delete/ConfirmationHeader";
inline constexpr const char* LogoutWarning = "UI/Settings/LogoutFromGoogleWarning";
inline constexpr const char* DeleteMessage = "UI/Settings/Delete/ConfirmationMessage";
inline constexpr const char* DeleteButton = "UI/Settings/Delete/DeleteButton";
inline constexpr const char* DeleteFailed = "UI/Settings/Delete/Failed";
inline constexpr const char* MoveFailed = "UI/Account/MoveFailed";
inline constexpr const char* No = "UI/Buttons/No";
inline constexpr const char* Yes = "UI/Buttons/Yes";
inline constexpr const char* Cancel = "UI/Buttons/Cancel";
inline constexpr const char* SignInFailed = "UI/Account/SignInFailed";
inline constexpr const char* ConnectionFailed = "UI/Account/ConnectionFailed";
inline constexpr const char* SignUpFailedHeader = "Sign in failed";
inline constexpr const char* AccountSelection = "UI/Account/AccountSelection";
inline constexpr const char* PickProgress = "UI/Account/AccountSelectionPickProgress";
inline constexpr const char* Level = "UI/Account/Level";
inline constexpr const char* SignIn = "UI/Account/SignIn";
inline constexpr const char* AlreadySignIn = "UI/Account/AlreadySignIn";
inline constexpr const char* GooglePlayIcon = "google_play_icon";
inline constexpr const char* QualityLow = "UI/Settings/Quality/Low";
inline constexpr const char* QualityMedium = "UI/Settings/Quality/Medium";
inline constexpr const char* QualityHigh = "UI/Settings/Quality/High";
inline constexpr const char* SwitchAccount = "UI/Settings/SwitchAccount";
inline constexpr const char* Privacy = "UI/Settings/Privacy";
inline constexpr const char* DeleteAccount = "UI/Settings/Delete/Button";
}  // namespace SettingsTexts

struct SettingsDialogData : ADialogData {
  static constexpr const char* Key = "Popup_Settings";
  std::string AssetKey() const override { return Key; }

  // The player's unique identifier.
  std::string UserId;
};

// One change in the settings dialog; exactly one of its values is set.
struct GameSettingsChangesAnalyticsEvent : Kestro::AnalyticsEventOf<GameSettingsChangesAnalyticsEvent> {
  static constexpr std::string_view Name = "game_settings_changed";

  std::optional<bool> Music;
  std::optional<bool> Sounds;
  std::optional<std::int32_t> Fps;
  std::string Language;

  std::optional<Kestro::InternalAnalyticsEvent> ToInternalEvent() const override;
};
BOOST_DESCRIBE_STRUCT(GameSettingsChangesAnalyticsEvent, (Kestro::AAnalyticsEvent), (Music, Sounds, Fps, Language))

// A section of the settings dialog, told of each opening in three steps, and of the closing.
class ASettingsComponent : public Behaviour {
 public:
  virtual void InitializeComponent(std::shared_ptr<SettingsDialogData> data) { dialogData = std::move(data); }
  virtual void InitializeData() {}
  virtual void InitializeEvents() {}
  virtual void OnClear() {}

 protected:
  std::shared_ptr<SettingsDialogData> dialogData;
};

// The machine's side of the account: where guest ids are kept, the platform's sign-in, the login that the next
// connection takes, and which server and version the game runs.
struct SettingsPlatform {
  LocalStorageHelper& Storage;
  ISignInPlatform& SignIn;
  LumexLoginProvider& LoginProvider;
  std::string ServerType;
  std::string ApplicationVersion;
};

// What the account flows work with, found in the locator at each opening; a missing part leaves out what needs it.
struct SettingsAccountServices {
  std::shared_ptr<AccountManager> Account;
  std::shared_ptr<SettingsPlatform> Startup;
  std::shared_ptr<UserApi> User;
  std::shared_ptr<PlayerLevelApi> PlayerLevel;
  std::shared_ptr<ViewVortexManager> Navigation;
  // The library's consent service, whose management view lets the player change their choices.
  std::shared_ptr<Ombrel::IConsentService> Consent;

  bool CanSignIn() const;
  bool CanDeleteAccount() const;
  bool CanChangeConsent() const;
};

class SettingsDialog : public ADialogOf<SettingsDialogData> {
 public:
  // The server type whose in-process server keeps no accounts to delete.
  static constexpr const char* InProcessServerType = "offline";

  Ref<SceneObject> componentsObject;
  Ref<UIButton> toSButton;
  Ref<UIButton> signButton;
  Ref<Label> signButtonTopText;
  Ref<Image> signButtonImage;
  Ref<UIButton> deleteUserButton;
  Ref<UIButton> switchAccountButton;
  Ref<UIButton> lowQualityButton;
  Ref<UIButton> mediumQualityButton;
  Ref<UIButton> highQualityButton;
  Ref<Label> versionText;

  // The sections found at the last opening, in their order on the sections object.
  const std::vector<ASettingsComponent*>& Sections() const { return settingsComponents; }

  void OnToSShowHandler();
  void OnDeleteAccount();
  void OnLogOut();
  void OnSignUp();
  void OnSwitchAccount();
  void ChangeQuality(DynamicQualityLevel level);
  void RefreshSignButton(bool isConnected);

  // The running account flow, for callers that wait for it.
  const std::optional<Task<>>& Flow() const { return flow; }

 protected:
  Task<> OnShow(std::shared_ptr<SettingsDialogData> data) override;
  void OnClear() override;

 private:
  void SetupQualitySettings();
  void SelectQuality();
  void HideConfirmationDialog();
  void Reload();
  void LogOut();
  void CancelSignUp();
  Task<> DeleteAccount();
  Task<> SignUp();
  Task<> SwitchAccount();
  Task<> ContinueOnLocalProgress(AccountManager::LoginResult guest, AccountManager::LoginResult platform,
                                 bool hidePopup);
  Task<> ContinueOnSecondProgress(AccountManager::LoginResult guest, AccountManager::LoginResult platform);
  // Moves the progress of one account onto the other, closing the question first where asked; a refusal leaves the
  // player the guest they were and is told. Whether the progress moved.
  Task<bool> MoveProgress(AccountManager::LoginResult source, AccountManager::LoginResult moving, bool hidePopup);
  // The answer's error as the player reads it, with the flow's own text when it names none.
  void ShowFailure(const std::string& error, const char* fallback);
  void ShowPopup(const std::string& header, const std::string& message,
                 std::optional<ConfirmationDialogActionData> positive = {},
                 std::optional<ConfirmationDialogActionData> neutral = {},
                 std::optional<ConfirmationDialogActionData> negative = {}, std::function<void()> cancel = {});
  std::string Text(const std::string& key) const;
  void RunFlow(Task<> work);

  std::vector<ASettingsComponent*> settingsComponents;
  std::shared_ptr<SettingsDialogData> dialogData;
  std::shared_ptr<ITextsApi> textsApi;
  std::shared_ptr<DynamicQualitySettings> dynamicQualitySettings;
  SettingsAccountServices account;
  std::optional<Task<>> flow;
};
BOOST_DESCRIBE_STRUCT(SettingsDialog, (ADialog),
                      (componentsObject, toSButton, signButton, signButtonTopText, signButtonImage, deleteUserButton,
                       switchAccountButton, lowQualityButton, mediumQualityButton, highQualityButton, versionText))

void AddSettingsBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex
