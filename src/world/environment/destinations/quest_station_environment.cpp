#include "world/environment/destinations/quest_station_environment.h"

#include <algorithm>

namespace Tavrin::Lumex {

void QuestStationEnvironmentSubSystem::LoadRecord(const QuestStation& station, const SpawnDefinition& spawn) {
  const QuestStationDefinition* definition = cache.DefinitionOf(station);
  if (definition == nullptr) {
    Log::Error(fmt::format("Could not find quest station definition with id: {}", station.DefinitionId.DefinitionId));
    return;
  }
  // The pin shows the good the task in hand asks for; a station with no task left shows none.
  std::vector<std::string> icons;
  if (const QuestStationTaskDefinition* task = cache.CurrentTask(station)) {
    const CurrencyDefinition* currency = definitions.Find(task->CurrencyDefinitionId);
    icons.push_back(currency != nullptr ? currency->Asset2DKey.Asset2DKey : std::string());
  }
  context.Validator->AddDestination(std::string(QuestStation::DestinationType), definition->Id);
  Place(station.Id, {QuestStation::DestinationType, station.Id}, spawn, definition->Asset3DKey, definition->Name,
        {.AssetKey = std::string(AssetKey),
         .ImageKey = definition->Small2DAssetKey.value_or(std::string()),
         .Recipes = std::move(icons)});
}

std::unique_ptr<APinState> QuestStationEnvironmentSubSystem::GetMapPinState(QuestStation& station, bool available) {
  // Once every task is claimed and none repeats, nothing is asked for any more.
  return TaskDestinationPinState<CollectQuestPinState, InProgressQuestStationPinState>(
      {.Available = available, .Opened = !wasVisited || wasVisited(station)}, station, cache.CurrentTask(station),
      station.CurrentQuestTask ? &*station.CurrentQuestTask : nullptr, context, definitions);
}

void QuestStationEnvironmentSubSystem::Update() {
  const DateTime now = context.Clock->UtcNow();
  ShowRecordStates<QuestStation>(
      "quest station", [this](Id key) { return cache.Find(key); },
      [this](QuestStation& station, SpawnPointComponent& point) { return GetMapPinState(station, IsAvailable(point)); },
      [this, now](QuestStation& station, APinState* kept) {
        const QuestStationTaskDefinition* task = cache.CurrentTask(station);
        // The pin keeps an in-progress state it already shows; its numbers follow the record.
        if (auto* progress = dynamic_cast<InProgressQuestStationPinState*>(kept);
            progress != nullptr && task != nullptr) {
          progress->UpdateValues(GetCurrentTaskProgress(station, now), GetTaskAssignmentProgress(station, now),
                                 task->Amount);
        }
      });
}

}  // namespace Tavrin::Lumex
