// Clouds over the parts of a map the player has not opened yet, cleared by a fade when the building site that opens
// them reaches its stage, and the looks of such meshes that follow the chosen drawing quality.
#pragma once

#include <optional>
#include <vector>

#include "base/event.h"
#include "base/ref.h"
#include "engine/world/world_stage.h"
#include "kernel/log.h"
#include "world/environment/zones.h"

namespace Tavrin::Lumex {

// The drawing quality the player's device runs at, and its changes.
class QualitySettings {
 public:
  // A stored level that is not one of the levels falls back to the default.
  static QualityLevel FromStored(int stored);
  static constexpr QualityLevel DefaultLevel = QualityLevel::Medium;

  QualityLevel SelectedQualityLevel() const { return level; }
  void SetQualityLevel(QualityLevel value);

  Event<QualityLevel> QualityLevelChanged;

 private:
  QualityLevel level = DefaultLevel;
};

// A look for each quality level, Low first. A list without the level's entry falls back to its last.
std::optional<ModelLook> LookForLevel(const std::vector<ModelLook>& looks, QualityLevel level);

// One cloud mesh of a group.
class AnimatedCloud : public Behaviour {
 public:
  ModelLook Material() const;
  void SetMaterial(const ModelLook& look);
};

// A group of clouds that stands while its building site is below UnlockStage and fades away when it gets there.
class CloudParent : public AStageComponent {
 public:
  static constexpr float FadeSeconds = 3;

  explicit CloudParent(QualitySettings& settings) : settings(settings) {}

  std::vector<Ref<AnimatedCloud>> Clouds;
  int UnlockStage = 0;
  std::vector<ModelLook> Materials;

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
