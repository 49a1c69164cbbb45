/*
 * Answers the player's requests to load slots, send a train, claim its trip, upgrade a destination
 * and refresh rewards. An idle slot holds a queue of expiring rewards, which loading, refreshing
 * and sending top up. Sending a train reduces the queue to the reward of that trip, and claiming
 * pays this reward, frees the train and starts a new queue. For this reason a slot under way must
 * not be topped up. Sending, claiming and upgrading do their checks before they change the stored
 * slots, trains or destinations, so a refused request leaves those as they were.
 */
#include "server/long_distance/long_distance_service.h"

#include "model/level/level_helper.h"

namespace Tavrin::Lumex {

LongDistanceDestinationService::LongDistanceDestinationService(LongDistanceServiceParts parts) : parts(parts) {
  Register(LongDistanceActions::Load, &LongDistanceDestinationService::Load);
  Register(LongDistanceActions::CreateAssignment, &LongDistanceDestinationService::CreateAssignment);
  Register(LongDistanceActions::ClaimAssignment, &LongDistanceDestinationService::ClaimAssignment);
  Register(LongDistanceActions::UpgradeLevel, &LongDistanceDestinationService::UpgradeLevel);
  Register(LongDistanceActions::RefreshRewards, &LongDistanceDestinationService::RefreshRewards);
}

// Brings the queue back to its full length in place. With a length of 3, a step of 30 minutes and
// entries expiring at 12:00, 12:30 and 13:00, a call at 12:10 drops the first and adds one that
// expires at 13:30.
void LongDistanceDestinationService::ReplenishMissingRewards(LongDistanceDestinationSlot& slot,
                                                             const LongDistanceDestinationSlotDefinition& definition,
                                                             const Session& session) {
  const DateTime now = parts.Clock.UtcNow();
  // Has to come first: both the number missing and the date to continue from are taken from the
  // entries that remain.
  RemoveExpiredRewards(slot, now);
  // Both sides are made signed before subtracting. A queue longer than the definition asks for
  // then gives a negative number, for which no entries are generated, where an unsigned difference
  // would wrap to a huge count.
  const auto missing = static_cast<std::int32_t>(definition.PregeneratedRewardsAmount) -
                       static_cast<std::int32_t>(slot.RewardSlots.size());
  // New entries continue from the last one's expiry, which keeps the queue in order. Starting from
  // now is right only when nothing is left.
  const DateTime base = slot.RewardSlots.empty() ? now : slot.RewardSlots.back().Expiration;
  for (auto& entry : parts.SlotCreator.GenerateSlotRewards(definition, base, missing, session)) {
    slot.RewardSlots.push_back(std::move(entry));
  }
}

LoadResult LongDistanceDestinationService::Load(Session& session, const LoadRequest& /*request*/) {
  LoadResult result;
  result.Slots = parts.Slots.GetAllByUserId(session.UserId);
  for (const auto& slot : result.Slots) {
    const auto* definition = parts.Definitions.Find<LongDistanceDestinationSlotDefinition>(slot->DefinitionId);
    if (definition == nullptr) {
      logger.Error("Load: {Error}", LongDistanceTexts::SlotDefinitionCantBeFound(slot->DefinitionId));
      // The slot stays in the answer with its queue as it was; only the top-up is skipped.
      continue;
    }
    if (!slot->IsUnderWay()) {
      ReplenishMissingRewards(*slot, *definition, session);
    }
  }
  result.Destinations = parts.Destinations.GetAllByUserId(session.UserId);
  return result;
}

// Checks the train, the slot, the destination and their definitions in turn, then builds the trip
// and writes it back only when everything has succeeded.
CreateLDDAssignmentResult LongDistanceDestinationService::CreateAssignment(Context& context,
                                                                           const CreateLDDAssignmentRequest& request) {
  using Answer = CreateLDDAssignmentResult;
  constexpr std::string_view Action = "CreateAssignment";
  Session& session = context.Session;
  const DateTime now = parts.Clock.UtcNow();
  const auto train = FindOwned(parts.Trains, request.TrainId, session.UserId);
  if (!train) {
    return Refuse<Answer>(logger, Action, TrainCantBeFound(request.TrainId));
  }
  if (train->HasActiveAssignment(now)) {
    return Refuse<Answer>(logger, Action, LongDistanceTexts::TrainOnMission(request.TrainId));
  }
  const auto slot = FindOwned(parts.Slots, request.SlotId, session.UserId);
  if (!slot) {
    return Refuse<Answer>(logger, Action, LongDistanceTexts::SlotCantBeFound(request.SlotId));
  }
  if (slot->IsUnderWay()) {
    return Refuse<Answer>(logger, Action, LongDistanceTexts::SlotHasAssignment(slot->Id));
  }
  const auto* slotDefinition = parts.Definitions.Find<LongDistanceDestinationSlotDefinition>(slot->DefinitionId);
  if (slotDefinition == nullptr) {
    return Refuse<Answer>(logger, Action, LongDistanceTexts::SlotDefinitionCantBeFound(slot->DefinitionId));
  }
  const auto destination = FindOwned(parts.Destinations, slot->LongDistanceDestinationId, session.UserId);
  if (!destination) {
    return Refuse<Answer>(logger, Action, LongDistanceTexts::DestinationCantBeFound(slot->LongDistanceDestinationId));
  }
  const auto* definition = parts.Definitions.Find<LongDistanceDestinationDefinition>(destination->DefinitionId);
  if (definition == nullptr) {
    return Refuse<Answer>(logger, Action, LongDistanceTexts::DefinitionCantBeFound(destination->DefinitionId));
  }
  const LongDistanceDestinationLevelDefinition* level = definition->LevelRow(destination->CurrentLevel);
  if (level == nullptr) {
    return Refuse<Answer>(logger, Action,
                          LongDistanceTexts::LevelRowCantBeFound(destination->CurrentLevel, destination->DefinitionId));
  }
  const TrainDefinition* trainDefinition = parts.Definitions.Find(train->Definition);
  if (trainDefinition == nullptr) {
    return Refuse<Answer>(logger, Action,
                          LongDistanceTexts::TrainDefinitionCantBeFound(train->Definition.DefinitionId));
  }
  const StarLevelDefinition* starLevel = StarLevelOf(*train, parts.Definitions);
  if (starLevel == nullptr) {
    return Refuse<Answer>(logger, Action, LevelDoesNotExist(train->StarLevel));
  }

  // The queue is topped up and the trip made on copies, so that a slot without a reward to earn keeps its queue.
  LongDistanceDestinationSlot sent = *slot;
  ReplenishMissingRewards(sent, *slotDefinition, session);
  const LongDistanceDestinationSlotReward* entry = GetCurrentSlotReward(sent, now);
  if (entry == nullptr) {
    return Refuse<Answer>(logger, Action, LongDistanceTexts::NoCurrentReward(slot->Id));
  }
  // Copied because the entry belongs to the queue of the slot being sent, which is cut down to
  // this reward below.
  const LongDistanceDestinationSlotReward tripReward = *entry;
  // The time multipliers of the train's star level and the destination's level combine by
  // multiplication: 0.5 and 0.8 give 0.4 of the time.
  const TripPace pace{.TimeMultiplier = starLevel->GetTimeMultiplier() * level->TaskTimeMultiplier,
                      .SpeedMultiplier = parts.Settings.GetTrainSpeedMultiplier(session)};
  Train traveller = *train;
  // The namespace is spelled out because the plain name would find this class's own
  // CreateAssignment, which hides the free function.
  CreateAssignmentResult created =
      Lumex::CreateAssignment(TripsOf(sent), traveller, slotDefinition->Times(), pace,
                              GetRewardTableByLevel(tripReward, level->RewardSlots), true, now);
  if (created.HasError()) {
    return Refuse<Answer>(logger, Action, created.Error);
  }
  KeepOnlyTripReward(sent, tripReward);
  *slot = std::move(sent);
  *train = std::move(traveller);
  // Assigning into the existing objects changes the records that the repositories hold, so saving
  // is all that remains. The slot and the train change together, as each describes the same trip.
  parts.Slots.Save();
  parts.Trains.Save();

  Answer result;
  result.Assignment = std::move(*created.Assignment);
  return result;
}

// Takes only the train from the request; the slot is found through the train's own assignee data.
LongDistanceDestinationClaimAssignmentResult LongDistanceDestinationService::ClaimAssignment(
    Context& context, const ClaimRewardRequest& request) {
  using Answer = LongDistanceDestinationClaimAssignmentResult;
  constexpr std::string_view Action = "ClaimAssignment";
  Session& session = context.Session;
  const DateTime now = parts.Clock.UtcNow();
  const auto train = FindOwned(parts.Trains, request.TrainId, session.UserId);
  if (!train) {
    return Refuse<Answer>(logger, Action, TrainCantBeFound(request.TrainId));
  }
  // The kind is checked before the id is used, because the DestinationId of a train sent elsewhere
  // would belong to another kind of record.
  if (!train->AssigneeData || train->AssigneeData->DestinationType != LongDistanceDestinationSlot::DestinationType) {
    return Refuse<Answer>(logger, Action, LongDistanceTexts::NotOnThisSlot(request.TrainId));
  }
  const auto slot = FindOwned(parts.Slots, train->AssigneeData->DestinationId, session.UserId);
  if (!slot) {
    return Refuse<Answer>(logger, Action, LongDistanceTexts::ClaimSlotNotFound(train->AssigneeData->DestinationId));
  }
  // Needed only for the new queue at the end, but looked up here so that a missing definition
  // refuses the claim before anything is paid.
  const auto* slotDefinition = parts.Definitions.Find<LongDistanceDestinationSlotDefinition>(slot->DefinitionId);
  if (slotDefinition == nullptr) {
    return Refuse<Answer>(logger, Action, LongDistanceTexts::ClaimSlotDefinitionNotFound(slot->DefinitionId));
  }
  const TripDestination trips = TripsOf(*slot);
  if (Result check = PreReleaseAssignmentCheck(trips, *train, now); check.HasError()) {
    return Refuse<Answer>(logger, Action, check.Error);
  }
  const Assignment* trip = FindTripOf(trips, *train);
  if (trip == nullptr) {
    return Refuse<Answer>(logger, Action, LongDistanceTexts::NotOnThisSlot(request.TrainId));
  }
  // Copied because releasing the assignment ends the trip that holds the table, while the answer
  // still needs it.
  RewardTable reward = trip->RewardTable;
  // Paid before the train is released: if the payment fails, the trip is still in place and can be
  // claimed again.
  DataResult<Reward> granted = parts.Rewards.Distribute(context, reward, nullptr);
  if (granted.HasError()) {
    return Refuse<Answer>(logger, Action, granted.Error());
  }
  ReleaseAssignment(trips, *train);
  // The queue is replaced, not topped up. Its one entry is the finished trip's reward, which never
  // expires, so a top-up would keep it and continue from its date.
  slot->RewardSlots =
      parts.SlotCreator.GenerateSlotRewards(*slotDefinition, now, slotDefinition->PregeneratedRewardsAmount, session);
  parts.Slots.Save();
  parts.Trains.Save();

  Answer result;
  result.RewardTable = std::move(reward);
  result.Reward = std::move(granted.Data());
  result.DestinationSlot = slot;
  result.Train = train;
  return result;
}

UpgradeLDDLevelResult LongDistanceDestinationService::UpgradeLevel(Context& context,
                                                                   const UpgradeLDDLevelRequest& request) {
  using Answer = UpgradeLDDLevelResult;
  constexpr std::string_view Action = "UpgradeLevel";
  Session& session = context.Session;
  const auto destination = FindOwned(parts.Destinations, request.LongDistanceDestinationId, session.UserId);
  if (!destination) {
    return Refuse<Answer>(logger, Action, LongDistanceTexts::DestinationCantBeFound(request.LongDistanceDestinationId));
  }
  const auto* definition = parts.Definitions.Find<LongDistanceDestinationDefinition>(destination->DefinitionId);
  if (definition == nullptr) {
    return Refuse<Answer>(logger, Action, LongDistanceTexts::DefinitionCantBeFound(destination->DefinitionId));
  }
  // The rows are searched in full, so their order does not matter. Without any rows the highest
  // level stays 0, and the upgrade is refused as being at the maximum.
  std::int32_t highest = 0;
  for (const auto& row : definition->LevelDefinitions) {
    highest = std::max(highest, row.Level);
  }
  if (destination->CurrentLevel >= highest) {
    return Refuse<Answer>(logger, Action, std::string(LongDistanceTexts::MaximumLevel));
  }
  const LongDistanceDestinationLevelDefinition* next = definition->LevelRow(destination->CurrentLevel + 1);
  // Reached when the rows have a gap: with levels 1, 2 and 4, a destination at level 2 is below
  // the highest but has no row for level 3.
  if (next == nullptr) {
    return Refuse<Answer>(logger, Action, std::string(LongDistanceTexts::NoNewLevels));
  }
  // CreateSlots needs the rows of both levels and would report an error without this one, by which
  // time the price would have been paid.
  if (definition->LevelRow(destination->CurrentLevel) == nullptr) {
    return Refuse<Answer>(logger, Action,
                          LongDistanceTexts::LevelDefinitionNotFound(destination->CurrentLevel + 1, definition->Id));
  }
  // The last step that can refuse, placed after the row checks so that the player pays only for a
  // level that exists.
  if (Result paid = parts.Stock.Pay(context, next->UpgradePrice); paid.HasError()) {
    return Answer(paid.Error);
  }
  // Raised before the slots are made, because CreateSlots takes CurrentLevel as the new level.
  // Going from 2 to 3, it opens the difference between rows 2 and 3.
  ++destination->CurrentLevel;
  Answer result = parts.SlotCreator.CreateSlots(session, *definition, *destination);
  // Saves the new level only; CreateSlots has already saved any slots it added.
  parts.Destinations.Save();
  return result;
}

// Handles each id by itself: one that is not found is logged and left out, so the answer can be
// shorter than the request. An id given twice appears twice, and its second top-up normally finds
// the queue full.
RefreshRewardsResult LongDistanceDestinationService::RefreshRewards(Session& session,
                                                                    const RefreshRewardsRequest& request) {
  RefreshRewardsResult result;
  for (const Id slotId : request.SlotIds) {
    const auto slot = FindOwned(parts.Slots, slotId, session.UserId);
    if (!slot) {
      logger.Error("RefreshRewards: {Error}", LongDistanceTexts::SlotCantBeFound(slotId));
      continue;
    }
    const auto* definition = parts.Definitions.Find<LongDistanceDestinationSlotDefinition>(slot->DefinitionId);
    // A slot under way holds only its trip's reward, which never expires; topping it up would run past the last date.
    if (definition != nullptr && !slot->IsUnderWay()) {
      ReplenishMissingRewards(*slot, *definition, session);
    }
    // Slots under way or without a definition are returned too, with their queues unchanged.
    result.Slots.push_back(slot);
  }
  parts.Slots.Save();
  return result;
}

}  // namespace Tavrin::Lumex
