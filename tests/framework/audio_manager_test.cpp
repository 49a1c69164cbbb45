// Music and effects heard through a recording sound device, on a frame loop driven by the test.
#include "framework/services/audio_manager.h"

#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>

#include <gmock/gmock.h>

#include "base/paths.h"
#include "engine/audio/audio_device.h"
#include "framework/host/common_locator.h"
#include "framework/services/log_manager.h"
#include "support/reported_errors.h"

namespace Tavrin::Audio {
namespace {

constexpr int Rate = 44100;
constexpr auto Frame = TimeSpan::FromMilliseconds(20);

std::shared_ptr<AudioClip> Tone(std::string name, float seconds, float frequency = 440) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * Rate));
  for (std::size_t index = 0; index < samples.size(); ++index) {
    const float phase = 2 * std::numbers::pi_v<float> * frequency * static_cast<float>(index) / Rate;
    samples[index] = static_cast<std::int16_t>(12000 * std::sin(phase));
  }
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), 1, Rate);
}

struct AudioManagerTest : testing::Test {
  // Mixes as much sound as the frames took.
  float Run(double seconds) {
    double sum = 0;
    std::size_t count = 0;
    for (double passed = 0; passed < seconds; passed += Frame.TotalSeconds()) {
      loop.RunFrame(Frame);
      for (const auto sample : device->Render(static_cast<int>(Frame.TotalSeconds() * Rate))) {
        sum += sample * sample;
        ++count;
      }
    }
    return count ? static_cast<float>(std::sqrt(sum / static_cast<double>(count))) : 0;
  }

  std::unique_ptr<AudioDevice> device = AudioDevice::OpenRecorder(Rate);
  FrameLoop loop;
  Preferences preferences;
  AudioManager audio{loop, preferences, [](int) { return 0; }};
};

TEST_F(AudioManagerTest, EffectsAreHeardAndSilentWhenSwitchedOff) {
  ASSERT_FALSE(device->IsSilent());
  audio.Initialize();
  audio.Sfx().Play({Tone("Click", 1), 1});
  EXPECT_GT(Run(0.2), 0.05f);

  audio.Sfx().SetEnabled(false);
  audio.Sfx().Play({Tone("Click", 1), 1});
  Run(0.05);
  EXPECT_LT(Run(0.2), 1e-4f);
  // For now only: the switch as the player set it stays off.
  audio.Sfx().SetTemporaryEnabled(true);
  EXPECT_TRUE(audio.Sfx().IsEnabled());
  EXPECT_FALSE(audio.Sfx().GetSavedEnabled());
}

TEST_F(AudioManagerTest, MusicFadesInAndPlaysItsPlaylistInOrder) {
  audio.Initialize();
  auto playlist = std::make_shared<Playlist>("Main");
  playlist->Add({.AudioClip = Tone("First", 0.5f), .FadeInDuration = 0.2f});
  playlist->Add({.AudioClip = Tone("Second", 0.5f, 660), .UseFade = false});
  audio.Music().Play(playlist);
  Run(0.1);
  EXPECT_EQ(audio.Music().Source().Clip()->Name(), "First");
  EXPECT_LT(audio.Music().GetVolume(), 1);
  EXPECT_GT(Run(0.2), 0.05f);
  EXPECT_FLOAT_EQ(audio.Music().GetVolume(), 1);

  // The same playlist again changes nothing; the next track follows when one ends.
  audio.Music().Play(std::make_shared<Playlist>("Main"));
  Run(0.4);
  EXPECT_EQ(audio.Music().Source().Clip()->Name(), "Second");
  Run(0.6);
  EXPECT_EQ(audio.Music().Source().Clip()->Name(), "First");

  audio.Music().Stop(false);
  Run(0.1);
  audio.Music().SetEnabled(false);
  Run(0.05);
  EXPECT_LT(Run(0.2), 1e-4f);
}

