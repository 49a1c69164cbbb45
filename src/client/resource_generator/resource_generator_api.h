// The client end of the resource generator service: loads the active map's generators and claims one, mirroring the
// claim into the balances and the warehouse ledger.
#pragma once

#include "base/async/task.h"
#include "client/resource_generator/resource_generator_cache.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"

namespace Tavrin::Lumex {

class ResourceGeneratorServiceFacade final : public FeatureFacade<ResourceGeneratorActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

class ResourceGeneratorApi final : public AApi<ResourceGeneratorServiceFacade> {
 public:
  ResourceGeneratorApi(ClientServices services, ClientStock& stock, const DefinitionSet& definitions)
      : AApi(services), generators(stock, definitions) {}

  ResourceGeneratorCache& Generators() { return generators; }

  // An error answer keeps the generators cached before.
  Task<Result> Load();
  Task<ClaimResourceGeneratorResult> ClaimResource(Id resourceGeneratorId);

 private:
  ResourceGeneratorCache generators;
};

}  // namespace Tavrin::Lumex
