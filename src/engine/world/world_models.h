#pragma once

#include <string_view>

#include "engine/mesh/model_library.h"
#include "engine/scene/scene_object.h"
#include "engine/world/world_stage.h"

namespace Tavrin {

// Makes scene objects of the world that show a model of the library, found by its name, which is its asset key.
class WorldModels {
 public:
  WorldModels(ModelLibrary& library, IWorldStage& stage) : library(library), stage(stage) {}

  // Under `parent`, or at the top of the scene. A model that is unknown or broken gives one error that names the key
  // and the file, and an object without a look, so that the game goes on.
  SceneObject& Spawn(std::string_view key, Scene& scene, SceneObject* parent = nullptr);

  IWorldStage& Stage() const { return stage; }

 private:
  ModelLibrary& library;
  IWorldStage& stage;
};

}  // namespace Tavrin
