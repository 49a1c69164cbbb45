#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <stop_token>
#include <vector>

namespace Tavrin {

// A sound that cannot be read. The message names the file.
class AudioError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A sound held whole in memory as 16-bit samples, one or two channels interleaved. Its buffer on the sound device is
// made when it is first played and freed with the clip.
class AudioClip {
 public:
  AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  ~AudioClip();

  // Reads a wave or Ogg Vorbis file. Throws AudioError.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
  // The same on any thread, for a song that takes a while to decode: gives up and answers null once a stop is asked.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, const std::stop_token& stop);

  const std::string& Name() const { return name; }
  int Channels() const { return channels; }
  int SampleRate() const { return sampleRate; }
  const std::vector<std::int16_t>& Samples() const { return samples; }
  float Seconds() const;

 private:
  friend class AudioDevice;

  std::string name;
  std::vector<std::int16_t> samples;
  int channels;
  int sampleRate;
  unsigned buffer = 0;
  std::uint64_t bufferDevice = 0;
};

}  // namespace Tavrin
