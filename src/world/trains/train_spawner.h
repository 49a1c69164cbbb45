// Makes a train's models on the map: its locomotive, the tender of a steam engine and as many wagons as its star
// level pulls, each following the locomotive along the rails, with smoke from the engine's chimney.
#pragma once

#include "engine/mesh/model_library.h"
#include "engine/world/world_models.h"
#include "framework/services/log_manager.h"
#include "model/common/definition_set.h"
#include "world/trains/train_manager.h"
#include "world/trains/train_sounds.h"

namespace Tavrin::Lumex {

// A train's star-level row: its speed, cargo and wagons. A level its chart lacks takes the chart's first row, so that
// the train still runs and pulls its wagons; a train without a chart has an empty row.
StarLevelDefinition StarLevelRow(const Train& train, const DefinitionSet& definitions);

class ModelTrainSpawner final : public ITrainSpawner {
 public:
  ModelTrainSpawner(Scene& scene, ModelLibrary& library, WorldModels& models, const DefinitionSet& definitions)
      : scene(scene), library(library), models(models), definitions(definitions) {}

  // None, with an error, for a train without a definition.
  std::optional<TrainModels> SpawnTrainOnTrainStation(const Train& train, const TrainStationRailRoute& rail) override;
  void DespawnTrain(TrainModels& trainModels) override;
  void UpdateWagonCount(TrainModels& trainModels, const Train& train) override;

  // The clips the trains made from now on play; without them trains are silent.
  void UseSounds(TrainSoundClips clips) { sounds = std::move(clips); }
  // A tap on any car of a train made from now on asks, on the bus the manager holds then, for the train to be
  // followed; without a manager the cars take no taps.
  void ReportTapsTo(TrainManager& manager) { tapsTo = manager; }

  // The wagons of the train's star level; one, reported, for a level its chart lacks.
  int WagonCount(const Train& train) const;

 private:
  WagonBehaviour& AddCar(TrainModels& trainModels, std::string_view key);
  // Gives the car a collider round its model and a tap handler known by the key.
  void SetupTrainTap(SceneObject& car, std::string_view modelKey, std::string tapKey, Id trainId);

  Scene& scene;
  ModelLibrary& library;
  WorldModels& models;
  const DefinitionSet& definitions;
  TrainSoundClips sounds;
  Ref<TrainManager> tapsTo;
  Logger log{"TrainSpawner"};
};

}  // namespace Tavrin::Lumex
