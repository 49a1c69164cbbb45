/*
 * Spins a wheel for a token, counts the spins, pays a bonus out of that count and gives out
 * tokens. A spin or a bonus claim goes through Locate to the wheel's definition and the player's
 * record, then through Grant, which rolls a reward table and distributes it, and only after that
 * changes the count and saves. Locate makes no record, so Load or Create has to have run for the
 * player first. The debug actions change the same records and balances, and the forced tile that
 * one of them sets is read by later spins.
 */
#include "server/fortune_wheel/fortune_wheel_service.h"

#include "model/common/bounded.h"

namespace Tavrin::Lumex {

namespace {

Price OneToken(const FortuneWheelDefinition& wheel, std::int32_t amount = 1) {
  return {MakeTransaction(wheel.SpinCurrencyDefinition.DefinitionId, amount)};
}

}  // namespace

// The pointer in the answer does not own the definition, so it holds only while the definition is
// kept elsewhere. Should two wheels share the name, the first in the set's order is taken.
DataResult<const FortuneWheelDefinition*> FindWheel(const DefinitionSet& definitions, bool premium) {
  const auto wheels = definitions.All<FortuneWheelDefinition>();
  if (wheels.empty()) {
    return DataResult<const FortuneWheelDefinition*>::Failure(std::string(FortuneWheelDefinitionNotFound));
  }
  const std::string_view name = premium ? PremiumWheelName : FreeWheelName;
  for (const auto& wheel : wheels) {
    if (wheel->Name == name) {
      return DataResult<const FortuneWheelDefinition*>::Success(wheel.get());
    }
  }
  return DataResult<const FortuneWheelDefinition*>::Failure(std::string(FortuneWheelDefinitionMissing));
}

FortuneWheelService::FortuneWheelService(FortuneWheelServiceParts parts) : parts(parts) {
  Register(FortuneWheelActions::Load, &FortuneWheelService::Load);
  Register(FortuneWheelActions::SpinTheWheel, &FortuneWheelService::SpinTheWheel);
  Register(FortuneWheelActions::ReceiveGuaranteedReward, &FortuneWheelService::ReceiveGuaranteedReward);
  Register(FortuneWheelActions::ReceiveToken, &FortuneWheelService::TokenClaim);
  Register(FortuneWheelActions::DebugSpins, &FortuneWheelService::DebugSpins);
  Register(FortuneWheelActions::DebugTokens, &FortuneWheelService::DebugTokens);
  Register(FortuneWheelActions::DebugIterateReward, &FortuneWheelService::DebugIterateReward);
}

// An existing record is answered before the content is looked at, so null comes only for a player
// who has no record yet.
FortuneWheelRepository::Pointer FortuneWheelService::Create(const Session& session) {
  if (auto existing = parts.Wheels.GetByUserId(session.UserId)) {
    return existing;
  }
  if (parts.Definitions.All<FortuneWheelDefinition>().empty()) {
    return nullptr;
  }
  auto record = parts.Wheels.Add(std::make_shared<FortuneWheel>(FortuneWheel{.UserId = session.UserId}));
  parts.Wheels.Save();
  return record;
}

LoadFortuneWheelResult FortuneWheelService::Load(Session& session, const LoadFortuneWheelRequest& /*request*/) {
  if (parts.Definitions.All<FortuneWheelDefinition>().empty()) {
    return LoadFortuneWheelResult(std::string(FortuneWheelDefinitionNotFound));
  }
  LoadFortuneWheelResult result;
  // Create answers null only when there are no wheel definitions, which the test above has ruled
  // out; without that test this would dereference null.
  result.FortuneWheel = *Create(session);
  return result;
}

// Each call rolls anew, so a roll that Distribute refuses is dropped and a later try may bring
// another reward.
DataResult<Reward> FortuneWheelService::Grant(Context& context, const RewardTableDefinition& table, const char* cause) {
  const RewardTable rolled = parts.Roller.Roll(context.Session, table);
  const TransactionCauseAnalyticData analytic = MakeCause("FortuneWheel", cause);
  return parts.Rewards.Distribute(context, rolled, &analytic);
}

DataResult<FortuneWheelService::Located> FortuneWheelService::Locate(const Session& session, bool premium) const {
  const auto wheel = FindWheel(parts.Definitions, premium);
  if (wheel.HasError()) {
    return DataResult<Located>::Failure(wheel.Error());
  }
  auto record = parts.Wheels.GetByUserId(session.UserId);
  if (!record) {
    return DataResult<Located>::Failure(std::string(FortuneWheelNotLoaded));
  }
  return DataResult<Located>::Success({.Definition = wheel.Data(), .Record = std::move(record)});
}

SpinFortuneWheelResult FortuneWheelService::SpinTheWheel(Context& context, const SpinFortuneWheelRequest& request) {
  const auto located = Locate(context.Session, request.Premium);
  if (located.HasError()) {
    return SpinFortuneWheelResult(located.Error());
  }
  const FortuneWheelDefinition& definition = *located.Data().Definition;
  const auto& record = located.Data().Record;
  // DebugForcedReward counts tiles from one while the lottery is given an index from zero: 3
  // passes 2, and the resting value 0 passes -1, which is the index of no tile.
  const FortuneWheelRewardDefinition* tile =
      RewardLottery(definition.rewards, record->DebugForcedReward - 1, parts.Random);
  if (tile == nullptr) {
    return SpinFortuneWheelResult(std::string(FortuneWheelNoRewards));
  }
  // A selection tile only refers to its table, and that lookup can come back null; any other tile
  // carries the table within itself, so its address is never null.
  const RewardTableDefinition* table =
      tile->IsSelectionReward ? parts.Definitions.Find(tile->SelectionRewardDefinition) : &tile->RewardDefinition;
  if (table == nullptr) {
    return SpinFortuneWheelResult(std::string(RewardNotDefined));
  }
  // The token is tested before anything is granted: a spin without one must not pay out.
  const Price token = OneToken(definition);
  if (parts.Teller.CanPay(context.Session, token).HasError()) {
    return SpinFortuneWheelResult(std::string(FortuneWheelNotEnoughTokens) +
                                  std::to_string(definition.SpinCurrencyDefinition.DefinitionId));
  }
  // Granting comes before the token is taken, so a refused grant leaves the player's token in the
  // balance and the spin uncounted.
  auto granted = Grant(context, *table, request.Premium ? "Premium" : "Free");
  if (granted.HasError()) {
    return SpinFortuneWheelResult(granted.Error());
  }
  // The token was tested before the spin; a refusal now still refuses the spin, and with it the tile granted above.
  if (Result paid = parts.Teller.Subtract(context, token); paid.HasError()) {
    return SpinFortuneWheelResult(paid.Error);
  }
  // This is a reference to the counter inside the record, one for each kind of wheel, so the sum
  // lands in what Save writes.
  std::int32_t& spins = SpinsOf(*record, request.Premium);
  spins = BoundedAdd(spins, 1);
  if (!request.Premium) {
    record->LastFreeSpinAdWatchTime = parts.Clock.UtcNow();
  }
  parts.Wheels.Save();
  SpinFortuneWheelResult result;
  result.Reward = std::move(granted.Data());
  result.FortuneWheelRewardDefinition = *tile;
  return result;
}

ReceiveGuaranteedFortuneWheelRewardResult FortuneWheelService::ReceiveGuaranteedReward(
    Context& context, const ReceiveGuaranteedFortuneWheelRewardRequest& request) {
  using Answer = ReceiveGuaranteedFortuneWheelRewardResult;
  const auto located = Locate(context.Session, request.Premium);
  if (located.HasError()) {
    return Answer(located.Error());
  }
  const FortuneWheelDefinition& definition = *located.Data().Definition;
  const auto& record = located.Data().Record;
  std::int32_t& spins = SpinsOf(*record, request.Premium);
  if (spins < definition.SpinsForBonus) {
    return Answer(std::string(FortuneWheelBonusNotReached));
  }
  const RewardTableDefinition* table = parts.Definitions.Find(definition.BonusRewardDefinition);
  if (table == nullptr) {
    return Answer(std::string(RewardNotDefined));
  }
  // The spins are taken off only after the grant succeeds; a refusal here leaves the count whole,
  // and the bonus can be claimed again later.
  auto granted = Grant(context, *table, request.Premium ? "PremiumBonus" : "FreeBonus");
  if (granted.HasError()) {
    return Answer(granted.Error());
  }
  // One claim pays one bonus and keeps the surplus. With 10 spins for a bonus and 23 counted, two
  // claims leave 13 and then 3, and a third is refused. The test above keeps the count from
  // falling below zero.
  spins -= definition.SpinsForBonus;
  parts.Wheels.Save();
  Answer result;
  result.Reward = std::move(granted.Data());
  result.Spins = spins;
  return result;
}

// Only the balance changes here, so no wheel record is needed or made.
ClaimFortuneWheelTokenResult FortuneWheelService::TokenClaim(Context& context, const ClaimTokenRequest& request) {
  const auto wheel = FindWheel(parts.Definitions, request.Premium);
  if (wheel.HasError()) {
    return ClaimFortuneWheelTokenResult(wheel.Error());
  }
  // A token the balance cannot hold is refused, so that the client adds none.
  const Result added = parts.Teller.Add(context, OneToken(*wheel.Data()));
  return ClaimFortuneWheelTokenResult(added.Error);
}

DebugFortuneWheelResult FortuneWheelService::DebugSpins(Session& session, const DebugFortuneWheelRequest& /*request*/) {
  const auto record = parts.Wheels.GetByUserId(session.UserId);
  if (!record) {
    return DebugFortuneWheelResult(std::string(FortuneWheelNotLoaded));
  }
  // The amounts are added to the counts, not set: 6 premium and 1 free spins become 50 and 100.
  record->PremiumSpins = BoundedAdd(record->PremiumSpins, 44);
  record->FreeSpins = BoundedAdd(record->FreeSpins, 99);
  parts.Wheels.Save();
  return {};
}

DebugFortuneWheelResult FortuneWheelService::DebugTokens(Context& context,
                                                         const DebugFortuneWheelRequest& /*request*/) {
  // Both wheels are found before either balance moves.
  const auto premium = FindWheel(parts.Definitions, true);
  if (premium.HasError()) {
    return DebugFortuneWheelResult(premium.Error());
  }
  const auto free = FindWheel(parts.Definitions, false);
  if (free.HasError()) {
    return DebugFortuneWheelResult(free.Error());
  }
  // Both currencies go into one price, so a single call to the teller carries them and its one
  // result answers for both. OneToken makes exactly one entry, which is why front() is enough.
  Price tokens = OneToken(*premium.Data(), 10);
  tokens.push_back(OneToken(*free.Data(), 10).front());
  const Result added = parts.Teller.Add(context, tokens);
  return DebugFortuneWheelResult(added.Error);
}

DebugFortuneWheelResult FortuneWheelService::DebugIterateReward(Session& session,
                                                                const DebugFortuneWheelRequest& /*request*/) {
  const auto record = parts.Wheels.GetByUserId(session.UserId);
  if (!record) {
    return DebugFortuneWheelResult(std::string(FortuneWheelNotLoaded));
  }
  // Steps through 0, 1 and so on up to the count, then back to 0. With a count of 8, a stored 7
  // becomes 8 and 8 becomes 0; a stored value out of range, such as -3 or 12, also goes to 0.
  record->DebugForcedReward =
      record->DebugForcedReward >= FortuneWheelForcedRewardCount || record->DebugForcedReward < 0
          ? 0
          : record->DebugForcedReward + 1;
  parts.Wheels.Save();
  DebugFortuneWheelResult result;
  result.ForcedReward = record->DebugForcedReward;
  return result;
}

}  // namespace Tavrin::Lumex
