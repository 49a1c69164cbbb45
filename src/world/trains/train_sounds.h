// The sounds of a train's models: each car carries the voices it can make, and the whole train is heard at the
// player's sound-effects volume. A train rolls with a quiet running sound and is silent while it stands.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/rail/rail_behaviours.h"
#include "engine/scene/behaviour.h"

namespace Tavrin::Audio {
class AudioPlayer;
}

namespace Tavrin::Lumex {

struct TrainBinding;

// One voice of a car, heard at a share of the volume its train is given, so that a dozen trains on the map stay in
// the background.
struct CarVoice {
  explicit CarVoice(float share) : Share(share) {}

  AudioSource Source;
  float Share = 1;

  void SetVolume(float volume) { Source.SetVolume(volume * Share); }
};

// The voices of a locomotive; one it does not have is null.
class LocomotiveSounds : public Behaviour {
 public:
  std::unique_ptr<CarVoice> Wheels;
  std::unique_ptr<CarVoice> Engine;
  std::unique_ptr<CarVoice> Horn;
  std::unique_ptr<CarVoice> Bell;
  std::unique_ptr<CarVoice> Brakes;
  std::unique_ptr<CarVoice> WagonConnection;

  // The running sound, looped on the wheels while the train rolls.
  std::shared_ptr<AudioClip> RunningClip;
  // Sounded once as the train sets out.
  std::shared_ptr<AudioClip> DepartureClip;

  // Starts the running sound when the train sets off and stops it when it comes to stand; nothing when unchanged.
  void SetRunning(bool running);
  bool IsRunning() const { return running; }
  void SoundDeparture();

 private:
  bool running = false;
};

// The voices of a wagon or tender; one it does not have is null.
class WagonSounds : public Behaviour {
 public:
  std::unique_ptr<CarVoice> Wheels;
  std::unique_ptr<CarVoice> Brakes;
  std::unique_ptr<CarVoice> WagonConnection;
};

// The clips that trains play; a missing one leaves its voice out.
struct TrainSoundClips {
  std::shared_ptr<AudioClip> Running;
  std::shared_ptr<AudioClip> Horn;
  // The departure sound of a steam engine, one that pulls a tender.
  std::shared_ptr<AudioClip> Whistle;
};

// Gives the locomotive its voices for the clips there are: the running loop on its wheels and the departure call on
// its horn. Wagons stay silent, so that a train is one quiet voice rather than a dozen.
LocomotiveSounds& AddLocomotiveSounds(SceneObject& locomotive, const TrainSoundClips& clips, bool steam);

// The sound sources of a locomotive: wheels, engine, horn, bell, brakes and wagon connection, those it has.
std::vector<CarVoice*> GetAudioSources(const LocomotiveSounds& sounds);
// The sound sources of a wagon: wheels, brakes and wagon connection, those it has.
std::vector<CarVoice*> GetAudioSources(const WagonSounds& sounds);

void SetVolume(LocomotiveBehaviour& locomotive, float volume);
// Nothing for a missing wagon or one without sounds.
void SetVolume(WagonBehaviour* wagon, float volume);
// The locomotive, then the visible wagons, the invisible wagons and the tender.
void SetVolume(TrainBinding& binding, float volume);

// The volume trains are heard at: the player's sound-effects volume while effects are on, else silence; silence
// without a player.
float TrainVolume(const Audio::AudioPlayer* effects);

}  // namespace Tavrin::Lumex
