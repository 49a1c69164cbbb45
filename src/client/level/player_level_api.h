// The client's copy of the player's level record. The level follows from the experience and the chart; a gain that
// passes several thresholds tells the level handlers of every level reached, in order.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "client/warehouse/client_stock.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "model/common/game_analytics.h"
#include "model/level/player_level.h"

namespace Tavrin::Lumex {

class RewardApi;

class PlayerLevelServiceFacade final : public FeatureFacade<PlayerLevelActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

using ClientLevelHandler = std::function<void(std::int32_t level)>;

class PlayerLevelApi final : public AApi<PlayerLevelServiceFacade> {
 public:
  PlayerLevelApi(ClientServices services, ClientStock& stock, const DefinitionSet& definitions,
                 IGameAnalytics& analytics)
      : AApi(std::move(services)), stock(stock), definitions(definitions), analytics(analytics) {}

  Task<Result> Load();
  // Mirrors experience that an answer granted.
  void IncreaseExperience(std::int32_t gained, std::string source);
  // Takes the server's record after its level handlers ran, with the reward it rolled. The level stays: the caller has
  // mirrored the answer's experience already, and a level the record is ahead by is reached, and told, at the next
  // gain.
  void ReplaceRecord(const Lumex::PlayerLevel& answered);
  // Both answer the reward granted, which is already mirrored.
  Task<ClaimLevelUpRewardResult> ClaimLevelUpReward();
  Task<ClaimLevelUpBonusRewardResult> ClaimLevelUpBonusReward();

  // Each registration is told of every level reached, in the order they were made, until it is unregistered by the
  // number it was given.
  std::uint64_t RegisterLevelHandler(ClientLevelHandler handler);
  void UnregisterLevelHandler(std::uint64_t registration);
  // The claimed rewards then reach the client's trains, dispatchers and chests too.
  void SetRewards(RewardApi* api) { rewards = api; }

  std::int32_t Level() const { return level; }
  // The level that the experience reaches on the player's chart; 1 before the chart is known.
  std::int32_t CalculateLevel(std::int64_t experience) const {
    const auto* chart = Chart();
    return chart ? LevelForExperience(*chart, experience) : 1;
  }
  const std::optional<Lumex::PlayerLevel>& Record() const { return record; }
  // Towards the next level, from 0 to 1; the top level of the chart shows as full.
  float CurrentLevelProgress() const;
  // The threshold of the cached level and of the one after it, and the cached level's video bonus. A missing chart or
  // level is logged and answers 0, or none; the next threshold of the top level is 0.
  std::int32_t CurrentLevelExperience() const;
  std::int32_t NextLevelExperience() const;
  const RewardTableDefinition* CurrentLevelAdRewards() const;

 private:
  const PlayerLevelDefinition* Chart() const { return record ? definitions.Find(record->DefinitionId) : nullptr; }
  // The chart's row of a level, or none with the error logged under the missing part's text.
  const LevelDescriptor* FindLevel(std::int32_t number, std::string_view missing) const;
  // Applies a reward that the server granted: its currencies, whose resources took room, and its experience.
  void MirrorReward(const Reward& reward, std::string source);

  ClientStock& stock;
  const DefinitionSet& definitions;
  IGameAnalytics& analytics;
  std::optional<Lumex::PlayerLevel> record;
  std::int32_t level = 1;
  std::vector<std::pair<std::uint64_t, ClientLevelHandler>> handlers;
  std::uint64_t lastRegistration = 0;
  RewardApi* rewards = nullptr;
  Logger logger = LogManager::GetLogger("PlayerLevelApi");
};

}  // namespace Tavrin::Lumex
