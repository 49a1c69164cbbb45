// The settings dialog over a new game on the in-process server, with the game's own audio, frame-rate, quality,
// notification and account services behind it, as a player uses it.
#include <gmock/gmock.h>

#include "client/user/user_api.h"
#include "framework/content/local_storage.h"
#include "framework/host/frame_rate.h"
#include "framework/services/audio_manager.h"
#include "framework/services/local_notifications.h"
#include "platform/preferences.h"
#include "screens/screen_game.h"
#include "screens/settings/settings_sections.h"
#include "widgets/dynamic_quality_settings.h"

namespace Tavrin::Lumex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The system's side of notifications, with the player's answer to its permission request chosen by the test.
class ScriptedNotifications final : public INotificationService {
 public:
  void Initialize(const NotificationChannel& /*channel*/) override {}
  NotificationPermission Permission() const override { return permission; }
  Task<PermissionRequestStatus> RequestPermission() override {
    // The permission changes together with the answer, so Permission() agrees with the returned
    // status from then on.
    permission = Grants ? NotificationPermission::Allowed : NotificationPermission::Denied;
    return CompletedTask(Grants ? PermissionRequestStatus::Granted : PermissionRequestStatus::Denied);
  }
  void OpenSettings() override {}
  void Send(PlatformNotification notification) override { Sent.push_back(std::move(notification)); }
  // Sent therefore holds what was sent since the last cancelling, not everything ever sent.
  void CancelAllScheduled() override { Sent.clear(); }
  void CancelAllDelivered() override {}
  std::optional<PlatformNotification> LastResponded() const override { return std::nullopt; }
  void SetArrivedInForeground(std::function<void(const PlatformNotification&)> /*listener*/) override {}

  // Read at the moment of a request: changing it later does not alter a permission already given
  // or refused.
  bool Grants = true;
  NotificationPermission permission = NotificationPermission::NotRequested;
  std::vector<PlatformNotification> Sent;
};

// Adds nothing to its base. The type of its own gives it its own name, which the tests compare
// with Displayed() to see whether the game has reloaded.
class LoadingStandIn : public Testing::MainMapStandIn {
 public:
  using MainMapStandIn::MainMapStandIn;
};

// Every service the dialog acts through, as the program registers them.
struct SettingsServices {
  // The defaults describe a desktop without a platform account on an offline server;
  // AccountSettingsTest passes the opposite. The game must be complete by now, as its services,
  // navigation and texts are used here.
  explicit SettingsServices(Testing::ScreenGame& game, bool platformSignIn = false, std::string serverType = "offline")
      : game(game) {
    signIn.Available = platformSignIn;
    auto& locator = CommonLocator::Global();
    user = std::make_shared<UserApi>(*game.services);
    static_cast<void>(user->GetUser().Result());
    locator.Register(user);
    // The lent services are members of this struct, which goes on owning them, while Register()
    // takes shared pointers. The struct must therefore live as long as the dialog uses them.
    locator.Lend(quality);
    locator.Lend(audio);
    locator.Lend(framerate);
    locator.Lend(notifications);
    locator.Lend(account);
    // The version given here is what the dialog shows as "Version 1.2.3".
    locator.Register(std::make_shared<SettingsPlatform>(
        SettingsPlatform{storage, signIn, loginProvider, std::move(serverType), "1.2.3"}));
    locator.Lend(*game.navigation);
    audio.Initialize();
    framerate.Initialize();
    notifications.Initialize().Result();
    account.Initialize();
    game.navigation->RegisterDisplayable<LoadingStandIn>();
    game.navigation->RegisterLoadingDisplayable<LoadingStandIn>();
    game.ui.dialogs.SetTexts(game.texts.get());
  }

  // Shows the dialog and runs frames until it is there; the task's result is read only after
  // Settle(). The cancel action captures this struct, so the struct has to outlive the dialog.
  // Tests set up the services before this call when they check what the dialog shows at first.
  SettingsDialog& Open() {
    auto data = std::make_shared<SettingsDialogData>();
    data->HeaderText = "Settings";
    data->UserId = "player-7";
    data->OnCancelAction = [this] { game.ui.dialogs.Hide(); };
    auto shown = game.ui.dialogs.Show<SettingsDialog>(data, true);
    game.Settle();
    EXPECT_TRUE(shown.IsDone());
    return *shown.Result();
  }

