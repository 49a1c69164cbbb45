// What the construction client and the construction service say to each other: ids, requests, results and the texts
// of refusals.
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
#include "model/construction/construction.h"
#include "model/dispatcher/dispatching_center.h"
#include "model/factory/factory.h"
#include "model/level/player_level.h"
#include "model/mine/mine.h"
#include "model/quest_station/quest_station.h"
#include "model/refinery/refinery.h"
#include "model/resource_generator/resource_generator.h"

namespace Tavrin::Lumex {

namespace ConstructionTexts {
// These three texts hold no values, so they are plain views of literals, valid for the whole run
// of the program, and are used without a call.
inline constexpr std::string_view CompletedAfterTrainRoute = "construction will be completed after train end route";
inline constexpr std::string_view StationDoesNotExist = "construction station doesnt exist";
inline constexpr std::string_view DefinitionMissing = "construction definition not found";

// The placeholders are checked against the listed types when the constant is compiled, and a call
// then builds the string: `NotFound(7)` gives "Construction with id 7 was not found".
inline constexpr TextWith<Id> NotFound{"Construction with id {} was not found"};
inline constexpr TextWith<Id> DefinitionNotFound{"Construction definition with id {} was not found"};
inline constexpr TextWith<Id> AlreadyCompleted{"Construction with id {} is already completed"};
inline constexpr TextWith<Id> NotCompletedYet{"Construction with id {} doesnt have completed quest yet"};
// The order of the arguments alone tells the two names apart: site id, zone, mini-zone.
inline constexpr TextWith<Id, std::string_view, std::string_view> CantUnlockMiniZone{
    "Construction with id {} cant unlock mini zone name: {}, miniZone name: {}"};
inline constexpr TextWith<Id, std::int64_t> NoSuchStage{"Construction with id {} has no stage with index {}"};
inline constexpr TextWith<Id, std::int64_t> StageNotCompleted{"Construction with id {} has not completed stage {} yet"};
inline constexpr TextWith<std::string_view> TrainAlreadyCompleted{"{} already completed its task"};
inline constexpr TextWith<Id> NotAConstructionTrip{"Train with id {} is not assigned to a construction"};
inline constexpr TextWith<Id> NotOnApiLevel{"construction with id {} was not found on api level"};
}  // namespace ConstructionTexts

using LoadConstructionsRequest = EmptyRequest;

struct ConstructionCreateAssignmentRequest {
  Id TrainId = 0;
  Id ConstructionId = 0;
};
// Code that walks the description sees only the members listed here, so a field added to the
// struct has to be added to this list as well.
BOOST_DESCRIBE_STRUCT(ConstructionCreateAssignmentRequest, (), (TrainId, ConstructionId))

struct ConstructionCompleteRequest {
  Id ConstructionId = 0;
};
BOOST_DESCRIBE_STRUCT(ConstructionCompleteRequest, (), (ConstructionId))

using ConstructionSpeedupAssignmentRequest = DeliverySpeedupRequest;

struct ConstructionBonusRewardRequest {
  Id ConstructionId = 0;
  // Counts from zero, as `ConstructionDefinition::Task` does, which answers null for a negative
  // index or one past the last stage.
  std::int32_t TaskDefinitionIndex = 0;
};
BOOST_DESCRIBE_STRUCT(ConstructionBonusRewardRequest, (), (ConstructionId, TaskDefinitionIndex))

struct [[nodiscard]] ConstructionsLoadResult : Result {
  // Stays empty when the result is built through an inherited `Result` constructor, as those leave
  // the added members at their defaults.
  std::vector<std::shared_ptr<Construction>> Constructions;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(ConstructionsLoadResult, (Result), (Constructions))

using ConstructionCreateAssignmentResult = DeliveryCreateAssignmentResult;

// Carries the outcome of completing one stage. With three stages, completing stage 0 gives the new
// index 1, and completing stage 2 gives -1, the value of `AllConstructionsCompleted`. The index
// defaults to 0, which is also a real stage, so it means something only in a result that
// succeeded.
struct [[nodiscard]] ConstructionCompleteResult : Result {
  // After the last stage: the kind of destination made, or "Zone".
  std::optional<std::string> CreatedType;
  // This pointer and the four after it match the destination kinds that
  // `ConstructionCompletedDefinition::Type` can name, and `CreatedType` tells which to read.
  // "Zone" has no pointer of its own, so five nulls do not by themselves mean a failure.
  std::shared_ptr<Mine> CreatedMineDestination;
  std::shared_ptr<Refinery> CreatedRefineryDestination;
  std::shared_ptr<QuestStation> CreatedQuestStation;
  std::shared_ptr<ResourceGenerator> CreatedResourceGenerator;
  std::shared_ptr<Factory> CreatedFactory;
  // The new current stage, -1 after the last.
  std::int32_t NewConstructionStageIndex = 0;
  // The type is written `Lumex::Reward` because the member has the same name, which would
  // otherwise hide the type inside the struct; `PlayerLevel` below is qualified for the same
  // reason.
  std::optional<Lumex::Reward> Reward;
  std::optional<Lumex::PlayerLevel> PlayerLevel;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(ConstructionCompleteResult, (Result),
                      (CreatedType, CreatedMineDestination, CreatedRefineryDestination, CreatedQuestStation,
                       CreatedResourceGenerator, CreatedFactory, NewConstructionStageIndex, Reward, PlayerLevel))

using ConstructionSpeedupAssignmentResult = DeliverySpeedupResult;

// No reward when the stage has no video reward.
using ConstructionBonusRewardResult = RewardResult;

// Each action carries its request and result types in its own type, and the numbers 1 to 5 are
// each used once.
struct ConstructionActions : ServiceActions<33> {
  // The sites travel compressed.
  static constexpr Action<LoadConstructionsRequest, ConstructionsLoadResult> LoadConstructions{
      1, CommunicationMessageFormat::Json | CommunicationMessageFormat::Brotli};
  // Only the number is given here and in the actions below, so their format is the default of
  // `Action`, unlike the load, which joins two flags.
  static constexpr Action<ConstructionCreateAssignmentRequest, ConstructionCreateAssignmentResult> CreateAssignment{2};
  static constexpr Action<ConstructionCompleteRequest, ConstructionCompleteResult> CompleteConstruction{3};
  // Both types are aliases of the delivery types, so a field changed for this action changes for
  // their other users too.
  static constexpr Action<ConstructionSpeedupAssignmentRequest, ConstructionSpeedupAssignmentResult> Speedup{4};
  static constexpr Action<ConstructionBonusRewardRequest, ConstructionBonusRewardResult>
      ClaimBonusRewardForConstruction{5};
};

}  // namespace Tavrin::Lumex
