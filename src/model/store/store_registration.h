// Registers the shop with the model: the feature's kinds of definition.
#pragma once

#include "model/common/model_registration.h"
#include "model/store/cyclic_offer.h"
#include "model/store/offer.h"
#include "model/store/store.h"

namespace Tavrin::Lumex {

// Each call ties one definition struct to its data key and a place; the five places differ from
// one another and need not be consecutive. The `auto` parameter makes this a template, so several
// sources may include the header without clashing definitions.
void RegisterStoreModel(auto& model) {
  model.Add(DefinitionKind<StoreDefinition>{.DataKey = "StoreDefinitions", .Place = 21});
  model.Add(DefinitionKind<StoreItemDefinition>{.DataKey = "StoreItemDefinitions", .Place = 22});
  model.Add(DefinitionKind<SpecialOfferDefinition>{.DataKey = "SpecialOfferDefinitions", .Place = 40});
  model.Add(DefinitionKind<CyclicOfferDefinition>{.DataKey = "CyclicOfferDefinitions", .Place = 41});
  model.Add(DefinitionKind<UpsellOfferDefinition>{.DataKey = "UpsellOfferDefinitions", .Place = 54});
}

}  // namespace Tavrin::Lumex