  // Returns the first section that casts to the type asked for. A missing one throws, which fails
  // the test with a message instead of handing back a null to dereference.
  template <typename Section>
  Section& SectionOf(SettingsDialog& dialog) {
    for (auto* section : dialog.Sections()) {
      if (auto* found = dynamic_cast<Section*>(section)) {
        return *found;
      }
    }
    throw std::logic_error("The dialog has no such section");
  }

  // The changes sent to analytics since the last call.
  std::vector<std::string> TakeChanges() {
    std::vector<std::string> changes;
    // The exchange empties the record before the walk, so events of other kinds are dropped as
    // well and the next call sees newer ones only.
    for (const auto& sent : std::exchange(game.analytics->Sent, {})) {
      if (const auto* change = dynamic_cast<const GameSettingsChangesAnalyticsEvent*>(sent.get())) {
        // The test is whether the field is set, not whether its value is true: music switched off
        // still enters here and gives "Music=off". One entry is made per event, from the first
        // field set, and an event with none of the three counts as a change of language.
        if (change->Music) {
          changes.push_back(std::string("Music=") + (*change->Music ? "on" : "off"));
        } else if (change->Sounds) {
          changes.push_back(std::string("Sounds=") + (*change->Sounds ? "on" : "off"));
        } else if (change->Fps) {
          changes.push_back("Fps=" + std::to_string(*change->Fps));
        } else {
          changes.push_back("Language=" + change->Language);
        }
      }
    }
    return changes;
  }

  // Null when nothing is open or when the top dialog is of another type, so the tests assert on it
  // before they use it.
  ConfirmationDialog* TopQuestion() const { return dynamic_cast<ConfirmationDialog*>(game.ui.dialogs.Top()); }

  Testing::ScreenGame& game;
  // Members are built from top to bottom and destroyed in reverse. The preferences stand above the
  // services that take them, so they are there first and go last.
  Preferences preferences;
  // Must stay above quality, whose callback writes into it.
  std::vector<DynamicQualityTrigger> qualityTriggers;
  // The second callback keeps the trigger and drops both levels. It captures this, so a moved or
  // copied struct would still write into the old one.
  DynamicQualitySettings quality{preferences, ShippedQualityRules(), QualityDevice{}, [](DynamicQualityLevel) {},
                                 [this](DynamicQualityLevel, DynamicQualityLevel, DynamicQualityTrigger trigger) {
                                   qualityTriggers.push_back(trigger);
                                 }};
  Audio::AudioManager audio{game.ui.loop, preferences, [](int) { return 0; }};
  FramerateManager framerate{game.ui.loop, preferences, 60, 30};
  // Has to precede the notifications manager, which is built on it.
  ScriptedNotifications system;
  LocalNotifications::LocalNotificationsManager notifications{system, preferences, game.clock};
  // Runs on the game's manual clock, as the notifications manager does, and not on the machine's
  // time.
  LocalStorageHelper storage{preferences, {"device-1", "lumex", "key text"}, game.clock};
  RecordingSignInPlatform signIn;
  LumexLoginProvider loginProvider;
  AccountManager account{signIn, preferences, storage, "offline"};
  std::shared_ptr<UserApi> user;
};

// The framework builds a new fixture for each test, so no setting carries over through these
// members. The services hold a reference to the game, hence the order: the game is built first and
// destroyed last.
struct SettingsDialogTest : testing::Test {
  Testing::ScreenGame game;
  SettingsServices services{game};
};

