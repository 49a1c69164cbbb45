/*
 * Plays one main clip and several overlapping one-shots, each on an OpenAL source of its own. The
 * settings live in members and are pushed to the voices whenever one changes or a voice starts, so
 * they hold even without a sounding device. Before OpenAL is touched, LiveDevice checks that the
 * device from construction is still current, because source numbers mean nothing on another.
 */
#include "engine/audio/audio_source.h"

#include <AL/al.h>

#include "engine/audio/audio_device.h"

namespace Tavrin {
namespace {

// A one-shot that finds this many still playing is dropped; none is cut short for it.
constexpr std::size_t MostShots = 8;
// Spatial sounds keep their whole loudness up to this distance in world units, then fade.
constexpr float FullLoudnessDistance = 12;

AudioDevice* LiveDevice(std::uint64_t serial) {
  AudioDevice* device = AudioDevice::Current();
  return device && !device->IsSilent() && device->Serial() == serial ? device : nullptr;
}

bool IsVoicePlaying(unsigned id) {
  if (id == 0) {
    return false;
  }
  ALint state = AL_STOPPED;
  alGetSourcei(id, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

}  // namespace

AudioSource::AudioSource() {
  AudioDevice* device = AudioDevice::Current();
  if (device && !device->IsSilent()) {
    deviceSerial = device->Serial();
    alGenSources(1, &main.Id);
    Apply(main);
  }
}

AudioSource::~AudioSource() {
  if (!LiveDevice(deviceSerial)) {
    return;
  }
  // The sources go here, before the members release their clips, so that no source still holds a
  // buffer when a clip deletes it.
  alDeleteSources(1, &main.Id);
  for (const Voice& shot : shots) {
    alDeleteSources(1, &shot.Id);
  }
}

void AudioSource::Play(std::shared_ptr<AudioClip> played) {
  if (!played) {
    Stop();
    clip.reset();
    return;
  }
  clip = std::move(played);
  main.Playing = clip;
  AudioDevice* device = LiveDevice(deviceSerial);
  if (!device) {
    return;
  }
  // OpenAL refuses a new buffer on a source that is playing, so the voice is stopped first.
  alSourceStop(main.Id);
  alSourcei(main.Id, AL_BUFFER, static_cast<ALint>(device->BufferOf(*clip)));
  Apply(main);
  alSourcePlay(main.Id);
}

void AudioSource::Stop() {
  const bool isLive = LiveDevice(deviceSerial) != nullptr;
  // A stopped voice lets go of its clip's buffer, so that the clip may go.
  const auto silence = [&](Voice& voice) {
    if (isLive) {
      alSourceStop(voice.Id);
      alSourcei(voice.Id, AL_BUFFER, 0);
    }
    // Done without a live device too, since IsPlaying then goes by this pointer.
    voice.Playing.reset();
  };
  silence(main);
  for (Voice& shot : shots) {
    silence(shot);
  }
}

bool AudioSource::IsPlaying() const {
  if (!LiveDevice(deviceSerial)) {
    // Nothing sounds here that could run out, so the clip counts as playing from Play until Stop.
    return main.Playing != nullptr;
  }
  return IsVoicePlaying(main.Id);
}

// Reuses the first voice that has finished before making another. Call it only with a live device,
// since it talks to OpenAL unchecked.
AudioSource::Voice* AudioSource::FreeShotVoice() {
  for (Voice& shot : shots) {
    if (!IsVoicePlaying(shot.Id)) {
      return &shot;
    }
  }
  if (shots.size() >= MostShots) {
    return nullptr;
  }
  Voice& added = shots.emplace_back();
  alGenSources(1, &added.Id);
  return &added;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale) {
  AudioDevice* device = LiveDevice(deviceSerial);
  if (!device || !shot) {
    return;
  }
  Voice* voice = FreeShotVoice();
  if (!voice) {
    return;
  }
  voice->Playing = std::move(shot);
  voice->Scale = volumeScale;
  alSourceStop(voice->Id);
  alSourcei(voice->Id, AL_BUFFER, static_cast<ALint>(device->BufferOf(*voice->Playing)));
  Apply(*voice);
  alSourcePlay(voice->Id);
}

void AudioSource::SetVolume(float value) {
  volume = std::max(value, 0.0f);
  ApplyAll();
}

void AudioSource::SetPitch(float value) {
  // OpenAL accepts only pitches above zero.
  pitch = std::max(value, 0.01f);
  ApplyAll();
}

void AudioSource::SetMuted(bool value) {
  muted = value;
  ApplyAll();
}

void AudioSource::SetLooping(bool value) {
  looping = value;
  ApplyAll();
}

void AudioSource::SetSpatial(bool value) {
  spatial = value;
  ApplyAll();
}

void AudioSource::SetPosition(glm::vec3 value) {
  position = value;
  ApplyAll();
}

void AudioSource::ApplyAll() const {
  if (!LiveDevice(deviceSerial)) {
    return;
  }
  Apply(main);
  for (const Voice& shot : shots) {
    Apply(shot);
  }
}

void AudioSource::Apply(const Voice& voice) const {
  if (voice.Id == 0) {
    return;
  }
  // Muting only sets the gain to 0: playback moves on, and the volume is there again afterwards.
  alSourcef(voice.Id, AL_GAIN, muted ? 0.0f : volume * voice.Scale);
  alSourcef(voice.Id, AL_PITCH, pitch);
  // The main voice is told by its address, so Apply must be given the member itself and not a
  // copy. One-shots never loop, otherwise their voices would never come free.
  alSourcei(voice.Id, AL_LOOPING, &voice == &main && looping ? AL_TRUE : AL_FALSE);
  alSourcei(voice.Id, AL_SOURCE_RELATIVE, spatial ? AL_FALSE : AL_TRUE);
  alSourcef(voice.Id, AL_REFERENCE_DISTANCE, FullLoudnessDistance);
  // OpenAL's z points towards the listener; the game's points away.
  if (spatial) {
    alSource3f(voice.Id, AL_POSITION, position.x, position.y, -position.z);
  } else {
    // Taken relative to the listener, the zero position is at the ears, so the sound stays the
    // same wherever the listener goes.
    alSource3f(voice.Id, AL_POSITION, 0, 0, 0);
  }
}

}  // namespace Tavrin
