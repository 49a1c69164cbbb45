/*
 * Reads sound files through libsndfile into 16-bit samples and manages how long a clip keeps them.
 * Load decodes at once and Open takes only the header; both record the path, which lets
 * DecodedSamples read the file again after ReleaseSamples. The frame count is kept apart from the
 * samples, so a clip's length is known while it holds none.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <optional>

#include <AL/al.h>
#include <sndfile.h>

#include "engine/audio/audio_device.h"

namespace Tavrin {

namespace {

// The sound file, open and checked: one or two channels. Throws AudioError.
SNDFILE* OpenSound(const std::filesystem::path& file, SF_INFO& info) {
  // libsndfile expects a zero format when it opens a file for reading.
  info = {};
  SNDFILE* opened = sf_open(file.c_str(), SFM_READ, &info);
  if (!opened) {
    throw AudioError("Cannot read the sound " + file.string() + ": " + sf_strerror(nullptr));
  }
  if (info.channels < 1 || info.channels > 2) {
    sf_close(opened);
    throw AudioError("The sound " + file.string() + " has " + std::to_string(info.channels) +
                     " channels; it needs one or two");
  }
  return opened;
}

// Every sample of the open file; none, with the file closed, once a stop is asked.
std::optional<std::vector<std::int16_t>> ReadSamples(SNDFILE* opened, const SF_INFO& info,
                                                     const std::stop_token& stop) {
  // Read in pieces, so that a stop is seen within a few milliseconds of decoding.
  constexpr sf_count_t PieceFrames = 16384;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(info.frames * info.channels));
  sf_count_t read = 0;
  while (read < info.frames) {
    if (stop.stop_requested()) {
      sf_close(opened);
      return std::nullopt;
    }
    // The call counts frames while the pointer moves by samples, hence the factor: 16384 stereo
    // frames fill 32768 places.
    const sf_count_t piece =
        sf_readf_short(opened, samples.data() + read * info.channels, std::min(PieceFrames, info.frames - read));
    if (piece <= 0) {
      break;
    }
    read += piece;
  }
  sf_close(opened);
  // The vector was sized from the header; if decoding ends early, the unread tail is cut off.
  samples.resize(static_cast<std::size_t>(read * info.channels));
  return samples;
}

}  // namespace

AudioClip::AudioClip(std::string clipName, std::vector<std::int16_t> clipSamples, int channelCount, int rate)
    : name(std::move(clipName)),
      samples(std::move(clipSamples)),
      frames(static_cast<std::int64_t>(samples.size()) / std::max(channelCount, 1)),
      channels(channelCount),
      sampleRate(rate) {}

AudioClip::~AudioClip() {
  const AudioDevice* current = AudioDevice::Current();
  // Buffer numbers mean something only on the device that made them; on another, the same number
  // could belong to a different clip.
  if (buffer != 0 && current && current->Serial() == bufferDevice) {
    alDeleteBuffers(1, &buffer);
  }
}

float AudioClip::Seconds() const {
  return static_cast<float>(frames) / static_cast<float>(sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
  return Load(file, std::stop_token());
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, const std::stop_token& stop) {
  SF_INFO info{};
  SNDFILE* opened = OpenSound(file, info);
  auto samples = ReadSamples(opened, info, stop);
  if (!samples) {
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(file.stem().string(), std::move(*samples), info.channels, info.samplerate);
  clip->file = file;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Open(const std::filesystem::path& file) {
  SF_INFO info{};
  sf_close(OpenSound(file, info));
  auto clip =
      std::make_shared<AudioClip>(file.stem().string(), std::vector<std::int16_t>(), info.channels, info.samplerate);
  clip->file = file;
  // The constructor counted 0 frames from the empty samples. DecodedSamples decodes only when this
  // count is above 0.
  clip->frames = info.frames;
  return clip;
}

const std::vector<std::int16_t>& AudioClip::DecodedSamples() {
  if (samples.empty() && frames > 0 && !file.empty()) {
    SF_INFO info{};
    SNDFILE* opened = OpenSound(file, info);
    // A default stop token can never ask for a stop, so there is always a result to take.
    samples = std::move(*ReadSamples(opened, info, std::stop_token()));
  }
  return samples;
}

void AudioClip::ReleaseSamples() {
  if (!file.empty()) {
    samples = {};
  }
}

}  // namespace Tavrin