// The settings are changed before the dialog opens, so the checks show that it reads the services'
// present state and not its own defaults.
TEST_F(SettingsDialogTest, ShowsEverySettingAsItStandsAndLeavesOutWhatTheDesktopLacks) {
  services.quality.SetQualitySettings(DynamicQualityLevel::Medium, DynamicQualityTrigger::Manual);
  services.audio.Sfx().SetEnabled(false);
  services.audio.Music().SetVolume(0.4f);
  services.framerate.SetLimitingEnabled(true);
  services.framerate.SetFramerate(30, 30);
  SettingsDialog& dialog = services.Open();

  EXPECT_EQ(dialog.headerText->Text(), "Settings");
  EXPECT_EQ(dialog.lowQualityButton->State(), UIButtonState::Default);
  // The level in force is the one whose button is disabled; the other two can be tapped.
  EXPECT_EQ(dialog.mediumQualityButton->State(), UIButtonState::Disabled);
  EXPECT_EQ(dialog.highQualityButton->State(), UIButtonState::Default);
  EXPECT_EQ(dialog.mediumQualityButton->LabelText(), "Medium");
  // A level chosen by hand leaves the frame-rate check off.
  EXPECT_FALSE(services.quality.ChecksFrameRate());

  auto& audio = services.SectionOf<AudioSettingsComponent>(dialog);
  EXPECT_FLOAT_EQ(audio.musicSlider->Value(), 0.4f);
  EXPECT_EQ(audio.musicToggle->State(), SettingsConstants::TOGGLE_ON);
  // A muted player shows its slider at zero, whereas the music, still on, shows its volume of 0.4.
  EXPECT_FLOAT_EQ(audio.soundsSlider->Value(), 0.0f);
  EXPECT_EQ(audio.soundsToggle->State(), SettingsConstants::TOGGLE_OFF);

  auto& fps = services.SectionOf<FpsSettingsComponent>(dialog);
  EXPECT_EQ(fps.fpsLimiterToggle->State(), SettingsConstants::TOGGLE_ON);
  // Index 0 stands for the 30 set above. The selector can be used because the limiter is on.
  EXPECT_EQ(fps.fpsSelector->Index(), 0);
  EXPECT_TRUE(fps.fpsSelector->Interactable());

  auto& language = services.SectionOf<LocalizationSettingsComponent>(dialog);
  EXPECT_THAT(language.languageSelector->Options(), ElementsAre("English"));
  EXPECT_EQ(language.languageSelector->Index(), 0);

  EXPECT_EQ(services.SectionOf<PlayerIdSettingsComponent>(dialog).playerIdTextbox->Text(), "Player ID: player-7");
  EXPECT_EQ(dialog.versionText->Text(), "Version 1.2.3");
  // Nothing has asked the system yet.
  EXPECT_EQ(services.SectionOf<NotificationSettingsComponent>(dialog).toggle->State(), SettingsConstants::TOGGLE_OFF);

  // No platform account, no consent service, and an in-process server that deletes nothing.
  EXPECT_FALSE(dialog.signButton->Object().ActiveSelf());
  EXPECT_FALSE(dialog.switchAccountButton->Object().ActiveSelf());
  EXPECT_FALSE(dialog.toSButton->Object().ActiveSelf());
  EXPECT_FALSE(dialog.deleteUserButton->Object().ActiveSelf());
  EXPECT_THAT(game.TakeProblems(), IsEmpty());
}

TEST_F(SettingsDialogTest, AppliesTheQualityThePlayerPicks) {
  services.quality.SetQualitySettings(DynamicQualityLevel::Medium, DynamicQualityTrigger::Manual);
  SettingsDialog& dialog = services.Open();
  // Forgets what the setup call recorded, so that the list below holds the tap's trigger alone.
  services.qualityTriggers.clear();
  game.Tap(*dialog.highQualityButton);
  EXPECT_EQ(services.quality.SelectedQualityLevel(), DynamicQualityLevel::High);
  EXPECT_THAT(services.qualityTriggers, ElementsAre(DynamicQualityTrigger::Manual));
  // The disabled state moves from the old level's button to the new one's.
  EXPECT_EQ(dialog.highQualityButton->State(), UIButtonState::Disabled);
  EXPECT_EQ(dialog.mediumQualityButton->State(), UIButtonState::Default);
}

