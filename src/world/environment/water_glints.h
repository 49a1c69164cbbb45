// The water's glitter: two sets of glints, laid between each other, shown in turn as the sun catches one and then
// the other, each swaying a little over the water as it comes and goes.
#pragma once

#include "engine/scene/behaviour.h"

namespace Tavrin::Lumex {

class WaterGlints : public Behaviour {
 public:
  // The time of one glitter of a set, and how far a glint sways while it shows.
  static constexpr float Seconds = 2.6f;
  static constexpr float Sway = 0.6f;

  // Set 1 shows while set 0 fades, and the other way round.
  explicit WaterGlints(int set) : set(set) {}

  float Opacity() const { return opacity; }

 protected:
  void Update() override;

 private:
  int set = 0;
  float time = 0;
  float opacity = -1;
};

}  // namespace Tavrin::Lumex
