// The game's music and sound effects: one music player that plays playlists through a queue of timed fades, plays and
// stops, and one effects player that plays clips over each other. Their volumes and switches are the player's
// settings, kept in the preferences and saved when the game is paused or quits.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <boost/describe.hpp>

#include "base/async/executor.h"
#include "base/async/lifetime.h"
#include "base/async/task.h"
#include "engine/assets/asset_catalog.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/frame_loop.h"
#include "platform/preferences.h"

namespace Tavrin::Audio {

namespace AudioConstants {
inline constexpr const char* MusicKey = "Settings_MusicVolume";
inline constexpr const char* MusicToggleKey = "Settings_MusicToggle";
inline constexpr const char* SoundsKey = "Settings_SoundsVolume";
inline constexpr const char* SoundsToggleKey = "Settings_SoundsToggle";
inline constexpr const char* DefaultPlayListName = "DummyPlaylistPleaseCreateYourOwn";
}  // namespace AudioConstants

struct SfxSetting {
  std::shared_ptr<AudioClip> AudioClip;
  float Volume = 1;
};

struct MusicSetting {
  std::shared_ptr<Tavrin::AudioClip> AudioClip;
  float Volume = 1;
  bool UseFade = true;
  // Seconds; negative for the player's own fade.
  float FadeInDuration = -1;
  float FadeOutDuration = -1;
};

// Picks an index below the count, for playlists that shuffle.
using PickIndex = std::function<int(int count)>;

class Playlist {
 public:
  explicit Playlist(std::string name, bool randomize = false) : name(std::move(name)), randomize(randomize) {}

  const std::string& Name() const { return name; }
  void Add(MusicSetting setting) { clips.push_back(std::move(setting)); }
  // The one clip; a drawn one when shuffling; else the next in order, round again after the last.
  std::optional<MusicSetting> GetNextMusic(const PickIndex& pick);

 private:
  std::string name;
  bool randomize;
  std::vector<MusicSetting> clips;
  int currentSong = -1;
};

class AudioPlayer {
 public:
  explicit AudioPlayer(Preferences& preferences) : preferences(preferences) {}
  virtual ~AudioPlayer() = default;

  // Reads the setting under the keys; a missing one keeps what the source was set to.
  void Initialize(std::string volumeKey, std::string toggleKey);
  // The player's switch: unmutes when true, mutes when false, and remembers it.
  void SetEnabled(bool enabled);
  // Mutes or unmutes for now, leaving the switch as the player set it.
  void SetTemporaryEnabled(bool enabled) { audioSource.SetMuted(!enabled); }
  bool GetSavedEnabled() const { return savedEnabledState; }
  bool IsEnabled() const { return !audioSource.IsMuted(); }
  virtual void SetVolume(float volume) { audioSource.SetVolume(volume); }
  // The source's volume now, which a fade may be moving.
  float GetVolume() const { return audioSource.Volume(); }
  // Writes the player's own setting under its keys.
  void Save() const;

  AudioSource& Source() { return audioSource; }

 protected:
  // The volume the player chose, which is what is saved.
  virtual float SettingVolume() const { return audioSource.Volume(); }

  Preferences& preferences;
  AudioSource audioSource;
  float maxVolume = 1;
  bool savedEnabledState = true;
  std::string volumeKey;
  std::string toggleKey;
};

class SfxPlayer final : public AudioPlayer {
 public:
  using AudioPlayer::AudioPlayer;

  // Once, over whatever plays.
  void Play(const SfxSetting& setting);
};

class MusicPlayer final : public AudioPlayer, public Lifetime {
 public:
  MusicPlayer(Preferences& preferences, FrameLoop& loop, PickIndex pick);
  ~MusicPlayer() override;

  // Empties the queue and starts the command loop.
  void Start();
  // A playlist of the name that plays already is left alone.
  void Play(std::shared_ptr<Playlist> playlist);
  void Stop(bool useFade = true, float fadeDuration = -1);
  void SetVolume(float volume) override;

