// The player's mines on the map: each on its spawn point, its pin showing the stock lying there and the trains on
// their way, a tap opening the mine, or collecting while a train waits there.
#pragma once

#include "client/mine/mine_cache.h"
#include "model/common/definition_set.h"
#include "model/mine/mine.h"
#include "widgets/events/screen_events.h"
#include "world/environment/environment_subsystem.h"

namespace Tavrin::Lumex {

struct MineScreenOpenEvent;
namespace ScreenNames {
inline constexpr Screen<MineScreenOpenEvent> Mine{"MineState"};
}  // namespace ScreenNames

// Opens the screen of one mine: from its pin (with where the tap began, which the screen does not read), from the
// continent or a resource's source without the map under it, or from a deep link.
struct MineScreenOpenEvent {
  static constexpr auto Screen = ScreenNames::Mine;
  Tavrin::Id Id = 0;
  glm::vec2 StartingPosition{0};
  bool DisableEnvironment = false;
};

// Collects at the mine of `Id`, from the pin's point on the screen.
using PinMineCollectEvent = PinCollectEvent<Mine>;

class MineEnvironmentSubSystem final
    : public ACacheEnvironmentSubSystem<MineCache, Mine, MineScreenOpenEvent, PinMineCollectEvent> {
 public:
  static constexpr std::string_view AssetKey = "Pin_Simple_Mine";

  using ACacheEnvironmentSubSystem::ACacheEnvironmentSubSystem;

  void Update() override;

  // What the mine's pin shows, tested in order: hidden while it cannot be reached, locked, collect once a train has
  // arrived, the first arrival while trains are on their way, and otherwise the stock.
  static std::unique_ptr<APinState> GetMapPinState(const Mine& mine, const MineLevelDefinition& level, bool available,
                                                   const IClock& clock);

 private:
  void LoadRecord(const Mine& mine, const SpawnDefinition& spawn) override;
};

}  // namespace Tavrin::Lumex
