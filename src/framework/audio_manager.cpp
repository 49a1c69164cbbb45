/*
 * Plays music and sound effects, and keeps their volume and on/off state in the preferences. Sound
 * effects play at once, while music goes through a queue: Play and Stop append commands, and
 * CommandLoop performs them one at a time on the frame loop. When the queue's turn is over and the
 * source is silent, the loop asks the playlist for its next clip. AudioManager starts both
 * players, saves them on pause and initializes them again on resume.
 */
#include "framework/audio_manager.h"

#include <algorithm>

#include "base/report.h"

namespace Tavrin::Audio {

std::optional<MusicSetting> Playlist::GetNextMusic(const PickIndex& pick) {
  if (clips.empty()) {
    return std::nullopt;
  }
  if (clips.size() == 1) {
    return clips.front();
  }
  if (randomize) {
    // The pick must lie from 0 to one less than the number of clips; the same clip may come twice
    // running.
    return clips[static_cast<std::size_t>(pick(static_cast<int>(clips.size())))];
  }
  // Steps on before reading and wraps round: with three clips, index 2 is followed by 0.
  currentSong = (currentSong + 1) % static_cast<int>(clips.size());
  return clips[static_cast<std::size_t>(currentSong)];
}

void AudioPlayer::Initialize(std::string volume, std::string toggle) {
  volumeKey = std::move(volume);
  toggleKey = std::move(toggle);
  // The source's own volume is the fallback when nothing was saved, so it is read before SetVolume
  // changes it.
  maxVolume = audioSource.Volume();
  const auto chosenVolume = preferences.HasKey(volumeKey) ? preferences.GetFloat(volumeKey) : maxVolume;
  const auto enabled = preferences.HasKey(toggleKey) ? preferences.GetInt(toggleKey) == 1 : !audioSource.IsMuted();
  SetVolume(chosenVolume);
  SetEnabled(enabled);
}

void AudioPlayer::SetEnabled(bool enabled) {
  audioSource.SetMuted(!enabled);
  savedEnabledState = enabled;
}

void AudioPlayer::Save() const {
  // Without keys, as before Initialize, there is nowhere to save to.
  if (volumeKey.empty()) {
    return;
  }
  preferences.SetFloat(volumeKey, SettingVolume());
  preferences.SetInt(toggleKey, savedEnabledState ? 1 : 0);
}

void SfxPlayer::Play(const SfxSetting& setting) {
  if (setting.AudioClip) {
    // The clip's own volume is a share of the player's: 0.8 at a player volume of 0.5 plays at
    // 0.4.
    audioSource.PlayOneShot(setting.AudioClip, maxVolume * setting.Volume);
  }
}

MusicPlayer::MusicPlayer(Preferences& store, FrameLoop& frameLoop, PickIndex picker)
    : AudioPlayer(store), loop(frameLoop), pick(std::move(picker)) {}

MusicPlayer::~MusicPlayer() {
  EndLifetime();
}

void MusicPlayer::SetVolume(float volume) {
  audioSource.SetVolume(volume);
  maxVolume = volume;
}

void MusicPlayer::Start() {
  currentMusicSetting = MusicSetting{.UseFade = false};
  if (!currentPlaylist) {
    currentPlaylist = std::make_shared<Playlist>(AudioConstants::DefaultPlayListName);
  }
  commands.clear();
  // Raising the counter makes a loop from an earlier Start end itself, so that two do not go on
  // serving one queue.
  Detach(CommandLoop(++loops));
}

void MusicPlayer::Play(std::shared_ptr<Playlist> playlist) {
  // Lists are compared by name, so another list of the same name is ignored too while music plays.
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
  if (audioSource.IsPlaying() && currentMusicSetting.UseFade) {
    // The fade-out belongs to the clip that is ending, so it is read before currentMusicSetting is
    // replaced. A negative duration stands for FadeDuration.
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
    commands.emplace_back(SetVolumeCommand{maxVolume * setting->Volume, in < 0 ? FadeDuration : in});
  }
}

void MusicPlayer::Stop(bool useFade, float fadeDuration) {
  if (useFade) {
    commands.emplace_back(SetVolumeCommand{0, fadeDuration < 0 ? FadeDuration : fadeDuration});
  }
  // Queued rather than done now, so that the source stops after the fade and whatever was queued
  // earlier.
  commands.emplace_back(StopSourceCommand{});
}

void MusicPlayer::UpdatePlaylist() {
  if (!audioSource.IsPlaying() && currentPlaylist) {
    // An empty playlist is passed over quietly here; going on to PlayInternal would report an
    // error on every pass of the loop.
    if (auto next = currentPlaylist->GetNextMusic(pick)) {
      PlayInternal(std::move(next));
    }
  }
}

Task<> MusicPlayer::Perform(Command command) {
  if (auto* play = std::get_if<PlayClipCommand>(&command)) {
    audioSource.Play(play->Clip);
  } else if (std::holds_alternative<StopSourceCommand>(command)) {
    audioSource.Stop();
  } else {
    const auto fade = std::get<SetVolumeCommand>(command);
    const auto start = audioSource.Volume();
    for (float timer = 0; timer < fade.Duration; timer += loop.Time().DeltaTime) {
      // Fading from 0.8 to 0 over 2 seconds, the volume is 0.6 after half a second.
      audioSource.SetVolume(start + std::clamp(timer / fade.Duration, 0.0f, 1.0f) * (fade.TargetVolume - start));
      co_await loop.NextFrame();
    }
    // Lands exactly on the target, and is the whole fade when the duration is 0.
    audioSource.SetVolume(fade.TargetVolume);
  }
}

Task<> MusicPlayer::CommandLoop(std::uint64_t generation) {
  while (generation == loops) {
    co_await loop.Delay(TimeSpan::FromMilliseconds(10));
    // Start may have run during the delay, and the queue then belongs to the newer loop.
    if (generation != loops) {
      break;
    }
    if (!commands.empty()) {
      auto command = std::move(commands.front());
      commands.pop_front();
      // Waiting here keeps the order: a clip queued behind a fade starts when the fade is done.
      co_await Perform(std::move(command));
    }
    UpdatePlaylist();
  }
}

AudioManager::AudioManager(FrameLoop& loop, Preferences& preferences, PickIndex pick)
    : music(preferences, loop, std::move(pick)), sfx(preferences) {}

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
  // Without this, a resume before the first Initialize would start the music loop early.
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
