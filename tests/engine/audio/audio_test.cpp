/*
 * Plays generated tones and shipped sounds into a recording device and measures the samples it
 * renders. Sound time passes only as Render is called, so the tests decide exactly how much of a
 * clip has been heard. Sources are never handed the device, which makes it state shared by the
 * whole program: a test opens its own, or none at all. Volume, muting and position are judged by
 * comparing loudness, not single samples.
 */
#include <cmath>
#include <numbers>

#include <AL/al.h>
#include <gmock/gmock.h>

#include "base/paths.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_behaviours.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace Tavrin {
namespace {

constexpr int Rate = 44100;

std::shared_ptr<AudioClip> Tone(float seconds, float frequency = 440) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * Rate));
  for (std::size_t index = 0; index < samples.size(); ++index) {
    const float phase = 2 * std::numbers::pi_v<float> * frequency * static_cast<float>(index) / Rate;
    // A peak of 12000 leaves room for two tones in step: their sum of 24000 still fits in 16 bits,
    // so it is not clipped.
    samples[index] = static_cast<std::int16_t>(12000 * std::sin(phase));
  }
  return std::make_shared<AudioClip>("Tone", std::move(samples), 1, Rate);
}

// The loudness of one channel (0 left, 1 right) of interleaved stereo.
float Loudness(const std::vector<float>& mixed, int channel) {
  double sum = 0;
  for (std::size_t index = static_cast<std::size_t>(channel); index < mixed.size(); index += 2) {
    sum += mixed[index] * mixed[index];
  }
  // The root of the mean square over one channel. The buffer must hold at least one frame, or this
  // divides by zero.
  return static_cast<float>(std::sqrt(sum / static_cast<double>(mixed.size() / 2)));
}

struct AudioTest : testing::Test {
  // Opened anew for each test and closed after the test's own sources are gone, as those are
  // locals of its body.
  std::unique_ptr<AudioDevice> device = AudioDevice::OpenRecorder(Rate);

  float Listen(float seconds) {
    const auto mixed = device->Render(static_cast<int>(seconds * Rate));
    return (Loudness(mixed, 0) + Loudness(mixed, 1)) / 2;
  }
};

TEST_F(AudioTest, PlaysAtItsVolumeAndIsSilentWhenMuted) {
  ASSERT_FALSE(device->IsSilent());
  AudioSource source;
  source.Play(Tone(2));
  const float full = Listen(0.2f);
  EXPECT_GT(full, 0.05f);
  EXPECT_TRUE(source.IsPlaying());

  source.SetVolume(0.5f);
  // Rendered and thrown away, so that the measurement after it holds none of the sound from around
  // the change.
  Listen(0.05f);
  EXPECT_NEAR(Listen(0.2f) / full, 0.5f, 0.05f);

  source.SetMuted(true);
  Listen(0.05f);
  EXPECT_LT(Listen(0.2f), 1e-4f);
  // Only 0.7 of the tone's 2 seconds have been rendered by now, so it cannot have ended by itself.
  EXPECT_TRUE(source.IsPlaying()) << "a muted sound plays on unheard";

  source.SetMuted(false);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_LT(Listen(0.2f), 1e-4f);

  // A clip that nobody plays any longer may go while its source lives on.
  std::weak_ptr<AudioClip> played = source.Clip();
  // Reading the error also resets it, so the check below sees only what Play(nullptr) causes.
  alGetError();
  source.Play(nullptr);
  EXPECT_TRUE(played.expired());
  EXPECT_EQ(alGetError(), AL_NO_ERROR) << "its buffer was still fastened to the source";
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioTest, PitchShortensAClipAndALoopGoesOn) {
  AudioSource source;
  source.SetPitch(2);
  source.Play(Tone(0.4f));
  // At double pitch 0.4 seconds last 0.2, so the clip ends within these 0.25.
  Listen(0.25f);
  EXPECT_FALSE(source.IsPlaying());

  source.SetLooping(true);
  source.Play(Tone(0.4f));
  // The pitch is still 2, so this second holds five passes of the clip.
  Listen(1);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_GT(Listen(0.2f), 0.05f);
}

TEST_F(AudioTest, OneShotsPlayOverEachOtherAndOverTheClip) {
  AudioSource source;
  source.PlayOneShot(Tone(1));
  const float one = Listen(0.1f);
  source.PlayOneShot(Tone(1), 1);
  // The second tone starts a tenth of a second later, 44 whole waves, in step with the first.
  EXPECT_NEAR(Listen(0.1f) / one, 2, 0.2f);
}

