// Registers the trains with the model: the feature's kinds of definition.
#pragma once

#include "model/common/model_registration.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

// The `auto` parameter makes this a template, so several sources can include the definition
// without a clash at link time.
void RegisterTrainModel(auto& model) {
  model.Add(DefinitionKind<TrainDefinition>{.DataKey = "TrainDefinitions", .Place = 1});
  model.Add(DefinitionKind<TrainRarityDefinition>{.DataKey = "TrainRarityDefinitions", .Place = 2});
  model.Add(DefinitionKind<TrainClassDefinition>{.DataKey = "TrainClassDefinitions", .Place = 3});
  model.Add(DefinitionKind<TrainStatusDefinition>{.DataKey = "TrainStatusDefinitions", .Place = 4});
  model.Add(DefinitionKind<ContentEditionDefinition>{.DataKey = "ContentEditionDefinitions", .Place = 5});
  // NextStarLevel takes a definition of this kind and one of the status kind above; when either is
  // null, it refuses the upgrade.
  model.Add(DefinitionKind<StarLevelChartDefinition>{.DataKey = "StarLevelChartDefinitions", .Place = 20});
  model.Add(DefinitionKind<TrainEraDefinition>{.DataKey = "TrainEraDefinitions", .Place = 25});
}

}  // namespace Tavrin::Lumex
