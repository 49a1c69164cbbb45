// How a building site on the map shows how far it is built. Its spawn point carries a root stage component over stage
// components, each holding one milestone object a stage; other parts of the scene that follow a site's stage, such as
// clouds and locked pins, are stage components too. A component is found by its key, the spawn point's name, while
// it is enabled. A stage newly shown may raise a puff of particles off its milestone's mesh.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/types/ref.h"
#include "client/construction/stage_component.h"
#include "engine/animation/timeline.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "engine/world/world_models.h"
#include "engine/world/world_stage.h"

namespace Tavrin::Lumex {

// A part of the scene that follows the stage of its building site: set up at the site's stage when it is placed,
// and run its effect when the site completes a stage.
class AStageComponent : public Behaviour, public IStageComponent {
 public:
  // Where the component is found by its key; without one it is found nowhere.
  IStageComponentLocator* Locator = nullptr;

  const std::string& StageComponentKey() const override { return stageComponentKey; }
  void SetStageComponentKey(std::string key) override;
  int ActiveStage() const { return activeStage; }
  // Records the stage; nothing visible changes.
  void SetStage(std::int32_t stage) override { activeStage = stage; }

  void RegisterStageComponent();
  void DeregisterStageComponent();

 protected:
  void OnEnable() override { RegisterStageComponent(); }
  void OnDisable() override { DeregisterStageComponent(); }

 private:
  std::string stageComponentKey;
  int activeStage = 0;
};

class IParticleMeshManager;

// One stage's object of a stage component.
class AStageMilestone : public Behaviour {
 public:
  static constexpr std::string_view DEFAULT_PARTICLE_ASSET_KEY = "ParticleMeshPoolable";
  static constexpr float ParticleLifeTime = 2.0f;

  // The particles come off the mesh that a `CustomMeshRendererReference` on this object names, rather than the
  // first mesh among its children.
  bool UseCustomMeshRenderer = false;
  bool DisableParticles = false;
  // Where the particles come from; without it none are shown.
  IParticleMeshManager* Particles = nullptr;

  virtual void OnActivate() = 0;
  virtual void Deactivate() = 0;

  // Shows the stage, with particles over it when asked; the stage never waits for them.
  void Activate(bool showParticle);

 private:
  Task<> SpawnParticles();
};

// The milestone that shows and hides its own object.
class StageMilestone final : public AStageMilestone {
 public:
  void OnActivate() override { Object().SetActive(true); }
  void Deactivate() override {
    if (Object().ActiveSelf()) {
      Object().SetActive(false);
    }
  }
};

// Names the object whose mesh a milestone's particles come off.
class CustomMeshRendererReference final : public Behaviour {
 public:
  Ref<SceneObject> GoRenderer;
};

// A site's stages as milestones, one a stage index: only the stage's own shows, or every stage up to it as well.
class StageComponent final : public AStageComponent {
 public:
  bool KeepPreviousStages = false;
  std::vector<Ref<AStageMilestone>> Levels;

  // Shows the stage at once, without particles.
  void Initialize(std::int32_t stage) override;
  // Shows the recorded stage as newly built.
  void RunVFX(bool showParticle) override;
};

// The stage components of one site, found by the site's key, and the cut scene played as each stage completes.
class RootStageComponent final : public AStageComponent {
 public:
  std::vector<Ref<AStageComponent>> StageComponents;
  // The entry at index i plays when stage i is completed.
  std::vector<Ref<Timeline>> TimelinePlayers;

  void SetStage(std::int32_t stage) override;
  void Initialize(std::int32_t stage) override;
  void RunVFX(bool showParticle) override;
  // Null outside the list.
  Timeline* GetTimelinePlayer(std::int32_t stage) const;
};

// What a puff of particles comes off and how long it lasts.
struct ParticleMeshData {
  std::string ParticleAssetKey;
  Ref<SceneObject> MeshRenderer;
  float LifeTime = 0;
};

class IParticleMeshManager {
 public:
  virtual ~IParticleMeshManager() = default;
  virtual void SpawnParticles(const ParticleMeshData& data) = 0;
};

// A puff of dust off the surface of a mesh: grains start at its corners, drift out and up, and fade over the
// lifetime. Made once by the particle manager and used again.
class ParticleMeshSystem final : public Behaviour {
 public:
  static constexpr int GrainCount = 18;

  explicit ParticleMeshSystem(IWorldStage& stage) : stage(stage) {}

  // Starts a puff off `mesh` as `renderer` places it, for `lifeTime` seconds; false once it is over.
  void Play(const Mesh& mesh, const SceneObject& renderer, float lifeTime, std::uint64_t seed);
  bool IsPlaying() const { return remaining > 0; }

 protected:
  void Update() override;

 private:
  struct Grain {
    Ref<SceneObject> Object;
    glm::vec3 Velocity{0};
  };

  IWorldStage& stage;
  std::vector<Grain> grains;
  float lifeTime = 0;
  float remaining = 0;
};

// Plays the particle puffs of the map's building sites from systems it keeps and hands out again once a puff ends.
class ParticleMeshManager final : public Behaviour, public IParticleMeshManager {
 public:
  explicit ParticleMeshManager(IWorldStage& stage) : stage(stage) {}

  bool Disable = false;

  void SpawnParticles(const ParticleMeshData& data) override;
  std::size_t SystemCount() const { return systems.size(); }

 private:
  IWorldStage& stage;
  std::vector<Ref<ParticleMeshSystem>> systems;
  std::uint64_t spawned = 0;
};

// The cut scene of a site's completed stage: a track of this kind turns the site's own camera round it over the
// whole scene, and the one marker, named by the site's key, shows the stage just built.
inline constexpr std::string_view CutSceneCameraTrackKind = "VirtualCamera";
TimelineDefinition SiteCutScene(const std::string& key);

// Gives a building site's model its stages, found under `key`, and a cut scene for each stage it completes. The
// building: one milestone a stage index showing the model of that entry of `levelModels` over the site's own (an empty
// entry adds nothing), every stage up to the site's shown, each newly shown with a puff. The works: the model of the
// entry of `worksModels` for the stage under way alone, without a puff, so that the frame and the crane go once the
// building is done.
RootStageComponent& AddSiteStages(SceneObject& site, const std::string& key, IStageComponentLocator& locator,
                                  WorldModels& models, IParticleMeshManager* particles,
                                  std::span<const std::string_view> levelModels,
                                  std::span<const std::string_view> worksModels = {});

}  // namespace Tavrin::Lumex