TEST_F(AudioManagerTest, SavesThePlayersSettingsAndNotAFadeOfTheMoment) {
  audio.Initialize();
  EXPECT_FALSE(preferences.HasKey(AudioConstants::MusicKey));
  audio.Music().SetVolume(0.8f);
  audio.Sfx().SetVolume(0.6f);
  audio.Sfx().SetEnabled(false);
  auto playlist = std::make_shared<Playlist>("Main");
  playlist->Add({.AudioClip = Tone("Long", 3), .FadeInDuration = 1});
  audio.Music().Play(playlist);
  Run(0.3);
  ASSERT_LT(audio.Music().GetVolume(), 0.5f) << "still fading in";

  audio.OnPause(true);
  EXPECT_FLOAT_EQ(preferences.GetFloat(AudioConstants::MusicKey), 0.8f);
  EXPECT_FLOAT_EQ(preferences.GetFloat(AudioConstants::SoundsKey), 0.6f);
  EXPECT_EQ(preferences.GetInt(AudioConstants::MusicToggleKey), 1);
  EXPECT_EQ(preferences.GetInt(AudioConstants::SoundsToggleKey), 0);

  // A later start reads them back.
  AudioManager again{loop, preferences, [](int) { return 0; }};
  again.Initialize();
  EXPECT_FLOAT_EQ(again.Music().GetVolume(), 0.8f);
  EXPECT_FALSE(again.Sfx().IsEnabled());
}

TEST_F(AudioManagerTest, LogsEachMusicCommandAsItRuns) {
  std::vector<std::string> lines;
  const auto previous = LogManager::SetOutput([&](LogLevel level, std::string_view category, std::string_view line) {
    if (level == LogLevel::Debug && category == "MusicPlayer") {
      lines.emplace_back(line.substr(line.find('\n') + 1));
    }
  });
  audio.Initialize();
  auto playlist = std::make_shared<Playlist>("Main");
  playlist->Add({.AudioClip = Tone("First", 2), .FadeInDuration = 0.2f});
  audio.Music().Play(playlist);
  audio.Music().Stop(true, 0.5f);
  Run(1);
  LogManager::SetOutput(previous);
  // A stopped player takes up its playlist again on the next turn, which the lines after these show.
  lines.resize(std::min<std::size_t>(lines.size(), 4));
  EXPECT_THAT(lines, testing::ElementsAre("PlayClipCommand clip: First source: MusicPlayer",
                                          "SetVolumeCommand TargetVolume: 1 duration: 0.2 source: MusicPlayer",
                                          "SetVolumeCommand TargetVolume: 0 duration: 0.5 source: MusicPlayer",
                                          "StopSourceCommand TargetVolume: source: MusicPlayer"));
}

// Triggers on scene objects, with the game's own sounds.
struct SfxTriggerTest : AudioManagerTest {
  SfxTriggerTest() { catalog.AddFolder(ContentFolder()); }

  SfxTrigger& Make(bool dynamic) {
    auto& trigger = loop.ActiveScene().CreateObject("Button").AddBehaviour<SfxTrigger>();
    trigger.dynamic = dynamic;
    trigger.Use(audio, catalog);
    return trigger;
  }

  AssetCatalog catalog;
  Testing::ReportedErrors errors;
};

TEST_F(SfxTriggerTest, ADynamicTriggerPlaysTheSoundItWasGivenUntilCleared) {
  audio.Initialize();
  auto& trigger = Make(true);
  trigger.SetSound("Sfx_Coins").Result();
  EXPECT_EQ(trigger.AssignedKey(), "Sfx_Coins");
  trigger.PerformTrigger();
  EXPECT_GT(Run(0.2), 0.01f);
  // The same key again keeps what is loaded; cleared, the trigger has nothing to play.
  trigger.SetSound("Sfx_Coins").Result();
  EXPECT_EQ(trigger.AssignedKey(), "Sfx_Coins");
  trigger.ClearDynamic();
  EXPECT_EQ(trigger.AssignedKey(), "");
  Run(1);
  trigger.PerformTrigger();
  EXPECT_LT(Run(0.2), 1e-4f);
  EXPECT_TRUE(errors.Take().empty());
}

