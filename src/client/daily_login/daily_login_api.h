// The client's copy of the player's daily login track: whether the tab should open by itself, and the claim of
// today's stage, whose reward the client mirrors.
#pragma once

#include <optional>

#include "base/async/task.h"
#include "client/level/player_level_api.h"
#include "client/reward/reward_api.h"
#include "client/warehouse/client_stock.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "model/daily_login/daily_login.h"

namespace Tavrin::Lumex {

class DailyLoginServiceFacade final : public FeatureFacade<DailyLoginActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

class DailyLoginApi final : public AApi<DailyLoginServiceFacade> {
 public:
  // Without the level API, experience that a stage grants reaches the client's level at its next load.
  DailyLoginApi(ClientServices services, ClientStock& stock, const DefinitionSet& definitions,
                PlayerLevelApi* levels = nullptr)
      : AApi(services), clock(services.Clock), stock(stock), definitions(definitions), levels(levels) {}

  Task<Result> Load();
  const std::optional<Lumex::DailyLogin>& DailyLogin() const { return track; }
  // True after a load that found today's stage the next to claim, until the tab was shown.
  bool IsAutoPopupAvailable() const { return autoPopup; }
  void SetAutoPopupSeen() { autoPopup = false; }
  Task<ClaimDailyLoginResult> ClaimStage(std::int64_t stage);
  // Rewards then reach the client's trains, dispatchers and chests too.
  void SetRewards(RewardApi* api) { rewards = api; }

 private:
  const IClock& clock;
  ClientStock& stock;
  const DefinitionSet& definitions;
  PlayerLevelApi* levels;
  RewardApi* rewards = nullptr;
  std::optional<Lumex::DailyLogin> track;
  bool autoPopup = false;
};

}  // namespace Tavrin::Lumex
