/*
 * Makes chests for a map and answers the requests to load, collect or skip one. The slots are
 * drawn once into the chest's Rewards, and from then on Index marks how far the player has got,
 * with collecting and cancelling each moving it on by one. Both look the chest up through Find,
 * which checks that it belongs to the player before anything is changed. Changes are made on the
 * shared chest record and then written with a Save of the table.
 */
#include "server/chest/chest_service.h"

#include <algorithm>

#include "server/level/player_level_service.h"
#include "server/reward/reward_distributor.h"
#include "server/statistics/statistics.h"

namespace Tavrin::Lumex {

ChestRepository::Pointer ChestRepository::GetChestUsingMapId(Id mapId) const {
  auto onMap = InGroup(mapId);
  // An empty range would make min_element return the end iterator, which must not be dereferenced,
  // so a map without chests is answered with null first.
  if (onMap.empty()) {
    return nullptr;
  }
  // The group keeps no order of its own: the table's order is that of the ids.
  return *std::ranges::min_element(onMap, {}, &Chest::Id);
}

std::shared_ptr<Chest> ChestCreator::CreateChest(const ChestDefinition& definition, Id mapId) {
  auto chest = std::make_shared<Chest>();
  chest->MapId = mapId;
  chest->DefinitionId = definition.Id;
  for (std::size_t index = 0; index < definition.RewardChancesPerIndex.size(); ++index) {
    const auto [table, isVideo] = GetRewardTableDefinition(definition, index, random);
    // A slot that drew no table is still pushed, with an empty selection, so that Rewards keeps
    // the length and order of RewardChancesPerIndex. CollectChest refuses a slot whose table it
    // cannot find.
    chest->Rewards.push_back({.Probability = definition.RewardChancesPerIndex[index],
                              .IsVideoAd = isVideo,
                              .RewardTableId = table.value_or(Selection<RewardTableDefinition>())});
  }
  return chests.Add(std::move(chest));
}

std::vector<std::shared_ptr<Chest>> ChestCreator::Create(const Session& session,
                                                         const std::vector<Selection<ChestDefinition>>& selections,
                                                         Id mapId) {
  // Each chest is paired with its definition so that the events below need no second lookup.
  std::vector<std::pair<std::shared_ptr<Chest>, const ChestDefinition*>> created;
  for (const auto& selection : selections) {
    if (const ChestDefinition* definition = definitions.Find(selection)) {
      created.emplace_back(CreateChest(*definition, mapId), definition);
    }
  }
  // The table is saved before the events are sent. With three selections of which one is unknown,
  // two chests are added, one save is made and two events follow.
  chests.Save();
  std::vector<std::shared_ptr<Chest>> made;
  for (const auto& [chest, definition] : created) {
    CreateChestAnalyticsEvent event;
    event.ChestId = chest->Id;
    event.ChestDefinitionId = definition->Id;
    event.ChestName = definition->Name;
    event.MapId = mapId;
    event.PlayerLevel = session.PlayerLevel;
    analytics.Send(std::move(event));
    made.push_back(chest);
  }
  return made;
}

void ChestCreator::CreateOn(const Session& session, const MapDefinition& definition, const Map& map,
                            Id /*continentId*/) {
  Create(session, definition.ChestDefinitionSelections, map.Id);
}

ChestService::ChestService(Parts parts) : parts(parts) {
  Register(ChestActions::CollectChest, &ChestService::CollectChest);
  Register(ChestActions::LoadChest, &ChestService::LoadChest);
  Register(ChestActions::CancelAd, &ChestService::CancelAd);
}

// A chest holds no user id, so its owner is found through its map. A missing chest, a missing map
// and another player's map all give the same NotFound answer.
DataResult<std::pair<ChestRepository::Pointer, const ChestDefinition*>> ChestService::Find(const Session& session,
                                                                                           Id chestId) const {
  auto chest = parts.Chests.Get(chestId);
  const auto map = chest ? parts.Maps.Get(chest->MapId) : nullptr;
  if (!map || map->UserId != session.UserId) {
    return DataResult<std::pair<ChestRepository::Pointer, const ChestDefinition*>>::Failure(
        ChestTexts::NotFound(chestId));
  }
  const ChestDefinition* definition = parts.Definitions.Find(chest->DefinitionId);
  if (definition == nullptr) {
    return DataResult<std::pair<ChestRepository::Pointer, const ChestDefinition*>>::Failure(
        ChestTexts::DefinitionNotFound(chest->DefinitionId.DefinitionId));
  }
  return DataResult<std::pair<ChestRepository::Pointer, const ChestDefinition*>>::Success({chest, definition});
}

LoadChestResult ChestService::LoadChest(Session& session, const LoadChestRequest& /*request*/) {
  const auto chest = parts.Chests.GetChestUsingMapId(session.ActiveMapId);
  if (!chest) {
    logger.Error("LoadChest: {Error}", ChestTexts::NoneOnMap(session.ActiveMapId));
    return LoadChestResult(ChestTexts::NoneOnMap(session.ActiveMapId));
  }
  // A chest whose definition is gone is still returned, only without the reset. The reset works on
  // the record itself, so it has to come before the save and the answer.
  if (const ChestDefinition* definition = parts.Definitions.Find(chest->DefinitionId)) {
    ResetIndex(*chest, *definition, parts.Clock.UtcNow());
  }
  parts.Chests.Save();
  LoadChestResult result;
  result.Chest = chest;
  return result;
}

ChestResult ChestService::CollectChest(Context& context, const ChestRequest& request) {
  const auto found = Find(context.Session, request.ChestId);
  if (found.HasError()) {
    logger.Error("CollectChest: {Error}", found.Error());
    return ChestResult(found.Error());
  }
  const auto& [chest, definition] = found.Data();
  // The slot points into the chest's own Rewards, so that list must not change while the slot is
  // in use. Null means that no slot is left.
  const ChestReward* slot = CurrentSlot(*chest);
  if (slot == nullptr) {
    return ChestResult(ChestTexts::Spent(chest->Id));
  }
  const RewardTableDefinition* table = parts.Definitions.Find(slot->RewardTableId);
  if (table == nullptr) {
    logger.Error("CollectChest: {Error}", ChestTexts::SlotWithoutTable(chest->Id, chest->Index));
    return ChestResult(ChestTexts::SlotWithoutTable(chest->Id, chest->Index));
  }
  const RewardTable rolled = parts.Roller.Roll(context.Session, *table);
  auto granted = parts.Rewards.Distribute(context, rolled, nullptr);
  if (granted.HasError()) {
    // The slot stays current, so that the player can collect it once there is room.
    return ChestResult(granted.Error());
  }
  // One reading of the clock serves both times. A video slot with a watch cooldown of 300 seconds
  // collected at 12:00:00 sets NextVideoAvailable to 12:05:00; other slots leave that time alone.
  const DateTime now = parts.Clock.UtcNow();
  if (slot->IsVideoAd) {
    chest->NextVideoAvailable = now + TimeSpan::FromSeconds(definition->VideoAdWatchCooldown);
    parts.Statistics.UpdateStatistic(context, definition->AdWatchStatistic.DefinitionId, 1);
  }
  // Index moves only after the grant has succeeded, because every refusal above returns before
  // this line.
  ++chest->Index;
  chest->LastClaim = now;
  parts.Chests.Save();
  ChestResult result;
  result.Chest = chest;
  result.Reward = std::move(granted.Data());
  return result;
}

// Gives up the current slot without a reward: Index moves on and the cancel cooldown starts, while
// LastClaim and the ad statistic stay as they were.
CancelChestResult ChestService::CancelAd(Session& session, const ChestRequest& request) {
  const auto found = Find(session, request.ChestId);
  if (found.HasError()) {
    logger.Error("CancelAd: {Error}", found.Error());
    return CancelChestResult(found.Error());
  }
  const auto& [chest, definition] = found.Data();
  // The test comes before the increment, so a spent chest keeps its Index.
  if (CurrentSlot(*chest) == nullptr) {
    return CancelChestResult(ChestTexts::Spent(chest->Id));
  }
  ++chest->Index;
  chest->NextVideoAvailable = parts.Clock.UtcNow() + TimeSpan::FromSeconds(definition->VideoAdCancelCooldown);
  parts.Chests.Save();
  CancelChestResult result;
  result.Chest = chest;
  return result;
}

}  // namespace Tavrin::Lumex
