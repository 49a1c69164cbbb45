// The map's refineries: each on its spawn point, its pin showing how much of each recipe input it holds against what a
// production takes, whether it refines or is done, and the time of the last train on its way; a tap opens it.
#pragma once

#include "client/refinery/refinery_cache.h"
#include "model/common/definition_set.h"
#include "model/refinery/refinery.h"
#include "widgets/events/screen_events.h"
#include "world/environment/environment_subsystem.h"

namespace Tavrin::Lumex {

// The train bar a refinery screen counts as open on entry.
enum class RefineryActiveTrainBar { None = 0, Send = 1 };

struct RefineryScreenOpenEvent;
namespace ScreenNames {
inline constexpr Screen<RefineryScreenOpenEvent> Refinery{"RefineryState"};
}  // namespace ScreenNames

// Opens the screen of one refinery: from its pin (with where the tap began in the collect state), from the continent or
// a resource's source without the map under it, or from a deep link.
struct RefineryScreenOpenEvent {
  static constexpr auto Screen = ScreenNames::Refinery;
  Tavrin::Id Id = 0;
  glm::vec2 StartingPosition{0};
  bool DisableEnvironment = false;
  Lumex::RefineryActiveTrainBar RefineryActiveTrainBar = Lumex::RefineryActiveTrainBar::None;
};

// Sent while a refinery's pin shows a collect state; the main screen opens the refinery for it as well.
using PinRefineryCollectEvent = PinCollectEvent<Refinery>;

class RefineryEnvironmentSubSystem final
    : public ACacheEnvironmentSubSystem<RefineryCache, Refinery, RefineryScreenOpenEvent, PinRefineryCollectEvent> {
 public:
  static constexpr std::string_view AssetKey = "Pin_Simple_Refinery";

  using ACacheEnvironmentSubSystem::ACacheEnvironmentSubSystem;

  void Update() override;

  static RefineryPinStateData GetPinStateData(const Refinery& refinery, const RefineryDefinition& definition,
                                              DateTime now);
  // Hidden while out of reach; otherwise the inputs, with the last train still on its way, or a finished timer.
  static std::unique_ptr<APinState> GetMapPinState(const Refinery& refinery, const RefineryDefinition& definition,
                                                   bool available, const IClock& clock);

 private:
  void LoadRecord(const Refinery& refinery, const SpawnDefinition& spawn) override;
};

}  // namespace Tavrin::Lumex
