/*
 * Applies the entry of the current quality level to its objects, once at start and again on each
 * change of level. The pin version also listens to its animation widget and applies the same level
 * again when the pin shows or hides, so both events end in OnQualityLevelChanged.
 */
#include "world/pins/quality_switchers.h"

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"

namespace Tavrin::Lumex {

void QualityBasedObjectSwitcher::Initialize() {
  if (initialized) {
    return;
  }
  initialized = true;
  if (qualitySettings == nullptr) {
    qualitySettings = CommonLocator::Global().TryGet<DynamicQualitySettings>().get();
  }
  if (qualitySettings == nullptr) {
    return;
  }
  qualityChanged = qualitySettings->QualityLevelChanged.Subscribe(
      [this](DynamicQualityLevel level) { OnQualityLevelChanged(level); });
  // The level already selected is applied here, so the objects are right before any change is
  // reported. The call is virtual and runs the pin version for a pin's switcher.
  OnQualityLevelChanged(qualitySettings->SelectedQualityLevel());
}

void QualityBasedObjectSwitcher::Deinitialize() {
  qualityChanged = {};
}

const QualityBasedObjectSwitcherData* QualityBasedObjectSwitcher::EntryOf(DynamicQualityLevel level) const {
  for (const QualityBasedObjectSwitcherData& entry : switcherData) {
    if (entry.QualityLevel == level) {
      return &entry;
    }
  }
  return nullptr;
}

void QualityBasedObjectSwitcher::OnQualityLevelChanged(DynamicQualityLevel level) {
  if (const QualityBasedObjectSwitcherData* entry = EntryOf(level)) {
    for (const Ref<SceneObject>& object : entry->Objects) {
      if (object) {
        object->SetActive(entry->AreEnabled);
      }
    }
  }
}

void QualityBasedPinsSwitcher::Initialize() {
  if (animationWidget) {
    showStateChanged = animationWidget->ShowStateChanged.Subscribe([this](bool /*visible*/) {
      // This subscription is made before the base looks up the settings, so they may still be null
      // here.
      if (qualitySettings != nullptr) {
        OnQualityLevelChanged(qualitySettings->SelectedQualityLevel());
      }
    });
  }
  QualityBasedObjectSwitcher::Initialize();
}

void QualityBasedPinsSwitcher::Deinitialize() {
  showStateChanged = {};
  QualityBasedObjectSwitcher::Deinitialize();
}

void QualityBasedPinsSwitcher::OnQualityLevelChanged(DynamicQualityLevel level) {
  const QualityBasedObjectSwitcherData* entry = EntryOf(level);
  if (entry == nullptr) {
    return;
  }
  // A missing widget counts as hidden, and an entry with AreEnabled false keeps its objects off
  // even while the pin shows.
  const bool shown = animationWidget && animationWidget->IsVisible() && entry->AreEnabled;
  for (const Ref<SceneObject>& object : entry->Objects) {
    if (object) {
      object->SetActive(shown);
    }
  }
}

}  // namespace Tavrin::Lumex
