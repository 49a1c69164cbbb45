// The fortune wheel on the server: the players' wheel records, and the service that loads a record, spins a wheel for
// one token, pays a wheel's guaranteed bonus and grants tokens. Every action tests all it needs before it changes
// anything, so that a refused spin neither pays out nor takes a token.
#pragma once

#include <memory>

#include "base/clock.h"
#include "kernel/collections/random.h"
#include "model/common/definition_set.h"
#include "model/fortune_wheel/fortune_wheel.h"
#include "server/currency/currency_teller.h"
#include "server/level/player_level_service.h"
#include "server/repositories/indexed_repository.h"
#include "server/reward/reward_distributor.h"
#include "server/session/session.h"

namespace Tavrin::Lumex {

class FortuneWheelRepository final : public UniqueKeyRepository<FortuneWheel, &FortuneWheel::UserId> {
 public:
  explicit FortuneWheelRepository(std::shared_ptr<ITableSource> source)
      : UniqueKeyRepository(std::move(source), "fortune wheel", "user") {}

  Pointer GetByUserId(Id userId) const { return ByKey(userId); }
};

// The wheel definition of that name, or the refusal: no wheels at all, or none of the name.
DataResult<const FortuneWheelDefinition*> FindWheel(const DefinitionSet& definitions, bool premium);

struct FortuneWheelServiceParts : RewardingParts {
  FortuneWheelRepository& Wheels;
  IRandom& Random;
};

class FortuneWheelService final : public AService<Session, FortuneWheelActions::ServiceId> {
 public:
  explicit FortuneWheelService(FortuneWheelServiceParts parts);

  // The player's record, made and saved when there is none; null when the content has no wheel.
  FortuneWheelRepository::Pointer Create(const Session& session);

  LoadFortuneWheelResult Load(Session& session, const LoadFortuneWheelRequest& request);
  SpinFortuneWheelResult SpinTheWheel(Context& context, const SpinFortuneWheelRequest& request);
  ReceiveGuaranteedFortuneWheelRewardResult ReceiveGuaranteedReward(
      Context& context, const ReceiveGuaranteedFortuneWheelRewardRequest& request);
  ClaimFortuneWheelTokenResult TokenClaim(Context& context, const ClaimTokenRequest& request);
  DebugFortuneWheelResult DebugSpins(Session& session, const DebugFortuneWheelRequest& request);
  DebugFortuneWheelResult DebugTokens(Context& context, const DebugFortuneWheelRequest& request);
  DebugFortuneWheelResult DebugIterateReward(Session& session, const DebugFortuneWheelRequest& request);

 private:
  // The wheel of the kind asked for and the player's record; the first missing is the refusal.
  struct Located {
    const FortuneWheelDefinition* Definition = nullptr;
    FortuneWheelRepository::Pointer Record;
  };
  DataResult<Located> Locate(const Session& session, bool premium) const;
  // Rolls the table and grants it; refused, granting nothing, when the warehouse has no room for it.
  DataResult<Reward> Grant(Context& context, const RewardTableDefinition& table, const char* cause);

  FortuneWheelServiceParts parts;
};

}  // namespace Tavrin::Lumex
