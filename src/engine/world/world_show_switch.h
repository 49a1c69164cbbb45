// Whether the map's stage draws the world. Two holders share the one switch: the screens, by their render state, and
// the loading overlay, which covers the world while it shows. The world draws only while neither hides it, so that a
// full-screen screen keeps it off when the overlay goes, and a screen over the map does not draw it under the overlay.
#pragma once

#include "engine/world/world_stage.h"

namespace Tavrin {

enum class RenderState { WorldAndUI = 0, OnlyUI = 1 };

class WorldShowSwitch {
 public:
  explicit WorldShowSwitch(IWorldStage& stage) : stage(stage) {}

  // `WorldAndUI` draws the world under the interface; `OnlyUI` stops drawing it, for screens that fill the window.
  // Other values change nothing.
  void SetRenderState(RenderState state);
  RenderState State() const { return state; }

  void SetCovered(bool value);
  bool IsCovered() const { return covered; }

  bool IsShown() const { return state == RenderState::WorldAndUI && !covered; }

 private:
  void Apply() { stage.SetShown(IsShown()); }

  IWorldStage& stage;
  RenderState state = RenderState::WorldAndUI;
  bool covered = false;
};

}  // namespace Tavrin
