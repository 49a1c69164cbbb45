/*
 * Keeps clouds over closed ground, parts them when it opens, and gives meshes the look for the
 * current drawing quality. Initialize picks one look for a whole group, RunVFX only arms the fade
 * by setting fadeFor to 0, and Update carries it out frame by frame. The stage must be set before
 * RunVFX, which arms the fade only when the active stage equals UnlockStage.
 */
#include "world/environment/clouds.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/animation/tween.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {
namespace {

ModelNode* ModelOf(SceneObject& object) {
  // Null for a node that is not a model, so callers test the result before use.
  return dynamic_cast<ModelNode*>(&object.Node());
}

}  // namespace

void QualitySettings::SetQualityLevel(QualityLevel value) {
  if (value == level) {
    return;
  }
  // Stored before the event is raised, so a handler that reads SelectedQualityLevel gets the new
  // value.
  level = value;
  QualityLevelChanged.Raise(value);
}

std::optional<ModelLook> LookForLevel(const std::vector<ModelLook>& looks, QualityLevel level) {
  // On an empty list the size() - 1 below would wrap round to a huge index.
  if (looks.empty()) {
    return std::nullopt;
  }
  // With two looks, a level of value 2 gives min(2, 1) = 1, the last look.
  const auto index = std::min(static_cast<std::size_t>(level), looks.size() - 1);
  return looks[index];
}

ModelLook AnimatedCloud::Material() const {
  const ModelNode* model = ModelOf(Object());
  return model != nullptr ? model->Look() : ModelLook{};
}

void AnimatedCloud::SetMaterial(const ModelLook& look) {
  if (ModelNode* model = ModelOf(Object())) {
    model->SetLook(look);
  }
}

void CloudParent::Initialize(int stage) {
  SetStage(stage);
  // A stage equal to UnlockStage takes neither branch: the group stays as it is, and RunVFX
  // decides how it goes.
  if (stage > UnlockStage) {
    Object().SetActive(false);
  } else if (stage < UnlockStage) {
    Object().SetActive(true);
    if (!sharedMaterial) {
      sharedMaterial = LookForLevel(Materials, settings.SelectedQualityLevel());
      ApplyMaterial();
    }
  }
}

void CloudParent::ApplyMaterial() {
  if (!sharedMaterial) {
    return;
  }
  for (const Ref<AnimatedCloud>& cloud : Clouds) {
    if (cloud) {
      cloud->SetMaterial(*sharedMaterial);
    }
  }
}

void CloudParent::OnEnable() {
  AStageComponent::OnEnable();
  qualityChanged = settings.QualityLevelChanged.Subscribe([this](QualityLevel level) { OnQualityLevelChanged(level); });
}

void CloudParent::OnQualityLevelChanged(QualityLevel level) {
  // From UnlockStage on the look may be in the middle of its fade, and a fresh one would undo the
  // opacity reached so far.
  if (ActiveStage() >= UnlockStage) {
    return;
  }
  sharedMaterial = LookForLevel(Materials, level);
  ApplyMaterial();
}

void CloudParent::RunVFX(bool /*showParticle*/) {
  Log::Trace(fmt::format("RunVFX ActiveStage {} unlockStage {}", ActiveStage(), UnlockStage));
  if (ActiveStage() == UnlockStage && sharedMaterial) {
    fadeFor = 0;
    return;
  }
  if (ActiveStage() != UnlockStage) {
    Log::Trace(fmt::format("RunVFX skipped: ActiveStage {} != unlockStage {}", ActiveStage(), UnlockStage));
  }
  if (!sharedMaterial) {
    Log::Warning("RunVFX skipped: sharedMaterial is null");
    Object().SetActive(false);
  }
}

void CloudParent::Update() {
  const float delta = Object().Loop().Time().DeltaTime;
  driftFor += delta;
  // One full turn takes DriftSeconds. After 10 of 40 seconds wave is a quarter turn, so x is at
  // its full 2.5, while z, at half the pace and 0.4 of the reach, is at about 0.71.
  const float wave = driftFor / DriftSeconds * 6.2831853f;
  const glm::vec3 drift(std::sin(wave) * DriftReach, 0, std::sin(wave * 0.5f) * DriftReach * 0.4f);
  for (const Ref<AnimatedCloud>& cloud : Clouds) {
    if (cloud) {
      cloud->Object().SetLocalPosition(drift);
    }
  }
  // Held is asked again on each frame of a fade, so it can also pause one that has begun; the
  // drift above goes on meanwhile.
  if (fadeFor < 0 || !sharedMaterial || (Held && Held())) {
    return;
  }
  if (!revealed) {
    revealed = true;
    revealLeft = Reveal ? Reveal() : 0;
  }
  if (revealLeft > 0) {
    revealLeft -= delta;
    return;
  }
  fadeFor += delta;
  // At 1.5 of the 3 seconds share is 0.5, which gives an opacity of 0.5, a spread of 1.225 and a
  // rise of 4.
  const float share = ApplyEase(Ease::InOutCubic, std::min(fadeFor / FadeSeconds, 1.0f));
  sharedMaterial->Opacity = 1 - share;
  ApplyMaterial();
  // Spread about the middle and rise: each cloud moves away from the middle as the whole group grows about it.
  const float spread = 1 + PartSpread * share;
  Object().SetLocalScale(glm::vec3(spread, 1, spread));
  // Scaling works from the group's origin, so this shift holds the middle still. With Middle.x =
  // 10 and spread 1.45 the shift is -4.5: a point at 10 goes to 14.5 - 4.5 = 10, one at 20 to 29 -
  // 4.5 = 24.5.
  Object().SetLocalPosition(glm::vec3(Middle.x, 0, Middle.z) * (1 - spread) + glm::vec3(0, PartRise * share, 0));
  if (fadeFor >= FadeSeconds) {
    fadeFor = -1;
    Object().SetActive(false);
    Log::Trace("Cloud deactivated via RunVFX animation complete");
  }
}

void LockedZoneClouds::Cover(std::string zone, CloudParent& clouds) {
  // Set before Initialize, which compares the stage with it: at the default of 0, stage 0 would
  // match neither branch and no look would be chosen.
  clouds.UnlockStage = ClearedStage;
  clouds.Initialize(0);
  covers.emplace_back(std::move(zone), clouds);
}

void LockedZoneClouds::Uncover(std::string_view zone) {
  for (auto& [name, clouds] : covers) {
    // The stage test makes a second call for the same zone do nothing, so a fade under way is not
    // started over.
    if (name == zone && clouds && clouds->ActiveStage() < ClearedStage) {
      clouds->SetStage(ClearedStage);
      clouds->RunVFX(false);
    }
  }
}

void DynamicQualityMaterialSwitcher::OnEnable() {
  if (!applied) {
    applied = true;
    OnQualityLevelChanged(settings.SelectedQualityLevel());
  }
  qualityChanged = settings.QualityLevelChanged.Subscribe([this](QualityLevel level) { OnQualityLevelChanged(level); });
}

void DynamicQualityMaterialSwitcher::OnQualityLevelChanged(QualityLevel level) {
  const std::optional<ModelLook> look = LookForLevel(Materials, level);
  if (!look) {
    return;
  }
  for (const Ref<SceneObject>& renderer : MeshRenderers) {
    if (renderer) {
      if (ModelNode* model = ModelOf(*renderer)) {
        model->SetLook(*look);
      }
    }
  }
}

}  // namespace Tavrin::Lumex
