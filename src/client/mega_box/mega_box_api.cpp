#include "client/mega_box/mega_box_api.h"

namespace Tavrin::Lumex {

Id MegaBoxListening::StatisticOf(const MegaBox& box, const DefinitionSet& definitions) {
  const MegaBoxDefinition* definition = MegaBoxRules::Definition(box, definitions);
  return definition ? definition->StatisticDefinition.DefinitionId : Id(0);
}

MegaBoxApi::MegaBoxApi(ClientServices services, ClientStock& stock, StatisticsApi& statistics,
                       const DefinitionSet& definitions, PlayerLevelApi* levels)
    : AReloadingApi(services), stock(stock), statistics(statistics), definitions(definitions), levels(levels) {}

MegaBoxApi::~MegaBoxApi() {
  if (listener) {
    statistics.RemoveListener(*listener);
  }
}

void MegaBoxApi::RefreshMegaBox() {
  if (listener) {
    statistics.RemoveListener(*listener);
    listener.reset();
  }
  if (box) {
    listener = std::make_unique<MegaBoxStatisticListener>(*box, definitions);
    statistics.RegisterListener(*listener);
  }
}

void MegaBoxApi::FinishLoad() {
  const DateTime now = clock.UtcNow();
  if (box && !MegaBoxRules::IsTimeLimited(*box, definitions)) {
    nextLoad.reset();
  } else if (box && MegaBoxRules::GetExpirationDate(*box, definitions) > now) {
    nextLoad = MegaBoxRules::GetExpirationDate(*box, definitions);
  } else {
    // No box yet, or one the server still answered at its expiry: asked for again a moment later, not every frame.
    nextLoad = now + RetryPause;
  }
  loading = false;
  MegaBoxLoadFinished.Raise();
}

Task<Result> MegaBoxApi::Load() {
  loading = true;
  MegaBoxLoadStarted.Raise();
  LoadMegaBoxResult answer;
  try {
    answer = co_await serviceFacade.Ask(MegaBoxActions::LoadMegaBox, {});
  } catch (...) {
    // Finished whatever the load ends with, so that a screen waiting on it is never left hanging.
    FinishLoad();
    throw;
  }
  if (!answer.HasError() && answer.MegaBox) {
    box = answer.MegaBox;
    RefreshMegaBox();
  }
  FinishLoad();
  co_return Result(answer.Error);
}

Task<ClaimMegaBoxStageResult> MegaBoxApi::CollectMegaBoxStage(Id megaBoxId, std::string adToken) {
  ClaimMegaBoxStageResult answer =
      co_await serviceFacade.Ask(MegaBoxActions::CollectMegaBoxStage, {megaBoxId, adToken});
  if (answer.HasError()) {
    co_return answer;
  }
  if (box && box->Id == megaBoxId) {
    box->LastStageClaimed = clock.UtcNow();
    box->Stage = answer.NextStage;
  }
  // The server books no warehouse room for a stage's reward; the reward's own count of booked room says so.
  RewardApi::Take(rewards, stock, levels, Reward{.CurrencyTransactionDefinitions = {answer.Reward}}, adToken);
  co_return answer;
}

Task<ClaimMegaBoxResult> MegaBoxApi::CollectMegaBox(Id megaBoxId, std::string adToken) {
  ClaimMegaBoxResult answer = co_await serviceFacade.Ask(MegaBoxActions::CollectMegaBox, {megaBoxId});
  if (answer.HasError()) {
    co_return answer;
  }
  if (answer.Reward) {
    RewardApi::Take(rewards, stock, levels, *answer.Reward, adToken);
  }
  if (answer.MegaBox) {
    box = answer.MegaBox;
    RefreshMegaBox();
  }
  co_return answer;
}

}  // namespace Tavrin::Lumex
