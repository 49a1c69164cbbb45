// The map's quest stations: each on its spawn point, its pin marking a station the player has never opened, the
// current task's progress while no train is out, the first train to arrive and whether the trains on their way finish
// the task, and the reward waiting once the task's units are in. A tap opens the station.
#pragma once

#include <functional>

#include "client/quest_station/quest_station_api.h"
#include "model/common/definition_set.h"
#include "model/quest_station/quest_station.h"
#include "widgets/events/screen_events.h"
#include "world/environment/environment_subsystem.h"

namespace Tavrin::Lumex {

// Opens the quest station screen for the station of `Id`.
using QuestStationScreenOpenEvent = ScreenOpenEvent<"QuestStationState">;
namespace ScreenNames {
inline constexpr auto QuestStation = QuestStationScreenOpenEvent::Screen;
}  // namespace ScreenNames

// Sent while a station's pin shows a collect state; the main screen opens the station for it as well.
using QuestStationCollectEvent = PinCollectEvent<QuestStation>;

class QuestStationEnvironmentSubSystem final
    : public ACacheEnvironmentSubSystem<QuestStationCache, QuestStation, QuestStationScreenOpenEvent,
                                        QuestStationCollectEvent> {
 public:
  static constexpr std::string_view AssetKey = "Pin_Simple_Quest_Contract";

  // `wasVisited` reads the device's mark that the player has opened the station (its `GetVisitedKey`); without it
  // every station counts as opened.
  QuestStationEnvironmentSubSystem(EnvironmentContext context, QuestStationCache& stations,
                                   const DefinitionSet& definitions,
                                   std::function<bool(const QuestStation&)> wasVisited = {})
      : ACacheEnvironmentSubSystem(std::move(context), stations, definitions), wasVisited(std::move(wasVisited)) {}

  void Update() override;

  // Tested in order: hidden while out of reach, new while never opened, hidden once the station has no task left,
  // the reward once the task's units are in, the task's progress while no train is out, and otherwise the first
  // train to arrive. Books the arrived trains into the task first.
  std::unique_ptr<APinState> GetMapPinState(QuestStation& station, bool available);

 private:
  void LoadRecord(const QuestStation& station, const SpawnDefinition& spawn) override;

  std::function<bool(const QuestStation&)> wasVisited;
};

}  // namespace Tavrin::Lumex
