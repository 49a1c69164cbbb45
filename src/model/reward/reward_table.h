// Rewards: an authored table of rows (kind, definition, amount range, probability) and the rolled table that a claim
// grants. Rolled tables are kept inside the records that hold them: assignments, chests, level-up rewards, store items.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/id.h"
#include "model/common/selection.h"
#include "model/currency/currency.h"

namespace Tavrin::Lumex {

// The kinds a reward row's `Type` may hold.
inline constexpr std::string_view CurrencyRewardType = "Currency";
inline constexpr std::string_view GatchaChestRewardType = "GatchaChest";
inline constexpr std::string_view TrainRewardType = "Train";
inline constexpr std::string_view TrainRarityRewardType = "TrainRarity";
inline constexpr std::string_view GlobalTrainRarityRewardType = "GlobalTrainRarity";
inline constexpr std::string_view ExperienceRewardType = "Experience";
inline constexpr std::string_view DispatcherRewardType = "Dispatcher";
inline constexpr std::string_view PrerolledGlobalTrainRarityRewardType = "PrerolledGlobalTrainRarity";
inline constexpr std::string_view ExperienceRewardAssetKey = "Icon_XP";

struct AnyDefinition;

struct RewardInfo {
  std::string Name;
  std::string Asset2DKey;

  friend bool operator==(const RewardInfo&, const RewardInfo&) = default;
};
BOOST_DESCRIBE_STRUCT(RewardInfo, (), (Name, Asset2DKey))

// What a row rewards. `DefinitionId` repeats the selection's id for older readers; both are stored.
struct RewardTypeReference {
  std::string Name;
  Selection<AnyDefinition> SelectionDefinition;
  std::string Type;
  Tavrin::Id DefinitionId = 0;

  void SetDefinition(Tavrin::Id id) {
    SelectionDefinition = id;
    DefinitionId = id;
  }
  // Read last, the stored id wins, as it did when it was the only field.
  void OnDeserialize() {
    if (DefinitionId != 0) {
      SelectionDefinition = DefinitionId;
    }
    DefinitionId = SelectionDefinition.DefinitionId;
  }

  friend bool operator==(const RewardTypeReference&, const RewardTypeReference&) = default;
};
BOOST_DESCRIBE_STRUCT(RewardTypeReference, (), (Name, SelectionDefinition, Type, DefinitionId))

struct RewardRowDefinition {
  RewardTypeReference Reference;
  std::int32_t Min = 0;
  // Excluded when it differs from `Min`.
  std::int32_t Max = 0;
  // A threshold against one roll in [0, 1) in an independent table, a weight in a cumulative one.
  float Probability = 0;
};
BOOST_DESCRIBE_STRUCT(RewardRowDefinition, (), (Reference, Min, Max, Probability))

struct RewardTableDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  std::vector<RewardRowDefinition> RewardRowDefinitions;
  // True: exactly one row is drawn by weight. False: every row whose threshold reaches the roll is given.
  bool IsCumulative = false;
  RewardInfo RewardInfo;
};
BOOST_DESCRIBE_STRUCT(RewardTableDefinition, (), (Id, Name, RewardRowDefinitions, IsCumulative, RewardInfo))

// The reward of a stage of the season pass or of a live event: its own table, or a table that it names.
struct StageRewardDefinition {
  // The claim may be doubled by a rewarded video.
  bool HasVideo = false;
  // True: the table `SelectionRewardDefinition` names; false: the inline `RewardDefinition`.
  bool IsSelectionReward = false;
  Selection<RewardTableDefinition> SelectionRewardDefinition;
  RewardTableDefinition RewardDefinition;
};
BOOST_DESCRIBE_STRUCT(StageRewardDefinition, (),
                      (HasVideo, IsSelectionReward, SelectionRewardDefinition, RewardDefinition))

struct RewardRow {
  RewardTypeReference Reference;
  std::int32_t Amount = 0;
  bool SeenVideo = false;
  bool Claimed = false;

  friend bool operator==(const RewardRow&, const RewardRow&) = default;
};
BOOST_DESCRIBE_STRUCT(RewardRow, (), (Reference, Amount, SeenVideo, Claimed))

struct RewardTable {
  Tavrin::Id Id = 0;
  std::vector<RewardRow> Rewards;
  std::optional<Lumex::RewardInfo> RewardInfo;
  // Cursor for owners that hand rows out one at a time.
  std::int32_t Index = 0;

  void AddRange(const RewardTable& other) { Rewards.insert(Rewards.end(), other.Rewards.begin(), other.Rewards.end()); }

  friend bool operator==(const RewardTable&, const RewardTable&) = default;
};
BOOST_DESCRIBE_STRUCT(RewardTable, (), (Id, Rewards, RewardInfo, Index))

// A table of one "Currency" row, without reward info.
inline RewardTable MakeCurrencyTable(Id currency, std::int32_t amount) {
  RewardRow row;
  row.Reference.Type = CurrencyRewardType;
  row.Reference.SetDefinition(currency);
  row.Amount = amount;
  RewardTable table;
  table.Rewards.push_back(std::move(row));
  return table;
}

// The table of one "Currency" row under a name, the load of a train that fetches from a mine or a refinery.
inline RewardTable MakeCurrencyReward(Id currency, std::string name, std::int32_t amount) {
  RewardTable table = MakeCurrencyTable(currency, amount);
  table.RewardInfo = Lumex::RewardInfo{.Name = std::move(name)};
  return table;
}

// The currency rows of a rolled table as the transactions that grant them, each counting the given statistics.
Price CurrencyGrantOf(const RewardTable& reward, const std::vector<Id>& statisticIds = {});

}  // namespace Tavrin::Lumex
