// The game's effects as the machine's sound output hears them: OpenAL's wave-file writer stands in for the speakers,
// named by a configuration file that the environment points at. OpenAL reads that file once, at its first call, so
// these tests live in a program of their own in which nothing has touched OpenAL before. The writer mixes in real
// time, so these tests wait for it.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <numbers>
#include <thread>

#include <gmock/gmock.h>

#include "base/file_system.h"
#include "engine/audio/audio_device.h"
#include "framework/services/audio_manager.h"
#include "support/temporary_folder.h"

namespace Tavrin::Audio {
namespace {

constexpr int Rate = 44100;

std::shared_ptr<AudioClip> Tone(float seconds) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * Rate));
  for (std::size_t index = 0; index < samples.size(); ++index) {
    const float phase = 2 * std::numbers::pi_v<float> * 440 * static_cast<float>(index) / Rate;
    samples[index] = static_cast<std::int16_t>(12000 * std::sin(phase));
  }
  return std::make_shared<AudioClip>("Tone", std::move(samples), 1, Rate);
}

// The samples of a 16-bit wave file, whatever the header says of their count: the writer fills that in on closing.
std::vector<std::int16_t> ReadWave(const std::filesystem::path& file) {
  const auto bytes = ReadFile(file);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  const auto fmt = bytes.find("fmt ");
  EXPECT_NE(fmt, std::string::npos);
  std::uint16_t format = 0;
  std::uint16_t bits = 0;
  std::memcpy(&format, bytes.data() + fmt + 8, 2);
  std::memcpy(&bits, bytes.data() + fmt + 22, 2);
  // Plain PCM, or the extensible form of it that the writer uses.
  EXPECT_TRUE(format == 1 || format == 0xFFFE) << format;
  EXPECT_EQ(bits, 16);
  const auto data = bytes.find("data", fmt);
  if (data == std::string::npos) {
    ADD_FAILURE() << "no data in " << file;
    return {};
  }
  std::vector<std::int16_t> samples((bytes.size() - data - 8) / 2);
  std::memcpy(samples.data(), bytes.data() + data + 8, samples.size() * 2);
  return samples;
}

float Loudness(const std::vector<std::int16_t>& samples) {
  double sum = 0;
  for (const auto sample : samples) {
    sum += static_cast<double>(sample) * sample;
  }
  return samples.empty() ? 0 : static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())) / 32768);
}

struct WaveOutputTest : testing::Test {
  static void SetUpTestSuite() {
    static Testing::TemporaryFolder folder;
    output = folder.Path() / "output.wav";
    const auto config = folder.Path() / "alsoft.conf";
    std::ofstream(config) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = " << Rate
                          << "\n[wave]\nfile = " << output.string() << "\n";
    setenv("ALSOFT_CONF", config.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
  }

  // Plays a second's tone on the effects player, switched on or off, and gives what the writer wrote.
  static std::vector<std::int16_t> PlayEffect(bool enabled) {
    std::filesystem::remove(output);
    {
      const auto device = AudioDevice::OpenDefault();
      EXPECT_FALSE(device->IsSilent()) << "OpenAL opened no wave writer";
      FrameLoop loop;
      Preferences preferences;
      AudioManager audio{loop, preferences, [](int) { return 0; }};
      audio.Initialize();
      audio.Sfx().SetEnabled(enabled);
      audio.Sfx().Play({Tone(1), 1});
      std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    return ReadWave(output);
  }

  static inline std::filesystem::path output;
};

TEST_F(WaveOutputTest, AnEffectIsHeardAndSilentWhenSwitchedOff) {
  const auto heard = PlayEffect(true);
  // Stereo at the configured rate: at least a few tenths of a second were written.
  ASSERT_GT(heard.size(), static_cast<std::size_t>(Rate / 5));
  EXPECT_GT(Loudness(heard), 0.05f);

  const auto muted = PlayEffect(false);
  ASSERT_GT(muted.size(), static_cast<std::size_t>(Rate / 5));
  EXPECT_LT(Loudness(muted), 1e-4f);
}

}  // namespace
}  // namespace Tavrin::Audio
