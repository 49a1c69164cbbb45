/*
 * Caches the active map's chest and sends the collect and cancel requests for it, both through
 * AskOfChest, which differs only in the action, the answer type and the event reported.
 */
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
  // A success without a chest keeps the one cached before.
  if (answer.Chest) {
    chest = *answer.Chest;
  }
  co_return Result();
}

std::string ChestApi::Cause() const {
  const ChestDefinition* definition = Definition();
  return std::string(ChestTexts::CollectCausePrefix) + (definition ? definition->Name : std::string());
}

template <typename Event, typename Answer>
Task<Answer> ChestApi::AskOfChest(ServiceAction<ChestActions::ServiceId, ChestRequest, Answer> action) {
  if (!chest) {
    co_return Answer(std::string(NoChest));
  }
  Answer answer = co_await serviceFacade.Ask(action, {.ChestId = chest->Id});
  if (answer.HasError() || !answer.Chest) {
    co_return answer;
  }
  chest = *answer.Chest;
  // Built after the copy is replaced, so it names the answered chest's definition.
  const std::string cause = Cause();
  // Answer types without a `Reward` member drop this step at compile time, which lets both
  // requests share the template.
  if constexpr (requires { answer.Reward; }) {
    rewards.Distribute(answer.Reward, cause);
  }
  Event event;
  event.PlayerLevel = PlayerLevel();
  event.ChestId = chest->Id;
  event.ChestSource = cause;
  analytics.Send(std::move(event));
  co_return answer;
}

Task<ChestResult> ChestApi::CollectChest() {
  return AskOfChest<ClaimChestAnalyticsEvent>(ChestActions::CollectChest);
}

Task<CancelChestResult> ChestApi::CancelChest() {
  return AskOfChest<CancelChestAnalyticsEvent>(ChestActions::CancelAd);
}

}  // namespace Tavrin::Lumex
