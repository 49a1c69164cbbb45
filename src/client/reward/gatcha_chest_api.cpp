/*
 * Keeps the chest list in step with the server: a load replaces it whole, and a successful claim
 * removes the opened chest.
 */
#include "client/reward/gatcha_chest_api.h"

#include <algorithm>

namespace Tavrin::Lumex {

Task<> GatchaChestApi::Load() {
  const LoadGatchaChestResult answer = co_await serviceFacade.Ask(GatchaChestActions::LoadGatchaChests, {});
  if (answer.HasError()) {
    logger.Error("{Error}", answer.Error);
    co_return;
  }
  // Cleared only after the error test, and refilled in the answer's order, which decides the chest
  // GetNextGatchaChest offers.
  chests.clear();
  for (const auto& chest : answer.GatchaChest) {
    chests.push_back(*chest);
  }
}

Task<std::optional<Reward>> GatchaChestApi::ClaimGatchaChest(Id chestId) {
  ClaimGatchaChestResult answer =
      co_await serviceFacade.Ask(GatchaChestActions::ClaimGatchaChest, {.GatchaChestId = chestId});
  if (answer.HasError()) {
    logger.Error("{Error}", answer.Error);
    co_return std::nullopt;
  }
  // The chest may be absent from the local list; the reward is returned all the same.
  if (const auto found = std::ranges::find(chests, chestId, &GatchaChest::Id); found != chests.end()) {
    chests.erase(found);
  }
  co_return std::move(answer.Reward);
}

}  // namespace Tavrin::Lumex
