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

// A sound as 16-bit samples, one or two channels interleaved. Its buffer on the sound device is made when it is first
// played and freed with the clip. A clip read from a file holds its samples only until the device has taken them, or
// not at all when it was opened without them: it decodes its file again when a device needs them.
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
  // Reads the file's header only, for a clip that no device may ever play: the samples are decoded on its first play
  // on a device that sounds. Throws AudioError as Load does.
  static std::shared_ptr<AudioClip> Open(const std::filesystem::path& file);

  const std::string& Name() const { return name; }
  int Channels() const { return channels; }
  int SampleRate() const { return sampleRate; }
  float Seconds() const;

 private:
  friend class AudioDevice;

  // The samples, decoded from the file where they were let go. Throws AudioError.
  const std::vector<std::int16_t>& DecodedSamples();
  // Lets go of the samples once the device holds its own copy, where the file can give them again.
  void ReleaseSamples();

  std::string name;
  // Where the samples come from again; empty for a clip made in memory.
  std::filesystem::path file;
  std::vector<std::int16_t> samples;
  std::int64_t frames = 0;
  int channels;
  int sampleRate;
  unsigned buffer = 0;
  std::uint64_t bufferDevice = 0;
};

}  // namespace Tavrin
