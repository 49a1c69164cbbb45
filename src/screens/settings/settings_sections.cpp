/*
 * Fills the controls of the settings dialog from the services that own each setting, then carries
 * the player's changes back to those services. In most sections InitializeData looks the service
 * up and shows its present value, and InitializeEvents then hooks the controls, so the lookup has
 * to come first. Values are shown with Notify::No, which keeps a display update from coming back
 * as a change by the player. A service that can't be found leaves its controls disabled, switched
 * off or without effect. Audio, frame-rate and language changes are also reported to analytics.
 */
#include "screens/settings/settings_sections.h"

#include "framework/host/common_locator.h"
#include "framework/host/frame_rate.h"
#include "framework/navigation/view_vortex_manager.h"
#include "framework/services/audio_manager.h"
#include "framework/services/local_notifications.h"
#include "model/common/game_analytics.h"
#include "sdk/core/core.h"
#include "sdk/texts/localization.h"

namespace Tavrin::Lumex {

namespace {

using SettingsConstants::TOGGLE_OFF;
using SettingsConstants::TOGGLE_ON;

template <typename T>
std::shared_ptr<T> Find() {
  return CommonLocator::Global().TryGet<T>();
}

void Send(const std::shared_ptr<IGameAnalytics>& analytics, GameSettingsChangesAnalyticsEvent event) {
  if (analytics) {
    analytics->Send(std::move(event));
  }
}

int StateOf(bool on) {
  return on ? TOGGLE_ON : TOGGLE_OFF;
}

}  // namespace

// Fetches the Toggle once at wake-up and drops the result, so that Require meets the prefab's
// Toggle here and not first at a later call.
void UIToggleButton::Awake() {
  static_cast<void>(Control());
}

Toggle& UIToggleButton::Control() const {
  return Object().Require<Toggle>();
}

void UIToggleButton::PlayToggle(int state) {
  Control().SetIsOn(state == TOGGLE_ON, Notify::No);
}

int UIToggleButton::State() const {
  return StateOf(Control().IsOn());
}

// The action receives TOGGLE_ON or TOGGLE_OFF, not the control's bool. Storing the new
// subscription in the one member is what replaces the earlier action.
void UIToggleButton::AddEventTriggerToggle(std::function<void(int state)> action) {
  changed = Control().Changed.Subscribe([action = std::move(action)](bool on) { action(StateOf(on)); });
}

void UIToggleButton::SetInteractable(bool interactable) {
  Control().SetInteractable(interactable);
}

// Sets the control without Notify::No, unlike PlayToggle, so the hooked action runs as for a real
// press. A disabled control ignores the tap.
void UIToggleButton::Tap() {
  if (Control().Interactable()) {
    Control().SetIsOn(!Control().IsOn());
  }
}

void AudioSettingsComponent::InitializeData() {
  audioManager = Find<Audio::AudioManager>();
  analytics = Find<IGameAnalytics>();
  // The casts give both sliders one pointer type, which the braced list needs for the loop.
  for (Widget* control : {static_cast<Widget*>(musicSlider.Get()), static_cast<Widget*>(soundsSlider.Get())}) {
    control->SetInteractable(audioManager != nullptr);
  }
  musicToggle->SetInteractable(audioManager != nullptr);
  soundsToggle->SetInteractable(audioManager != nullptr);
  if (!audioManager) {
    return;
  }
  Show(audioManager->Music(), *musicSlider, *musicToggle);
  Show(audioManager->Sfx(), *soundsSlider, *soundsToggle);
}

// A disabled player is shown as silent whatever volume it holds: at volume 0.6 but disabled, the
// slider stands at 0 and the toggle is off. Enabled at 0.6, the slider shows 0.6 and the toggle is
// on.
void AudioSettingsComponent::Show(Audio::AudioPlayer& player, Slider& slider, UIToggleButton& toggle) const {
  const float shown = player.IsEnabled() ? player.GetVolume() : 0.0f;
  slider.SetValue(shown, Notify::No);
  toggle.PlayToggle(StateOf(shown > 0));
}

void AudioSettingsComponent::InitializeEvents() {
  if (!audioManager) {
    return;
  }
  Audio::AudioPlayer& music = audioManager->Music();
  Audio::AudioPlayer& sounds = audioManager->Sfx();
  // The handlers keep references to the manager's two players; the audioManager member holds the
  // manager meanwhile.
  musicMoved = musicSlider->Changed.Subscribe([this, &music](float volume) { OnSlider(music, *musicToggle, volume); });
  soundsMoved =
      soundsSlider->Changed.Subscribe([this, &sounds](float volume) { OnSlider(sounds, *soundsToggle, volume); });
  musicToggle->AddEventTriggerToggle([this, &music](int state) { OnToggle(music, *musicSlider, state, true); });
  soundsToggle->AddEventTriggerToggle([this, &sounds](int state) { OnToggle(sounds, *soundsSlider, state, false); });
}

// The slider drives both settings: 0 disables the player, and anything above, such as 0.2, enables
// it at that volume. The toggle follows silently, so OnToggle does not run in answer.
void AudioSettingsComponent::OnSlider(Audio::AudioPlayer& player, UIToggleButton& toggle, float volume) const {
  player.SetEnabled(volume > 0);
  player.SetVolume(volume);
  toggle.PlayToggle(StateOf(volume > 0));
}

void AudioSettingsComponent::OnToggle(Audio::AudioPlayer& player, Slider& slider, int state, bool music) const {
  // The switch itself is the prefab's audio toggle; this keeps the slider beside it in step.
  const bool on = state == TOGGLE_ON;
  // Must stay silent: a notified 0 would reach OnSlider, which would write 0 over the player's
  // volume, and switching on again could no longer bring the slider back to it.
  slider.SetValue(on ? player.GetVolume() : 0.0f, Notify::No);
  GameSettingsChangesAnalyticsEvent event;
  (music ? event.Music : event.Sounds) = on;
  Send(analytics, std::move(event));
}

// Empty subscriptions take the place of the slider handlers, which capture this.
void AudioSettingsComponent::OnClear() {
  musicMoved = {};
  soundsMoved = {};
}

void FpsSettingsComponent::InitializeData() {
  framerateManager = Find<FramerateManager>();
  analytics = Find<IGameAnalytics>();
  // Row 0 is FPS_OPTION_1 and row 1 FPS_OPTION_2; OnSelector relies on this order. The rows are
  // filled before the manager is checked, so a disabled selector still has its texts.
  fpsSelector->SetOptions({std::to_string(SettingsConstants::FPS_OPTION_1) + " FPS",
                           std::to_string(SettingsConstants::FPS_OPTION_2) + " FPS"});
  fpsLimiterToggle->SetInteractable(framerateManager != nullptr);
  if (!framerateManager) {
    fpsSelector->SetInteractable(false);
    return;
  }
  const bool limiting = framerateManager->IsLimitingEnabled();
  fpsLimiterToggle->PlayToggle(StateOf(limiting));
  fpsSelector->SetInteractable(limiting);
  // Any rate other than FPS_OPTION_1 is shown as the second row.
  fpsSelector->SetIndex(framerateManager->GetFramerate() == SettingsConstants::FPS_OPTION_1 ? 0 : 1, Notify::No);
}

void FpsSettingsComponent::InitializeEvents() {
  if (!framerateManager) {
    return;
  }
  fpsLimiterToggle->AddEventTriggerToggle([this](int state) { OnLimiter(state); });
  selected = fpsSelector->Changed.Subscribe([this](int option) { OnSelector(option); });
}

// The selector can be used only while limiting is on. Switching on also applies the row already
// chosen, through OnSelector, which reports the rate to analytics as well.
void FpsSettingsComponent::OnLimiter(int state) {
  const bool on = state == TOGGLE_ON;
  framerateManager->SetLimitingEnabled(on);
  fpsSelector->SetInteractable(on);
  if (on) {
    OnSelector(fpsSelector->Index());
  }
}

void FpsSettingsComponent::OnSelector(int option) {
  const int value = option == 0 ? SettingsConstants::FPS_OPTION_1 : SettingsConstants::FPS_OPTION_2;
  framerateManager->SetFramerate(value, value);
  GameSettingsChangesAnalyticsEvent event;
  event.Fps = value;
  Send(analytics, std::move(event));
}

void FpsSettingsComponent::OnClear() {
  selected = {};
}

void LocalizationSettingsComponent::InitializeData() {
  texts = Find<ITextsApi>();
  analytics = Find<IGameAnalytics>();
  options.clear();
  const std::string active = texts ? texts->LanguageName() : std::string();
  std::vector<std::string> shown;
  int selectedOption = -1;
  // The row number is the count of rows added so far, so the first language gets 0 and the keys of
  // options match the dropdown's indices. A language without a translated name is listed by its
  // plain name.
  const auto add = [&](const std::string& name, const std::string& translated) {
    const int option = static_cast<int>(shown.size());
    options[option] = name;
    shown.push_back(translated.empty() ? name : translated);
    if (name == active) {
      selectedOption = option;
    }
  };
  // Without the localization object the list falls back to the active language alone. If no row
  // matches the active one, selectedOption stays -1.
  if (const auto localization = Ombrel::Core::Localization()) {
    for (const Ombrel::Language* language : localization->GetAllLanguages()) {
      add(language->name, language->translatedName);
    }
  } else if (!active.empty()) {
    add(active, active);
  }
  languageSelector->SetOptions(std::move(shown));
  languageSelector->SetIndex(selectedOption, Notify::No);
  languageSelector->SetInteractable(texts != nullptr);
}

void LocalizationSettingsComponent::InitializeEvents() {
  selected = languageSelector->Changed.Subscribe([this](int option) { change.emplace(OnLanguage(option)); });
}

Task<> LocalizationSettingsComponent::OnLanguage(int option) {
  const auto found = options.find(option);
  if (found == options.end() || !texts) {
    co_return;
  }
  // Copied out of the map, since InitializeData clears options and could do so while the coroutine
  // waits.
  const std::string name = found->second;
  GameSettingsChangesAnalyticsEvent event;
  event.Language = name;
  Send(analytics, std::move(event));
  co_await texts->SelectUserLanguage(name);
  // The dialog is hidden and the view reloaded only after the language has been selected. From
  // here on the coroutine uses services it looks up anew, not the component's members.
  if (const auto dialogs = Find<DialogManager>()) {
    dialogs->Hide();
  }
  if (const auto navigation = Find<ViewVortexManager>()) {
    navigation->Reload();
  }
}

void LocalizationSettingsComponent::OnClear() {
  selected = {};
}

// Without the texts service the text key itself serves as the caption; without dialog data the id
// is left empty.
void PlayerIdSettingsComponent::InitializeData() {
  const auto texts = Find<ITextsApi>();
  const std::string caption =
      texts ? texts->GetText(SettingsConstants::TEXT_PLAYER_ID) : std::string(SettingsConstants::TEXT_PLAYER_ID);
  playerIdTextbox->SetText(caption + " " + (dialogData ? dialogData->UserId : std::string()));
}

// The toggle is on only if notifications are enabled and the system's permission is there. Its
// state is shown before the action is hooked.
void NotificationSettingsComponent::InitializeComponent(std::shared_ptr<SettingsDialogData> data) {
  ASettingsComponent::InitializeComponent(std::move(data));
  localNotificationsManager = Find<LocalNotifications::LocalNotificationsManager>();
  toggle->PlayToggle(StateOf(localNotificationsManager && localNotificationsManager->IsEnabledAndHasPermission()));
  toggle->AddEventTriggerToggle([this](int state) { switching.emplace(SetNotifications(state)); });
}

// The toggle ends on what the manager reports, not on what was asked: if the player switches on
// and SetEnabled gives false, it goes back to off. PlayToggle is silent, so this starts no second
// switch.
Task<> NotificationSettingsComponent::SetNotifications(int state) {
  if (!localNotificationsManager) {
    toggle->PlayToggle(TOGGLE_OFF);
    co_return;
  }
  const bool enabled = co_await localNotificationsManager->SetEnabled(state == TOGGLE_ON, PermissionPlace);
  toggle->PlayToggle(StateOf(enabled));
}

}  // namespace Tavrin::Lumex
