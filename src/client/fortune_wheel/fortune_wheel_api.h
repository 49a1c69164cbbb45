// The client's copy of the player's wheel record and the wheel's operations: each sends one request and, after a
// successful answer, repeats the server's change on the record and the balances, and reports spins and bonuses.
#pragma once

#include <optional>

#include "base/async/task.h"
#include "client/level/player_level_api.h"
#include "client/reward/reward_api.h"
#include "client/warehouse/client_stock.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "framework/services/log_manager.h"
#include "model/common/game_analytics.h"
#include "model/fortune_wheel/fortune_wheel.h"

namespace Tavrin::Lumex {

class FortuneWheelServiceFacade final : public FeatureFacade<FortuneWheelActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

class FortuneWheelApi final : public AApi<FortuneWheelServiceFacade> {
 public:
  // Without the level API, experience that a wheel grants reaches the client's level at its next load.
  FortuneWheelApi(ClientServices services, ClientStock& stock, const DefinitionSet& definitions,
                  IGameAnalytics& analytics, PlayerLevelApi* levels = nullptr)
      : AApi(services),
        clock(services.Clock),
        stock(stock),
        definitions(definitions),
        analytics(analytics),
        levels(levels) {}

  // Rewards then reach the client's trains, dispatchers and chests too.
  void SetRewards(RewardApi* api) { rewards = api; }
  // None before the first successful load.
  const std::optional<Lumex::FortuneWheel>& FortuneWheelModel() const { return record; }
  // The premium wheel is definition 1, the free wheel definition 2.
  const FortuneWheelDefinition* GetDefinitions(bool premium) const;
  const FortuneWheelDefinition* GetDefinitionByStoreId(Id storeId) const;

  Task<Result> Load();
  // Refused at once, sending nothing, while the client holds no token of the wheel.
  Task<SpinFortuneWheelResult> SpinTheWheel(bool premium);
  Task<ReceiveGuaranteedFortuneWheelRewardResult> ReceiveGuaranteedFortuneWheelReward(bool premium);
  // The free token that a rewarded video earns.
  Task<ClaimFortuneWheelTokenResult> FreeTokenClaim(bool premium);
  Task<DebugFortuneWheelResult> Debug10TokensClaim();
  Task<DebugFortuneWheelResult> Debug44_99_spinsClaim();  // NOLINT(readability-identifier-naming)
  Task<DebugFortuneWheelResult> DebugIterateReward();

 private:
  Id SpinCurrencyOf(bool premium) const;
  void MirrorReward(const Reward& reward, std::string_view source);
  void SendSpinEvent(const FortuneWheelRewardDefinition& tile, bool premium);

  const IClock& clock;
  ClientStock& stock;
  const DefinitionSet& definitions;
  IGameAnalytics& analytics;
  PlayerLevelApi* levels;
  RewardApi* rewards = nullptr;
  std::optional<Lumex::FortuneWheel> record;
  Logger logger = LogManager::GetLogger("FortuneWheelApi");
};

}  // namespace Tavrin::Lumex
