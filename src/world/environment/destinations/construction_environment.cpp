/*
 * Places the building sites of a map and keeps their pins in step with the player's records.
 * LoadAll sends unfinished sites to LoadConstruction, which gives them a pin, and finished ones to
 * StandLandmark, which gives them at most a model and their last stage. Update then looks each
 * site up again by id, chooses its pin state and refreshes the numbers of the state already shown.
 * Both paths report the stage through initializeStage under the spawn point's name.
 */
#include "world/environment/destinations/construction_environment.h"

#include "model/factory/factory.h"
#include "model/mine/mine.h"
#include "model/quest_station/quest_station.h"
#include "model/refinery/refinery.h"
#include "model/resource_generator/resource_generator.h"

namespace Tavrin::Lumex {

void ConstructionEnvironmentSubSystem::LoadAll(Id mapId) {
  // OnMap returns its sites by value, so loading only reads copies; Update goes through Find,
  // whose pointer reaches the record itself.
  for (const Construction& site : constructions.OnMap(mapId)) {
    if (!site.IsCompleted) {
      LoadConstruction(site);
    } else {
      StandLandmark(site);
    }
  }
}

// A type added here makes StandLandmark leave such finished sites alone, so another subsystem has
// to place what they become.
bool ConstructionEnvironmentSubSystem::BecomesDestination(const ConstructionDefinition& definition) {
  const std::string& type = definition.CompletedDefinition.Type;
  return type == Mine::DestinationType || type == Refinery::DestinationType ||
         type == ResourceGenerator::DestinationType || type == Factory::DestinationType ||
         type == QuestStation::DestinationType;
}

void ConstructionEnvironmentSubSystem::StandLandmark(const Construction& site) {
  const ConstructionDefinition* definition = definitions.Find(site.DefinitionId);
  const SpawnDefinition* spawn = definitions.Find(site.SpawnInfo.SpawnDefinitionSelection);
  // The null tests come first because the later ones read through both pointers, and GetSpawnPoint
  // below is reached only for a point that exists.
  if (definition == nullptr || spawn == nullptr || BecomesDestination(*definition) ||
      !context.SpawnPoints->DoesSpawnPointExist(spawn->Name)) {
    return;
  }
  if (context.Models != nullptr && definition->Asset3DKey) {
    context.SpawnPoints->GetSpawnPoint(spawn->Name).LoadModel(*context.Models, definition->Asset3DKey->Asset3DKey);
  }
  // Stages count from 0, so the number of tasks is one past the last: with three tasks, 0 to 2 are
  // stages in hand and 3 means all are built.
  if (initializeStage) {
    initializeStage(spawn->Name, static_cast<int>(definition->TaskDefinitions.size()));
  }
}

void ConstructionEnvironmentSubSystem::Load(Id id) {
  Log::Error(fmt::format("A building site is not added during play (asked for {})", id));
}

std::string_view ConstructionEnvironmentSubSystem::GetAssetKey(const ConstructionDefinition& definition) {
  const std::string& type = definition.CompletedDefinition.Type;
  // Tested before the types below, so a main site that becomes a mine still gets the zone pin.
  if (definition.MainConstructionType || type == ConstructionConstants::ZoneConstruction) {
    return ZonePinAssetKey;
  }
  if (type == Mine::DestinationType) {
    return MinePinAssetKey;
  }
  if (type == Refinery::DestinationType) {
    return RefineryPinAssetKey;
  }
  if (type == ResourceGenerator::DestinationType) {
    return ResourceGeneratorPinAssetKey;
  }
  if (type == Factory::DestinationType) {
    return FactoryPinAssetKey;
  }
  // Whatever matched no type above, quest stations included, gets the quest pin.
  return QuestPinAssetKey;
}

void ConstructionEnvironmentSubSystem::LoadConstruction(const Construction& site) {
  const SpawnDefinition* spawn = FindSpawnOf(definitions, site.SpawnInfo);
  if (spawn == nullptr) {
    return;
  }
  const ConstructionDefinition* definition = FindDefinitionOf(definitions, site.DefinitionId, "construction");
  if (definition == nullptr) {
    return;
  }
  std::vector<std::string> icons;
  if (const ConstructionTaskDefinition* task = CurrentTask(site)) {
    const CurrencyDefinition* currency = definitions.Find(task->CurrencyDefinitionId);
    // An unknown currency still adds an empty key, so a site with a task in hand has exactly one
    // entry.
    icons.push_back(currency != nullptr ? currency->Asset2DKey.Asset2DKey : std::string());
  }
  const std::string modelKey = definition->Asset3DKey ? definition->Asset3DKey->Asset3DKey : std::string();
  // A site that could not be placed is not told to the validator and sets no stage.
  if (!Place(site.Id, {Construction::DestinationType, site.Id}, *spawn, modelKey, definition->Name,
             {.AssetKey = std::string(GetAssetKey(*definition)),
              .ImageKey = definition->Small2DAssetKey ? definition->Small2DAssetKey->Asset2DKey : std::string(),
              .Recipes = std::move(icons)})) {
    return;
  }
  // The definition's id, not the site's, because the validator compares it with the definition ids
  // that spawn dependencies name.
  context.Validator->AddDestination(std::string(Construction::DestinationType), definition->Id);
  if (initializeStage) {
    initializeStage(spawn->Name, site.CurrentConstructionTask.DefinitionIndex);
  }
}

const ConstructionTaskDefinition* ConstructionEnvironmentSubSystem::CurrentTask(const Construction& site) const {
  const ConstructionDefinition* definition = definitions.Find(site.DefinitionId);
  if (definition == nullptr) {
    return nullptr;
  }
  // Made signed before the subtraction, so an empty task list gives -1 and not a huge number. With
  // three tasks the last index is 2.
  const auto last = static_cast<std::int64_t>(definition->TaskDefinitions.size()) - 1;
  return definition->Task(site.IsCompleted ? last : site.CurrentConstructionTask.DefinitionIndex);
}

std::unique_ptr<APinState> ConstructionEnvironmentSubSystem::GetMapPinState(Construction& site, bool available) {
  // Takes the site by a reference that can be changed, because arrived trains are booked into its
  // current task here.
  return TaskDestinationPinState<CollectConstructionPinState, InProgressConstructionPinState>(
      {.Available = available, .Opened = !wasVisited || wasVisited(site)}, site, CurrentTask(site),
      &site.CurrentConstructionTask, context, definitions);
}

void ConstructionEnvironmentSubSystem::Update() {
  // Read once, so that the numbers of all the sites in this pass are measured at the same moment.
  const DateTime now = context.Clock->UtcNow();
  ShowRecordStates<Construction>(
      "building site", [this](Id key) { return constructions.Find(key); },
      [this](Construction& site, SpawnPointComponent& point) { return GetMapPinState(site, IsAvailable(point)); },
      [this, now](Construction& site, APinState* kept) {
        const ConstructionTaskDefinition* task = CurrentTask(site);
        if (task == nullptr) {
          return;
        }
        const std::int32_t current = GetCurrentTaskProgress(site, now);
        const std::int32_t incoming = GetTaskAssignmentProgress(site, now);
        // The pin keeps a state it already shows; its numbers follow the record.
        if (auto* progress = dynamic_cast<InProgressConstructionPinState*>(kept)) {
          progress->UpdateValues(current, incoming, task->Amount);
        } else if (auto* timer = dynamic_cast<TimerPinState*>(kept)) {
          timer->UpdateValues(current, incoming, task->Amount);
        }
      });
}

}  // namespace Tavrin::Lumex
