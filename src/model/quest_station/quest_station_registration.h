// Registers the quest station with the model: the feature's kinds of definition and its kind of place on the maps.
#pragma once

#include "model/common/model_registration.h"
#include "model/map/continent.h"
#include "model/quest_station/quest_station.h"

namespace Tavrin::Lumex {

void RegisterQuestStationModel(auto& model) {
  model.Add(DefinitionKind<QuestStationDefinition>{.DataKey = "QuestStationDefinitions", .Place = 24});
  model.Add(DispatchedKind<QuestStation, QuestStationDefinition>(&MiniZoneDefinition::QuestStations));
}

}  // namespace Tavrin::Lumex
