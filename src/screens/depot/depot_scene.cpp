#include "screens/depot/depot_scene.h"

#include <fmt/format.h>

#include "base/paths.h"
#include "base/scope_guard.h"
#include "engine/scene/scene.h"
#include "engine/ui/interface_node.h"
#include "engine/world/pose.h"
#include "engine/world/world_models.h"
#include "screens/start/start_components.h"

namespace Tavrin::Lumex {
namespace {

// Where the depot camera stands and what it looks at: the train on the turntable, a little from the side and above.
constexpr glm::vec3 CameraPosition{13.5f, 7.5f, -15.5f};
constexpr glm::vec3 CameraTarget{-1.5f, 1.2f, 0.5f};
// A roll out takes the train this far off the deck, along its own length.
constexpr float RollOutDistance = 14;
constexpr float RollOutSeconds = 1.2f;

const Rgb DepotSky = RgbFromHex(0x24384a);

Lighting DepotLight() {
  Lighting light;
  // Light from the roof's windows, warm over the deck, and a cooler fill from the open doors.
  light.TowardsSun = glm::normalize(glm::vec3(-0.35f, 0.85f, -0.4f));
  light.Sun = Rgb(0.58f, 0.5f, 0.36f);
  light.Ambient = Rgb(0.6f, 0.63f, 0.72f);
  return light;
}

}  // namespace

AnimatorDefinition DepotTrainAnimator() {
  AnimatorDefinition definition;
  definition.Parameters = {{.Name = DepotAnimation::FinalPositionTrigger}, {.Name = DepotAnimation::RollingOutTrigger}};
  AnimatorLayer layer{.Name = "Train", .Entry = DepotAnimation::FinalPositionTrigger};
  layer.States = {{.Name = DepotAnimation::FinalPositionTrigger, .Tag = "rest"},
                  {.Name = DepotAnimation::RollingOutTrigger, .Tag = "rolling", .Duration = RollOutSeconds}};
  layer.Transitions = {{.To = DepotAnimation::FinalPositionTrigger, .Trigger = DepotAnimation::FinalPositionTrigger},
                       {.To = DepotAnimation::RollingOutTrigger, .Trigger = DepotAnimation::RollingOutTrigger}};
  definition.Layers.push_back(std::move(layer));
  return definition;
}

void DepotComponent::Build(IWorldStage& onStage, ModelLibrary& models, DynamicQualitySettings* quality) {
  stage = &onStage;
  library = &models;
  dynamicQuality = quality;
  Scene& scene = Object().OwnerScene();
  stage->SetSky(DepotSky);
  stage->SetLighting(DepotLight());
  WorldModels spawner(models, onStage);
  SceneObject& room = scene.CreateObject("DepotRoom", onStage.MakeNode());
  if (!interiorModelKey.empty()) {
    spawner.Spawn(interiorModelKey, scene, &room);
  }
  SceneObject& deck = room.CreateChild("RotationPlatform", onStage.MakeNode());
  if (!platformModelKey.empty()) {
    spawner.Spawn(platformModelKey, scene, &deck);
  }
  platform = Ref<SceneObject>(deck);
  trainContainer = Ref<SceneObject>(deck.CreateChild("TrainContainer", onStage.MakeNode()));

  SceneObject& eye = room.CreateChild("DepotCamera", onStage.MakeNode());
  auto& brain = eye.AddBehaviour<CameraBrain>();
  brain.Channel = DepotAnimation::CameraChannel;
  brain.Stage = &onStage;
  brain.DefaultBlend = {.Style = BlendStyle::Cut, .Seconds = 0};
  auto& shot = room.CreateChild("DepotVirtualCamera", onStage.MakeNode()).AddBehaviour<VirtualCamera>();
  shot.Channel = DepotAnimation::CameraChannel;
  shot.FieldOfView = 34;
  shot.Object().SetLocalPosition(CameraPosition);
  shot.Object().SetLocalRotation(Pose::Facing(CameraPosition, CameraTarget - CameraPosition).Rotation);
  camera = Ref<CameraBrain>(brain);
}

void DepotComponent::Initialize() {
  if (auto* room = platform ? platform->Parent() : nullptr) {
    room->SetActive(true);
  }
  if (stage == nullptr) {
    return;
  }
  // Shadows belong to the depot's level 3; multisampling only to the dynamic quality's highest level.
  const bool high = dynamicQuality && dynamicQuality->SelectedQualityLevel() == DynamicQualityLevel::High;
  if (high) {
    stage->SetQuality(QualityLevel::High);
    return;
  }
  DrawingQuality quality = QualityOf(trainPreviewQualityLevel >= 3 ? QualityLevel::Medium : QualityLevel::Low);
  quality.Samples = 1;
  stage->SetDrawingQuality(quality);
}

void DepotComponent::Deinitialize() {
  wantedKey.clear();
  ReleaseCurrentTrain();
  if (auto* deck = platform.Get()) {
    deck->SetLocalRotation(glm::quat(1, 0, 0, 0));
    if (auto* room = deck->Parent()) {
      room->SetActive(false);
    }
  }
  trainAnimator = Ref<Animator>();
}

void DepotComponent::ReleaseCurrentTrain() {
  if (auto* train = loadedTrain.Get()) {
    logger.Debug("[DEPOT] Releasing train : " + train->Name());
    train->Destroy();
  }
  loadedTrain = Ref<SceneObject>();
  trainAnimator = Ref<Animator>();
  loadedKey.clear();
}

Task<> DepotComponent::LoadTrainStatic(std::string key) {
  wantedKey = key;
  if (isAssetInstantiating) {
    // The train being made makes way for this one once it stands.
    co_return;
  }
  ReleaseCurrentTrain();
  if (key.empty()) {
    co_return;
  }
  co_await InstantiateTrain(std::move(key));
}

Task<> DepotComponent::InstantiateTrain(std::string key) {
  isAssetInstantiating = true;
  const ScopeGuard done([this] { isAssetInstantiating = false; });
  const Ref<DepotComponent> self(*this);
  // A request that came while a train was being made takes its place, until the last one asked stands.
  while (true) {
    logger.Debug("[DEPOT] Instantiating train : " + key);
    SceneObject* made =
        co_await (InstantiateModel ? InstantiateModel(key, *trainContainer) : SpawnModel(key, trainContainer.Get()));
    if (!self) {
      co_return;
    }
    if (made == nullptr) {
      throw std::runtime_error("The depot could not make the train " + key);
    }
    if (wantedKey != key) {
      made->Destroy();
      ReleaseCurrentTrain();
      if (wantedKey.empty()) {
        co_return;
      }
      key = wantedKey;
      continue;
    }
    loadedTrain = Ref<SceneObject>(*made);
    loadedKey = key;
    made->SetLocalRotation(glm::quat(1, 0, 0, 0));
    made->SetLocalPosition(glm::vec3(0));
    auto* animator = made->Get<Animator>();
    if (animator == nullptr) {
      animator = &made->AddBehaviour<Animator>(DepotTrainAnimator(), "DepotTrain");
      // Rolling out, the train runs off the deck along its length, gathering speed.
      animator->Published = [train = Ref<SceneObject>(*made)](std::size_t, const AnimatorStateInfo& state) {
        if (auto* shown = train.Get()) {
          const float share =
              state.IsName(DepotAnimation::RollingOutTrigger) ? static_cast<float>(state.NormalizedTime) : 0.0f;
          shown->SetLocalPosition({0, 0, RollOutDistance * share * share});
        }
      };
    }
    trainAnimator = Ref<Animator>(*animator);
    animator->SetTrigger(DepotAnimation::FinalPositionTrigger);
    co_return;
  }
}

Task<SceneObject*> DepotComponent::SpawnModel(std::string key, SceneObject* container) {
  if (library == nullptr || stage == nullptr || !library->Contains(key)) {
    throw std::runtime_error("There is no depot model " + key);
  }
  WorldModels spawner(*library, *stage);
  co_return &spawner.Spawn(key, Object().OwnerScene(), container);
}

void DepotSceneDataModel::ShowIn(SceneObject& output) const {
  if (!Texture) {
    return;
  }
  SceneObject& surface = Texture->Surface();
  surface.SetParent(&output, Placement::KeepLocal);
  surface.SetActive(true);
  if (auto* item = dynamic_cast<InterfaceNode*>(&surface.Node())) {
    if (const auto* frame = dynamic_cast<const InterfaceNode*>(&output.Node())) {
      item->SetSize(frame->Size());
    }
  }
  surface.SetLocalPosition(glm::vec3(0));
}

void DepotSceneDataModel::Deinitialize() const {
  if (auto* depot = Depot.Get()) {
    if (Texture) {
      Texture->Surface().SetParent(&depot->Object(), Placement::KeepLocal);
      Texture->Surface().SetActive(false);
    }
    depot->Object().SetActive(false);
    depot->Deinitialize();
  }
}

DepotScenes::DepotScenes(FrameLoop& loop, DynamicQualitySettings* quality) : loop(loop), quality(quality) {
  models.AddFolder(ContentFolder() / "models");
}

DepotScenes::~DepotScenes() = default;

void DepotScenes::HideShown() {
  for (const auto& [key, model] : cached) {
    if (auto* depot = model->Depot.Get(); depot && depot->Object().ActiveSelf()) {
      model->Deinitialize();
    }
  }
}

Task<DepotSceneDataModel*> DepotScenes::LoadDepotToTexture(std::string key) {
  auto found = cached.find(key);
  if (found == cached.end() || !found->second->Depot) {
    Scene* scene = co_await loop.LoadScene(key, LoadMode::Additive);
    auto* depot = scene->Find<DepotComponent>(Inactive::Include);
    if (depot == nullptr) {
      loop.UnloadScene(*scene);
      throw std::runtime_error(fmt::format("The depot scene {} has no depot component", key));
    }
    auto made = std::make_unique<DepotSceneDataModel>();
    made->Depot = Ref<DepotComponent>(*depot);
    made->SceneName = scene->Name();
    made->Texture =
        std::make_unique<RenderTexture>(loop, PictureSize, 24, RenderTextureFormat::Default, TextureFilter::Bilinear);
    made->Texture->Surface().SetParent(&depot->Object(), Placement::KeepLocal);
    depot->Build(made->Texture->Stage(), models, quality);
    found = cached.insert_or_assign(key, std::move(made)).first;
  }
  DepotSceneDataModel& model = *found->second;
  model.Depot->Object().SetActive(true);
  model.Depot->Initialize();
  co_return &model;
}

}  // namespace Tavrin::Lumex