// Toggles and sliders both change the players, but only the toggles are reported. The controls are
// worked directly with no frames in between, so each change must take effect at once.
TEST_F(SettingsDialogTest, SwitchesMusicAndSoundsAndTellsAnalyticsOfTheSwitchesOnly) {
  SettingsDialog& dialog = services.Open();
  auto& audio = services.SectionOf<AudioSettingsComponent>(dialog);
  // Discards what opening the dialog may have sent; the later checks then see this test's changes
  // alone.
  services.TakeChanges();

  audio.musicToggle->Tap();
  EXPECT_FALSE(services.audio.Music().IsEnabled());
  EXPECT_FLOAT_EQ(audio.musicSlider->Value(), 0.0f);
  audio.musicToggle->Tap();
  EXPECT_TRUE(services.audio.Music().IsEnabled());
  // Switching on again moves the slider from 0 to full volume, and these moves add nothing to the
  // two events expected below.
  EXPECT_FLOAT_EQ(audio.musicSlider->Value(), 1.0f);
  EXPECT_THAT(services.TakeChanges(), ElementsAre("Music=off", "Music=on"));

  // Dragging to nothing mutes the player and shows its switch off, silently.
  audio.soundsSlider->SetValue(0.0f);
  EXPECT_FALSE(services.audio.Sfx().IsEnabled());
  EXPECT_EQ(audio.soundsToggle->State(), SettingsConstants::TOGGLE_OFF);
  // Leaving zero switches the player on again, at the volume dragged to.
  audio.soundsSlider->SetValue(0.3f);
  EXPECT_TRUE(services.audio.Sfx().IsEnabled());
  EXPECT_FLOAT_EQ(services.audio.Sfx().GetVolume(), 0.3f);
  EXPECT_EQ(audio.soundsToggle->State(), SettingsConstants::TOGGLE_ON);
  // The sounds went off and on again here without an event, since it was the slider that did it.
  EXPECT_THAT(services.TakeChanges(), IsEmpty());

  // A closed dialog's sliders no longer reach the player.
  game.ui.dialogs.Hide();
  // Lets the closing finish before the old slider is moved. The volume then stays at 0.3 and does
  // not follow to 0.9.
  game.Settle();
  audio.soundsSlider->SetValue(0.9f);
  EXPECT_FLOAT_EQ(services.audio.Sfx().GetVolume(), 0.3f);
}

// With the limiter off the selector is locked but already stands at index 1, which means 60. The
// first tap therefore applies 60 without a pick, and index 0 then changes it to 30.
TEST_F(SettingsDialogTest, TurningTheLimiterOnAppliesTheChosenRate) {
  SettingsDialog& dialog = services.Open();
  auto& fps = services.SectionOf<FpsSettingsComponent>(dialog);
  EXPECT_FALSE(fps.fpsSelector->Interactable());
  EXPECT_EQ(fps.fpsSelector->Index(), 1);
  services.TakeChanges();

  fps.fpsLimiterToggle->Tap();
  EXPECT_TRUE(services.framerate.IsLimitingEnabled());
  EXPECT_TRUE(fps.fpsSelector->Interactable());
  EXPECT_EQ(services.framerate.GetFramerate(), 60);
  fps.fpsSelector->SetIndex(0);
  EXPECT_EQ(services.framerate.GetFramerate(), 30);
  // The pick is also written to the preferences, not just applied to the running game.
  EXPECT_EQ(services.preferences.GetInt(FramerateManager::FramerateKey), 30);
  // One event comes from switching the limiter on, with the rate then in force, and one from the
  // pick.
  EXPECT_THAT(services.TakeChanges(), ElementsAre("Fps=60", "Fps=30"));

  fps.fpsLimiterToggle->Tap();
  EXPECT_FALSE(services.framerate.IsLimitingEnabled());
  EXPECT_FALSE(fps.fpsSelector->Interactable());
}

// The selector's event is raised by hand with the index it already has, so the reload cannot
// depend on the language being a different one.
TEST_F(SettingsDialogTest, PickingALanguageReloadsTheGameEvenWhenItIsTheActiveOne) {
  SettingsDialog& dialog = services.Open();
  auto& language = services.SectionOf<LocalizationSettingsComponent>(dialog);
  services.TakeChanges();
  // The player picks the one language there is, which is the active one.
  language.languageSelector->Changed.Raise(0);
  game.Settle();
  EXPECT_THAT(services.TakeChanges(), ElementsAre("Language=English"));
  // The reload shows the loading screen and also closes the settings dialog.
  EXPECT_EQ(game.Displayed(), "LoadingStandIn");
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 0u);
}