TEST_F(SfxTriggerTest, RefusesASoundItCannotTake) {
  audio.Initialize();
  auto& fixed = Make(false);
  fixed.SetSound("Sfx_Click").Result();
  auto& dynamic = Make(true);
  dynamic.SetSound("Sfx_Click").Result();
  // A refused key also lets go of the sound before it.
  dynamic.SetSound("").Result();
  dynamic.SetSound("Sfx_Nothing").Result();
  EXPECT_THAT(errors.Take(), testing::ElementsAre("Setting non dynamic sfx with key: Sfx_Click is forbidden",
                                                  "AssetKey is null or empty to load audioClip for SfxTrigger",
                                                  "No Sprite was loaded for asset Key: Sfx_Nothing"));
  EXPECT_EQ(fixed.AssignedKey(), "");
  EXPECT_EQ(dynamic.AssignedKey(), "");
  dynamic.PerformTrigger();
  EXPECT_LT(Run(0.2), 1e-4f);
}

TEST_F(SfxTriggerTest, ATriggerWithoutAnAudioManagerDoesNothing) {
  ASSERT_EQ(CommonLocator::Global().TryGet<AudioManager>(), nullptr);
  auto& object = loop.ActiveScene().CreateObject("Chest");
  object.SetActive(false);
  auto& trigger = object.AddBehaviour<SfxTrigger>();
  trigger.clipKey = "Sfx_ChestOpen";
  trigger.audioTriggerType = AudioTriggerType::Enable;
  object.SetActive(true);
  trigger.PerformTrigger();
  object.Destroy();
  EXPECT_LT(Run(0.2), 1e-4f);
  EXPECT_TRUE(errors.Take().empty());
}

TEST_F(SfxTriggerTest, MusicTriggersPlayAndStopAPlaylistThatKeepsItsPlace) {
  audio.Initialize();
  auto& object = loop.ActiveScene().CreateObject("Station");
  object.SetActive(false);
  auto& music = object.AddBehaviour<MusicTrigger>();
  music.playListName = "Station";
  music.clips = {"Music_Main", "Sfx_Whistle"};
  music.audioTriggerType = AudioTriggerType::Enable;
  music.Use(audio, catalog);
  auto& stopper = object.AddBehaviour<MusicStopper>();
  stopper.useFade = false;
  stopper.audioTriggerType = AudioTriggerType::Disable;
  stopper.Use(audio, catalog);

  object.SetActive(true);
  Run(1.2);
  EXPECT_EQ(audio.Music().Source().Clip()->Name(), "Music_Main");
  EXPECT_FLOAT_EQ(audio.Music().GetVolume(), 1);
  // Stopped, the player takes up its playlist on the next turn, where the list left off.
  object.SetActive(false);
  Run(0.1);
  EXPECT_EQ(audio.Music().Source().Clip()->Name(), "Sfx_Whistle");
  // The same playlist again, while it plays, is left alone.
  object.SetActive(true);
  Run(0.1);
  EXPECT_EQ(audio.Music().Source().Clip()->Name(), "Sfx_Whistle");
  // Gone while the manager is still there, as the stopper fires on its way out.
  object.Destroy();
  Run(0.1);
  EXPECT_TRUE(errors.Take().empty());
}

TEST_F(SfxTriggerTest, ARandomTriggerDrawsItsSoundByTheInjectedChance) {
  std::vector<int> asked;
  AudioManager drawing{loop, preferences, [&](int count) {
                         asked.push_back(count);
                         return count - 1;
                       }};
  drawing.Initialize();
  auto& trigger = loop.ActiveScene().CreateObject("Yard").AddBehaviour<SfxRandomTrigger>();
  trigger.Use(drawing, catalog);
  trigger.PerformTrigger();
  EXPECT_LT(Run(0.2), 1e-4f) << "no clips, nothing to play";
  trigger.clips = {"Sfx_Saw"};
  trigger.PerformTrigger();
  EXPECT_GT(Run(0.2), 0.005f);
  EXPECT_TRUE(asked.empty()) << "one clip is no draw";
  trigger.clips = {"Sfx_Saw", "Sfx_Nothing", "Sfx_Horn"};
  trigger.PerformTrigger();
  EXPECT_THAT(asked, testing::ElementsAre(3));
  EXPECT_TRUE(errors.Take().empty()) << "the last was drawn, never the missing one";
}

