// The player's trains and the authored definitions that give each its class, era, rarity, status, star-level chart and
// prices. A train is free, travelling, or back and waiting to be claimed; the destinations ask `IsAvailable`.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "base/json/json.h"
#include "base/types/id.h"
#include "framework/protocol/records.h"
#include "model/assignment/assignment.h"
#include "model/common/selection.h"
#include "model/currency/currency.h"
#include "model/dispatcher/dispatching_center.h"
#include "model/reward/gatcha_chest.h"
#include "model/statistics/statistic.h"

namespace Tavrin::Lumex {

struct TrainDefinition;
struct TrainRarityDefinition;
struct TrainStatusDefinition;
struct StarLevelChartDefinition;

// A map id that makes a train usable on every map.
inline constexpr Id IndependentMapId = -1;

struct Evolution {
  std::int32_t Level = 0;

  friend bool operator==(const Evolution&, const Evolution&) = default;
};
BOOST_DESCRIBE_STRUCT(Evolution, (), (Level))

struct Train {
  Tavrin::Id Id = 0;
  Tavrin::Id UserId = 0;
  // The record id of the map the train belongs to, or `IndependentMapId`.
  Tavrin::Id MapId = 0;
  Tavrin::Id ContinentId = 0;
  std::int32_t StarLevel = 1;
  Selection<TrainDefinition> Definition;
  std::optional<Lumex::AssigneeData> AssigneeData;
  std::optional<Lumex::AssigneeData> PreviousAssigneeData;
  Lumex::Evolution Evolution;

  // A claimable trip keeps its train busy after it has ended, until it is claimed.
  bool HasActiveAssignment(DateTime now) const {
    return AssigneeData && (!AssigneeData->HasAssignmentEnded(now) || AssigneeData->IsClaimable);
  }
  bool IsAvailable(DateTime now) const { return !HasActiveAssignment(now); }
  bool IsIndependent() const { return MapId == IndependentMapId; }

  friend bool operator==(const Train&, const Train&) = default;
};
BOOST_DESCRIBE_STRUCT(Train, (),
                      (Id, UserId, MapId, ContinentId, StarLevel, Definition, AssigneeData, PreviousAssigneeData,
                       Evolution))

inline constexpr std::string_view TrainIsAlreadyOnAssignment = "UI/Toasts/Train/AlreadyOnAssignment";
inline constexpr std::string_view TrainIsAvailable = "UI/Toasts/Train/IsAvailable";
inline constexpr std::string_view GarageFailedTransaction = "UI/Toasts/Train/GarageFailedTransaction";
inline constexpr std::string_view TrainNotAvailable = "UI/Toasts/Train/NotAvailable";
inline constexpr std::string_view TrainIsAlreadyAssignedDestination = "UI/Toasts/Train/DestinationAlreadyAssigned";

inline std::string_view UnavailableReason(const Train& train) {
  return train.AssigneeData ? TrainIsAlreadyOnAssignment : TrainIsAvailable;
}

struct TrainEvolutionLevelDefinition {
  std::int32_t Level = 1;
  Price UpgradePrice;
};
BOOST_DESCRIBE_STRUCT(TrainEvolutionLevelDefinition, (), (Level, UpgradePrice))

struct StarLevelPriceDefinition {
  std::int32_t Level = 0;
  Price UpgradeHardPrice;
  Price UpgradeSoftPrice;
  Price SellTrainPrice;

  const Price& GetPrice(bool soft) const { return soft ? UpgradeSoftPrice : UpgradeHardPrice; }
};
BOOST_DESCRIBE_STRUCT(StarLevelPriceDefinition, (), (Level, UpgradeHardPrice, UpgradeSoftPrice, SellTrainPrice))

struct StarLevelDefinition {
  std::int32_t Level = 0;
  std::int32_t Speed = 1;
  // Resource units one trip carries.
  std::int32_t Cargo = 1;
  std::int32_t WagonCount = 1;
  std::int32_t RequiredEvolutionLevel = 0;

