// Registers the episodes with the model: the feature's kinds of definition.
#pragma once

#include "model/common/model_registration.h"
#include "model/episode/graph.h"
#include "model/episode/quest.h"

namespace Tavrin::Lumex {

void RegisterEpisodeModel(auto& model) {
  model.Add(DefinitionKind<EpisodeDefinition>{.DataKey = "EpisodeDefinitions", .Place = 12});
  model.Add(DefinitionKind<QuestDefinition>{.DataKey = "QuestDefinitions", .Place = 13});
}

}  // namespace Tavrin::Lumex
