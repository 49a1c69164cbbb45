#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/audio_clip.h"

namespace Tavrin {

// A voice that plays clips: one clip at a time with Play, looped or not, and any number of overlapping one-shots.
// Volume, pitch, mute and place apply to both. A spatial source is heard from where it stands; one that is not
// sounds the same wherever the listener is. On a silent device it keeps its settings and plays nothing.
class AudioSource {
 public:
  AudioSource();
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;
  ~AudioSource();

  void Play(std::shared_ptr<AudioClip> clip);
  void Stop();
  // On a silent device a clip counts as playing until it is stopped.
  bool IsPlaying() const;
  const std::shared_ptr<AudioClip>& Clip() const { return clip; }

  // Plays the clip once over whatever is playing, at a share of the source's volume.
  void PlayOneShot(std::shared_ptr<AudioClip> shot, float volumeScale = 1);

  float Volume() const { return volume; }
  void SetVolume(float value);
  float Pitch() const { return pitch; }
  void SetPitch(float value);
  bool IsMuted() const { return muted; }
  void SetMuted(bool value);
  bool IsLooping() const { return looping; }
  void SetLooping(bool value);
  bool IsSpatial() const { return spatial; }
  void SetSpatial(bool value);
  glm::vec3 Position() const { return position; }
  void SetPosition(glm::vec3 value);

 private:
  struct Voice {
    unsigned Id = 0;
    std::shared_ptr<AudioClip> Playing;
    float Scale = 1;
  };

  Voice* FreeShotVoice();
  void Apply(const Voice& voice) const;
  void ApplyAll() const;

  std::uint64_t deviceSerial = 0;
  Voice main;
  std::vector<Voice> shots;
  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool muted = false;
  bool looping = false;
  bool spatial = false;
  glm::vec3 position{0};
};

}  // namespace Tavrin
