#include "engine/audio/audio_clip.h"

#include <algorithm>

#include <AL/al.h>
#include <sndfile.h>

#include "engine/audio/audio_device.h"

namespace Tavrin {

AudioClip::AudioClip(std::string clipName, std::vector<std::int16_t> clipSamples, int channelCount, int rate)
    : name(std::move(clipName)), samples(std::move(clipSamples)), channels(channelCount), sampleRate(rate) {}

AudioClip::~AudioClip() {
  const AudioDevice* current = AudioDevice::Current();
  if (buffer != 0 && current && current->Serial() == bufferDevice) {
    alDeleteBuffers(1, &buffer);
  }
}

float AudioClip::Seconds() const {
  return static_cast<float>(samples.size()) / static_cast<float>(channels * sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  return Load(file, std::stop_token());
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, const std::stop_token& stop) {
  SF_INFO info{};
  SNDFILE* opened = sf_open(file.c_str(), SFM_READ, &info);
  if (!opened) {
    throw AudioError("Cannot read the sound " + file.string() + ": " + sf_strerror(nullptr));
  }
  if (info.channels < 1 || info.channels > 2) {
    sf_close(opened);
    throw AudioError("The sound " + file.string() + " has " + std::to_string(info.channels) +
                     " channels; it needs one or two");
  }
  // Read in pieces, so that a stop is seen within a few milliseconds of decoding.
  constexpr sf_count_t PieceFrames = 16384;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames * info.channels));
  sf_count_t read = 0;
  while (read < info.frames) {
    if (stop.stop_requested()) {
      sf_close(opened);
      return nullptr;
    }
    const sf_count_t piece =
        sf_readf_short(opened, samples.data() + read * info.channels, std::min(PieceFrames, info.frames - read));
    if (piece <= 0) {
      break;
    }
    read += piece;
  }
  sf_close(opened);
  samples.resize(static_cast<std::size_t>(read * info.channels));
  return std::make_shared<AudioClip>(file.stem().string(), std::move(samples), info.channels, info.samplerate);
}

}  // namespace Tavrin