// The back key closes what lies on top: an open list first, and only then the dialog under it.
TEST_F(SettingsDialogTest, TheBackKeyClosesAnOpenListBeforeTheDialog) {
  SettingsDialog& dialog = services.Open();
  Dropdown& languages = *services.SectionOf<LocalizationSettingsComponent>(dialog).languageSelector;
  // Opens the list through its item's property, without a tap.
  languages.Item().SetProperty("open", true);
  game.ui.host.Back();
  game.Settle();
  EXPECT_FALSE(languages.IsOpen());
  // The first press was used up by the list, so the dialog is still counted; the second press
  // brings the count to 0.
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 1u);
  game.ui.host.Back();
  game.Settle();
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 0u);
}

// Goes through refusal, consent and switching off in turn, each step starting from the state the
// last one left.
TEST_F(SettingsDialogTest, NotificationsFollowWhatTheSystemAllows) {
  SettingsDialog& dialog = services.Open();
  auto& section = services.SectionOf<NotificationSettingsComponent>(dialog);
  ASSERT_EQ(section.toggle->State(), SettingsConstants::TOGGLE_OFF);

  // The system refuses: the switch springs back.
  services.system.Grants = false;
  section.toggle->Tap();
  game.Settle();
  EXPECT_EQ(section.toggle->State(), SettingsConstants::TOGGLE_OFF);
  EXPECT_FALSE(services.notifications.IsEnabledAndHasPermission());

  // The refusal has left the permission at Denied. It is set back by hand so that the next tap
  // meets a system that has not been asked yet.
  services.system.permission = NotificationPermission::NotRequested;
  services.system.Grants = true;
  section.toggle->Tap();
  game.Settle();
  EXPECT_EQ(section.toggle->State(), SettingsConstants::TOGGLE_ON);
  EXPECT_TRUE(services.notifications.IsEnabledAndHasPermission());

  section.toggle->Tap();
  game.Settle();
  EXPECT_EQ(section.toggle->State(), SettingsConstants::TOGGLE_OFF);
  EXPECT_TRUE(services.notifications.IsDisabled());
  EXPECT_EQ(services.preferences.GetInt(LocalNotifications::LocalNotificationsManager::EnabledKey), 0);
}

// A machine with a platform account and a server that keeps accounts.
struct AccountSettingsTest : testing::Test {
  Testing::ScreenGame game;
  // Only the server type told to the dialog is "remote". The game behind it still runs in process,
  // which is why moving progress and deleting an account fail in the tests below.
  SettingsServices services{game, true, "remote"};
};

// The counterpart of the desktop test, where these same three buttons are hidden. With no account
// id set the sign button reads "Connect".
TEST_F(AccountSettingsTest, ShowsTheAccountControlsWhereThereIsAPlatformAccount) {
  SettingsDialog& dialog = services.Open();
  EXPECT_TRUE(dialog.signButton->Object().ActiveSelf());
  EXPECT_TRUE(dialog.switchAccountButton->Object().ActiveSelf());
  EXPECT_TRUE(dialog.deleteUserButton->Object().ActiveSelf());
  EXPECT_EQ(dialog.signButton->LabelText(), "Connect");
  EXPECT_EQ(dialog.signButtonTopText->Text(), "Game account");
}

// A guest id stored for "remote" is what sets this case apart from the next test: there is
// progress to move, so the tap starts a flow that gets as far as the failing move.
TEST_F(AccountSettingsTest, AFailedMoveOfProgressKeepsTheGuestAndSaysSo) {
  // The in-process server knows no account profiles and moves no accounts: the move fails.
  services.storage.GetOrCreateUserId("remote");
  SettingsDialog& dialog = services.Open();
  game.Tap(*dialog.signButton);
  // Asserts rather than expects, because the next line goes through Flow().
  ASSERT_TRUE(dialog.Flow());
  ASSERT_TRUE(dialog.Flow()->IsDone());

  EXPECT_EQ(game.LastToast(), "Your progress could not be linked to the game account. You keep playing as before.");
  EXPECT_NE(game.Displayed(), "LoadingStandIn");
  EXPECT_FALSE(services.account.IsPlatformLogin());
  // The guest's id must survive the failure, or the player would lose the way back to the
  // progress.
  EXPECT_TRUE(services.storage.TryGetUserId("remote").has_value());
  // Takes away the problems that the failed move may have reported, as failure is what this test
  // wants.
  static_cast<void>(game.TakeProblems());

  // The sign button offers the sign-in again at the next opening.
  game.ui.dialogs.Hide();
  game.Settle();
  EXPECT_EQ(services.Open().signButton->LabelText(), "Connect");
}

