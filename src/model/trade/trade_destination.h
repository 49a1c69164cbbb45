// A trade destination takes a train loaded from the player's stock and, when the trip is claimed, pays back goods.
// Its unit is one trade step: the price lines of one step are paid, and the reward line (with an optional bonus in
// thousandths) is earned, once per step the train carries. Records, messages, events and the step rules that both
// the server and the client's preview run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/function_ref.h"
#include "base/types/id.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/assignment/trip.h"
#include "model/common/empty_request.h"
#include "model/common/lumex_event.h"
#include "model/common/text_with.h"
#include "model/currency/currency.h"
#include "model/map/spawn_info.h"
#include "model/train/train.h"
#include "model/warehouse/warehouse.h"

namespace Tavrin::Lumex {

struct TradeDefinition {
  std::string Description;
  std::vector<Tavrin::Id> StatisticDefinitionIds;
  // One step's reward; its statistics go with every grant of the trade's rewards.
  CurrencyTransactionDefinition TradeReward;
  // One step's bonus in thousandths (1500 = 1.5 a step); none when it names no currency.
  CurrencyTransactionDefinition CurrencyReward;
  // One step's price, each line with its own cause.
  Price TradePrice;
};
BOOST_DESCRIBE_STRUCT(TradeDefinition, (),
                      (Description, StatisticDefinitionIds, TradeReward, CurrencyReward, TradePrice))

struct TradeDestinationDefinition {
  Tavrin::Id Id = 0;
  TradeDefinition Trade;
  std::string Asset3DKey;
  Asset2DKeyDefinition Asset2DKeyDefinitionPinPoint;
  Asset2DKeyDefinition Asset2DKeyDefinitionThumbnail;
  Asset2DKeyDefinition Asset2DSmallSnapshotAddressableKey;
  Asset2DKeyDefinition Asset2DLargeSnapshotAddressableKey;
  // A text key; also the name the creation event reports.
  std::string Name;
  // Empty: the destination starts unlocked.
  Price UnlockPrice;
  float OnRailsTime = 4;
  float SumTime = 10;
  std::string AudioKey;
  std::string ProgressionDescriptionKey;

  TripTimes Times() const { return {.OnRailsTime = OnRailsTime, .SumTime = SumTime}; }
};
BOOST_DESCRIBE_STRUCT(TradeDestinationDefinition, (),
                      (Id, Trade, Asset3DKey, Asset2DKeyDefinitionPinPoint, Asset2DKeyDefinitionThumbnail,
                       Asset2DSmallSnapshotAddressableKey, Asset2DLargeSnapshotAddressableKey, Name, UnlockPrice,
                       OnRailsTime, SumTime, AudioKey, ProgressionDescriptionKey))

struct TradeDestination {
  static constexpr std::string_view DestinationType = "TradeDestination";

  Tavrin::Id Id = 0;
  Lumex::SpawnInfo SpawnInfo;
  bool Unlocked = false;
  Tavrin::Id DefinitionId = 0;
  Tavrin::Id MapId = 0;
  // The trains sent here, by train id.
  Assignments Assignment;

  friend bool operator==(const TradeDestination&, const TradeDestination&) = default;
};
BOOST_DESCRIBE_STRUCT(TradeDestination, (), (Id, SpawnInfo, Unlocked, DefinitionId, MapId, Assignment))

namespace TradeTexts {
inline constexpr std::string_view MultiplierNotAboveZero = "Price multiplier is not higher than 0";
inline constexpr TextWith<Id> DestinationNotFound{"TradeDestination with id {} was not found"};
inline constexpr TextWith<Id> DestinationNotOnApiLevel{"tradeDestination with id {} was not found on api level"};
inline constexpr TextWith<Id> DestinationNotOnApiLevelForClaimAll{
    "Trade Destination with id {} was not found on api level"};
inline constexpr TextWith<Id> DefinitionNotFound{"Trade Destination Definition with id {} was not found"};
inline constexpr TextWith<Id> ClaimDefinitionNotFound{"Trade Definition with id {} was not found"};
std::string ClaimAllDefinitionNotFound(Id definitionId);
inline constexpr TextWith<Id> ClientDefinitionNotFound{"Could not find trade destination definition with id: {}"};
inline constexpr TextWith<Id> CurrencyDefinitionMissing{"Currency definition with id {} doesn't exist"};
inline constexpr TextWith<Id> ClientCurrencyDefinitionMissing{"Could not find currency definition with id: {}"};
inline constexpr TextWith<Id> NotEnoughCurrency{"user doesn't have enough currency with definition id: {}"};
using Lumex::NoAssigneeData;
inline constexpr TextWith<Id> NoTradeTrip{"Train with id {} is not on a trade"};
inline constexpr TextWith<Id> AlreadyUnlocked{"TradeDestination with id {} is already unlocked"};
using WarehouseTexts::FullWarehouse;
}  // namespace TradeTexts

using LoadTradeDestinationsRequest = EmptyRequest;

struct TradeDestinationCreateAssignmentRequest {
  Id TrainId = 0;
  Id TradeDestinationId = 0;
};
BOOST_DESCRIBE_STRUCT(TradeDestinationCreateAssignmentRequest, (), (TrainId, TradeDestinationId))

using TradeDestinationClaimAssignmentRequest = TrainRequest;

// An action on one trade destination.
struct TradeDestinationRequest {
  Id TradeDestinationId = 0;
};
BOOST_DESCRIBE_STRUCT(TradeDestinationRequest, (), (TradeDestinationId))
using TradeDestinationClaimAllAssignmentsRequest = TradeDestinationRequest;
using TradeDestinationUnlockRequest = TradeDestinationRequest;

struct [[nodiscard]] LoadTradeDestinationsResult : Result {
  std::vector<std::shared_ptr<TradeDestination>> TradeDestinations;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadTradeDestinationsResult, (Result), (TradeDestinations))

struct [[nodiscard]] TradeDestinationCreateAssignmentResult : Result {
  Lumex::Assignment Assignment;
  // The trade steps the train carries.
  std::int32_t Multiplier = 0;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(TradeDestinationCreateAssignmentResult, (Result), (Assignment, Multiplier))

struct [[nodiscard]] TradeDestinationClaimAssignmentResult : ClaimAssignmentResult {
  std::shared_ptr<Lumex::Train> Train;
  std::shared_ptr<Lumex::TradeDestination> TradeDestination;

