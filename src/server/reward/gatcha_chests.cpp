/*
 * Fixes a chest's content when it is granted and pays it out when it is opened. The creator rolls
 * the chest's reward table and stores the result in the chest; the service later passes that
 * stored table to the reward distributor and removes the chest once the reward is given.
 */
#include "server/reward/gatcha_chests.h"

#include "server/level/player_level_service.h"
#include "server/reward/reward_distributor.h"

namespace Tavrin::Lumex {

std::vector<GatchaChest> GatchaChestCreator::Create(const Session& session, const std::vector<Id>& definitionIds) {
  std::vector<GatchaChest> created;
  for (const Id id : definitionIds) {
    const GatchaChestDefinition* definition = definitions.Find<GatchaChestDefinition>(id);
    // Stays null when the definition is missing, so the one check below covers both lookups.
    const RewardTableDefinition* table =
        definition == nullptr ? nullptr : definitions.Find(definition->RewardTableDefinitionSelection);
    if (table == nullptr) {
      logger.Error("Gatcha chest definition {Id} or its reward table was not found", id);
      continue;
    }
    auto chest = std::make_shared<GatchaChest>();
    chest->Definition = id;
    chest->RewardTable = roller.Roll(session, *table);
    // The owner is the index key and has to be there before Add files the chest.
    chest->UserId = session.UserId;
    // The caller gets copies, so changing them does not touch the stored chests.
    created.push_back(*chests.Add(std::move(chest)));
  }
  chests.Save();
  return created;
}

GatchaChestService::GatchaChestService(GatchaChestRepository& chests, RewardDistributor& rewards)
    : chests(chests), rewards(rewards) {
  Register(GatchaChestActions::LoadGatchaChests, &GatchaChestService::LoadGatchaChests);
  Register(GatchaChestActions::ClaimGatchaChest, &GatchaChestService::ClaimGatchaChest);
}

LoadGatchaChestResult GatchaChestService::LoadGatchaChests(Session& session,
                                                           const LoadGatchaChestRequest& /*request*/) {
  LoadGatchaChestResult result;
  result.GatchaChest = chests.GetByUserId(session.UserId);
  return result;
}

ClaimGatchaChestResult GatchaChestService::ClaimGatchaChest(Context& context, const ClaimGatchaChestRequest& request) {
  const auto chest = chests.Get(request.GatchaChestId);
  // Another player's chest gets the same answer as one that does not exist.
  if (!chest || chest->UserId != context.Session.UserId) {
    logger.Error("ClaimGatchaChest: {Error}", GatchaChestTexts::NotFound(request.GatchaChestId));
    return ClaimGatchaChestResult(GatchaChestTexts::NotFound(request.GatchaChestId));
  }
  auto reward = rewards.Distribute(context, chest->RewardTable, nullptr);
  if (reward.HasError()) {
    return ClaimGatchaChestResult(reward.Error());
  }
  // Removal comes after the payout, so an error above leaves the chest in the table for another
  // try.
  chests.Remove(chest->Id);
  chests.Save();
  ClaimGatchaChestResult result;
  result.Reward = std::move(reward.Data());
  return result;
}

}  // namespace Tavrin::Lumex