// No guest id is stored here, so the attempt ends in a question dialog before the platform is
// asked to log in: the count of logins stays at 0.
TEST_F(AccountSettingsTest, SignUpWithoutAGuestSaysTheAccountCannotBeReached) {
  SettingsDialog& dialog = services.Open();
  game.Tap(*dialog.signButton);
  ConfirmationDialog* question = services.TopQuestion();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->headerText->Text(), "Sign-in failed");
  EXPECT_EQ(services.signIn.Logins, 0);
}

// The account id is set before the opening, so the button reads "Connected" and a tap on it asks
// about signing out instead of signing in.
TEST_F(AccountSettingsTest, SigningOutForgetsTheAccountAndReloads) {
  services.account.SetAccountID("platform-1");
  SettingsDialog& dialog = services.Open();
  EXPECT_EQ(dialog.signButton->LabelText(), "Connected");
  game.Tap(*dialog.signButton);
  ConfirmationDialog* question = services.TopQuestion();
  ASSERT_NE(question, nullptr);
  // "Yes" is the negative answer here.
  game.Tap(*question->negativeButton);
  EXPECT_FALSE(services.account.IsPlatformLogin());
  EXPECT_EQ(services.signIn.Logouts, 1);
  // Tap() has already let the game answer, so the reload can be checked without another Settle().
  EXPECT_EQ(game.Displayed(), "LoadingStandIn");
}

// The platform's answer is compared with the account in use: "platform-1" again only brings a
// message, while "platform-2" reloads the game.
TEST_F(AccountSettingsTest, SwitchingToTheSameAccountReloadsNothing) {
  services.signIn.Answer = {SignInStatus::Success, "platform-1"};
  services.account.SetAccountID("platform-1");
  SettingsDialog& dialog = services.Open();
  game.Tap(*dialog.switchAccountButton);
  ConfirmationDialog* question = services.TopQuestion();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->headerText->Text(), "Signed in");
  EXPECT_NE(game.Displayed(), "LoadingStandIn");

  // Closes the message, so that the settings dialog is on top again for the second try.
  game.ui.dialogs.Hide();
  services.signIn.Answer = {SignInStatus::Success, "platform-2"};
  game.Tap(*dialog.switchAccountButton);
  EXPECT_EQ(game.Displayed(), "LoadingStandIn");
}

TEST_F(AccountSettingsTest, ARefusedDeletionKeepsTheAccountAndSaysSo) {
  // The in-process server deletes no user.
  services.account.SetAccountID("platform-1");
  SettingsDialog& dialog = services.Open();
  game.Tap(*dialog.deleteUserButton);
  ConfirmationDialog* question = services.TopQuestion();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->messageText->Text(), "Your railway, its trains and all its progress will be gone for good.");
  // As with signing out, the negative button is the one that goes ahead, so this tap really asks
  // for the deletion.
  game.Tap(*question->negativeButton);
  ASSERT_TRUE(dialog.Flow());
  EXPECT_TRUE(dialog.Flow()->IsDone());

  EXPECT_EQ(game.LastToast(), "Your account could not be deleted. Nothing was changed.");
  EXPECT_TRUE(services.account.IsPlatformLogin());
  // The account is still signed in and the platform was not told to log out, so a refusal leaves
  // both sides as they were.
  EXPECT_EQ(services.signIn.Logouts, 0);
  EXPECT_NE(game.Displayed(), "LoadingStandIn");
  // The question has closed and the same settings dialog lies on top again, ready for use.
  EXPECT_EQ(game.ui.dialogs.Top(), &dialog);
}

}  // namespace
}  // namespace Tavrin::Lumex
