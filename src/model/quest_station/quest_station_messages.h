// What the quest station client and the quest station service say to each other: ids, requests, results and the
// texts of refusals.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/assignment/trip.h"
#include "model/common/empty_request.h"
#include "model/common/text_with.h"
#include "model/currency/currency.h"
#include "model/dispatcher/dispatching_center.h"
#include "model/level/player_level.h"
#include "model/quest_station/quest_station.h"

namespace Tavrin::Lumex {

namespace QuestStationTexts {
// Shares its wording with the general quest text, so a change there shows here too.
inline constexpr std::string_view CompletedAfterTrainRoute = QuestCompletedAfterRoute;
inline constexpr std::string_view TrainAlreadyCompleted = "Train already completed its task";
inline constexpr std::string_view StationDoesNotExist = "Quest station doesnt exist";
inline constexpr std::string_view AllTasksDone = "QuestStation has no current task";
inline constexpr std::string_view AdPlacement = "RV_Speed_Up";

// Each pattern in this group has a single placeholder for an id. Most take the station's, but
// `DefinitionNotFound` takes the definition's and `NotAQuestStationTrip` the train's.
inline constexpr TextWith<Id> NotFound{"QuestStation with id {} was not found"};
inline constexpr TextWith<Id> DefinitionNotFound{"QuestStation definition with id {} was not found"};
inline constexpr TextWith<Id> NotCompletedYet{"QuestStation with id {} doesnt have completed quest yet"};
inline constexpr TextWith<Id> NotOnApiLevel{"questStation with id {} was not found on api level"};
inline constexpr TextWith<Id> NotAQuestStationTrip{"Train with id {} is not assigned to a quest station"};
using CurrencyTexts::NoBalance;
}  // namespace QuestStationTexts

using LoadQuestStationsRequest = EmptyRequest;

// Names only the train and the station; the units to carry are not part of the request.
struct QuestStationCreateAssignmentRequest {
  Id TrainId = 0;
  Id QuestStationId = 0;
};
// Boost.Describe sees only the members listed here, so a new field must be added to the list as
// well.
BOOST_DESCRIBE_STRUCT(QuestStationCreateAssignmentRequest, (), (TrainId, QuestStationId))

struct QuestStationClaimQuestRequest {
  // There is no task index beside it, so a claim can only mean the station's task in hand.
  Id QuestStationId = 0;
};
BOOST_DESCRIBE_STRUCT(QuestStationClaimQuestRequest, (), (QuestStationId))

using QuestStationSpeedupAssignmentRequest = DeliverySpeedupRequest;

// The attribute on the type makes the compiler warn when a caller drops a returned result without
// looking at it.
struct [[nodiscard]] LoadQuestStationsResult : Result {
  std::vector<std::shared_ptr<QuestStation>> QuestStations;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadQuestStationsResult, (Result), (QuestStations))

using QuestStationCreateAssignmentResult = DeliveryCreateAssignmentResult;

// With three tasks, claiming index 1 gives 2. Claiming index 2 gives 2 again if the definition
// repeats its last task, otherwise -1. The default 0 is a valid index too, so read it only after a
// successful claim.
struct [[nodiscard]] QuestStationClaimQuestResult : Result {
  // The task index after the claim, or -1 when the station completed.
  std::int32_t NewQuestIndex = 0;
  // The type is qualified because the member has the same name; a plain `Reward` would change its
  // meaning inside the struct.
  std::optional<Lumex::Reward> Reward;
  std::optional<Lumex::PlayerLevel> PlayerLevel;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(QuestStationClaimQuestResult, (Result), (NewQuestIndex, Reward, PlayerLevel))

struct [[nodiscard]] QuestStationSpeedupAssignmentResult : DeliverySpeedupResult {
  // The trip is over now, so its dispatcher was freed.
  bool ShouldReleaseDispatcher = false;

  using DeliverySpeedupResult::DeliverySpeedupResult;
};
// Lists the base as well, so that code walking the description can reach the inherited members.
BOOST_DESCRIBE_STRUCT(QuestStationSpeedupAssignmentResult, (DeliverySpeedupResult), (ShouldReleaseDispatcher))

struct QuestStationActions : ServiceActions<22> {
  // Each action ties a number to its request and result types. The numbers must stay distinct
  // within the service, and client and service must agree on them.
  static constexpr Action<LoadQuestStationsRequest, LoadQuestStationsResult> LoadQuestStations{1};
  static constexpr Action<QuestStationCreateAssignmentRequest, QuestStationCreateAssignmentResult> CreateAssignment{2};
  static constexpr Action<QuestStationClaimQuestRequest, QuestStationClaimQuestResult> ClaimQuest{3};
  static constexpr Action<QuestStationSpeedupAssignmentRequest, QuestStationSpeedupAssignmentResult> Speedup{4};
};

}  // namespace Tavrin::Lumex