  float FadeDuration = 1;
  bool IsIdle() const { return commands.empty(); }

 protected:
  float SettingVolume() const override { return maxVolume; }

 private:
  struct PlayClipCommand {
    std::shared_ptr<AudioClip> Clip;
  };
  struct SetVolumeCommand {
    float TargetVolume = 0;
    float Duration = 0;
  };
  struct StopSourceCommand {};
  using Command = std::variant<PlayClipCommand, SetVolumeCommand, StopSourceCommand>;

  void PlayInternal(std::optional<MusicSetting> setting);
  void UpdatePlaylist();
  Task<> Perform(Command command);
  Task<> CommandLoop(std::uint64_t generation);

  // The name its commands' log lines give the source they act on.
  static constexpr const char* SourceName = "MusicPlayer";

  FrameLoop& loop;
  PickIndex pick;
  std::shared_ptr<Playlist> currentPlaylist;
  std::deque<Command> commands;
  MusicSetting currentMusicSetting;
  // One command loop runs, the one of the last start.
  std::uint64_t loops = 0;
};

class AudioManager final : public Lifetime {
 public:
  AudioManager(FrameLoop& loop, Preferences& preferences, PickIndex pick);
  ~AudioManager() override;

  void Initialize();
  MusicPlayer& Music() { return music; }
  SfxPlayer& Sfx() { return sfx; }
  const PickIndex& Chance() const { return pick; }

  // The clip of a sound asset, read once and kept; null, with an error line, when there is none or it cannot be read.
  std::shared_ptr<AudioClip> LoadClip(const AssetCatalog& catalog, const std::string& key);
  // The same for a clip that takes a while to decode, such as a song: it is read on a thread of its own and handed
  // back through `mainThread`, where the task resumes, so that no frame waits for it. The task is cancelled when the
  // manager goes first; a decode still running then is stopped and waited for.
  Task<std::shared_ptr<AudioClip>> LoadClipInBackground(const AssetCatalog& catalog, std::string key,
                                                        IExecutor& mainThread);

  // Keeps the settings; on resume reads them back.
  void SaveAudio();
  void OnPause(bool paused);

 private:
  // Waits on the main thread for a clip decoded elsewhere and keeps it; the manager's death cancels the wait.
  Task<std::shared_ptr<AudioClip>> KeepDecoded(std::string key, Task<std::shared_ptr<AudioClip>> decoded);

  MusicPlayer music;
  SfxPlayer sfx;
  PickIndex pick;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
  bool initialized = false;
  // A decode of LoadClipInBackground, on a thread of its own; a finished one is joined when the next starts.
  struct Decoder {
    std::shared_ptr<std::atomic<bool>> Done;
    std::jthread Thread;
  };
  std::vector<Decoder> decoders;
};

enum class AudioTriggerType : std::int32_t { Awake = 0, Enable = 1, Disable = 2, Destroy = 3, Manual = 4 };
BOOST_DESCRIBE_ENUM(AudioTriggerType, Awake, Enable, Disable, Destroy, Manual)

// What the triggers share: each fires when its object comes, goes, or is told to, as its `audioTriggerType` says, and
// finds its manager in the locator and its sounds through the interface item it sits on, unless given both.
class ATrigger : public Behaviour {
 public:
  // Runs the trigger's action now, whatever its type.
  virtual void PerformTrigger() = 0;
  // The manager and catalog to play through, where the object is no interface item.
  void Use(AudioManager& manager, const AssetCatalog& catalog) {
    audio = &manager;
    assets = &catalog;
  }

 protected:
  virtual AudioTriggerType TriggerType() const = 0;

  void Awake() override { Fire(AudioTriggerType::Awake); }
  void OnEnable() override { Fire(AudioTriggerType::Enable); }
  void OnDisable() override { Fire(AudioTriggerType::Disable); }
  void OnDestroy() override { Fire(AudioTriggerType::Destroy); }

