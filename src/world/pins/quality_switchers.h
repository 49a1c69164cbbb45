// Parts of the map and of its pins that show at some drawing qualities only: each switcher holds, per level, which
// objects to switch on or off, and follows the quality settings as the level changes. A pin's switcher also keeps its
// objects off while the pin is hidden.
#pragma once

#include <vector>

#include <boost/describe.hpp>

#include "base/async/event.h"
#include "base/types/ref.h"
#include "engine/scene/behaviour.h"
#include "widgets/dynamic_quality_settings.h"
#include "world/pins/animation_widget.h"

namespace Tavrin::Lumex {

struct QualityBasedObjectSwitcherData {
  DynamicQualityLevel QualityLevel = DynamicQualityLevel::Low;
  std::vector<Ref<SceneObject>> Objects;
  bool AreEnabled = false;
};
BOOST_DESCRIBE_STRUCT(QualityBasedObjectSwitcherData, (), (QualityLevel, Objects, AreEnabled))

class QualityBasedObjectSwitcher : public Behaviour {
 public:
  std::vector<QualityBasedObjectSwitcherData> switcherData;
  // The settings to follow; the locator's when none is given. Without any the switcher does nothing.
  DynamicQualitySettings* qualitySettings = nullptr;

 protected:
  void Awake() override { Initialize(); }
  void OnDestroy() override { Deinitialize(); }

  virtual void Initialize();
  virtual void Deinitialize();
  // The first entry of the level sets its objects; a level without an entry changes nothing.
  virtual void OnQualityLevelChanged(DynamicQualityLevel level);
  const QualityBasedObjectSwitcherData* EntryOf(DynamicQualityLevel level) const;

 private:
  bool initialized = false;
  Subscription qualityChanged;
};
BOOST_DESCRIBE_STRUCT(QualityBasedObjectSwitcher, (), (switcherData))

class QualityBasedPinsSwitcher : public QualityBasedObjectSwitcher {
 public:
  Ref<AnimationWidget> animationWidget;

 protected:
  void Initialize() override;
  void Deinitialize() override;
  // The entry's objects are on only while the pin shows and the entry switches them on.
  void OnQualityLevelChanged(DynamicQualityLevel level) override;

 private:
  Subscription showStateChanged;
};
BOOST_DESCRIBE_STRUCT(QualityBasedPinsSwitcher, (QualityBasedObjectSwitcher), (animationWidget))

}  // namespace Tavrin::Lumex