// A song decoded beside the frames. The main thread's queue stands in for the dispatcher, so that what is handed back
// can be seen to wait for it.
struct BackgroundDecodeTest : SfxTriggerTest {
  // Waits, in real time, until the decoding thread has handed something to the main thread.
  bool HandedBack() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (mainThread.IsEmpty() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return !mainThread.IsEmpty();
  }

  QueueExecutor mainThread;
};

TEST_F(BackgroundDecodeTest, TheSongResumesOnTheMainThreadAndIsKept) {
  auto song = audio.LoadClipInBackground(catalog, "Music_Main", mainThread);
  ASSERT_TRUE(HandedBack());
  EXPECT_FALSE(song.IsDone()) << "nothing resumes off the main thread";
  mainThread.RunPending();
  ASSERT_TRUE(song.IsDone());
  const auto clip = song.Result();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Name(), "Music_Main");
  EXPECT_GT(clip->Seconds(), 5);
  // Kept: either form of load answers the same clip at once.
  EXPECT_EQ(audio.LoadClipInBackground(catalog, "Music_Main", mainThread).Result(), clip);
  EXPECT_EQ(audio.LoadClip(catalog, "Music_Main"), clip);
  EXPECT_TRUE(mainThread.IsEmpty());
  EXPECT_TRUE(errors.Take().empty());
}

TEST_F(BackgroundDecodeTest, AMissingOrUnreadableSongIsNoneWithItsError) {
  EXPECT_EQ(audio.LoadClipInBackground(catalog, "Music_Nothing", mainThread).Result(), nullptr);
  catalog.Add({.Key = "Music_Broken", .File = "/nonexistent/Music_Broken.ogg", .Kind = AssetKind::Sound});
  auto broken = audio.LoadClipInBackground(catalog, "Music_Broken", mainThread);
  ASSERT_TRUE(HandedBack());
  mainThread.RunPending();
  EXPECT_EQ(broken.Result(), nullptr);
  const auto reported = errors.Take();
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(reported[0], "There is no sound \"Music_Nothing\"");
  EXPECT_THAT(reported[1], testing::StartsWith("Cannot read the sound /nonexistent/Music_Broken.ogg"));
}

TEST_F(BackgroundDecodeTest, AManagerThatGoesWhileTheSongDecodesLeavesCleanly) {
  Task<std::shared_ptr<AudioClip>> song;
  {
    AudioManager leaving{loop, preferences, [](int) { return 0; }};
    song = leaving.LoadClipInBackground(catalog, "Music_Main", mainThread);
  }
  // The decode was stopped or finished and its thread joined; the load ended with the manager.
  ASSERT_TRUE(song.IsDone());
  EXPECT_THROW(song.Result(), TaskCancelled);
  // A clip that was handed back all the same reaches nobody.
  mainThread.RunPending();
  EXPECT_TRUE(errors.Take().empty());
}

TEST(Playlist, ShufflesByTheInjectedChanceAndHasNothingWhenEmpty) {
  Playlist empty("Empty");
  EXPECT_FALSE(empty.GetNextMusic([](int) { return 0; }));
  Playlist shuffled("Shuffled", true);
  for (const auto* name : {"A", "B", "C"}) {
    shuffled.Add({.AudioClip = std::make_shared<AudioClip>(name, std::vector<std::int16_t>{0}, 1, Rate)});
  }
  EXPECT_EQ(shuffled.GetNextMusic([](int count) { return count - 1; })->AudioClip->Name(), "C");
}

}  // namespace
}  // namespace Tavrin::Audio
