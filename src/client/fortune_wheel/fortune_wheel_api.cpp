/*
 * Spins the free and premium wheels, claims their rewards and tokens, and repeats what the server
 * accepted on the client's record and stock. The actions return a server error before changing
 * anything locally. After that, counters and times are updated only if a record was loaded, while
 * rewards go through MirrorReward either way, with a source naming where they came from. The
 * premium flag picks the wheel definition, its token and its spin counter together.
 */
#include "client/fortune_wheel/fortune_wheel_api.h"

#include "client/destination/send_step.h"
#include "model/common/bounded.h"

namespace Tavrin::Lumex {

const FortuneWheelDefinition* FortuneWheelApi::GetDefinitions(bool premium) const {
  return definitions.Find<FortuneWheelDefinition>(premium ? PremiumWheelDefinitionId : FreeWheelDefinitionId);
}

// Wheels with an empty store reference are passed over before ids are compared. The first match
// wins, and null means that no wheel is sold under that id.
const FortuneWheelDefinition* FortuneWheelApi::GetDefinitionByStoreId(Id storeId) const {
  for (const auto& wheel : definitions.All<FortuneWheelDefinition>()) {
    if (!wheel->StoreItemDefinition.IsEmpty() && wheel->StoreItemDefinition.DefinitionId == storeId) {
      return wheel.get();
    }
  }
  return nullptr;
}

// Gives 0 when the wheel's definition is missing; a spin then looks at the balance held under id
// 0.
Id FortuneWheelApi::SpinCurrencyOf(bool premium) const {
  const FortuneWheelDefinition* wheel = GetDefinitions(premium);
  return wheel ? wheel->SpinCurrencyDefinition.DefinitionId : 0;
}

Task<Result> FortuneWheelApi::Load() {
  co_return co_await SendChecked<Result>(
      {}, [&] { return serviceFacade.Ask(FortuneWheelActions::Load, {}); },
      [&](const LoadFortuneWheelResult& answer) { record = answer.FortuneWheel; });
}

void FortuneWheelApi::MirrorReward(const Reward& reward, std::string_view source) {
  RewardApi::Take(rewards, stock, levels, reward, std::string(source));
}

// Describes the tile, not the reward granted. A selection tile gives its table's name and its own
// amount; another tile gives the currency of its first row and that row's minimum, so a row with
// Min 5 is reported as 5. If the table or currency is not found, the name stays unset and the
// event is still sent.
void FortuneWheelApi::SendSpinEvent(const FortuneWheelRewardDefinition& tile, bool premium) {
  FortuneWheelSpinAnalyticsEvent event;
  event.Source = premium ? "Premium" : "Free";
  event.Price = premium ? "Premium_token" : "Free_token";
  if (tile.IsSelectionReward) {
    if (const auto* table = definitions.Find(tile.SelectionRewardDefinition)) {
      event.Reward = table->RewardInfo.Name;
    }
    event.Amount = tile.SelectionRewardAmount;
  } else if (!tile.RewardDefinition.RewardRowDefinitions.empty()) {
    const RewardRowDefinition& row = tile.RewardDefinition.RewardRowDefinitions.front();
    if (const auto* currency = definitions.Find<CurrencyDefinition>(row.Reference.DefinitionId)) {
      event.Reward = currency->Name;
    }
    event.Amount = row.Min;
  }
  analytics.Send(std::move(event));
}

Task<SpinFortuneWheelResult> FortuneWheelApi::SpinTheWheel(bool premium) {
  const Id token = SpinCurrencyOf(premium);
  // A spin costs one token, so any positive balance is enough. With none, the refusal names the
  // token's id and nothing is sent.
  if (stock.Balances().Get(token).Amount <= 0) {
    std::string error = std::string(FortuneWheelNotEnoughTokens) + std::to_string(token);
    logger.Error(error);
    co_return SpinFortuneWheelResult(std::move(error));
  }
  SpinFortuneWheelResult answer = co_await serviceFacade.Ask(FortuneWheelActions::SpinTheWheel, {premium});
  if (answer.HasError()) {
    co_return answer;
  }
  if (record) {
    // A reference into the record, so the sum below is stored in the counter of the wheel that was
    // spun.
    std::int32_t& spins = SpinsOf(*record, premium);
    spins = BoundedAdd(spins, 1);
  }
  // The token is taken before the reward is added: with 1 token and a reward of 2 more, the
  // balance goes from 1 to 0 and then to 2.
  stock.Paid({MakeTransaction(token, 1)});
  if (answer.Reward) {
    MirrorReward(*answer.Reward, FortuneWheelSpinSource);
  }
  if (answer.FortuneWheelRewardDefinition) {
    SendSpinEvent(*answer.FortuneWheelRewardDefinition, premium);
  }
  co_return answer;
}

Task<ReceiveGuaranteedFortuneWheelRewardResult> FortuneWheelApi::ReceiveGuaranteedFortuneWheelReward(bool premium) {
  ReceiveGuaranteedFortuneWheelRewardResult answer =
      co_await serviceFacade.Ask(FortuneWheelActions::ReceiveGuaranteedReward, {premium});
  if (answer.HasError()) {
    co_return answer;
  }
  if (record) {
    // Takes the count from the answer instead of working it out here, so the client need not know
    // how many spins the reward used up.
    SpinsOf(*record, premium) = answer.Spins;
  }
  if (answer.Reward) {
    MirrorReward(*answer.Reward, FortuneWheelGuaranteedSource);
  }
  // Sent for every accepted claim, even when the answer carries no reward.
  FortuneWheelClaimBonusRewardAnalyticsEvent event;
  event.BonusType = premium ? "Premium_wheel" : "Free_wheel";
  analytics.Send(std::move(event));
  co_return answer;
}

Task<ClaimFortuneWheelTokenResult> FortuneWheelApi::FreeTokenClaim(bool premium) {
  ClaimFortuneWheelTokenResult answer = co_await serviceFacade.Ask(FortuneWheelActions::ReceiveToken, {premium});
  if (answer.HasError()) {
    co_return answer;
  }
  if (record) {
    // The record has one time for both wheels, so a claim for either moves it. It is the client's
    // clock, read after the answer came.
    record->LastFreeSpinAdWatchTime = clock.UtcNow();
  }
  // The reward is built here, as nothing is read from the answer but its error: one token of the
  // chosen wheel.
  MirrorReward(Reward{.CurrencyTransactionDefinitions = {MakeTransaction(SpinCurrencyOf(premium), 1)}},
               FortuneWheelTokenSource);
  co_return answer;
}

Task<DebugFortuneWheelResult> FortuneWheelApi::Debug10TokensClaim() {
  DebugFortuneWheelResult answer = co_await serviceFacade.Ask(FortuneWheelActions::DebugTokens, {.AddTokens = true});
  if (answer.HasError()) {
    co_return answer;
  }
  // One request covers both wheels, so ten tokens of each kind are added.
  MirrorReward(Reward{.CurrencyTransactionDefinitions = {MakeTransaction(SpinCurrencyOf(false), 10),
                                                         MakeTransaction(SpinCurrencyOf(true), 10)}},
               FortuneWheelDebugSource);
  co_return answer;
}

Task<DebugFortuneWheelResult> FortuneWheelApi::Debug44_99_spinsClaim() {  // NOLINT(readability-identifier-naming)
  DebugFortuneWheelResult answer = co_await serviceFacade.Ask(FortuneWheelActions::DebugSpins, {.AddSpins = true});
  if (answer.HasError()) {
    co_return answer;
  }
  if (record) {
    // The amounts differ by wheel, 44 for premium and 99 for free, and are added to the current
    // counts, not set in their place.
    record->PremiumSpins = BoundedAdd(record->PremiumSpins, 44);
    record->FreeSpins = BoundedAdd(record->FreeSpins, 99);
  }
  co_return answer;
}

Task<DebugFortuneWheelResult> FortuneWheelApi::DebugIterateReward() {
  DebugFortuneWheelResult answer =
      co_await serviceFacade.Ask(FortuneWheelActions::DebugIterateReward, {.IterateReward = true});
  if (answer.HasError()) {
    co_return answer;
  }
  // The forced reward is only logged and returned; the record and the stock stay as they were.
  logger.Debug("DebugIterateReward set to: " + std::to_string(answer.ForcedReward));
  co_return answer;
}

}  // namespace Tavrin::Lumex