  // Every star level travels at the same pace.
  float GetTimeMultiplier() const { return 1.0F; }
};
BOOST_DESCRIBE_STRUCT(StarLevelDefinition, (), (Level, Speed, Cargo, WagonCount, RequiredEvolutionLevel))

struct TrainDefinition {
  Tavrin::Id Id = 0;
  Tavrin::Id ClassDefinitionId = 0;
  Tavrin::Id ContentEditionDefinitionId = 0;
  Selection<TrainRarityDefinition> RarityDefinitionId;
  Selection<TrainStatusDefinition> StatusDefinitionId;
  Selection<StarLevelChartDefinition> StarLevelChartDefinitionId;
  Tavrin::Id EraDefinitionId = 0;
  std::string TenderAssetKey;
  std::string WagonAssetKey;
  std::string Model3DAssetKey;
  std::string HighPolyModel3DAssetKey;
  Asset3DKeyDefinition DepotAnimation3DAssetKey;
  std::string Large2DAssetKey;
  std::string Name;
  Tavrin::Id MapDefinitionId = 0;
  // Above 0, a random train of its rarity may be this one.
  float DropRateFromCrate = 0;
  Selection<StatisticDefinition> UpgradeTrainStatistic = 4;
  Selection<StatisticDefinition> SendTrainStatistic = 5;
};
BOOST_DESCRIBE_STRUCT(TrainDefinition, (),
                      (Id, ClassDefinitionId, ContentEditionDefinitionId, RarityDefinitionId, StatusDefinitionId,
                       StarLevelChartDefinitionId, EraDefinitionId, TenderAssetKey, WagonAssetKey, Model3DAssetKey,
                       HighPolyModel3DAssetKey, DepotAnimation3DAssetKey, Large2DAssetKey, Name, MapDefinitionId,
                       DropRateFromCrate, UpgradeTrainStatistic, SendTrainStatistic))

struct TrainClassDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  std::string Asset2DKey;
};
BOOST_DESCRIBE_STRUCT(TrainClassDefinition, (), (Id, Name, Asset2DKey))

struct TrainEraDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
};
BOOST_DESCRIBE_STRUCT(TrainEraDefinition, (), (Id, Name))

struct ContentEditionDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  std::string Asset2DKey;
};
BOOST_DESCRIBE_STRUCT(ContentEditionDefinition, (), (Id, Name, Asset2DKey))

struct TrainRarityDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  std::string Asset2DKey;
  std::string HexColor;
  // Lists put the heaviest first.
  std::int32_t Weight = 0;
  std::string GatchaRevealTimelineKey;
  std::vector<TrainEvolutionLevelDefinition> EvolutionLevels;
};
BOOST_DESCRIBE_STRUCT(TrainRarityDefinition, (),
                      (Id, Name, Asset2DKey, HexColor, Weight, GatchaRevealTimelineKey, EvolutionLevels))

struct TrainStatusDefinition {
  Tavrin::Id Id = 0;
  // "Premium" marks premium trains.
  std::string Name;
  std::vector<StarLevelPriceDefinition> UpgradeLevelPriceDefinitions;
};
BOOST_DESCRIBE_STRUCT(TrainStatusDefinition, (), (Id, Name, UpgradeLevelPriceDefinitions))

struct StarLevelChartDefinition {
  Tavrin::Id Id = 0;
  std::vector<StarLevelDefinition> StarLevels;
  std::string Name;
};
BOOST_DESCRIBE_STRUCT(StarLevelChartDefinition, (), (Id, StarLevels, Name))

enum class TrainReceiveType : std::int32_t { Receive = 0, Convert = 1 };
BOOST_DESCRIBE_ENUM(TrainReceiveType, Receive, Convert)

// A train given to the player: new, or the owned one that made the gift a duplicate, with what it was converted into.
struct TrainReceiveResult {
  Lumex::TrainReceiveType TrainReceiveType = Lumex::TrainReceiveType::Receive;
  std::shared_ptr<Lumex::Train> Train;
  std::optional<Price> ConvertReward;
};
BOOST_DESCRIBE_STRUCT(TrainReceiveResult, (), (TrainReceiveType, Train, ConvertReward))

// The trains a store item's reward may give, one of the same rarity standing in for a duplicate.
struct TrainChangeData : ContextData {
  std::vector<Id> TrainDefinitionIds;
};
BOOST_DESCRIBE_STRUCT(TrainChangeData, (ContextData), (TrainDefinitionIds))

// A store item's guaranteed trains; one of them, drawn at random, replaces the trains asked for.
struct TrainGachaGuaranteedData : ContextData {
  std::vector<Selection<TrainDefinition>> DefinitionGachaGuaranteedTrains;
};
BOOST_DESCRIBE_STRUCT(TrainGachaGuaranteedData, (ContextData), (DefinitionGachaGuaranteedTrains))

// What a claim of a reward granted.
struct Reward {
  Price CurrencyTransactionDefinitions;
  std::vector<TrainReceiveResult> TrainReceiveResults;
  std::vector<TrainDispatcherPurchaseOptionReference> DispatcherPurchases;
  std::vector<GatchaChest> Chests;
  std::int32_t Experience = 0;
  // Warehouse room booked for the reward's resource units.
  std::int32_t ResourcesReserved = 0;
};
BOOST_DESCRIBE_STRUCT(Reward, (),
                      (CurrencyTransactionDefinitions, TrainReceiveResults, DispatcherPurchases, Chests, Experience,
                       ResourcesReserved))

// The answer of a claim that grants a reward; none when it granted nothing.
struct [[nodiscard]] RewardResult : Result {
  std::optional<Lumex::Reward> Reward;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(RewardResult, (Result), (Reward))

// A request about one train, which every kind of action on a train sends the same way.
struct TrainRequest {
  Id TrainId = 0;
};
BOOST_DESCRIBE_STRUCT(TrainRequest, (), (TrainId))

}  // namespace Tavrin::Lumex
