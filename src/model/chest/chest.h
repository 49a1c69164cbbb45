// The map chest: a chest that shows on a map now and then and pays a reward when the player taps it. Each map holds one
// per chest definition its map definition lists, with a fixed sequence of reward slots drawn once when the map is made;
// a cursor walks the sequence by one slot for every collect and every refused video, and a daily or timed reset sends
// it back to the first slot. Some slots pay only behind a rewarded video.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "base/types/id.h"
#include "kernel/collections/random.h"
#include "model/common/selection.h"
#include "model/reward/reward_table.h"
#include "model/statistics/statistic.h"

namespace Tavrin::Lumex {

enum class ResetType : std::int32_t { Daily = 0, Hourly = 1 };
BOOST_DESCRIBE_ENUM(ResetType, Daily, Hourly)

struct ChestDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  std::string Asset2DKey;
  // The table of a normal slot.
  Selection<RewardTableDefinition> RewardTableSelection;
  // The tables a video slot is drawn from.
  std::vector<Selection<RewardTableDefinition>> RewardTableSelectionsVideo;
  Selection<StatisticDefinition> AdWatchStatistic{AdWatchStatisticId};
  Lumex::ResetType ResetType = Lumex::ResetType::Daily;
  // The period of an hourly chest, in seconds.
  std::int32_t ResetTime = 0;
  // How long the map waits before it shows the chest again when its next slot is a normal one, in seconds.
  std::int32_t RespawnTime = 0;
  std::int32_t VideoAdWatchCooldown = 0;
  std::int32_t VideoAdCancelCooldown = 0;
  // One entry per slot: the chance that the slot pays the normal table rather than a video table.
  std::vector<double> RewardChancesPerIndex;
};
BOOST_DESCRIBE_STRUCT(ChestDefinition, (),
                      (Id, Name, Asset2DKey, RewardTableSelection, RewardTableSelectionsVideo, AdWatchStatistic,
                       ResetType, ResetTime, RespawnTime, VideoAdWatchCooldown, VideoAdCancelCooldown,
                       RewardChancesPerIndex))

struct ChestReward {
  double Probability = 0;
  bool IsVideoAd = false;
  Selection<RewardTableDefinition> RewardTableId;

  friend bool operator==(const ChestReward&, const ChestReward&) = default;
};
BOOST_DESCRIBE_STRUCT(ChestReward, (), (Probability, IsVideoAd, RewardTableId))

struct Chest {
  Tavrin::Id Id = 0;
  Tavrin::Id MapId = 0;
  Selection<ChestDefinition> DefinitionId;
  // The current slot; at the number of slots the chest is spent until a reset.
  std::int32_t Index = 0;
  // A video slot offers its video only from this instant on.
  DateTime NextVideoAvailable = DateTime::MinValue();
  DateTime LastClaim;
  // Drawn at creation, never again.
  std::vector<ChestReward> Rewards;

  friend bool operator==(const Chest&, const Chest&) = default;
};
BOOST_DESCRIBE_STRUCT(Chest, (), (Id, MapId, DefinitionId, Index, NextVideoAvailable, LastClaim, Rewards))

// The current slot, or none once the chest is spent (or its cursor is out of range).
const ChestReward* CurrentSlot(const Chest& chest);

// Sends the cursor back to the first slot when the chest's period has passed since its last collect: a daily chest on a
// later UTC date, an hourly one once its period has run.
void ResetIndex(Chest& chest, const ChestDefinition& definition, DateTime now);

inline bool IsAdVideoAvailable(const Chest& chest, DateTime now) {
  return chest.NextVideoAvailable <= now;
}

// Draws slot `index` of a new chest: the normal table when the roll is at most the slot's chance, otherwise one of the
// video tables (no table when there are none). The first of the pair says whether the slot is a video slot.
std::pair<std::optional<Selection<RewardTableDefinition>>, bool> GetRewardTableDefinition(
    const ChestDefinition& definition, std::size_t index, IRandom& random);

}  // namespace Tavrin::Lumex
