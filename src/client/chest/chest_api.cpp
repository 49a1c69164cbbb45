#include "client/chest/chest_api.h"

namespace Tavrin::Lumex {

namespace {

constexpr std::string_view NoChest = "No chest is loaded";

}  // namespace

Task<Result> ChestApi::Load() {
  const LoadChestResult answer = co_await serviceFacade.Ask(ChestActions::LoadChest, {});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  if (answer.Chest) {
    chest = *answer.Chest;
  }
  co_return Result();
}

std::string ChestApi::Cause() const {
  const ChestDefinition* definition = Definition();
  return std::string(ChestTexts::CollectCausePrefix) + (definition ? definition->Name : std::string());
}

Task<ChestResult> ChestApi::CollectChest() {
  if (!chest) {
    co_return ChestResult(std::string(NoChest));
  }
  ChestResult answer = co_await serviceFacade.Ask(ChestActions::CollectChest, {.ChestId = chest->Id});
  if (answer.HasError() || !answer.Chest) {
    co_return answer;
  }
  chest = *answer.Chest;
  const std::string cause = Cause();
  rewards.Distribute(answer.Reward, cause);
  ClaimChestAnalyticsEvent event;
  event.PlayerLevel = PlayerLevel();
  event.ChestId = chest->Id;
  event.ChestSource = cause;
  analytics.Send(std::move(event));
  co_return answer;
}

Task<CancelChestResult> ChestApi::CancelChest() {
  if (!chest) {
    co_return CancelChestResult(std::string(NoChest));
  }
  CancelChestResult answer = co_await serviceFacade.Ask(ChestActions::CancelAd, {.ChestId = chest->Id});
  if (answer.HasError() || !answer.Chest) {
    co_return answer;
  }
  chest = *answer.Chest;
  CancelChestAnalyticsEvent event;
  event.PlayerLevel = PlayerLevel();
  event.ChestId = chest->Id;
  event.ChestSource = Cause();
  analytics.Send(std::move(event));
  co_return answer;
}

}  // namespace Tavrin::Lumex
