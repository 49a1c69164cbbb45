// A switch of the interface that turns music, sound effects or both on and off, as the player's own setting, and a
// picture that shows while such a switch is off, such as a line struck through a speaker.
#pragma once

#include <cstdint>

#include <boost/describe.hpp>

#include "base/async/event.h"
#include "base/types/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/widgets.h"

namespace Tavrin::Lumex {

class AudioToggle : public Behaviour {
 public:
  enum class ControlType : std::int32_t { Both = 0, Music = 1, Sfx = 2 };

  Ref<Toggle> toggle;
  ControlType controlType = ControlType::Both;

 protected:
  // Shows the switch as it stands, then follows the player's changes until hidden.
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnChanged(bool on) const;

  Subscription changed;
};
BOOST_DESCRIBE_ENUM(AudioToggle::ControlType, Both, Music, Sfx)
BOOST_DESCRIBE_STRUCT(AudioToggle, (), (toggle, controlType))

class ToggleImageDeactivator : public Behaviour {
 public:
  Ref<Toggle> toggle;
  Ref<Image> image;

  // Hides the image while the switch is on.
  void SetDeactivated(bool on);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Subscription changed;
};
BOOST_DESCRIBE_STRUCT(ToggleImageDeactivator, (), (toggle, image))

}  // namespace Tavrin::Lumex
