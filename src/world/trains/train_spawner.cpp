/*
 * Turns a train and its definition into scene objects and keeps the number of wagons in step with
 * the star level. The locomotive comes first, because the tender and wagons are hooked to its
 * engine as they are made, and positions are worked out once the chain is complete. Later changes
 * add or drop wagons at the tail, and despawning destroys the objects and empties the record. Tap
 * handling goes through one helper, which does nothing until a manager has been set.
 */
#include "world/trains/train_spawner.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"
#include "engine/world/smoke_plume.h"
#include "kernel/log/log.h"
#include "world/interaction/tappable_object.h"
#include "world/trains/train_follow_events.h"

namespace Tavrin::Lumex {

StarLevelDefinition StarLevelRow(const Train& train, const DefinitionSet& definitions) {
  const TrainDefinition* definition = definitions.Find(train.Definition);
  const StarLevelChartDefinition* chart =
      definition != nullptr ? definitions.Find(definition->StarLevelChartDefinitionId) : nullptr;
  if (chart == nullptr || chart->StarLevels.empty()) {
    return {};
  }
  // The fallback is the row that stands first, whatever its level: level 7 in a chart with rows 1
  // to 5 gets row 1.
  const auto row = std::ranges::find(chart->StarLevels, train.StarLevel, &StarLevelDefinition::Level);
  return row != chart->StarLevels.end() ? *row : chart->StarLevels.front();
}

int ModelTrainSpawner::WagonCount(const Train& train) const {
  const TrainDefinition* definition = definitions.Find(train.Definition);
  const StarLevelChartDefinition* chart =
      definition != nullptr ? definitions.Find(definition->StarLevelChartDefinitionId) : nullptr;
  // Without a chart the iterator is empty and must not be read or compared; the test below looks
  // at the chart first for that reason.
  const auto row = chart != nullptr ? std::ranges::find(chart->StarLevels, train.StarLevel, &StarLevelDefinition::Level)
                                    : std::vector<StarLevelDefinition>::const_iterator();
  if (chart == nullptr || row == chart->StarLevels.end()) {
    log.Error(fmt::format("Cannot find star level definition for level {}", train.StarLevel));
    return 1;
  }
  // A row that gives no wagons, or a negative number, still yields one.
  return std::max(1, row->WagonCount);
}

// The locomotive must already be set in the models, since the new car is hooked to its engine
// here. Positions are left to the caller, who recalculates them once after the last car.
WagonBehaviour& ModelTrainSpawner::AddCar(TrainModels& trainModels, std::string_view key) {
  SceneObject& car = models.Spawn(key, scene);
  auto& wagon = car.AddBehaviour<WagonBehaviour>();
  trainModels.Locomotive->Engine.AddWagon(wagon.Car);
  return wagon;
}

void ModelTrainSpawner::SetupTrainTap(SceneObject& car, std::string_view modelKey, std::string tapKey, Id trainId) {
  if (!tapsTo) {
    return;
  }
  // A box round the car's model, a little larger, so that a finger on a thin wagon still finds it.
  constexpr glm::vec3 Fallback{3, 3, 6};
  auto& box = car.AddBehaviour<Collider>();
  box.Size = Fallback;
  // The centre is raised by half the height, so the fallback box spans 0 to 3 upwards from the
  // car's origin.
  box.Centre = {0, Fallback.y / 2, 0};
  if (library.Contains(modelKey) && !library.Get(modelKey)->Geometry.GetBounds().IsEmpty()) {
    const Bounds& bounds = library.Get(modelKey)->Geometry.GetBounds();
    // Widened by a fifth, then held to at least 1 on each axis: a model 0.5 by 2 by 6 gets a box
    // of 1 by 2.4 by 7.2.
    box.Size = glm::max(glm::vec3(bounds.Max - bounds.Min) * 1.2f, glm::vec3(1));
    box.Centre = (bounds.Min + bounds.Max) * 0.5f;
  }
  auto* tappable = car.Get<TappableObjectComponent>();
  if (tappable == nullptr) {
    tappable = &car.AddBehaviour<TappableObjectComponent>();
  }
  tappable->SetKey(std::move(tapKey));
  // The handler keeps the train's id rather than its binding, because the binding may be gone by
  // the time of the tap. Binding and event builder are looked up at the tap, and a tap that lacks
  // either does nothing. The event carries its own copy of the train as it is at that moment.
  tappable->RegisterClickActionHandler([manager = tapsTo, trainId] {
    TrainBinding* binding = manager ? manager->GetBinding(trainId) : nullptr;
    EventBuilder* events = manager ? manager->GetRegisteredEventBuilder() : nullptr;
    if (binding != nullptr && events != nullptr) {
      events->FireEvent(TrainFollowInfoOpenEvent{.TrainModel = std::make_shared<const Train>(binding->TrainModel)});
    }
  });
}

std::optional<TrainModels> ModelTrainSpawner::SpawnTrainOnTrainStation(const Train& train,
                                                                       const TrainStationRailRoute& /*rail*/) {
  const TrainDefinition* definition = definitions.Find(train.Definition);
  if (definition == nullptr) {
    Log::Error(fmt::format("Could not find train definition with id: {}", train.Definition.DefinitionId));
    return std::nullopt;
  }
  TrainModels trainModels;
  SceneObject& engine = models.Spawn(definition->Model3DAssetKey, scene);
  engine.SetName(fmt::format("Train_{}", train.Id));
  trainModels.Object = engine;
  trainModels.Locomotive = &engine.AddBehaviour<LocomotiveBehaviour>();
  if (sounds.Running || sounds.Horn || sounds.Whistle) {
    // A tender's asset key is what marks a steam engine here, and so decides between whistle and
    // horn.
    trainModels.Sounds = &AddLocomotiveSounds(engine, sounds, !definition->TenderAssetKey.empty());
  }
  if (library.Contains(definition->Model3DAssetKey)) {
    const auto& marks = library.Get(definition->Model3DAssetKey)->Marks;
    const auto smoke = std::ranges::find(marks, std::string("smoke"), &ModelMark::Name);
    if (smoke != marks.end()) {
      engine.AddBehaviour<SmokePlume>(models.Stage(), smoke->Position);
    }
  }
  const std::string tapKey = definition->Name + "_TrainTappable";
  SetupTrainTap(engine, definition->Model3DAssetKey, tapKey, train.Id);
  if (!definition->TenderAssetKey.empty()) {
    // The tender is hooked on before the first wagon and kept out of WagonPrefabs, so
    // UpdateWagonCount neither counts it nor removes it.
    trainModels.Tender = &AddCar(trainModels, definition->TenderAssetKey);
    SetupTrainTap(trainModels.Tender->Object(), definition->TenderAssetKey, tapKey + "_tender", train.Id);
  }
  for (int i = 0; i < WagonCount(train); ++i) {
    trainModels.WagonPrefabs.push_back(&AddCar(trainModels, definition->WagonAssetKey));
    SetupTrainTap(trainModels.WagonPrefabs.back()->Object(), definition->WagonAssetKey,
                  fmt::format("{}_waggon{}", tapKey, i), train.Id);
  }
  trainModels.Locomotive->Engine.RecalculateWagonPositions();
  return trainModels;
}

void ModelTrainSpawner::UpdateWagonCount(TrainModels& trainModels, const Train& train) {
  const TrainDefinition* definition = definitions.Find(train.Definition);
  if (definition == nullptr || trainModels.Locomotive == nullptr) {
    return;
  }
  const auto wanted = static_cast<std::size_t>(WagonCount(train));
  while (trainModels.WagonPrefabs.size() > wanted) {
    // The car is unhooked from the engine while it still exists, then destroyed, and its pointer
    // is popped last because both steps reach it through back(). Going from 5 wagons to 3 runs
    // this twice, and the loop below not at all.
    trainModels.Locomotive->Engine.RemoveWagon(trainModels.WagonPrefabs.back()->Car);
    trainModels.WagonPrefabs.back()->Object().Destroy();
    trainModels.WagonPrefabs.pop_back();
  }
  while (trainModels.WagonPrefabs.size() < wanted) {
    trainModels.WagonPrefabs.push_back(&AddCar(trainModels, definition->WagonAssetKey));
    SetupTrainTap(trainModels.WagonPrefabs.back()->Object(), definition->WagonAssetKey,
                  definition->Name + "_TrainTappable", train.Id);
  }
  trainModels.Locomotive->Engine.RecalculateWagonPositions();
}

void ModelTrainSpawner::DespawnTrain(TrainModels& trainModels) {
  if (trainModels.Tender != nullptr) {
    trainModels.Tender->Object().Destroy();
  }
  for (WagonBehaviour* wagon : trainModels.WagonPrefabs) {
    wagon->Object().Destroy();
  }
  for (WagonBehaviour* wagon : trainModels.InvisibleWagonPrefabs) {
    wagon->Object().Destroy();
  }
  if (trainModels.Object) {
    trainModels.Object->Destroy();
  }
  // Drops the pointers to the destroyed objects, so that a second call with the same record finds
  // nothing to destroy.
  trainModels = {};
}

}  // namespace Tavrin::Lumex
