/*
 * Creates long-distance destinations and their slots, and rolls the rewards that the slots hold.
 * For a map, CreateOn finds the matching spawn points and calls Create, which stores a destination
 * and then has the slot creator open its first slots. After a level-up, CreateSlots opens only the
 * slots that the new level adds. Both routes go through CreateSlot, which fills a queue by
 * GenerateSlotRewards, and each entry is rolled against the player's trains. The destination has
 * to be stored before its slots, because they keep its id.
 */
#include "server/long_distance/long_distance_creator.h"

#include "model/long_distance/long_distance.h"
#include "model/reward/reward_roll.h"
#include "server/assignment/destination_records.h"

namespace Tavrin::Lumex {

std::vector<LongDistanceDestinationRepository::Pointer> LongDistanceDestinationRepository::GetAllByUserId(
    Id userId) const {
  return RecordsWhere(*this, &LongDistanceDestination::UserId, userId);
}

// Gives the first destination on the map in repository order, or null when there is none. A map
// with several matching spawn points can hold more than one.
LongDistanceDestinationRepository::Pointer LongDistanceDestinationRepository::GetByMapId(Id mapId) const {
  for (const Pointer& destination : GetAll()) {
    if (destination->MapId == mapId) {
      return destination;
    }
  }
  return nullptr;
}

std::vector<LongDistanceDestinationSlotRepository::Pointer> LongDistanceDestinationSlotRepository::GetAllByUserId(
    Id userId) const {
  return RecordsWhere(*this, &LongDistanceDestinationSlot::UserId, userId);
}

// Passes copies of the player's trains to the roll, gathered by going through the whole train
// repository each time. A queue of 5 entries with 2 common tables and a premium one takes 15 such
// passes.
RewardTable LongDistanceDestinationSlotCreator::Roll(const RewardTableDefinition& table, const Session& session) {
  std::vector<Train> owned;
  for (const auto& train : trains.GetAll()) {
    if (train->UserId == session.UserId) {
      owned.push_back(*train);
    }
  }
  return RollReward(table, random, {.Definitions = definitions, .OwnedTrains = owned});
}

LongDistanceDestinationSlotReward LongDistanceDestinationSlotCreator::GenerateSlotReward(
    const LongDistanceDestinationSlotDefinition& slot, DateTime expiry, const Session& session) {
  LongDistanceDestinationSlotReward entry;
  entry.Expiration = expiry;
  for (const auto& tableId : slot.RewardDefinition.CommonRewardTableIds) {
    const RewardTableDefinition* table = definitions.Find(tableId);
    if (table == nullptr) {
      logger.Error(
          "GenerateSlotReward: Missing common reward table definition for slotDefinition with id : {SlotId}, "
          "reward table definition id: {TableId}",
          slot.Id, tableId.DefinitionId);
      // A skipped table leaves no gap: if the second of three is missing, the third table's reward
      // sits at index 1, so positions in CommonRewards need not match those in the definition.
      continue;
    }
    entry.CommonRewards.push_back(Roll(*table, session));
  }
  if (const RewardTableDefinition* premium = definitions.Find(slot.RewardDefinition.PremiumRewardTableId)) {
    entry.PremiumReward = Roll(*premium, session);
  } else {
    logger.Error("GenerateSlotReward: Missing premium reward table definition for slotDefinition with id : {SlotId}",
                 slot.Id);
  }
  return entry;
}

std::vector<LongDistanceDestinationSlotReward> LongDistanceDestinationSlotCreator::GenerateSlotRewards(
    const LongDistanceDestinationSlotDefinition& slot, DateTime base, std::int32_t count, const Session& session) {
  std::vector<LongDistanceDestinationSlotReward> entries;
  DateTime expiry = base;
  // A count of zero or less gives an empty list, which is what topping up a queue that is already
  // full relies on.
  for (std::int32_t index = 0; index < count; ++index) {
    // Each entry expires one step after the one before, so the list is in order of expiry. With a
    // base of 12:00, a step of 30 minutes and a count of 3, the entries expire at 12:30, 13:00 and
    // 13:30.
    expiry = expiry.AddMinutes(slot.RewardDefinition.ExpirationInMinutes);
    entries.push_back(GenerateSlotReward(slot, expiry, session));
  }
  return entries;
}

// Adds the slot without saving, so that a caller can make several and save once. Null means that
// the definition is missing and nothing was added.
std::shared_ptr<LongDistanceDestinationSlot> LongDistanceDestinationSlotCreator::CreateSlot(const Session& session,
                                                                                            Id destinationId,
                                                                                            Id slotDefinitionId) {
  const auto* definition = definitions.Find<LongDistanceDestinationSlotDefinition>(slotDefinitionId);
  if (definition == nullptr) {
    logger.Error("CreateSlot: Missing Slot definition for longDistanceDestinationDefinitionId : {Id}",
                 slotDefinitionId);
    return nullptr;
  }
  auto slot = std::make_shared<LongDistanceDestinationSlot>();
  slot->DefinitionId = definition->Id;
  slot->LongDistanceDestinationId = destinationId;
  slot->UserId = session.UserId;
  slot->RewardSlots = GenerateSlotRewards(*definition, clock.UtcNow(), definition->PregeneratedRewardsAmount, session);
  return slots.Add(std::move(slot));
}

void LongDistanceDestinationSlotCreator::Create(const Session& session,
                                                const LongDistanceDestinationDefinition& definition,
                                                const LongDistanceDestination& destination) {
  const LongDistanceDestinationLevelDefinition* level = definition.LevelRow(destination.CurrentLevel);
  if (level == nullptr) {
    logger.Error("Create: {Error}",
                 LongDistanceTexts::LevelDefinitionNotFound(destination.CurrentLevel, definition.Id));
    return;
  }
  // Slot i is made from entry i; a level with more slots than entries makes only those it can.
  const auto count = std::min<std::size_t>(static_cast<std::size_t>(std::max(level->TrainSlots, 0)),
                                           definition.SlotDefinitionIds.size());
  // A negative TrainSlots was raised to 0 before the cast, as it would otherwise become a huge
  // unsigned number and open every listed slot. With 3 train slots and 2 listed definitions, the
  // loop makes 2.
  for (std::size_t index = 0; index < count; ++index) {
    CreateSlot(session, destination.Id, definition.SlotDefinitionIds[index].DefinitionId);
  }
  slots.Save();
}

// Expects CurrentLevel to be raised already, since it compares that level's row with the row one
// below.
UpgradeLDDLevelResult LongDistanceDestinationSlotCreator::CreateSlots(
    const Session& session, const LongDistanceDestinationDefinition& definition,
    const LongDistanceDestination& destination) {
  const LongDistanceDestinationLevelDefinition* current = definition.LevelRow(destination.CurrentLevel);
  const LongDistanceDestinationLevelDefinition* previous = definition.LevelRow(destination.CurrentLevel - 1);
  if (current == nullptr || previous == nullptr) {
    std::string error = LongDistanceTexts::LevelDefinitionNotFound(destination.CurrentLevel, definition.Id);
    logger.Error("CreateSlots: {Error}", error);
    return UpgradeLDDLevelResult(std::move(error));
  }
  UpgradeLDDLevelResult result;
  // A level that adds no slots is still a success: the result has neither an error nor slots, and
  // nothing is saved.
  if (current->TrainSlots - previous->TrainSlots <= 0) {
    return result;
  }
  const auto end =
      std::min<std::size_t>(static_cast<std::size_t>(current->TrainSlots), definition.SlotDefinitionIds.size());
  std::vector<std::shared_ptr<LongDistanceDestinationSlot>> created;
  // Starts where the previous level stopped. Going from 2 train slots to 4 uses indexes 2 and 3;
  // if only 3 definitions are listed, it uses index 2 alone.
  for (auto index = static_cast<std::size_t>(std::max(previous->TrainSlots, 0)); index < end; ++index) {
    if (auto slot = CreateSlot(session, destination.Id, definition.SlotDefinitionIds[index].DefinitionId)) {
      created.push_back(std::move(slot));
    }
  }
  slots.Save();
  result.Slots = std::move(created);
  return result;
}

Result LongDistanceDestinationCreator::Create(const Session& session, Id definitionId, Id mapId) {
  const auto* definition = definitions.Find<LongDistanceDestinationDefinition>(definitionId);
  if (definition == nullptr) {
    return Result(LongDistanceTexts::DefinitionCantBeFound(definitionId));
  }
  auto destination = std::make_shared<LongDistanceDestination>();
  destination->CurrentLevel = 1;
  destination->DefinitionId = definition->Id;
  destination->UserId = session.UserId;
  destination->MapId = mapId;
  const auto& added = destinations.Add(std::move(destination));
  destinations.Save();
  // Returns nothing, so a missing level row is only logged: the destination stays stored without
  // slots, and the caller still gets a success.
  slotCreator.Create(session, *definition, *added);
  return {};
}

// Adds destinations without looking for ones already on the map, so a second call for the same map
// would add another set.
void LongDistanceDestinationCreator::CreateOn(const Session& session, const MapDefinition& definition, const Map& map,
                                              Id /*continentId*/) {
  // The map's spawn points of this kind, wherever its mini-zones are.
  for (const auto& spawn : definitions.All<SpawnDefinition>()) {
    if (spawn->Type != LongDistanceDestinationSlot::DestinationType) {
      continue;
    }
    for (const ZoneDefinition& zone : definition.ZoneDefinitions) {
      for (const MiniZoneDefinition& miniZone : zone.MiniZoneDefinitions) {
        // Spawn points are tied to mini-zones by name alone. Each match makes its own destination,
        // so two spawn points in one mini-zone give the map two.
        if (miniZone.Name == spawn->MiniZoneName) {
          // A spawn point without its definition is a fault of the content: the map gets its other destinations.
          if (Result made = Create(session, spawn->Selection.DefinitionId, map.Id); made.HasError()) {
            LogManager::GetLogger("LongDistanceDestinationCreator").Error("CreateOn: {Error}", made.Error);
          }
        }
      }
    }
  }
}

}  // namespace Tavrin::Lumex
