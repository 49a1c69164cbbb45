/*
 * Places a pin for a quest whose spawn point the loaded map has, and on each update derives the
 * pin's state from the event's status, the quest's progress and its trains. LoadAll and Load both
 * end in LoadQuest, which makes its checks before PlacePin, so a quest that fails one leaves no
 * pin behind. The quest's id is the key of its pin, and Update looks the record up again by that
 * key. The event is optional: without it no quest is placed and the state is hidden.
 */
#include "world/environment/destinations/live_ops_quest_environment.h"

#include "base/strings.h"
#include "model/live_ops/live_ops_rules.h"

namespace Tavrin::Lumex {

void LiveOpsEventQuestEnvironmentSubSystem::LoadAll(Id /*mapId*/) {
  for (const auto& [id, quest] : quests) {
    LoadQuest(quest);
  }
}

void LiveOpsEventQuestEnvironmentSubSystem::Load(Id id) {
  if (const LiveOpsEventQuest* quest = quests.Find(id)) {
    LoadQuest(*quest);
  }
}

// Goes from the quest to its resource and on to the currency's icon key, and gives an empty string
// when either is missing, so callers need no null test.
std::string LiveOpsEventQuestEnvironmentSubSystem::RequiredIconOf(const LiveOpsEventQuest& quest) const {
  const LiveOpsEventQuestResourceDefinition* resource =
      LiveOpsQuestExtension::GetQuestResourceDefinition(quest, definitions);
  const CurrencyDefinition* currency = resource != nullptr ? definitions.Find(resource->RequiredCurrency) : nullptr;
  return currency != nullptr ? currency->Asset2DKey.Asset2DKey : std::string();
}

void LiveOpsEventQuestEnvironmentSubSystem::LoadQuest(const LiveOpsEventQuest& quest) {
  if (!event) {
    return;
  }
  // A quest with no place on this map is left off it without a word: the event's pins differ from map to map.
  const LiveOpsEventPinOptionDefinition* option = LiveOpsEventExtension::GetSpawnKeyData(*event, quest, definitions);
  // The null test has to come first, as the other two read `option`. The last one makes sure that
  // GetSpawnPoint below is asked only for a point that exists.
  if (option == nullptr || IsBlank(option->Spawn) || !context.SpawnPoints->DoesSpawnPointExist(option->Spawn)) {
    return;
  }
  const LiveOpsEventQuestDefinition* definition = FindDefinitionOf(definitions, quest.Definition, "live event quest");
  if (definition == nullptr) {
    return;
  }
  const LiveOpsEventQuestResourceDefinition* resource =
      LiveOpsQuestExtension::GetQuestResourceDefinition(quest, definitions);
  if (resource == nullptr || definitions.Find(resource->RequiredCurrency) == nullptr) {
    Log::Error(fmt::format("Could not find the currency that live event quest {} asks for", quest.Id));
    return;
  }
  // A quest id takes one entry: a second load of the same id is logged and leaves the first pin as
  // it was.
  if (destinations.Find(quest.Id) != nullptr) {
    Log::Error(fmt::format("Destination {} is placed already", quest.Id));
    return;
  }
  PlacePin(quest.Id, {LiveOpsEventQuest::DestinationType, quest.Id}, context.SpawnPoints->GetSpawnPoint(option->Spawn),
           definition->Name,
           {.AssetKey = std::string(AssetKey),
            .ImageKey = definition->AvatarPin.Asset2DKey,
            .Recipes = {RequiredIconOf(quest)}});
}

std::unique_ptr<APinState> LiveOpsEventQuestEnvironmentSubSystem::GetMapPinState(const LiveOpsEventQuest& quest) const {
  const DateTime now = context.Clock->UtcNow();
  const LiveOpsEventStatus status =
      event ? LiveOpsEventExtension::GetLiveOpsEventStateData(*event, definitions, now).Status
            : LiveOpsEventStatus::None;
  if (status == LiveOpsEventStatus::None || status == LiveOpsEventStatus::Announced) {
    return std::make_unique<HidePinState>();
  }
  const std::int32_t progress = LiveOpsQuestExtension::GetCurrentTaskProgress(quest, now);
  const std::int32_t incoming = LiveOpsQuestExtension::GetCurrentTaskIncoming(quest, now);
  // Only `progress` counts here. With a target of 100, progress 80 and incoming 30, this test
  // fails and the timer below is told that the target will be met, since 110 >= 100.
  if (progress >= quest.GeneratedTarget) {
    // Shown after the event's end too, so that a finished quest can still be claimed.
    return std::make_unique<CollectQuestPinState>(progress, incoming, quest.GeneratedTarget);
  }
  // Tested before the Active status, so a train still out after the event's end keeps its timer.
  if (const Assignment* shown = FirstUnderWay(quest.Assignment, now)) {
    return std::make_unique<TimerPinState>(TripOf(*shown, progress + incoming >= quest.GeneratedTarget),
                                           *context.Clock);
  }
  if (status == LiveOpsEventStatus::Active) {
    return std::make_unique<InProgressLiveOpsEventQuestPinState>(progress, incoming, quest.GeneratedTarget,
                                                                 RequiredIconOf(quest));
  }
  return std::make_unique<HidePinState>();
}

void LiveOpsEventQuestEnvironmentSubSystem::Update() {
  const DateTime now = context.Clock->UtcNow();
  ShowRecordStates<const LiveOpsEventQuest>(
      "live event quest", [this](Id key) { return quests.Find(key); },
      [this](const LiveOpsEventQuest& quest, SpawnPointComponent& /*point*/) { return GetMapPinState(quest); },
      [now](const LiveOpsEventQuest& quest, APinState* kept) {
        // The pin keeps an in-progress state it already shows; its numbers follow the record.
        if (auto* progress = dynamic_cast<InProgressLiveOpsEventQuestPinState*>(kept)) {
          // The cast gives null for a null pointer or another kind of state, so only an
          // in-progress pin gets new numbers.
          progress->UpdateValues(LiveOpsQuestExtension::GetCurrentTaskProgress(quest, now),
                                 LiveOpsQuestExtension::GetCurrentTaskIncoming(quest, now), quest.GeneratedTarget);
        }
      });
}

}  // namespace Tavrin::Lumex
