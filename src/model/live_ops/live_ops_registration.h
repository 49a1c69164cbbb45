// Registers the live events, whose quests stand on the maps, with the model: the feature's kinds of definition and the
// kind of place of their quests.
#pragma once

#include "model/common/model_registration.h"
#include "model/live_ops/live_ops.h"

namespace Tavrin::Lumex {

void RegisterLiveOpsModel(auto& model) {
  model.Add(DefinitionKind<LiveOpsEventDefinition>{.DataKey = "LiveOpsEventDefinitions", .Place = 46});
  model.Add(DefinitionKind<LiveOpsEventQuestDefinition>{.DataKey = "LiveOpsEventQuestDefinitions", .Place = 47});
  model.Add(DefinitionKind<LiveOpsEventScheduleDefinition>{.DataKey = "LiveOpsEventScheduleDefinitions", .Place = 48});
  model.Add(DefinitionKind<LiveOpsRewardScalingDefinition>{.DataKey = "LiveOpsRewardScalingDefinitions", .Place = 49});
  model.Add(PlacedKind{.Type = LiveOpsEventQuest::DestinationType, .TakesTrains = true, .HoldsADispatcher = true});
}

}  // namespace Tavrin::Lumex
