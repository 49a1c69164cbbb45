/*
 * Supplies a video player that refuses every play, and recording players whose videos end on
 * request. A recording factory gives ownership of each player to the caller and keeps a bare
 * pointer for tests, which the player's destructor clears.
 */
#include "platform/video_player.h"

#include <algorithm>

namespace Tavrin {

namespace {

class RefusingVideoPlayer final : public IVideoPlayer {
 public:
  bool Play(const std::string&, std::shared_ptr<Texture>, bool) override { return false; }
  void Stop() override {}
};

}  // namespace

std::unique_ptr<IVideoPlayer> DesktopVideoPlayers::Create() {
  return std::make_unique<RefusingVideoPlayer>();
}

RecordingVideoPlayers::Player::~Player() {
  // The slot becomes null instead of being erased, so later players keep their index. The factory
  // must outlive its players, since this writes to it.
  std::ranges::replace(owner.Players, this, nullptr);
}

bool RecordingVideoPlayers::Player::Play(const std::string& url, std::shared_ptr<Texture> target, bool looping) {
  // A refused play leaves the previous target and flags as they were.
  if (Refuses) {
    return false;
  }
  Played.push_back(url);
  Target = std::move(target);
  Looping = looping;
  Playing = true;
  return true;
}

std::unique_ptr<IVideoPlayer> RecordingVideoPlayers::Create() {
  auto player = std::make_unique<Player>(*this);
  Players.push_back(player.get());
  return player;
}

void RecordingVideoPlayers::EndVideos() {
  const std::vector<Player*> players = Players;
  for (Player* player : players) {
    if (player && player->Playing && !player->Looping && std::ranges::find(Players, player) != Players.end()) {
      player->LoopPointReached.Raise();
    }
  }
}

}  // namespace Tavrin
