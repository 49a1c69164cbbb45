/*
 * Sends the load and claim requests for resource generators and passes successful answers to the
 * ResourceGeneratorCache it owns.
 */
#include "client/resource_generator/resource_generator_api.h"

#include "client/destination/send_step.h"

namespace Tavrin::Lumex {

Task<Result> ResourceGeneratorApi::Load() {
  co_return co_await SendChecked<Result>(
      {}, [&] { return serviceFacade.Ask(ResourceGeneratorActions::LoadResourceGenerators, {}); },
      [&](const LoadResourceGeneratorsResult& answer) { generators.Replace(answer.Mines); });
}

Task<ClaimResourceGeneratorResult> ResourceGeneratorApi::ClaimResource(Id resourceGeneratorId) {
  const ResourceGeneratorClaimResult answer =
      co_await serviceFacade.Ask(ResourceGeneratorActions::ClaimResource, {.ResourceGeneratorId = resourceGeneratorId});
  // Returning here leaves LastClaimed and the balances untouched; MirrorClaim can still answer its
  // own error when the generator or its definition is not known locally.
  if (answer.HasError()) {
    co_return ClaimResourceGeneratorResult::Failure(answer.Error);
  }
  co_return generators.MirrorClaim(resourceGeneratorId, answer);
}

}  // namespace Tavrin::Lumex
