/*
 * Builds a locomotive's voices from the clips at hand, starts and stops its running loop, and
 * carries one volume through a whole train. A volume passes from the binding to its cars, from a
 * car to the voices it has, and is scaled there by the voice's own share. Cars without a sound
 * behaviour are passed over.
 */
#include "world/trains/train_sounds.h"

#include <initializer_list>

#include "engine/scene/scene_object.h"
#include "framework/services/audio_manager.h"
#include "world/trains/train_manager.h"

namespace Tavrin::Lumex {
namespace {

// Shares of the player's volume: one rolling train is a murmur under the interface's sounds.
constexpr float RunningShare = 0.12f;
constexpr float HornShare = 0.25f;

// Those of the voices that the car has.
std::vector<CarVoice*> Present(std::initializer_list<const std::unique_ptr<CarVoice>*> voices) {
  // The pointers are borrowed: the car's behaviour owns the voices, so the list is good only while
  // that behaviour keeps them.
  std::vector<CarVoice*> present;
  for (const std::unique_ptr<CarVoice>* voice : voices) {
    if (*voice) {
      present.push_back(voice->get());
    }
  }
  return present;
}

}  // namespace

void LocomotiveSounds::SetRunning(bool value) {
  if (value == running) {
    return;
  }
  // The state is kept before the check for a voice, so IsRunning answers for a silent locomotive
  // too.
  running = value;
  if (!Wheels || !RunningClip) {
    return;
  }
  if (running) {
    Wheels->Source.SetLooping(true);
    Wheels->Source.Play(RunningClip);
  } else {
    Wheels->Source.Stop();
  }
}

void LocomotiveSounds::SoundDeparture() {
  if (Horn && DepartureClip) {
    Horn->Source.PlayOneShot(DepartureClip);
  }
}

LocomotiveSounds& AddLocomotiveSounds(SceneObject& locomotive, const TrainSoundClips& clips, bool steam) {
  auto& sounds = locomotive.AddBehaviour<LocomotiveSounds>();
  if (clips.Running) {
    sounds.Wheels = std::make_unique<CarVoice>(RunningShare);
    sounds.RunningClip = clips.Running;
  }
  // A steam engine without a whistle clip falls back to the horn. With neither, Horn stays null
  // and SoundDeparture does nothing.
  const auto& call = steam && clips.Whistle ? clips.Whistle : clips.Horn;
  if (call) {
    sounds.Horn = std::make_unique<CarVoice>(HornShare);
    sounds.DepartureClip = call;
  }
  return sounds;
}

std::vector<CarVoice*> GetAudioSources(const LocomotiveSounds& sounds) {
  return Present({&sounds.Wheels, &sounds.Engine, &sounds.Horn, &sounds.Bell, &sounds.Brakes, &sounds.WagonConnection});
}

std::vector<CarVoice*> GetAudioSources(const WagonSounds& sounds) {
  return Present({&sounds.Wheels, &sounds.Brakes, &sounds.WagonConnection});
}

void SetVolume(LocomotiveBehaviour& locomotive, float volume) {
  if (const auto* sounds = locomotive.Object().Get<LocomotiveSounds>()) {
    for (CarVoice* voice : GetAudioSources(*sounds)) {
      // The share is applied inside the voice: a volume of 0.5 reaches the wheels as 0.5 * 0.12 =
      // 0.06 and the horn as 0.125.
      voice->SetVolume(volume);
    }
  }
}

void SetVolume(WagonBehaviour* wagon, float volume) {
  if (wagon == nullptr) {
    return;
  }
  if (const auto* sounds = wagon->Object().Get<WagonSounds>()) {
    for (CarVoice* voice : GetAudioSources(*sounds)) {
      voice->SetVolume(volume);
    }
  }
}

void SetVolume(TrainBinding& binding, float volume) {
  if (binding.Models.Locomotive != nullptr) {
    SetVolume(*binding.Models.Locomotive, volume);
  }
  for (WagonBehaviour* wagon : binding.Models.WagonPrefabs) {
    SetVolume(wagon, volume);
  }
  for (WagonBehaviour* wagon : binding.Models.InvisibleWagonPrefabs) {
    SetVolume(wagon, volume);
  }
  SetVolume(binding.Models.Tender, volume);
}

float TrainVolume(const Audio::AudioPlayer* effects) {
  return effects != nullptr && effects->IsEnabled() ? effects->GetVolume() : 0.0f;
}

}  // namespace Tavrin::Lumex
