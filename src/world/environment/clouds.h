// Clouds over the parts of a map the player has not opened yet, cleared by a fade when the building site that opens
// them reaches its stage, and the looks of such meshes that follow the chosen drawing quality.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/async/event.h"
#include "base/types/ref.h"
#include "engine/world/world_stage.h"
#include "kernel/log/log.h"
#include "world/environment/zones.h"

namespace Tavrin::Lumex {

// The drawing quality the world is drawn at, as the map sees it, and its changes.
class QualitySettings {
 public:
  QualityLevel SelectedQualityLevel() const { return level; }
  void SetQualityLevel(QualityLevel value);

  Event<QualityLevel> QualityLevelChanged;

 private:
  QualityLevel level = QualityLevel::Medium;
};

// A look for each quality level, Low first. A list without the level's entry falls back to its last.
std::optional<ModelLook> LookForLevel(const std::vector<ModelLook>& looks, QualityLevel level);

// One cloud mesh of a group.
class AnimatedCloud : public Behaviour {
 public:
  ModelLook Material() const;
  void SetMaterial(const ModelLook& look);
};

// A group of clouds that stands while its building site is below UnlockStage and parts when it gets there: the
// clouds drift slowly while they stand, and as they part they rise, spread away from the middle of the ground they
// cover and fade.
class CloudParent : public AStageComponent {
 public:
  static constexpr float FadeSeconds = 3;
  // How far the clouds sway to and fro while they stand, and in how long.
  static constexpr float DriftReach = 2.5f;
  static constexpr float DriftSeconds = 40;
  // How far they have risen and spread out, as a share of their distance from the middle, once they are gone.
  static constexpr float PartRise = 8;
  static constexpr float PartSpread = 0.45f;

  explicit CloudParent(QualitySettings& settings) : settings(settings) {}

  std::vector<Ref<AnimatedCloud>> Clouds;
  int UnlockStage = 0;
  std::vector<ModelLook> Materials;
  // The middle of the ground the clouds cover, on the ground.
  glm::vec3 Middle{0};
  // While this answers true a fade that was asked for waits, so that the clouds part where the player sees them go.
  std::function<bool()> Held;
  // Called once, as the hold lifts, to bring the ground into view; the fade waits the seconds it answers.
  std::function<float()> Reveal;

  void Initialize(int stage) override;
  void RunVFX(bool showParticle) override;
  bool IsFading() const { return fadeFor >= 0; }
  const std::optional<ModelLook>& SharedMaterial() const { return sharedMaterial; }

 protected:
  void OnEnable() override;
  void OnDisable() override {
    AStageComponent::OnDisable();
    qualityChanged.reset();
  }
  void Update() override;

 private:
  void OnQualityLevelChanged(QualityLevel level);
  void ApplyMaterial();

  QualitySettings& settings;
  std::optional<ModelLook> sharedMaterial;
  std::optional<Subscription> qualityChanged;
  float fadeFor = -1;
  float driftFor = 0;
  bool revealed = false;
  float revealLeft = 0;
};

// The clouds over the zones of a map that the player has not opened, by zone name; they fade when the zone opens.
class LockedZoneClouds {
 public:
  // The clouds stand at stage 0 and clear at this one.
  static constexpr int ClearedStage = 1;

  // The clouds of a locked zone, which stand from now on.
  void Cover(std::string zone, CloudParent& clouds);
  // The zone opened: its clouds fade away. A zone without clouds, or whose clouds went, changes nothing.
  void Uncover(std::string_view zone);

 private:
  std::vector<std::pair<std::string, Ref<CloudParent>>> covers;
};

// Gives its meshes the look authored for the chosen quality, now and whenever it changes.
class DynamicQualityMaterialSwitcher : public Behaviour {
 public:
  explicit DynamicQualityMaterialSwitcher(QualitySettings& settings) : settings(settings) {}

  std::vector<Ref<SceneObject>> MeshRenderers;
  std::vector<ModelLook> Materials;

  void OnQualityLevelChanged(QualityLevel level);

 protected:
  void OnEnable() override;
  void OnDisable() override { qualityChanged.reset(); }

 private:
  QualitySettings& settings;
  bool applied = false;
  std::optional<Subscription> qualityChanged;
};

}  // namespace Tavrin::Lumex
