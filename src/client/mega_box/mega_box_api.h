// The client's copy of the player's mega box, the listener that follows its statistic towards the final reward, and
// the reload at the box's expiry, when the server hands out the next day's box.
#pragma once

#include <memory>
#include <optional>

#include "base/async/event.h"
#include "base/async/task.h"
#include "client/level/player_level_api.h"
#include "client/reward/reward_api.h"
#include "client/statistics/statistics_api.h"
#include "client/statistics/target_listener.h"
#include "client/warehouse/client_stock.h"
#include "framework/protocol/reloading_api.h"
#include "framework/protocol/service_facade.h"
#include "model/mega_box/mega_box.h"

namespace Tavrin::Lumex {

class MegaBoxServiceFacade final : public FeatureFacade<MegaBoxActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

// The rules by which a box's listener follows its statistic towards the final reward.
struct MegaBoxListening {
  static Id StatisticOf(const MegaBox& box, const DefinitionSet& definitions);
  static std::int32_t Progress(const MegaBox& box, const DefinitionSet& definitions, const Statistic* statistic) {
    return MegaBoxRules::GetCurrentProgress(box, definitions, statistic);
  }
  static bool Completed(const MegaBox& box, const DefinitionSet& definitions, const Statistic* statistic) {
    return MegaBoxRules::IsCompleted(box, definitions, statistic);
  }
};

using MegaBoxStatisticListener = TargetStatisticListener<MegaBox, MegaBoxListening>;
using MegaBoxState = TargetState;

class MegaBoxApi final : public AReloadingApi<MegaBoxServiceFacade> {
 public:
  // Loads that found no box of the day yet, or a box already past its expiry, are tried again after this long.
  static constexpr TimeSpan RetryPause = TimeSpan::FromMinutes(1);

  // Without the level API, experience that a final reward grants reaches the client's level at its next load.
  MegaBoxApi(ClientServices services, ClientStock& stock, StatisticsApi& statistics, const DefinitionSet& definitions,
             PlayerLevelApi* levels = nullptr);
  ~MegaBoxApi() override;
  // Rewards then reach the client's trains, dispatchers and chests too.
  void SetRewards(RewardApi* api) { rewards = api; }

  // Around every load, whoever started it.
  Event<> MegaBoxLoadStarted;
  Event<> MegaBoxLoadFinished;

  const std::optional<Lumex::MegaBox>& MegaBox() const { return box; }
  MegaBoxStatisticListener* StatisticListener() const { return listener.get(); }

  Task<Result> Load() override;
  Task<ClaimMegaBoxStageResult> CollectMegaBoxStage(Id megaBoxId, std::string adToken);
  // The token is the source of the reward's analytics.
  Task<ClaimMegaBoxResult> CollectMegaBox(Id megaBoxId, std::string adToken);

  bool IsLoading() const { return loading; }

 private:
  void RefreshMegaBox();
  void FinishLoad();

  ClientStock& stock;
  StatisticsApi& statistics;
  const DefinitionSet& definitions;
  PlayerLevelApi* levels;
  RewardApi* rewards = nullptr;
  std::optional<Lumex::MegaBox> box;
  std::unique_ptr<MegaBoxStatisticListener> listener;
};

}  // namespace Tavrin::Lumex
