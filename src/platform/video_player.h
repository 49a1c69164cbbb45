// A player of videos into a texture that the interface shows, without sound, for ads drawn in the game's own screens.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/async/event.h"

namespace Tavrin {

struct Texture;

class IVideoPlayer {
 public:
  virtual ~IVideoPlayer() = default;

  // Raised on the main thread when a video that does not loop has played to its end.
  Event<> LoopPointReached;

  // Plays the file at the address into the texture, muted. False when the player cannot play it.
  virtual bool Play(const std::string& url, std::shared_ptr<Texture> target, bool looping) = 0;
  virtual void Stop() = 0;
};

class IVideoPlayers {
 public:
  virtual ~IVideoPlayers() = default;

  virtual std::unique_ptr<IVideoPlayer> Create() = 0;
};

// No video decoder ships on the desktop: every play is refused.
class DesktopVideoPlayers final : public IVideoPlayers {
 public:
  std::unique_ptr<IVideoPlayer> Create() override;
};

// Players that play whatever they are given and reach a video's end when a test says so.
class RecordingVideoPlayers final : public IVideoPlayers {
 public:
  class Player final : public IVideoPlayer {
   public:
    explicit Player(RecordingVideoPlayers& owner) : owner(owner) {}
    ~Player() override;

    bool Play(const std::string& url, std::shared_ptr<Texture> target, bool looping) override;
    void Stop() override { Playing = false; }

    std::vector<std::string> Played;
    std::shared_ptr<Texture> Target;
    bool Looping = false;
    bool Playing = false;
    bool Refuses = false;

   private:
    RecordingVideoPlayers& owner;
  };

  std::unique_ptr<IVideoPlayer> Create() override;
  // Ends the video of every player that plays one.
  void EndVideos();

  // The players made, in order; a player that was destroyed is none.
  std::vector<Player*> Players;
};

}  // namespace Tavrin
