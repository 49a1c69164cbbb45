/*
 * Ties a toggle to the music and sound effect settings, and an image to the off state of a toggle.
 * Both behaviours read the current state when enabled, then follow the toggle's change event until
 * disabled.
 */
#include "widgets/controls/audio_toggle.h"

#include <stdexcept>
#include <string>

#include "base/report.h"
#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/services/audio_manager.h"

namespace Tavrin::Lumex {

namespace {

std::out_of_range Unsupported(AudioToggle::ControlType type) {
  return std::out_of_range("Not supported control type " + std::to_string(static_cast<std::int32_t>(type)));
}

}  // namespace

void AudioToggle::OnEnable() {
  if (const auto audio = CommonLocator::Global().TryGet<Audio::AudioManager>()) {
    bool on = false;
    switch (controlType) {
      case ControlType::Both:
        // Either one being on shows the switch as on. With music on and effects off, the next tap
        // therefore turns both off.
        on = audio->Music().IsEnabled() || audio->Sfx().IsEnabled();
        break;
      case ControlType::Music:
        on = audio->Music().IsEnabled();
        break;
      case ControlType::Sfx:
        on = audio->Sfx().IsEnabled();
        break;
      default:
        throw Unsupported(controlType);
    }
    // Set without notifying, so showing the stored setting is not mistaken for a change by the
    // player.
    toggle->SetIsOn(on, Notify::No);
  }
  // Subscribed even without an audio manager; the switch then keeps its state, and each change
  // reports an error.
  changed = toggle->Changed.Subscribe([this](bool on) { OnChanged(on); });
}

void AudioToggle::OnDisable() {
  // Replacing the subscription with an empty one ends it, and OnEnable makes a new one.
  changed = {};
}

void AudioToggle::OnChanged(bool on) const {
  const auto audio = CommonLocator::Global().TryGet<Audio::AudioManager>();
  if (!audio) {
    ReportError("AudioManager did not find");
    return;
  }
  switch (controlType) {
    case ControlType::Both:
      audio->Sfx().SetEnabled(on);
      audio->Music().SetEnabled(on);
      break;
    case ControlType::Music:
      audio->Music().SetEnabled(on);
      break;
    case ControlType::Sfx:
      audio->Sfx().SetEnabled(on);
      break;
    default:
      throw Unsupported(controlType);
  }
}

void ToggleImageDeactivator::SetDeactivated(bool on) {
  image->Object().SetActive(!on);
}

void ToggleImageDeactivator::OnEnable() {
  // The event tells only of later changes, so the present state is applied by hand first.
  SetDeactivated(toggle->IsOn());
  changed = toggle->Changed.Subscribe([this](bool on) { SetDeactivated(on); });
}

void ToggleImageDeactivator::OnDisable() {
  changed = {};
}

}  // namespace Tavrin::Lumex
