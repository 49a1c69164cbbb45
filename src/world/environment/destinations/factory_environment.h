// The continent's factory on the map: its building on its spawn point with a plain pin, and a tap that opens it.
// Every map has an anchor of the factory's spawn name, so the continent's one factory stands on whichever map is
// loaded. Until the continent has its factory, the anchor shows the factory that a building site of the content will
// make, locked, unless the site itself stands there.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "model/common/definition_set.h"
#include "model/factory/factory.h"
#include "widgets/events/screen_events.h"
#include "world/environment/environment_subsystem.h"

namespace Tavrin::Lumex {

// Opens the factory screen, which shows the continent's one factory whatever `Id` says.
using FactoryScreenOpenEvent = ScreenOpenEvent<"FactoryState">;
namespace ScreenNames {
inline constexpr auto Factory = FactoryScreenOpenEvent::Screen;
}  // namespace ScreenNames

// What opens the continent's factory before it stands: who builds it, on which map and from which player level.
struct FactoryBuilding {
  std::string BuilderNameKey;
  std::string MapName;
  std::int32_t Level = 0;
};

// The building site of the content that makes a factory, as the maps place it; empty when no map places one.
std::optional<FactoryBuilding> WhereTheFactoryIsBuilt(const DefinitionSet& definitions);

class FactoryEnvironmentSubSystem final : public AEnvironmentSubSystem<FactoryScreenOpenEvent, FactoryScreenOpenEvent> {
 public:
  static constexpr std::string_view AssetKey = "Pin_Simple_Destination";
  // The one map on which the factory's pin waits for its mini-zone and dependencies.
  static constexpr std::string_view GatedMapName = "Ohio";

  // `currentFactory` answers the factory API's one factory, or null; `activeMapName` the name of the active map's
  // definition.
  FactoryEnvironmentSubSystem(EnvironmentContext context, std::function<const Factory*()> currentFactory,
                              const DefinitionSet& definitions, std::function<std::string()> activeMapName)
      : AEnvironmentSubSystem(std::move(context)),
        currentFactory(std::move(currentFactory)),
        definitions(definitions),
        activeMapName(std::move(activeMapName)) {}

  void LoadAll(Id mapId) override;
  // The factory API holds one factory, which is the one placed; it takes the place of the locked one.
  void Load(Id id) override;
  void Update() override;
  void Unload() override;
  // The locked factory's building says what opens it, as its pin does, wherever it stands.
  void TapModel(Id key) override;

  // The plain pin, but on the gated map hidden while the factory is out of reach.
  static std::unique_ptr<APinState> GetMapPinState(std::string_view mapName, bool available);

 private:
  void LoadFactory();
  // The factory to come, locked, on its anchor where nothing stands yet.
  void StandLockedFactory();

  // True while the table's one entry is the locked factory.
  bool lockedFactoryShown = false;
  std::function<const Factory*()> currentFactory;
  const DefinitionSet& definitions;
  std::function<std::string()> activeMapName;
};

}  // namespace Tavrin::Lumex
