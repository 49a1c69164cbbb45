// A view's tutorial hook. The steps whose `OnboardingKey` is the hook's key show while the hook is on: enabled, its
// view's screen or window on top and idle, and no dialog over it. The map's hook is switched with the map's focus;
// a taught screen's stays enabled while its view lives. Skip on the map's text window raises `OpenSkipOnboardingEvent`.
#pragma once

#include <string>
#include <string_view>

#include "base/async/event.h"
#include "engine/scene/behaviour.h"

namespace Tavrin::Lumex {

// The key of a taught screen's close button, by which a step points at it and waits for its press to lead the player
// back to the map.
inline constexpr std::string_view CloseButtonOnboardingKey = "close_button";

class OnboardingStepComponent : public Behaviour {
 public:
  explicit OnboardingStepComponent(std::string key) : key(std::move(key)) {}

  const std::string& Key() const { return key; }
  // The player asked to skip the shown step; the screen's handler skips it.
  Event<> OpenSkipOnboardingEvent;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string key;
};

// The hook of a view, added once and kept while the view lives; none for a view whose screen the tutorial does not
// teach.
OnboardingStepComponent* AttachOnboardingHook(SceneObject& view, std::string_view viewKey);

}  // namespace Tavrin::Lumex