  AudioManager* Manager() const;
  const AssetCatalog* Catalog() const;

 private:
  void Fire(AudioTriggerType moment) {
    if (TriggerType() == moment) {
      PerformTrigger();
    }
  }

  AudioManager* audio = nullptr;
  const AssetCatalog* assets = nullptr;
};

// The voice of an effect trigger: the effects player, or for a spatial trigger a source of its own where the object
// stands, made at its first sound and kept.
class EffectVoice {
 public:
  void Play(AudioManager& manager, const SceneObject& object, const SfxSetting& setting, bool spatial,
            bool randomPitch);

 private:
  std::unique_ptr<AudioSource> ownSource;
  float basePitch = 1;
};

// Plays a sound: the click of a button, the chime of a chest. Its clip is a sound asset named by key, in the prefab
// or, for a dynamic trigger, by code.
class SfxTrigger : public ATrigger {
 public:
  std::string clipKey;
  float volume = 1;
  AudioTriggerType audioTriggerType = AudioTriggerType::Manual;
  // Heard from where the object stands, through a voice of its own.
  bool spatial = false;
  // Its clip is set by code, through SetSound, rather than named in the prefab.
  bool dynamic = false;
  // Shifted by a step of the pentatonic scale each time.
  bool randomPitch = false;

  void PerformTrigger() override;
  // Loads the sound of the key for a dynamic trigger; a key that is loaded already is left as it is.
  Task<> SetSound(std::string key);
  // Lets go of the sound that SetSound loaded.
  void ClearDynamic();
  const std::string& AssignedKey() const { return assignedKey; }

 protected:
  AudioTriggerType TriggerType() const override { return audioTriggerType; }

 private:
  std::shared_ptr<AudioClip> dynamicClip;
  std::string assignedKey;
  EffectVoice voice;
};
BOOST_DESCRIBE_STRUCT(SfxTrigger, (), (clipKey, volume, audioTriggerType, spatial, dynamic, randomPitch))

// Plays one of several sounds, drawn anew each time: the varied clatter of a yard.
class SfxRandomTrigger : public ATrigger {
 public:
  std::vector<std::string> clips;
  float volume = 1;
  AudioTriggerType audioTriggerType = AudioTriggerType::Manual;
  bool spatial = false;
  bool randomPitch = false;

  void PerformTrigger() override;

 protected:
  AudioTriggerType TriggerType() const override { return audioTriggerType; }

 private:
  EffectVoice voice;
};
BOOST_DESCRIBE_STRUCT(SfxRandomTrigger, (), (clips, volume, audioTriggerType, spatial, randomPitch))

// Plays a playlist of music assets; the list keeps its place between triggers.
class MusicTrigger : public ATrigger {
 public:
  std::string playListName;
  std::vector<std::string> clips;
  bool randomize = false;
  AudioTriggerType audioTriggerType = AudioTriggerType::Manual;

  void PerformTrigger() override;

 protected:
  AudioTriggerType TriggerType() const override { return audioTriggerType; }

 private:
  std::shared_ptr<Playlist> playlist;
};
BOOST_DESCRIBE_STRUCT(MusicTrigger, (), (playListName, clips, randomize, audioTriggerType))

// Stops the music, fading it out over its own time or, when that is negative, the player's.
class MusicStopper : public ATrigger {
 public:
  bool useFade = true;
  float fadeDuration = -1;
  AudioTriggerType audioTriggerType = AudioTriggerType::Manual;

  void PerformTrigger() override;

 protected:
  AudioTriggerType TriggerType() const override { return audioTriggerType; }
};
BOOST_DESCRIBE_STRUCT(MusicStopper, (), (useFade, fadeDuration, audioTriggerType))

}  // namespace Tavrin::Audio