TEST_F(AudioTest, ASpatialSoundIsHeardFromWhereItStands) {
  AudioSource source;
  source.SetSpatial(true);
  source.SetPosition({20, 0, 0});
  source.SetLooping(true);
  source.Play(Tone(1));
  const auto mixed = device->Render(Rate / 5);
  EXPECT_GT(Loudness(mixed, 1), 2 * Loudness(mixed, 0)) << "to the listener's right";
}

TEST_F(AudioTest, ASoundOnAnObjectIsHeardFromWhereItGoes) {
  FrameLoop loop;
  auto& ears = loop.ActiveScene().CreateObject("Camera");
  ears.AddBehaviour<SoundListener>();
  auto& horn = loop.ActiveScene().CreateObject("Horn").AddBehaviour<SoundSource>();
  horn.Source.SetSpatial(true);
  horn.Source.SetLooping(true);
  horn.Source.Play(Tone(1));

  const auto balance = [&](glm::vec3 where) {
    horn.Object().SetLocalPosition(where);
    // The frame has to run between the move and the rendering, as the behaviours pass the new
    // places on to the device there.
    loop.RunFrame(TimeSpan::FromMilliseconds(20));
    const auto mixed = device->Render(Rate / 10);
    // Above 1 means louder on the right, below 1 louder on the left.
    return Loudness(mixed, 1) / Loudness(mixed, 0);
  };
  EXPECT_GT(balance({20, 0, 0}), 2);
  EXPECT_LT(balance({-20, 0, 0}), 0.5f);

  // Turned about, the listener hears on its left what lies to the world's right.
  ears.SetLocalRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
  EXPECT_LT(balance({20, 0, 0}), 0.5f);
}

TEST(Audio, ReadsSoundFilesAndNamesOneItCannotRead) {
  const auto click = AudioClip::Load(ContentFolder() / "sounds" / "Sfx_Click.wav");
  EXPECT_EQ(click->Name(), "Sfx_Click");
  EXPECT_GT(click->Seconds(), 0.01f);
  EXPECT_THAT([] { AudioClip::Load("missing/Sfx_None.wav"); },
              testing::ThrowsMessage<AudioError>(testing::HasSubstr("missing/Sfx_None.wav")));
}

// A clip opened without its samples, or one whose samples went to a device, decodes its file when a device that has
// no buffer of it plays it: it is heard on each of two devices in turn, as long as a clip read whole.
TEST(Audio, AClipHeldWithoutItsSamplesIsDecodedWhenADeviceFirstPlaysIt) {
  const auto file = ContentFolder() / "sounds" / "Sfx_Build.wav";
  const auto opened = AudioClip::Open(file);
  const auto loaded = AudioClip::Load(file);
  EXPECT_EQ(opened->Name(), "Sfx_Build");
  EXPECT_GT(opened->Seconds(), 0.1f);
  // Neither clip has been played yet, so the opened one must know its length without a device.
  EXPECT_EQ(opened->Seconds(), loaded->Seconds());
  EXPECT_EQ(opened->Channels(), loaded->Channels());
  for (int round = 0; round < 2; ++round) {
    // Lives for one round only, so the second round meets a device that has never played these
    // clips.
    const auto device = AudioDevice::OpenRecorder(Rate);
    for (const auto& clip : {opened, loaded}) {
      AudioSource source;
      source.Play(clip);
      const auto mixed = device->Render(Rate / 10);
      EXPECT_GT((Loudness(mixed, 0) + Loudness(mixed, 1)) / 2, 0.005f) << "round " << round;
    }
  }
  EXPECT_THAT([] { AudioClip::Open("missing/Sfx_None.wav"); },
              testing::ThrowsMessage<AudioError>(testing::HasSubstr("missing/Sfx_None.wav")));
}

TEST(Audio, WithoutADeviceEverythingWorksAndNothingIsHeard) {
  // Holds only while no earlier test has left a device open.
  ASSERT_EQ(AudioDevice::Current(), nullptr);
  AudioSource source;
  source.SetVolume(0.3f);
  source.Play(Tone(0.1f));
  source.PlayOneShot(Tone(0.1f));
  // With no device no time passes for the sound, so it counts as playing until it is stopped.
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.Volume(), 0.3f);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
}  // namespace Tavrin
