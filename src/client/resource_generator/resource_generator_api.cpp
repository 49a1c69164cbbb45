#include "client/resource_generator/resource_generator_api.h"

namespace Tavrin::Lumex {

Task<Result> ResourceGeneratorApi::Load() {
  const LoadResourceGeneratorsResult answer =
      co_await serviceFacade.Ask(ResourceGeneratorActions::LoadResourceGenerators, {});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  generators.Replace(answer.Mines);
  co_return Result();
}

Task<ClaimResourceGeneratorResult> ResourceGeneratorApi::ClaimResource(Id resourceGeneratorId) {
  const ResourceGeneratorClaimResult answer =
      co_await serviceFacade.Ask(ResourceGeneratorActions::ClaimResource, {.ResourceGeneratorId = resourceGeneratorId});
  if (answer.HasError()) {
    co_return ClaimResourceGeneratorResult::Failure(answer.Error);
  }
  co_return generators.MirrorClaim(resourceGeneratorId, answer);
}

}  // namespace Tavrin::Lumex
