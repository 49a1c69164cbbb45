// The client end of the map chest: the active map's chest, cached from the last answer that carried it, and the
// collect and refused video that the map's chest calls for the chest it shows. A collected reward goes through the
// reward API, so that whatever it holds reaches the client's copies. Timing is the map's: this decides nothing.
#pragma once

#include <optional>
#include <string>

#include "base/async/task.h"
#include "client/level/player_level_api.h"
#include "client/reward/reward_api.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "model/chest/chest_messages.h"
#include "model/common/definition_set.h"
#include "model/common/game_analytics.h"

namespace Tavrin::Lumex {

class ChestServiceFacade final : public FeatureFacade<ChestActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

class ChestApi final : public AApi<ChestServiceFacade> {
 public:
  ChestApi(ClientServices services, RewardApi& rewards, const DefinitionSet& definitions, IGameAnalytics& analytics,
           const PlayerLevelApi* levels = nullptr)
      : AApi(services), rewards(rewards), definitions(definitions), analytics(analytics), levels(levels) {}

  // An error answer keeps the chest cached before, or none.
  Task<Result> Load();
  // None until a load succeeds.
  const Lumex::Chest* Chest() const { return chest ? &*chest : nullptr; }
  const ChestDefinition* Definition() const { return chest ? definitions.Find(chest->DefinitionId) : nullptr; }
  // The table the cached chest's current slot draws from; none when the chest is spent or the table is unknown.
  const RewardTableDefinition* CurrentRewardTable() const {
    const ChestReward* slot = chest ? CurrentSlot(*chest) : nullptr;
    return slot ? definitions.Find(slot->RewardTableId) : nullptr;
  }

  // Collects the cached chest's current slot and takes in its reward; the answer comes back as received. Without a
  // cached chest it refuses, sending nothing.
  Task<ChestResult> CollectChest();
  // Refuses the cached chest's current video slot; nothing is granted.
  Task<CancelChestResult> CancelChest();

 private:
  // Asks the action of the cached chest, whose copy the answer replaces, takes in the reward that the answer carries,
  // if it carries one, and reports it as `Event` under the chest's cause. Without a cached chest it refuses unsent.
  template <typename Event, typename Answer>
  Task<Answer> AskOfChest(ServiceAction<ChestActions::ServiceId, ChestRequest, Answer> action);
  // "ChestCollect_" and the cached chest's definition name.
  std::string Cause() const;
  std::int32_t PlayerLevel() const { return levels ? levels->Level() : 0; }

  std::optional<Lumex::Chest> chest;
  RewardApi& rewards;
  const DefinitionSet& definitions;
  IGameAnalytics& analytics;
  const PlayerLevelApi* levels;
};

}  // namespace Tavrin::Lumex
