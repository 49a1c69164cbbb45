/*
 * Keeps the client's copies of the long-distance destinations and their slots and changes them to
 * match the server's answers. Load fills four maps that refer to each other by id, and the lookups
 * read them. The request methods hand SendChecked a request and a step that carries a good answer
 * into the copies, the train cache, the stock or the rewards. A trip is recorded twice, in its
 * slot and on its train, so a change to one side must reach the other.
 */
#include "client/long_distance/long_distance_api.h"

#include "client/destination/cached_copies.h"
#include "client/destination/send_step.h"

namespace Tavrin::Lumex {

// Replaces a slot of the same id but appends to the destination's list without looking for the id
// there, so a slot added a second time is listed twice; Load empties both maps first.
void LongDistanceDestinationApi::AddSlot(const LongDistanceDestinationSlot& slot) {
  slotsById.insert_or_assign(slot.Id, slot);
  std::vector<Id>* list = slotsByDestinationId.Find(slot.LongDistanceDestinationId);
  if (list == nullptr) {
    slotsByDestinationId.insert_or_assign(slot.LongDistanceDestinationId, std::vector<Id>());
    list = slotsByDestinationId.Find(slot.LongDistanceDestinationId);
  }
  list->push_back(slot.Id);
}

Task<Result> LongDistanceDestinationApi::Load() {
  const LoadResult answer = co_await serviceFacade.Ask(LongDistanceActions::Load, {});
  if (answer.HasError()) {
    // The copies of the last load stay: the screen reads them again after every reload.
    logger.Error("{Error}", answer.Error);
    co_return Result(answer.Error);
  }
  // The four maps are emptied together, since the indexes hold ids into the others. Pointers that
  // the lookups gave out before this point no longer lead to live entries.
  destinations.clear();
  destinationsByMapId.clear();
  slotsByDestinationId.clear();
  slotsById.clear();
  for (const auto& destination : answer.Destinations) {
    destinations.insert_or_assign(destination->Id, *destination);
    // One destination per map id: if two destinations name the same map, the later one in the
    // answer is the one GetByMapId finds.
    destinationsByMapId.insert_or_assign(destination->MapId, destination->Id);
  }
  for (const auto& slot : answer.Slots) {
    AddSlot(*slot);
  }
  co_return Result();
}

const LongDistanceDestination* LongDistanceDestinationApi::GetByMapId(Id mapId) const {
  const Id* id = destinationsByMapId.Find(mapId);
  if (id == nullptr) {
    logger.Error("Long Distance Destination for mapID {Id} doesn't exist", mapId);
    return nullptr;
  }
  return destinations.Find(*id);
}

const LongDistanceDestination* LongDistanceDestinationApi::GetById(Id destinationId) const {
  return FindLogged(destinations, destinationId, logger, "Long Distance Destination for id {Id} doesn't exist");
}

// A destination's list exists only once AddSlot has put a slot in it, so one without slots gives
// the message and null, not an empty list.
const std::vector<Id>* LongDistanceDestinationApi::GetSlotsByLongDistanceDestinationId(Id destinationId) const {
  return FindLogged(slotsByDestinationId, destinationId, logger, "Slots for Long Distance with id {Id} doesn't exist");
}

const LongDistanceDestinationSlot* LongDistanceDestinationApi::GetSlotById(Id slotId) const {
  return FindLogged(slotsById, slotId, logger, "Slots for Long Distance with id {Id} doesn't exist");
}

const LongDistanceDestinationDefinition* LongDistanceDestinationApi::DefinitionOf(
    const LongDistanceDestination& destination) const {
  const auto* definition = definitions.Find<LongDistanceDestinationDefinition>(destination.DefinitionId);
  if (definition == nullptr) {
    logger.Error("Long Distance with id {Id} is missing definition with id {DefinitionId}", destination.Id,
                 destination.DefinitionId);
  }
  return definition;
}

const LongDistanceDestinationLevelDefinition* LongDistanceDestinationApi::GetLongDistanceDestinationLevelDefinition(
    Id destinationId) const {
  const LongDistanceDestination* destination = destinations.Find(destinationId);
  if (destination == nullptr) {
    logger.Error("Long Distance with id {Id} doesn't exist", destinationId);
    return nullptr;
  }
  const LongDistanceDestinationDefinition* definition = DefinitionOf(*destination);
  if (definition == nullptr) {
    return nullptr;
  }
  const LongDistanceDestinationLevelDefinition* row = definition->LevelRow(destination->CurrentLevel);
  if (row == nullptr) {
    logger.Error("Long Distance with id {Id} is missing level definition for level {Level}", destinationId,
                 destination->CurrentLevel);
  }
  return row;
}

// Takes the first higher row in list order: at level 1, rows 1, 3, 2 give row 3. Null covers a
// failed lookup as well as the last level, so IsMaxLevel is true for a destination that is not
// cached.
const LongDistanceDestinationLevelDefinition* LongDistanceDestinationApi::GetNextLevelDefinition(
    Id destinationId) const {
  const LongDistanceDestinationLevelDefinition* current = GetLongDistanceDestinationLevelDefinition(destinationId);
  const LongDistanceDestination* destination = current == nullptr ? nullptr : GetById(destinationId);
  const LongDistanceDestinationDefinition* definition = destination == nullptr ? nullptr : DefinitionOf(*destination);
  if (definition == nullptr) {
    return nullptr;
  }
  for (const auto& row : definition->LevelDefinitions) {
    if (row.Level > current->Level) {
      return &row;
    }
  }
  return nullptr;
}

Result LongDistanceDestinationApi::CheckSend(Id trainId) const {
  return trains.CheckAvailable(trainId, clock.UtcNow());
}

// The lambdas hold references to the parameters, which works because this coroutine's frame keeps
// its own copies until SendChecked has finished.
Task<Result> LongDistanceDestinationApi::CreateAssignment(Id /*destinationId*/, Id trainId, Id slotId) {
  co_return co_await SendChecked<Result>(
      CheckSend(trainId),
      [&] { return serviceFacade.Ask(LongDistanceActions::CreateAssignment, {.TrainId = trainId, .SlotId = slotId}); },
      [&](const CreateLDDAssignmentResult& answer) { return MirrorSend(answer, trainId, slotId); },
      RefusalLog{logger, {}});
}

Task<Result> LongDistanceDestinationApi::MirrorSend(CreateLDDAssignmentResult answer, Id trainId, Id slotId) {
  LongDistanceDestinationSlot* slot = slotsById.Find(slotId);
  Train* sent = trains.Find(trainId);
  // Both lookups come before the first write, so a miss changes neither the slot nor the train.
  if (slot == nullptr || sent == nullptr) {
    co_return Result(LongDistanceTexts::SlotNotOnApiLevel(slotId));
  }
  // The server dropped the expired entries and topped the queue up before it took the earliest entry left, so the
  // cached queue's earliest unexpired entry is that same one. When every cached entry has expired, the trip's reward
  // was rolled on the server alone, and the slot, now under way, is asked for it.
  const DateTime now = clock.UtcNow();
  std::optional<LongDistanceDestinationSlotReward> tripReward;
  if (const LongDistanceDestinationSlotReward* entry = GetCurrentSlotReward(*slot, now)) {
    // Copied by value, as KeepOnlyTripReward is given the slot that the entry was found in.
    tripReward = *entry;
  }
  slot->Assignment.insert_or_assign(trainId, answer.Assignment);
  // DestinationId holds the slot's id, not the destination's: ClaimTrip reads it back as a slot,
  // and DestinationMapId goes through the slot to reach the map.
  sent->AssigneeData = AssigneeData{.DestinationType = std::string(LongDistanceDestinationSlot::DestinationType),
                                    .DestinationId = slotId,
                                    .IsClaimable = true,
                                    .TimerData = answer.Assignment.TimerData};
  sent->PreviousAssigneeData.reset();
  if (tripReward) {
    KeepOnlyTripReward(*slot, std::move(*tripReward));
    co_return Result();
  }
  // The trip is already in the copies, so it is reported as a success whatever this answer brings.
  // TakeQueues looks the slot up again, so no pointer from before the wait is used after it.
  const RefreshRewardsResult fetched =
      co_await serviceFacade.Ask(LongDistanceActions::RefreshRewards, {.SlotIds = {slotId}});
  TakeQueues(fetched);
  co_return Result();
}

// Changes the queues alone and leaves the slots' assignments as they are. An answered slot that is
// not cached is logged and the rest still go through; a requested slot absent from the answer
// keeps its old queue.
void LongDistanceDestinationApi::TakeQueues(const RefreshRewardsResult& answer) {
  for (const auto& answered : answer.Slots) {
    if (LongDistanceDestinationSlot* slot = slotsById.Find(answered->Id)) {
      slot->RewardSlots = answered->RewardSlots;
    } else {
      logger.Error("Slot with id {Id} could not be found!", answered->Id);
    }
  }
}

Task<LongDistanceDestinationClaimAssignmentResult> LongDistanceDestinationApi::ClaimReward(Id trainId, Id slotId) {
  using Answer = LongDistanceDestinationClaimAssignmentResult;
  co_return co_await SendChecked<Answer>(
      {}, [&] { return serviceFacade.Ask(LongDistanceActions::ClaimAssignment, {.TrainId = trainId}); },
      [&](const Answer& answer) { return MirrorClaim(answer, trainId, slotId); }, RefusalLog{logger, {}});
}

LongDistanceDestinationClaimAssignmentResult LongDistanceDestinationApi::MirrorClaim(
    const LongDistanceDestinationClaimAssignmentResult& answer, Id trainId, Id slotId) {
  using Answer = LongDistanceDestinationClaimAssignmentResult;
  // Tested before any copy changes, so an unknown train leaves the slot as it was and hands out no
  // reward.
  if (trains.Find(trainId) == nullptr) {
    return Answer(std::string(TrainDoesNotExist));
  }
  // The server found the slot through the train's trip; the copy of that slot is the one to change, whichever slot
  // the caller named.
  const Id claimedSlot = answer.DestinationSlot ? answer.DestinationSlot->Id : slotId;
  LongDistanceDestinationSlot* slot = slotsById.Find(claimedSlot);
  if (slot == nullptr) {
    return Answer(LongDistanceTexts::SlotNotOnApiLevel(claimedSlot));
  }
  // The slot, the train and the reward are each optional and mirrored separately; slot and train
  // are brought up to date before the reward is handed out.
  if (answer.DestinationSlot) {
    slot->Assignment = answer.DestinationSlot->Assignment;
    slot->RewardSlots = answer.DestinationSlot->RewardSlots;
  }
  if (answer.Train) {
    trains.TakeAssignments(*answer.Train);
  }
  if (answer.Reward) {
    rewards.Distribute(*answer.Reward, std::string(LongDistanceTexts::RewardSource));
  }
  return answer;
}

Task<Result> LongDistanceDestinationApi::UpgradeLevel(Id destinationId) {
  co_return co_await SendChecked<Result>(
      {},
      [&] {
        return serviceFacade.Ask(LongDistanceActions::UpgradeLevel, {.LongDistanceDestinationId = destinationId});
      },
      [&](const UpgradeLDDLevelResult& answer) { return MirrorUpgrade(answer, destinationId); });
}

Result LongDistanceDestinationApi::MirrorUpgrade(const UpgradeLDDLevelResult& answer, Id destinationId) {
  LongDistanceDestination* destination = destinations.Find(destinationId);
  if (destination == nullptr) {
    return Result(LongDistanceTexts::DestinationCantBeFound(destinationId));
  }
  // The server took the new level's price; the copy pays the same, resources freeing their room.
  if (const LongDistanceDestinationDefinition* definition = DefinitionOf(*destination)) {
    if (const auto* next = definition->LevelRow(destination->CurrentLevel + 1)) {
      stock.Paid(next->UpgradePrice);
    }
  }
  // Raised only after the price was looked up: going from level 2, the row for level 3 is paid,
  // then the level becomes 3. Without a definition or such a row nothing is paid, yet the level
  // still rises.
  ++destination->CurrentLevel;
  if (answer.Slots) {
    for (const auto& slot : *answer.Slots) {
      if (slotsByDestinationId.Find(slot->LongDistanceDestinationId) == nullptr) {
        logger.Error("Could not find LDD with id {Id}", slot->LongDistanceDestinationId);
      }
      AddSlot(*slot);
    }
  }
  return {};
}

Task<Result> LongDistanceDestinationApi::RefreshRewards(std::vector<Id> slotIds) {
  // The lambda moves the ids into the request, so it is good for one send only.
  co_return co_await SendChecked<Result>(
      {}, [&] { return serviceFacade.Ask(LongDistanceActions::RefreshRewards, {.SlotIds = std::move(slotIds)}); },
      [&](const RefreshRewardsResult& answer) { TakeQueues(answer); });
}

Id LongDistanceDestinationApi::DestinationMapId(Id slotId) {
  const LongDistanceDestinationSlot* slot = GetSlotById(slotId);
  return MapIdOf(slot ? GetById(slot->LongDistanceDestinationId) : nullptr);
}

Task<Result> LongDistanceDestinationApi::ClaimTrip(Train train) {
  // A train without assignee data passes slot 0, which matters only if the answer names no slot,
  // since MirrorClaim prefers the answer's slot.
  const LongDistanceDestinationClaimAssignmentResult answer =
      co_await ClaimReward(train.Id, train.AssigneeData ? train.AssigneeData->DestinationId : 0);
  co_return Result(answer.Error);
}

}  // namespace Tavrin::Lumex