  using ClaimAssignmentResult::ClaimAssignmentResult;
};
BOOST_DESCRIBE_STRUCT(TradeDestinationClaimAssignmentResult, (ClaimAssignmentResult), (Train, TradeDestination))

struct [[nodiscard]] TradeDestinationClaimAllAssignmentsResult : ClaimAssignmentResult {
  std::vector<std::shared_ptr<Lumex::Train>> Trains;
  std::shared_ptr<Lumex::TradeDestination> TradeDestination;

  using ClaimAssignmentResult::ClaimAssignmentResult;
};
BOOST_DESCRIBE_STRUCT(TradeDestinationClaimAllAssignmentsResult, (ClaimAssignmentResult), (Trains, TradeDestination))

using TradeDestinationUnlockResult = Result;

// The trade steps a train carries, or the refusal.
struct TradeMultiplier {
  std::string Error;
  std::int32_t Multiplier = 0;

  bool HasError() const { return !Error.empty(); }
};

// Null when the player holds no balance of that currency.
using BalanceLookup = FunctionRef<const std::int32_t*(Id)>;

// The cargo bounds the steps by the price sum (or, for a resource reward worth more than the price, by the reward);
// each balance then lowers them to what it pays for, in double precision and truncated, as the preview does. A missing
// balance counts as none.
TradeMultiplier CalculateRewardMultiplier(std::int32_t cargo, const TradeDefinition& trade, bool rewardIsCurrency,
                                          BalanceLookup balanceOf);

// The price of m steps: each line scaled, with its currency and cause.
Price ScaledPrice(const TradeDefinition& trade, std::int32_t multiplier);

// What the trip pays: m times the reward line, then the bonus rounded half away from zero when it names a currency.
RewardTable CreateTradeReward(const TradeDefinition& trade, std::int32_t multiplier);

struct TradeDestinationEventData {
  std::int64_t TradeDestinationId = 0;
  std::int64_t TrainId = 0;
};
BOOST_DESCRIBE_STRUCT(TradeDestinationEventData, (), (TradeDestinationId, TrainId))

struct CreateTradeDestinationAnalyticsEvent
    : LumexEvent<CreateTradeDestinationAnalyticsEvent, "CreateTradeDestination", "TradeDestinationGroup"> {
  std::int64_t TradeDestinationId = 0;
  std::int64_t TradeDestinationDefinitionId = 0;
  std::string TradeDestinationName;
  std::int64_t MapId = 0;
};
BOOST_DESCRIBE_STRUCT(CreateTradeDestinationAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (TradeDestinationId, TradeDestinationDefinitionId, TradeDestinationName, MapId))

struct DeleteTradeDestinationAnalyticsEvent
    : LumexEvent<DeleteTradeDestinationAnalyticsEvent, "DeleteTradeDestination", "TradeDestinationGroup"> {
  std::int64_t TradeDestinationId = 0;
};
BOOST_DESCRIBE_STRUCT(DeleteTradeDestinationAnalyticsEvent, (Kestro::AAnalyticsEvent), (TradeDestinationId))

struct UnlockTradeDestinationAnalyticsEvent
    : LumexEvent<UnlockTradeDestinationAnalyticsEvent, "UnlockTradeDestination", "TradeDestinationGroup"> {
  std::int64_t TradeDestinationId = 0;
};
BOOST_DESCRIBE_STRUCT(UnlockTradeDestinationAnalyticsEvent, (Kestro::AAnalyticsEvent), (TradeDestinationId))

// A train sent to trade.
using CreateTradeAssignmentAnalyticsEvent =
    LumexDataEvent<"CreateTradeDestinationAssignment", "TradeDestinationGroup", TradeDestinationEventData>;

// A trade claimed; train id 0 for a claim of every finished trade of a destination.
using ClaimTradeAssignmentAnalyticsEvent =
    LumexDataEvent<"ClaimTradeDestinationAssignment", "TradeDestinationGroup", TradeDestinationEventData>;

struct TradeDestinationActions : ServiceActions<5> {
  static constexpr Action<LoadTradeDestinationsRequest, LoadTradeDestinationsResult> LoadTradeDestinations{1};
  static constexpr Action<TradeDestinationCreateAssignmentRequest, TradeDestinationCreateAssignmentResult>
      CreateAssignment{2};
  static constexpr Action<TradeDestinationClaimAssignmentRequest, TradeDestinationClaimAssignmentResult>
      ClaimAssignment{3};
  static constexpr Action<TradeDestinationClaimAllAssignmentsRequest, TradeDestinationClaimAllAssignmentsResult>
      ClaimAllAssignments{4};
  static constexpr Action<TradeDestinationUnlockRequest, TradeDestinationUnlockResult> Unlock{5};
};

}  // namespace Tavrin::Lumex
