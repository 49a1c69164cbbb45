// The player level on the server: experience raises the level through the definition's chart, each level reached
// rolls its reward, and the player claims it, or the bonus after a rewarded video.
#pragma once

#include <functional>

#include "framework/content/data_repository.h"
#include "kernel/collections/random.h"
#include "model/common/definition_set.h"
#include "model/level/player_level.h"
#include "server/session/session.h"
#include "server/statistics/statistics.h"
#include "server/train/train_repository.h"

namespace Tavrin::Lumex {

class PlayerLevelRepository final : public ADataRepository<PlayerLevel> {
 public:
  using ADataRepository::ADataRepository;

  Pointer GetPlayerLevelByUserId(Id userId) const;
};

// Runs for every level the player reaches, one level at a time: zones open, events go out.
using LevelHandler = std::function<void(Session& session)>;

class ExperienceDistributor {
 public:
  ExperienceDistributor(PlayerLevelRepository& levels, TrainRepository& trains, const DefinitionSet& definitions,
                        IRandom& random, LevelHandler onLevelReached = {})
      : levels(levels),
        trains(trains),
        definitions(definitions),
        random(random),
        onLevelReached(std::move(onLevelReached)) {}

  // Adds the experience and takes every level it reaches, rolling the reward of each. Answers whether the level rose.
  bool IncreaseExperience(Session& session, std::int32_t experience);

  // Brings the session's level up to what the stored experience reaches, without rewards.
  PlayerLevelRepository::Pointer CatchUp(Session& session) const;

  RewardTable Roll(const Session& session, const RewardTableDefinition& definition);
  const PlayerLevelDefinition* ChartOf(const PlayerLevel& record) const {
    return definitions.Find(record.DefinitionId);
  }

 private:
  // Adds the rewards of the levels after `before` up to the session's to the one the record holds to be claimed.
  void PayLevels(const Session& session, PlayerLevel& record, const PlayerLevelDefinition& chart, std::int32_t before);

  PlayerLevelRepository& levels;
  TrainRepository& trains;
  const DefinitionSet& definitions;
  IRandom& random;
  LevelHandler onLevelReached;
};

class RewardDistributor;

class PlayerLevelService final : public AService<Session, PlayerLevelActions::ServiceId> {
 public:
  PlayerLevelService(ExperienceDistributor& experience, RewardDistributor& rewards, StatisticsCollector& statistics);

  LoadPlayerLevelResult Load(Session& session, const LoadPlayerLevelRequest& request);
  ClaimLevelUpRewardResult ClaimLevelUpReward(Context& context);
  ClaimLevelUpBonusRewardResult ClaimLevelUpBonusReward(Context& context);

 private:
  ExperienceDistributor& experience;
  RewardDistributor& rewards;
  StatisticsCollector& statistics;
};

// A new player's record: no experience, nothing to claim, level 1.
void CreatePlayerLevel(PlayerLevelRepository& levels, Session& session, Id definitionId);

}  // namespace Tavrin::Lumex
