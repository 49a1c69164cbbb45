// The map's long-distance station: it stands on the spawn point of the line with a plain pin that shows once its
// mini-zone is open; a tap on the pin or the model opens the line of that map. Its key is the map's id, as a map has
// one line.
#pragma once

#include <functional>
#include <vector>

#include "framework/navigation/screen.h"
#include "model/common/definition_set.h"
#include "model/long_distance/long_distance.h"
#include "world/environment/environment_subsystem.h"

namespace Tavrin::Lumex {

struct OpenLongDistanceDestinationEvent;
namespace ScreenNames {
inline constexpr Screen<OpenLongDistanceDestinationEvent> LongDistance{"LongDistanceTravelState"};
}  // namespace ScreenNames

// Opens the long-distance screen of the line that stands on the map of `MapId`.
struct OpenLongDistanceDestinationEvent {
  static constexpr auto Screen = ScreenNames::LongDistance;
  Tavrin::Id MapId = 0;
};

// The shape of a tap that the base's routing of taps asks for; the station's own taps raise the event above instead.
using LongDistanceStationTap = PinCollectEvent<LongDistanceDestination>;

class LongDistanceEnvironmentSubSystem final
    : public AEnvironmentSubSystem<LongDistanceStationTap, LongDistanceStationTap> {
 public:
  static constexpr std::string_view AssetKey = "Pin_Simple_Destination";
  static constexpr std::string_view ModelKey = "LongDistanceStation";

  // The client's line of a map; null when the map has none.
  using LineOfMap = std::function<const LongDistanceDestination*(Id mapId)>;

  // `stations` are the spawn definitions of the lines that stand on the map being set down.
  LongDistanceEnvironmentSubSystem(EnvironmentContext context, LineOfMap line,
                                   std::vector<const SpawnDefinition*> stations, const DefinitionSet& definitions)
      : AEnvironmentSubSystem(std::move(context)),
        line(std::move(line)),
        stations(std::move(stations)),
        definitions(definitions) {}

  void LoadAll(Id mapId) override;
  // A line comes with its map only.
  void Load(Id id) override;
  void Update() override;

  void TapPin(Id key) override;
  void TapModel(Id key) override;

 private:
  void OpenLine(Id mapId, SpawnPointComponent& point);

  LineOfMap line;
  std::vector<const SpawnDefinition*> stations;
  const DefinitionSet& definitions;
};

}  // namespace Tavrin::Lumex
