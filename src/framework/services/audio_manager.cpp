/*
 * Carries a sound from a trigger to a source. A trigger finds its manager and catalog, has the
 * manager load the clip, which is then kept by key, and hands it to the effects player, a voice of
 * its own or the music player. Music calls mostly append commands to a queue, and a single loop on
 * the frame loop performs them one after another, each finished before the next. Long decodes run
 * on their own threads and return through the main thread's executor, so the clip map is touched
 * only there. AudioManager::Initialize has to run before settings can be saved or pausing has an
 * effect.
 */
#include "framework/services/audio_manager.h"

#include <algorithm>
#include <cmath>

#include "base/report.h"
#include "engine/audio/audio_device.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/interface_node.h"
#include "framework/host/common_locator.h"
#include "framework/services/log_manager.h"

namespace Tavrin::Audio {

std::optional<MusicSetting> Playlist::GetNextMusic(const PickIndex& pick) {
  if (clips.empty()) {
    return std::nullopt;
  }
  if (clips.size() == 1) {
    return clips.front();
  }
  if (randomize) {
    return clips[static_cast<std::size_t>(pick(static_cast<int>(clips.size())))];
  }
  // The index starts at -1, so three clips come as 0, 1, 2 and then 0 again.
  currentSong = (currentSong + 1) % static_cast<int>(clips.size());
  return clips[static_cast<std::size_t>(currentSong)];
}

void AudioPlayer::Initialize(std::string volume, std::string toggle) {
  volumeKey = std::move(volume);
  toggleKey = std::move(toggle);
  // Read before SetVolume below changes the source, since this is the volume used when no
  // preference is stored.
  maxVolume = audioSource.Volume();
  const auto chosenVolume = preferences.HasKey(volumeKey) ? preferences.GetFloat(volumeKey) : maxVolume;
  // Only a stored 1 means on; without a stored value the source's own mute state decides.
  const auto enabled = preferences.HasKey(toggleKey) ? preferences.GetInt(toggleKey) == 1 : !audioSource.IsMuted();
  SetVolume(chosenVolume);
  SetEnabled(enabled);
}

void AudioPlayer::SetEnabled(bool enabled) {
  audioSource.SetMuted(!enabled);
  savedEnabledState = enabled;
}

void AudioPlayer::Save() const {
  // The key is empty until Initialize has run, and then there is nowhere to write.
  if (volumeKey.empty()) {
    return;
  }
  // For music this is maxVolume rather than the source's volume, so saving in the middle of a fade
  // does not store a half-faded level.
  preferences.SetFloat(volumeKey, SettingVolume());
  preferences.SetInt(toggleKey, savedEnabledState ? 1 : 0);
}

void SfxPlayer::Play(const SfxSetting& setting) {
  if (setting.AudioClip) {
    audioSource.PlayOneShot(setting.AudioClip, maxVolume * setting.Volume);
  }
}

MusicPlayer::MusicPlayer(Preferences& store, FrameLoop& frameLoop, PickIndex picker)
    : AudioPlayer(store), loop(frameLoop), pick(std::move(picker)) {}

MusicPlayer::~MusicPlayer() {
  // Ended here, while the queue and the playlist still exist, because the command loop uses them
  // whenever it resumes.
  EndLifetime();
}

void MusicPlayer::SetVolume(float volume) {
  audioSource.SetVolume(volume);
  maxVolume = volume;
}

// Also runs on each resume, through AudioManager::Initialize. The current playlist is kept, but
// waiting commands are dropped, and raising the loop number makes the previous command loop end
// itself. The empty placeholder list gives no song, so nothing plays until a real list is set.
void MusicPlayer::Start() {
  currentMusicSetting = MusicSetting{.UseFade = false};
  if (!currentPlaylist) {
    currentPlaylist = std::make_shared<Playlist>(AudioConstants::DefaultPlayListName);
  }
  commands.clear();
  Detach(CommandLoop(++loops));
}

// Lists are compared by name, not by identity, and only while something sounds. The playlist must
// not be null.
void MusicPlayer::Play(std::shared_ptr<Playlist> playlist) {
  if (audioSource.IsPlaying() && currentPlaylist && currentPlaylist->Name() == playlist->Name()) {
    ReportInfo("Play is ignored the same play list is already playing - " + playlist->Name());
    return;
  }
  currentPlaylist = std::move(playlist);
  PlayInternal(currentPlaylist->GetNextMusic(pick));
}

void MusicPlayer::PlayInternal(std::optional<MusicSetting> setting) {
  if (!setting) {
    ReportError("Playlist doesnt have songs");
    return;
  }
  // The fade-out belongs to the song that is ending, so it has to be queued before
  // currentMusicSetting is replaced below. A negative duration takes the player's FadeDuration,
  // while 0 is kept and means an immediate change.
  if (audioSource.IsPlaying() && currentMusicSetting.UseFade) {
    const auto out = currentMusicSetting.FadeOutDuration;
    commands.emplace_back(SetVolumeCommand{0, out < 0 ? FadeDuration : out});
  }
  currentMusicSetting = *setting;
  commands.emplace_back(PlayClipCommand{setting->AudioClip});
  if (!setting->UseFade) {
    audioSource.SetVolume(setting->Volume * maxVolume);
  } else {
    audioSource.SetVolume(0);
    const auto in = setting->FadeInDuration;
    // The song's own volume scales the player's: 0.5 chosen and 0.8 for the song fade in to 0.4.
    commands.emplace_back(SetVolumeCommand{maxVolume * setting->Volume, in < 0 ? FadeDuration : in});
  }
}

// Both commands join the back of the queue, so whatever waits there already is performed first,
// and the fade ends before the source is stopped.
void MusicPlayer::Stop(bool useFade, float fadeDuration) {
  if (useFade) {
    commands.emplace_back(SetVolumeCommand{0, fadeDuration < 0 ? FadeDuration : fadeDuration});
  }
  commands.emplace_back(StopSourceCommand{});
}

void MusicPlayer::UpdatePlaylist() {
  if (!audioSource.IsPlaying() && currentPlaylist) {
    // Tested here because the command loop asks on every pass: an empty list would otherwise log
    // PlayInternal's error each time.
    if (auto next = currentPlaylist->GetNextMusic(pick)) {
      PlayInternal(std::move(next));
    }
  }
}

// Takes the command by value, since a fade spans many frames and its queue entry is gone by then.
Task<> MusicPlayer::Perform(Command command) {
  static const auto logger = LogManager::GetLogger("MusicPlayer");
  if (auto* play = std::get_if<PlayClipCommand>(&command)) {
    logger.Debug("PlayClipCommand clip: " + (play->Clip ? play->Clip->Name() : std::string()) +
                 " source: " + std::string(SourceName));
    audioSource.Play(play->Clip);
  } else if (std::holds_alternative<StopSourceCommand>(command)) {
    logger.Debug(std::string("StopSourceCommand TargetVolume: source: ") + SourceName);
    audioSource.Stop();
  } else {
    const auto fade = std::get<SetVolumeCommand>(command);
    logger.Debug("SetVolumeCommand TargetVolume: {0} duration: {1} source: {2}", fade.TargetVolume, fade.Duration,
                 SourceName);
    const auto start = audioSource.Volume();
    // The step is added after the wait, so it is the new frame's time. A fade from 0 to 0.8 over 1
    // second stands at 0.2 after 0.25 seconds.
    for (float timer = 0; timer < fade.Duration; timer += loop.Time().DeltaTime) {
      audioSource.SetVolume(start + std::clamp(timer / fade.Duration, 0.0f, 1.0f) * (fade.TargetVolume - start));
      co_await loop.NextFrame();
    }
    // Lands exactly on the target, which the last frame may miss, and does the whole change when
    // the duration is 0.
    audioSource.SetVolume(fade.TargetVolume);
  }
}

Task<> MusicPlayer::CommandLoop(std::uint64_t generation) {
  while (generation == loops) {
    co_await loop.Delay(TimeSpan::FromMilliseconds(10));
    // Start may have run during the delay; without this second check the old loop would take a
    // command meant for the new one.
    if (generation != loops) {
      break;
    }
    if (!commands.empty()) {
      auto command = std::move(commands.front());
      // Removed before it is performed, because Start may clear the queue while Perform waits.
      // IsIdle can therefore be true while the last fade still runs.
      commands.pop_front();
      co_await Perform(std::move(command));
    }
    UpdatePlaylist();
  }
}

AudioManager::AudioManager(FrameLoop& loop, Preferences& preferences, PickIndex chance)
    : music(preferences, loop, chance), sfx(preferences), pick(std::move(chance)) {}

AudioManager::~AudioManager() {
  // Cancels the waits in KeepDecoded first, while the clip map they write to still exists.
  EndLifetime();
  // Each thread is asked to stop and joined as the vector goes; none touches the manager.
  decoders.clear();
}

namespace {

// Whether a clip read now may be heard: on a machine without sound the samples are left in the file until a device
// that sounds plays them.
bool DeviceSounds() {
  const AudioDevice* device = AudioDevice::Current();
  return device != nullptr && !device->IsSilent();
}

}  // namespace

// Clips are kept by key alone, so every catalog passed in must mean the same sound by the same
// key. Failures are not kept, and the next call tries again.
std::shared_ptr<AudioClip> AudioManager::LoadClip(const AssetCatalog& catalog, const std::string& key) {
  if (const auto found = clips.find(key); found != clips.end()) {
    return found->second;
  }
  const auto asset = catalog.Find(key, AssetKind::Sound);
  if (!asset) {
    ReportError("There is no sound \"" + key + "\"");
    return nullptr;
  }
  try {
    auto clip = DeviceSounds() ? AudioClip::Load(asset->Entry->File) : AudioClip::Open(asset->Entry->File);
    clips.emplace(key, clip);
    return clip;
  } catch (const AudioError& failure) {
    ReportError(failure.what());
    return nullptr;
  }
}

Task<std::shared_ptr<AudioClip>> AudioManager::LoadClipInBackground(const AssetCatalog& catalog, std::string key,
                                                                    IExecutor& mainThread) {
  if (const auto found = clips.find(key); found != clips.end()) {
    return CompletedTask(found->second);
  }
  const auto asset = catalog.Find(key, AssetKind::Sound);
  if (!asset) {
    ReportError("There is no sound \"" + key + "\"");
    return CompletedTask(std::shared_ptr<AudioClip>());
  }
  // Erasing a decoder joins its thread. Done is the last thing a decode sets, so this join hardly
  // waits.
  std::erase_if(decoders, [](const Decoder& decoder) { return decoder.Done->load(); });
  // The outcome goes to the main thread as it is: a clip or a failure. A stopped decode hands back nothing; the source
  // is dropped unset, and the task that waited for it was cancelled already, as the manager went.
  TaskSource<std::shared_ptr<AudioClip>> decoded;
  auto done = std::make_shared<std::atomic<bool>>(false);
  // Holds copies rather than the manager or the catalog entry, as it runs on another thread. The
  // executor is held by reference and must outlive the decode.
  auto decode = [file = asset->Entry->File, decoded, done, &mainThread,
                 sounds = DeviceSounds()](const std::stop_token& stop) {
    try {
      if (auto clip = sounds ? AudioClip::Load(file, stop) : AudioClip::Open(file)) {
        mainThread.Post([decoded, clip = std::move(clip)] { decoded.SetResult(clip); });
      }
    } catch (...) {
      // Passed on whatever its type, because an exception that leaves a thread's function ends the
      // program. KeepDecoded reports an AudioError and lets others through.
      mainThread.Post([decoded, failure = std::current_exception()] { decoded.SetException(failure); });
    }
    done->store(true);
  };
  decoders.push_back({done, std::jthread(std::move(decode))});
  return KeepDecoded(std::move(key), decoded.GetTask());
}

Task<std::shared_ptr<AudioClip>> AudioManager::KeepDecoded(std::string key, Task<std::shared_ptr<AudioClip>> decoded) {
  std::shared_ptr<AudioClip> clip;
  try {
    clip = co_await decoded;
  } catch (const AudioError& failure) {
    ReportError(failure.what());
    co_return nullptr;
  }
  // Another load of the same key may have finished first; the clip kept is the one every caller gets.
  co_return clips.emplace(std::move(key), std::move(clip)).first->second;
}

// May be null, which each trigger checks. The locator is asked anew each time, so a manager
// registered later is still found.
AudioManager* ATrigger::Manager() const {
  return audio ? audio : CommonLocator::Global().TryGet<AudioManager>().get();
}

const AssetCatalog* ATrigger::Catalog() const {
  if (assets) {
    return assets;
  }
  const auto* item = dynamic_cast<const InterfaceNode*>(&Object().Node());
  return item ? item->Catalog() : nullptr;
}

void EffectVoice::Play(AudioManager& manager, const SceneObject& object, const SfxSetting& setting, bool spatial,
                       bool randomPitch) {
  // The shared effects player has no pitch per sound, so randomPitch counts only for spatial
  // voices.
  if (!spatial) {
    manager.Sfx().Play(setting);
    return;
  }
  if (!ownSource) {
    ownSource = std::make_unique<AudioSource>();
    ownSource->SetSpatial(true);
    // Kept from the fresh source, so that shifts start from the same pitch each time and do not
    // add up.
    basePitch = ownSource->Pitch();
  }
  if (randomPitch) {
    static constexpr int PentatonicSemitones[] = {0, 2, 4, 7, 9};
    const auto step = PentatonicSemitones[manager.Chance()(5)];
    // The factor is one semitone, the twelfth root of two: a draw of 3 picks 7 semitones, about
    // 1.5 times the base pitch.
    ownSource->SetPitch(basePitch * std::pow(1.059463f, static_cast<float>(step)));
  }
  ownSource->SetPosition(object.WorldPosition());
  // This source is not the effects player's, so its volume and mute are copied over at each sound.
  ownSource->SetVolume(manager.Sfx().GetVolume() * setting.Volume);
  ownSource->SetMuted(!manager.Sfx().IsEnabled());
  ownSource->Play(setting.AudioClip);
}

Task<> SfxTrigger::SetSound(std::string key) {
  if (!dynamic) {
    ReportError("Setting non dynamic sfx with key: " + key + " is forbidden");
    co_return;
  }
  if (!assignedKey.empty() && assignedKey == key) {
    co_return;
  }
  // The old sound goes before the new one is tried, so after a failed load PerformTrigger falls
  // back to clipKey. The key is assigned only on success, which lets the same key be tried again.
  ClearDynamic();
  if (key.empty()) {
    ReportError("AssetKey is null or empty to load audioClip for SfxTrigger");
    co_return;
  }
  std::shared_ptr<AudioClip> loaded;
  const auto* catalog = Catalog();
  if (catalog && catalog->Find(key, AssetKind::Sound)) {
    if (auto* manager = Manager()) {
      loaded = manager->LoadClip(*catalog, key);
    } else {
      // Nothing plays without a manager, but the trigger holds its sound for when one comes.
      try {
        loaded = AudioClip::Load(catalog->Find(key, AssetKind::Sound)->Entry->File);
      } catch (const AudioError& failure) {
        ReportWarning(failure.what());
      }
    }
  }
  if (!loaded) {
    ReportError("No Sprite was loaded for asset Key: " + key);
    co_return;
  }
  dynamicClip = std::move(loaded);
  assignedKey = std::move(key);
}

void SfxTrigger::ClearDynamic() {
  if (!dynamic || assignedKey.empty()) {
    return;
  }
  dynamicClip.reset();
  assignedKey.clear();
}

void SfxTrigger::PerformTrigger() {
  auto* manager = Manager();
  if (!manager) {
    return;
  }
  // A sound set by code wins over the prefab's key.
  std::shared_ptr<AudioClip> clip = dynamicClip;
  if (!clip && !clipKey.empty()) {
    if (const auto* catalog = Catalog()) {
      clip = manager->LoadClip(*catalog, clipKey);
    }
  }
  if (clip) {
    voice.Play(*manager, Object(), {clip, volume}, spatial, randomPitch);
  }
}

void SfxRandomTrigger::PerformTrigger() {
  auto* manager = Manager();
  const auto* catalog = Catalog();
  if (!manager || !catalog || clips.empty()) {
    return;
  }
  // A single clip needs no draw. A clip that fails to load leaves this firing silent.
  const auto drawn = clips.size() == 1 ? 0 : manager->Chance()(static_cast<int>(clips.size()));
  if (auto clip = manager->LoadClip(*catalog, clips[static_cast<std::size_t>(drawn)])) {
    voice.Play(*manager, Object(), {std::move(clip), volume}, spatial, randomPitch);
  }
}

void MusicTrigger::PerformTrigger() {
  auto* manager = Manager();
  const auto* catalog = Catalog();
  if (!manager || !catalog) {
    return;
  }
  // Built at the first firing and reused, so later changes to clips or randomize have no effect.
  // Clips that fail to load are left out.
  if (!playlist) {
    playlist = std::make_shared<Playlist>(playListName, randomize);
    for (const auto& key : clips) {
      if (auto clip = manager->LoadClip(*catalog, key)) {
        playlist->Add({.AudioClip = std::move(clip)});
      }
    }
  }
  manager->Music().Play(playlist);
}

void MusicStopper::PerformTrigger() {
  if (auto* manager = Manager()) {
    manager->Music().Stop(useFade, fadeDuration);
  }
}

void AudioManager::Initialize() {
  music.Start();
  music.Initialize(AudioConstants::MusicKey, AudioConstants::MusicToggleKey);
  sfx.Initialize(AudioConstants::SoundsKey, AudioConstants::SoundsToggleKey);
  initialized = true;
}

void AudioManager::SaveAudio() {
  music.Save();
  sfx.Save();
}

void AudioManager::OnPause(bool paused) {
  // Without this, a resume that comes before the first Initialize would start the music early.
  if (!initialized) {
    return;
  }
  if (paused) {
    SaveAudio();
  } else {
    Initialize();
  }
}

}  // namespace Tavrin::Audio
