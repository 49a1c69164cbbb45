#pragma once

#include <vector>

#include "base/types/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/world/world_stage.h"

namespace Tavrin {

// Puffs of smoke that rise from a point of its object, such as a chimney's mark, swell and fade. The puffs stand in
// the world on their own, so a moving engine leaves its smoke behind. They are the copies of one instanced model, an
// object named "Smoke" at the top of the scene, so that a plume costs the renderer one draw call however many puffs
// it holds.
class SmokePlume : public Behaviour {
 public:
  explicit SmokePlume(IWorldStage& stage, glm::vec3 mark = glm::vec3(0)) : Mark(mark), stage(stage) {}
  ~SmokePlume() override;

  // Where the smoke leaves, in the object's own axes.
  glm::vec3 Mark;
  // Puffs a second.
  float Rate = 4;
  float PuffSeconds = 2.2f;
  float RiseSpeed = 1.6f;
  // Whither the air carries the smoke, in units a second.
  glm::vec3 Wind{0.4f, 0, 0.3f};

  std::size_t PuffCount() const { return puffs.size(); }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  struct Puff {
    glm::vec3 Position{0};
    float Age = 0;
  };

  void Emit();
  void Draw();

  IWorldStage& stage;
  Ref<SceneObject> cloud;
  InstancedModelNode* cloudNode = nullptr;
  std::vector<Puff> puffs;
  float sinceLast = 0;
};

}  // namespace Tavrin
