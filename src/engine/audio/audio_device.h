#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/world/pose.h"

namespace Tavrin {

// The sound output. A machine without one gets a silent device on which everything works and nothing is heard:
// that is no error. One device is current at a time; sources play on the device that was current when they were
// made, and must go before it.
class AudioDevice {
 public:
  // The default output of the machine.
  static std::unique_ptr<AudioDevice> OpenDefault();

  // Mixes only when asked, into memory, as many frames as are asked for: for tests and for recording.
  static std::unique_ptr<AudioDevice> OpenRecorder(int sampleRate = 44100);

  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  ~AudioDevice();

  bool IsSilent() const { return context == nullptr; }

  // The ears of the world: spatial sounds are heard from here.
  void SetListener(const Pose& listener);

  // Mixes the next frames of a recorder, as interleaved stereo floats. A device that is not a recorder gives silence.
  std::vector<float> Render(int frames);

  // The device buffer of a clip, made on first use; 0 on a silent device.
  unsigned BufferOf(AudioClip& clip);

  // The current device, or null.
  static AudioDevice* Current();

  // Tells devices apart, also one opened where a closed one was.
  std::uint64_t Serial() const { return serial; }

 private:
  AudioDevice(void* device, void* context, bool isRecorder);

  void* device;
  void* context;
  bool isRecorder;
  std::uint64_t serial;
};

}  // namespace Tavrin
