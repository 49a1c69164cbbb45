/*
 * Fills the dialog at each opening and runs its account, privacy and quality controls. OnShow
 * looks up the services again, then sets up the sections and its own buttons, leaving hidden what
 * lacks a service. Button presses lead either to a confirmation popup, whose answers start the
 * next step, or straight to a coroutine held by RunFlow. The account flows meet in MoveProgress
 * and end in a navigation reload once the account has changed. They use the account services
 * without testing them again, so they rely on the checks that decide which buttons show.
 */
#include "screens/settings/settings_dialog.h"

#include "client/level/player_level_api.h"
#include "client/user/user_api.h"
#include "framework/content/local_storage.h"
#include "framework/host/common_locator.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/settings/settings_sections.h"
#include "sdk/core/core.h"
#include "sdk/privacy/consent.h"
#include "sdk/texts/localization_extension.h"
#include "widgets/dialogs/confirmation_dialog.h"
#include "widgets/dialogs/toast_manager.h"
#include "widgets/dynamic_quality_settings.h"
#include "widgets/widget_types.h"

namespace Tavrin::Lumex {

namespace {

// Looks the service up afresh in the global locator at each call. The result may be empty, so
// callers test it before use or hide the control that needs it.
template <typename T>
std::shared_ptr<T> Find() {
  return CommonLocator::Global().TryGet<T>();
}

// The logger is made at the first call and kept from then on, so nothing is looked up during
// static initialisation.
Logger& SettingsLog() {
  static Logger logger = LogManager::GetLogger("Settings");
  return logger;
}

// For a button whose text is a localization key, which the popup still has to translate; Written
// is for text that is already final.
ConfirmationDialogActionData Keyed(const char* key, std::function<void()> action) {
  return {.AlreadyLocalized = false, .ButtonText = key, .Action = std::move(action)};
}

// Takes text put together at run time, such as a level label with its number. The flag keeps it
// from being looked up as a key.
ConfirmationDialogActionData Written(std::string text, std::function<void()> action) {
  return {.AlreadyLocalized = true, .ButtonText = std::move(text), .Action = std::move(action)};
}

// Replaces every occurrence of the tag. The search resumes behind the inserted value, so a value
// that contains the tag is not replaced again. With "{level}" and "12", "Level {level}!" matches
// at 6, becomes "Level 12!", and the search goes on from 8.
std::string Replace(std::string text, std::string_view tag, const std::string& value) {
  for (auto at = text.find(tag); at != std::string::npos; at = text.find(tag, at + value.size())) {
    text.replace(at, tag.size(), value);
  }
  return text;
}

}  // namespace

// An unset value is sent as 0 or as an empty string, the same as music or sound switched off. A
// change of the frame rate to 60 gives V1 = 0, V2 = 0, V3 = 60 and an empty S1.
std::optional<Kestro::InternalAnalyticsEvent> GameSettingsChangesAnalyticsEvent::ToInternalEvent() const {
  return Kestro::InternalAnalyticsEvent{.Category = "Screens",
                                        .Subcategory = "Settings",
                                        .Action = "GameSettingsChanged",
                                        .V1 = Music.value_or(false) ? 1 : 0,
                                        .V2 = Sounds.value_or(false) ? 1 : 0,
                                        .V3 = Fps.value_or(0),
                                        .S1 = Language,
                                        .S4 = SessionId};
}

// Startup is tested before SignIn is reached through it, so the order of the operands matters.
// PlayerLevel is not required: SignUp falls back to level 1 without it.
bool SettingsAccountServices::CanSignIn() const {
  return Account && Startup && Startup->SignIn.IsAvailable() && User && Navigation;
}

// Asks for no platform sign-in, so a guest can delete the account too, on any server type but the
// in-process one.
bool SettingsAccountServices::CanDeleteAccount() const {
  return Account && Startup && Startup->ServerType != SettingsDialog::InProcessServerType && User && Navigation;
}

bool SettingsAccountServices::CanChangeConsent() const {
  return Consent != nullptr;
}

// Without a texts service the key itself is shown, so labels are never left blank for want of
// translations.
std::string SettingsDialog::Text(const std::string& key) const {
  return textsApi ? textsApi->GetText(key) : key;
}

// There is one slot: emplace destroys the Task held before and stores the new one, which Flow()
// then hands to callers that wait.
void SettingsDialog::RunFlow(Task<> work) {
  flow.emplace(std::move(work));
}

// Suspends at most once, for the fonts; the sections and buttons are set up only after that, in
// one go.
Task<> SettingsDialog::OnShow(std::shared_ptr<SettingsDialogData> data) {
  textsApi = Find<ITextsApi>();
  dynamicQualitySettings = Find<DynamicQualitySettings>();
  account = SettingsAccountServices{.Account = Find<AccountManager>(),
                                    .Startup = Find<SettingsPlatform>(),
                                    .User = Find<UserApi>(),
                                    .PlayerLevel = Find<PlayerLevelApi>(),
                                    .Navigation = Find<ViewVortexManager>(),
                                    .Consent = Ombrel::Core::GetService<Ombrel::IConsentService>()};
  dialogData = data;
  // The list holds plain pointers owned by the sections object, so it is rebuilt at each opening
  // rather than added to. Behaviours that are not sections are passed over by the cast.
  settingsComponents.clear();
  for (const auto& behaviour : componentsObject->Behaviours()) {
    if (auto* section = dynamic_cast<ASettingsComponent*>(behaviour.get())) {
      settingsComponents.push_back(section);
    }
  }

  // Every language's name in its own script.
  if (const auto fonts = Ombrel::Core::GetService<Ombrel::ILocalizationExtensionService>()) {
    try {
      co_await fonts->SetupFallbackFonts(Ombrel::ExistingFonts::Keep, Ombrel::FontsToAdd::All);
    } catch (const std::exception&) {
      // A font failure is only logged; the dialog still opens with the fonts it has.
      SettingsLog().Error("The fallback fonts could not be loaded", std::current_exception());
    }
  }

  // Three separate passes, so that each step is finished for all sections before the next begins.
  // A section's InitializeEvents can therefore count on every other section having its dialog data
  // and its own data.
  for (auto* section : settingsComponents) {
    section->InitializeComponent(dialogData);
  }
  for (auto* section : settingsComponents) {
    section->InitializeData();
  }
  for (auto* section : settingsComponents) {
    section->InitializeEvents();
  }

  // RefreshSignButton reads through Account, so the button is filled in only where sign-in is
  // possible; elsewhere both buttons stay hidden and without a handler.
  const bool canSignIn = account.CanSignIn();
  signButton->Object().SetActive(canSignIn);
  switchAccountButton->Object().SetActive(canSignIn);
  if (canSignIn) {
    RefreshSignButton(account.Account->IsPlatformLogin());
    switchAccountButton->AddEventTrigger([this] { OnSwitchAccount(); });
    switchAccountButton->SetLabel(Text(SettingsTexts::SwitchAccount));
  }
  deleteUserButton->Object().SetActive(account.CanDeleteAccount());
  deleteUserButton->AddEventTrigger([this] { OnDeleteAccount(); });
  deleteUserButton->SetState(UIButtonState::Default);
  deleteUserButton->SetLabel(Text(SettingsTexts::DeleteAccount));

  SetupQualitySettings();

  toSButton->Object().SetActive(account.CanChangeConsent());
  toSButton->AddEventTrigger([this] { OnToSShowHandler(); });
  toSButton->SetLabel(Text(SettingsTexts::Privacy));

  versionText->Object().SetActive(account.Startup != nullptr);
  if (account.Startup) {
    versionText->SetText(Text(SettingsConstants::TEXT_VERSION) + " " + account.Startup->ApplicationVersion);
  }
}

// Tells the sections of the last opening. The list itself stays filled until the next OnShow, so
// Sections() still answers after closing.
void SettingsDialog::OnClear() {
  for (auto* section : settingsComponents) {
    section->OnClear();
  }
}

// The three buttons show or hide together. The early return also leaves them without handlers,
// which is why ChangeQuality can use the service unchecked.
void SettingsDialog::SetupQualitySettings() {
  UIButton* buttons[] = {lowQualityButton.Get(), mediumQualityButton.Get(), highQualityButton.Get()};
  for (UIButton* button : buttons) {
    button->Object().SetActive(dynamicQualitySettings != nullptr);
  }
  if (!dynamicQualitySettings) {
    return;
  }
  dynamicQualitySettings->OnSettingsOpened();
  lowQualityButton->AddEventTrigger([this] { ChangeQuality(DynamicQualityLevel::Low); });
  mediumQualityButton->AddEventTrigger([this] { ChangeQuality(DynamicQualityLevel::Medium); });
  highQualityButton->AddEventTrigger([this] { ChangeQuality(DynamicQualityLevel::High); });
  lowQualityButton->SetLabel(Text(SettingsTexts::QualityLow));
  mediumQualityButton->SetLabel(Text(SettingsTexts::QualityMedium));
  highQualityButton->SetLabel(Text(SettingsTexts::QualityHigh));
  SelectQuality();
}

// The selection is read back from the service instead of being taken from the argument, so the
// buttons show the level actually in force.
void SettingsDialog::ChangeQuality(DynamicQualityLevel level) {
  dynamicQualitySettings->SetQualitySettings(level, DynamicQualityTrigger::Manual);
  SelectQuality();
}

void SettingsDialog::SelectQuality() {
  const auto selected = dynamicQualitySettings->SelectedQualityLevel();
  const std::pair<UIButton*, DynamicQualityLevel> buttons[] = {{lowQualityButton.Get(), DynamicQualityLevel::Low},
                                                               {mediumQualityButton.Get(), DynamicQualityLevel::Medium},
                                                               {highQualityButton.Get(), DynamicQualityLevel::High}};
  // The button of the current level is disabled, which both marks it and stops it from being
  // chosen again. With Medium selected, Low and High are Default and Medium is Disabled.
  for (const auto& [button, level] : buttons) {
    button->SetState(level == selected ? UIButtonState::Disabled : UIButtonState::Default);
  }
}

// Sets label, colour and handler together from one flag, so the button's action matches what it
// shows: log out when connected, sign up when not.
void SettingsDialog::RefreshSignButton(bool isConnected) {
  signButtonImage->Object().SetActive(true);
  signButtonTopText->SetText(Text(SettingsTexts::GooglePlay));
  signButtonImage->SetImage(SettingsTexts::GooglePlayIcon);
  signButton->SetLabel(Text(isConnected ? SettingsTexts::Connected : SettingsTexts::Disconnected));
  if (isConnected) {
    signButton->AddEventTrigger([this] { OnLogOut(); });
  } else {
    signButton->AddEventTrigger([this] { OnSignUp(); });
  }
  signButton->SetColour(isConnected ? ButtonColour::Orange : ButtonColour::Blue);
}

// An absent action is passed on as an empty optional. Without a cancel action, cancelling just
// closes the popup. Show is detached, so the caller goes on without waiting for an answer; what
// follows an answer has to be in the actions. Without a dialog manager nothing is shown.
void SettingsDialog::ShowPopup(const std::string& header, const std::string& message,
                               std::optional<ConfirmationDialogActionData> positive,
                               std::optional<ConfirmationDialogActionData> neutral,
                               std::optional<ConfirmationDialogActionData> negative, std::function<void()> cancel) {
  auto data = std::make_shared<ConfirmationDialogData>();
  data->HeaderText = header;
  data->MessageText = message;
  data->PositiveAction = std::move(positive);
  data->NeutralAction = std::move(neutral);
  data->NegativeAction = std::move(negative);
  data->OnCancelAction = cancel ? std::move(cancel) : [this] { HideConfirmationDialog(); };
  if (DialogManager* dialogs = Manager()) {
    Detach(dialogs->Show<ConfirmationDialog>(std::move(data)));
  }
}

// The error's own text goes only to the log; the player sees the translated fallback, and only
// where there is a toast manager.
void SettingsDialog::ShowFailure(const std::string& error, const char* fallback) {
  SettingsLog().Warning(std::string(fallback) + ": " + error);
  if (const auto toasts = Find<ToastManager>()) {
    toasts->ShowToast(Text(fallback), ToastType::Error);
  }
}

void SettingsDialog::HideConfirmationDialog() {
  if (DialogManager* dialogs = Manager()) {
    dialogs->Hide();
  }
}

// The login source is reset before navigation reloads, so that the new start does not sign in from
// the old one. Needs Startup and Navigation.
void SettingsDialog::Reload() {
  HideConfirmationDialog();
  account.Startup->LoginProvider.ResetSource();
  account.Navigation->Reload();
}

void SettingsDialog::OnToSShowHandler() {
  if (!account.CanChangeConsent()) {
    return;
  }
  // The service is a parameter and not a capture: a coroutine copies its parameters into its
  // frame, while captures would die with the temporary lambda at the end of this statement.
  RunFlow([](std::shared_ptr<Ombrel::IConsentService> consent) -> Task<> {
    co_await consent->OpenConsentManagementAsync();
  }(account.Consent));
}

void SettingsDialog::OnLogOut() {
  ShowPopup(Text(SettingsTexts::ConfirmationHeader), SettingsTexts::LogoutWarning,
            Keyed(SettingsTexts::No, [this] { HideConfirmationDialog(); }), std::nullopt,
            Keyed(SettingsTexts::Yes, [this] { LogOut(); }));
}

void SettingsDialog::LogOut() {
  HideConfirmationDialog();
  account.Account->Logout();
  Reload();
}

void SettingsDialog::OnDeleteAccount() {
  ShowPopup(Text(SettingsTexts::ConfirmationHeader), SettingsTexts::DeleteMessage,
            Keyed(SettingsTexts::Cancel, [this] { HideConfirmationDialog(); }), std::nullopt,
            Keyed(SettingsTexts::DeleteButton, [this] { RunFlow(DeleteAccount()); }));
}

Task<> SettingsDialog::DeleteAccount() {
  HideConfirmationDialog();
  // The account goes only once the server has deleted it; a refusal keeps the player signed in and says so.
  const Result deleted = co_await account.User->DeleteUser();
  if (deleted.HasError()) {
    ShowFailure(deleted.Error, SettingsTexts::DeleteFailed);
    co_return;
  }
  account.Account->Logout();
  account.Startup->LoginProvider.ResetSource();
  if (DialogManager* dialogs = Manager()) {
    dialogs->Hide(*this);
  }
  account.Navigation->Reload();
}

void SettingsDialog::OnSignUp() {
  RunFlow(SignUp());
}

Task<> SettingsDialog::SignUp() {
  // The guest's id is kept per server type. Without it there is no progress to move, so the flow
  // ends before the platform is asked to sign in.
  const auto guestId = account.Startup->Storage.TryGetUserId(account.Startup->ServerType);
  if (!guestId) {
    ShowPopup(Text(SettingsTexts::SignInFailed), SettingsTexts::ConnectionFailed);
    co_return;
  }
  // The guest is given the same shape as a platform login, so that MoveProgress can take either
  // account on either side.
  const AccountManager::LoginResult guest{.Status = AccountManager::LoginStatus::Success,
                                          .AccountID = *guestId,
                                          .Type = std::string(LumexLoginProvider::GUEST_ACCOUNT_TYPE)};
  const AccountManager::LoginResult platform = co_await account.Account->LoginAsync(true);
  if (platform.Status == AccountManager::LoginStatus::Failed) {
    ShowPopup(SettingsTexts::SignUpFailedHeader, SettingsTexts::ConnectionFailed);
    co_return;
  }
  if (platform.Status == AccountManager::LoginStatus::Canceled) {
    co_return;
  }
  const AccountProfileResult profile =
      co_await account.User->GetAccountProfile({.AccountLinkId = platform.AccountID, .AccountLinkType = platform.Type});
  // A platform account without experience has no progress to lose, so the player is not asked and
  // the guest's progress moves at once. No popup is open here, hence false.
  if (profile.Experience <= 0) {
    co_await ContinueOnLocalProgress(guest, platform, false);
    co_return;
  }
  const std::int32_t theirs = account.PlayerLevel ? account.PlayerLevel->CalculateLevel(profile.Experience) : 1;
  const std::int32_t ours = account.PlayerLevel ? account.PlayerLevel->Level() : 1;
  const std::string level = Text(SettingsTexts::Level) + " ";
  // The first choice carries the platform account's level, the second the guest's. The actions
  // capture both logins by value, since this coroutine has ended by the time a button is pressed.
  // Dismissing the popup counts as Cancel, so the account id is cleared either way.
  ShowPopup(Text(SettingsTexts::AccountSelection),
            Replace(Text(SettingsTexts::PickProgress), "{level}", std::to_string(theirs)),
            Written(level + std::to_string(theirs),
                    [this, guest, platform] { RunFlow(ContinueOnSecondProgress(guest, platform)); }),
            Written(level + std::to_string(ours),
                    [this, guest, platform] { RunFlow(ContinueOnLocalProgress(guest, platform, true)); }),
            Keyed(SettingsTexts::Cancel, [this] { CancelSignUp(); }), [this] { CancelSignUp(); });
}

// LoginAsync has already run when the question appears, so backing out must clear the account id
// as well as close the popup.
void SettingsDialog::CancelSignUp() {
  account.Account->SetAccountID({});
  HideConfirmationDialog();
}

Task<> SettingsDialog::ContinueOnLocalProgress(AccountManager::LoginResult guest, AccountManager::LoginResult platform,
                                               bool hidePopup) {
  // The platform account is linked only where the guest's progress moved onto it.
  if (co_await MoveProgress(guest, platform, hidePopup)) {
    account.Navigation->Reload();
  }
}

// The roles are swapped against ContinueOnLocalProgress: the platform account is the source and
// the guest is the one moved. Only after success is the stored guest id removed, with the device
// key kept, and the platform id set, so that the reload starts on the platform account.
Task<> SettingsDialog::ContinueOnSecondProgress(AccountManager::LoginResult guest,
                                                AccountManager::LoginResult platform) {
  // Where nothing moved, the guest keeps playing on the progress they have.
  if (!co_await MoveProgress(platform, guest, true)) {
    co_return;
  }
  account.Startup->Storage.RemoveUserId(account.Startup->ServerType, RemoveDeviceKey::No);
  account.Account->SetAccountID(platform.AccountID);
  Reload();
}

// Both callers pass the account whose progress the player keeps as the source. The logins are
// taken by value, so they live in the coroutine's frame across the wait. The popup closes whether
// or not the move succeeds, before a failure toast appears.
Task<bool> SettingsDialog::MoveProgress(AccountManager::LoginResult source, AccountManager::LoginResult moving,
                                        bool hidePopup) {
  const Result moved = co_await account.User->MoveAccount(
      {.SourceAccount = {.AccountLinkId = source.AccountID, .AccountLinkType = source.Type},
       .MovingAccount = {.AccountLinkId = moving.AccountID, .AccountLinkType = moving.Type}});
  if (hidePopup) {
    HideConfirmationDialog();
  }
  if (moved.HasError()) {
    account.Account->SetAccountID({});
    ShowFailure(moved.Error, SettingsTexts::MoveFailed);
    co_return false;
  }
  co_return true;
}

void SettingsDialog::OnSwitchAccount() {
  RunFlow(SwitchAccount());
}

// The first login gives the account in use, the second lets the player pick. Picking the same one
// only brings a message; a different one reloads the game, and a cancelled choice changes nothing
// here.
Task<> SettingsDialog::SwitchAccount() {
  const AccountManager::LoginResult current = co_await account.Account->LoginAsync(false);
  const AccountManager::LoginResult fresh = co_await account.Account->LoginAsync(true);
  // Two answers without an account are no account signed in twice.
  if (fresh.Status == AccountManager::LoginStatus::Success && fresh.AccountID == current.AccountID) {
    ShowPopup(Text(SettingsTexts::SignIn), SettingsTexts::AlreadySignIn);
    co_return;
  }
  switch (fresh.Status) {
    case AccountManager::LoginStatus::Canceled:
      break;
    case AccountManager::LoginStatus::Failed:
      ShowPopup(Text(SettingsTexts::SignInFailed), SettingsTexts::ConnectionFailed);
      break;
    case AccountManager::LoginStatus::Success:
      Reload();
      break;
  }
}

// Registers the dialog together with its toggle button and section types, so that they can be
// found by type name.
void AddSettingsBehaviours(BehaviourTypes& types) {
  AddByTypeName<SettingsDialog, UIToggleButton, AudioSettingsComponent, FpsSettingsComponent,
                LocalizationSettingsComponent, PlayerIdSettingsComponent, NotificationSettingsComponent>(types);
}

}  // namespace Tavrin::Lumex
