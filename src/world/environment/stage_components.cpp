/*
 * Shows how far a building site has come and plays the effects of reaching a stage. AddSiteStages
 * builds the tree: a root, one or two groups of stages under it, a milestone per stage and a cut
 * scene per building level. Initialize sets the levels without effects, while RunVFX activates the
 * level of the stage already set, so SetStage has to precede it. An activated milestone can raise
 * a puff of dust, which ParticleMeshManager hands to a ParticleMeshSystem that moves and fades the
 * grains until their time is up.
 */
#include "world/environment/stage_components.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/mesh/shapes.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "kernel/log/log.h"

namespace Tavrin::Lumex {

namespace {

std::shared_ptr<const Mesh> GrainMesh() {
  static const auto mesh = std::make_shared<const Mesh>(
      MakeShape({.Kind = ShapeKind::Sphere, .Size = glm::vec3(1), .Sides = 6}, RgbFromHex(0xe8dcc0)));
  return mesh;
}

// A small generator of its own, so that a puff's grains differ from site to site without a shared source of chance.
std::uint64_t NextRandom(std::uint64_t& state) {
  state += 0x9e3779b97f4a7c15ULL;
  std::uint64_t mixed = state;
  mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9ULL;
  mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111ebULL;
  return mixed ^ (mixed >> 31);
}

float Unit(std::uint64_t& state) {
  // Shifting by 40 keeps the top 24 bits, which a float holds exactly, so the result runs from 0
  // to just below 1 and never rounds up to it.
  return static_cast<float>(NextRandom(state) >> 40) / static_cast<float>(1 << 24);
}

ModelNode* ModelOf(const SceneObject& object) {
  return dynamic_cast<ModelNode*>(&object.Node());
}

}  // namespace

void AStageComponent::SetStageComponentKey(std::string key) {
  // The old key has to be given up before it is overwritten, as deregistering goes by the stored
  // key.
  DeregisterStageComponent();
  stageComponentKey = std::move(key);
  if (IsActiveAndEnabled()) {
    RegisterStageComponent();
  }
}

void AStageComponent::RegisterStageComponent() {
  if (!stageComponentKey.empty() && Locator != nullptr) {
    Locator->RegisterStageComponent(stageComponentKey, *this);
  }
}

void AStageComponent::DeregisterStageComponent() {
  if (!stageComponentKey.empty() && Locator != nullptr) {
    Locator->DeregisterStageComponent(stageComponentKey);
  }
}

void AStageMilestone::Activate(bool showParticle) {
  OnActivate();
  if (showParticle) {
    SpawnParticles().Detach();
  }
}

Task<> AStageMilestone::SpawnParticles() {
  if (DisableParticles) {
    co_return;
  }
  // The renderer is looked up after this wait, so the children count as they stand at the end of
  // the frame and not at the activation.
  co_await Loop().EndOfFrame();
  SceneObject* renderer = nullptr;
  if (UseCustomMeshRenderer) {
    if (const auto* reference = Object().Get<CustomMeshRendererReference>()) {
      renderer = reference->GoRenderer.Get();
    }
  } else {
    for (const auto& child : Object().Children()) {
      if (const ModelNode* model = ModelOf(*child); model != nullptr && model->ShownMesh()) {
        renderer = child.get();
        break;
      }
    }
  }
  if (renderer == nullptr) {
    Log::Warning("Missing Mesh Renderer for " + Object().Name());
    co_return;
  }
  if (Particles == nullptr) {
    Log::Warning("Missing IParticleMeshManager");
    co_return;
  }
  Particles->SpawnParticles({.ParticleAssetKey = std::string(DEFAULT_PARTICLE_ASSET_KEY),
                             .MeshRenderer = *renderer,
                             .LifeTime = ParticleLifeTime});
}

// With three levels and stage 1, level 1 goes on and level 2 off, while level 0 goes on with
// KeepPreviousStages and off without. A stage past the end, such as 5, leaves the last level
// untouched when earlier ones are not kept. The comparison with current spares a milestone that is
// listed again further on.
void StageComponent::Initialize(std::int32_t stage) {
  SetStage(stage);
  const auto count = static_cast<std::int32_t>(Levels.size());
  const std::int32_t last = count - 1;
  AStageMilestone* current = nullptr;
  for (std::int32_t index = 0; index < count; ++index) {
    AStageMilestone* level = Levels[static_cast<std::size_t>(index)].Get();
    if (level == nullptr) {
      continue;
    }
    if (index < ActiveStage() && KeepPreviousStages) {
      level->OnActivate();
    } else if (index == stage) {
      level->OnActivate();
      current = level;
    } else if (!(index == last && last < stage) && level != current) {
      level->Deactivate();
    }
  }
}

void StageComponent::RunVFX(bool showParticle) {
  const auto count = static_cast<std::int32_t>(Levels.size());
  // A stage outside the list is refused here with nothing changed, whereas Initialize accepts it.
  if (ActiveStage() < 0 || ActiveStage() > count - 1) {
    Log::Warning(fmt::format("Invalid Stage: {} for StageComponent: {}", ActiveStage(), Object().Name()));
    return;
  }
  AStageMilestone* shown = Levels[static_cast<std::size_t>(ActiveStage())].Get();
  if (shown != nullptr) {
    shown->Activate(showParticle);
  }
  if (KeepPreviousStages) {
    return;
  }
  for (const Ref<AStageMilestone>& level : Levels) {
    // Compared by object, so a milestone listed under several stages stays on. If the current
    // entry is empty, all the others still go off.
    if (level && level.Get() != shown) {
      level->Deactivate();
    }
  }
}

void RootStageComponent::SetStage(std::int32_t stage) {
  AStageComponent::SetStage(stage);
  for (const Ref<AStageComponent>& component : StageComponents) {
    if (component) {
      component->SetStage(stage);
    }
  }
}

void RootStageComponent::Initialize(std::int32_t stage) {
  SetStage(stage);
  for (const Ref<AStageComponent>& component : StageComponents) {
    if (component) {
      component->Initialize(stage);
    }
  }
}

void RootStageComponent::RunVFX(bool showParticle) {
  for (const Ref<AStageComponent>& component : StageComponents) {
    if (component) {
      component->RunVFX(showParticle);
    }
  }
}

Timeline* RootStageComponent::GetTimelinePlayer(std::int32_t stage) const {
  if (stage < 0 || stage >= static_cast<std::int32_t>(TimelinePlayers.size())) {
    return nullptr;
  }
  return TimelinePlayers[static_cast<std::size_t>(stage)].Get();
}

void ParticleMeshSystem::Play(const Mesh& mesh, const SceneObject& renderer, float seconds, std::uint64_t seed) {
  for (Grain& grain : grains) {
    if (grain.Object) {
      grain.Object->Destroy();
    }
  }
  grains.clear();
  const auto& vertices = mesh.Vertices();
  // Leaving the system idle here also keeps a zero divisor out of the modulo below and out of the
  // division by lifeTime in Update.
  if (vertices.empty() || seconds <= 0) {
    remaining = 0;
    return;
  }
  lifeTime = seconds;
  remaining = seconds;
  const glm::mat4 placed = renderer.WorldMatrix();
  const glm::vec3 centre = renderer.WorldPosition();
  std::uint64_t state = seed;
  for (int index = 0; index < GrainCount; ++index) {
    const Vertex& corner = vertices[NextRandom(state) % vertices.size()];
    const glm::vec3 at = glm::vec3(placed * glm::vec4(corner.Position, 1));
    glm::vec3 outwards = at - centre;
    // Only the sideways direction counts, as the lift is added separately. A corner straight above
    // or below the centre has none and gets +x, which avoids a division by zero.
    outwards.y = 0;
    const float length = glm::length(outwards);
    outwards = length > 1e-3f ? outwards / length : glm::vec3(1, 0, 0);
    SceneObject& made = Object().OwnerScene().CreateObject("Dust", stage.MakeModel(GrainMesh()));
    made.SetLocalPosition(at);
    made.SetLocalScale(glm::vec3(0.4f + 0.4f * Unit(state)));
    grains.push_back({made, outwards * (1.5f + 2.5f * Unit(state)) + glm::vec3(0, 1.5f + 2 * Unit(state), 0)});
  }
}

void ParticleMeshSystem::Update() {
  if (remaining <= 0) {
    return;
  }
  const float seconds = Time().DeltaTime;
  remaining = std::max(remaining - seconds, 0.0f);
  // The share of life used up: with 0.5 of 2 seconds left it is 0.75, which makes the opacity
  // 0.225.
  const float share = 1 - remaining / lifeTime;
  for (Grain& grain : grains) {
    if (!grain.Object) {
      continue;
    }
    SceneObject& object = *grain.Object;
    object.SetLocalPosition(object.LocalPosition() + grain.Velocity * seconds);
    // A frame of 0.1 seconds leaves 0.85 of the speed. The cap stops the grain in frames longer
    // than two thirds of a second, where the factor would otherwise turn negative and reverse it.
    grain.Velocity *= 1 - std::min(1.5f * seconds, 1.0f);
    if (ModelNode* model = ModelOf(object)) {
      model->SetLook({.Opacity = 0.9f * (1 - share)});
    }
    if (remaining <= 0) {
      object.Destroy();
    }
  }
  if (remaining <= 0) {
    grains.clear();
  }
}

void ParticleMeshManager::SpawnParticles(const ParticleMeshData& data) {
  if (Disable) {
    return;
  }
  const SceneObject* renderer = data.MeshRenderer.Get();
  if (renderer == nullptr) {
    return;
  }
  Log::Debug("Spawning a particle on " + renderer->Name());
  const ModelNode* model = ModelOf(*renderer);
  if (model == nullptr || !model->ShownMesh()) {
    return;
  }
  // Reuses the first system that has finished and adds one only when none is idle, so their number
  // follows the most puffs playing at once.
  ParticleMeshSystem* idle = nullptr;
  for (const Ref<ParticleMeshSystem>& system : systems) {
    if (system && !system->IsPlaying()) {
      idle = system.Get();
      break;
    }
  }
  if (idle == nullptr) {
    idle = &Object().CreateChild(std::string(data.ParticleAssetKey)).AddBehaviour<ParticleMeshSystem>(stage);
    systems.emplace_back(*idle);
  }
  // The running count serves as the seed, so successive puffs draw their grains differently.
  idle->Play(*model->ShownMesh(), *renderer, data.LifeTime, ++spawned);
}

TimelineDefinition SiteCutScene(const std::string& key) {
  // One constant sets both durations, so the camera clip fills the cut scene; the marker, named
  // after the site's key, falls 2 seconds before the end.
  constexpr double Seconds = 3.2;
  return {.Name = "SiteCutScene",
          .Duration = Seconds,
          .Tracks = {{.Name = "Camera",
                      .Kind = std::string(CutSceneCameraTrackKind),
                      .Clips = {{.Name = "Circle", .Start = 0, .Duration = Seconds}}}},
          .Markers = {{.Name = key, .Time = 1.2}}};
}

RootStageComponent& AddSiteStages(SceneObject& site, const std::string& key, IStageComponentLocator& locator,
                                  WorldModels& models, IParticleMeshManager* particles,
                                  std::span<const std::string_view> levelModels,
                                  std::span<const std::string_view> worksModels) {
  auto& root = site.AddBehaviour<RootStageComponent>();
  // The building flag sets the two groups apart: building levels accumulate and raise dust, works
  // replace one another without it.
  const auto addStages = [&](const std::string& name, std::span<const std::string_view> levels, bool building) {
    SceneObject& holder = site.CreateChild(name, models.Stage().MakeNode());
    auto& stages = holder.AddBehaviour<StageComponent>();
    stages.KeepPreviousStages = building;
    for (std::size_t index = 0; index < levels.size(); ++index) {
      SceneObject& level = holder.CreateChild(fmt::format("Stage_{}", index), models.Stage().MakeNode());
      auto& milestone = level.AddBehaviour<StageMilestone>();
      milestone.Particles = particles;
      milestone.DisableParticles = !building;
      // A stage without a model still gets its milestone, so that the index in Levels remains the
      // stage number.
      if (!levels[index].empty()) {
        models.Spawn(levels[index], site.OwnerScene(), &level);
      }
      stages.Levels.emplace_back(milestone);
    }
    root.StageComponents.emplace_back(stages);
  };
  addStages("Stages", levelModels, true);
  if (!worksModels.empty()) {
    addStages("Works", worksModels, false);
  }
  for (std::size_t index = 0; index < levelModels.size(); ++index) {
    SceneObject& holder = site.CreateChild(fmt::format("CutScene_{}", index), models.Stage().MakeNode());
    auto& timeline = holder.AddBehaviour<Timeline>(fmt::format("the cut scene of {}, stage {}", key, index));
    timeline.SetDefinition(SiteCutScene(key));
    root.TimelinePlayers.emplace_back(timeline);
  }
  root.Locator = &locator;
  // Has to come after Locator is set, as an active root registers right here and does nothing
  // without a locator. Coming last, it also makes the root findable only once it is complete.
  root.SetStageComponentKey(key);
  return root;
}

}  // namespace Tavrin::Lumex
