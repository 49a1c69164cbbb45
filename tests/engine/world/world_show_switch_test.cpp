// The map stage's one switch, shared by the screens' render state and the loading overlay's cover.
#include "engine/world/world_show_switch.h"

#include <gtest/gtest.h>

namespace Tavrin {
namespace {

// The four cases pair both render states used here with both cover values, and only WorldAndUI
// uncovered expects the stage shown. OnlyUI keeps it off whether or not the overlay covers it.
TEST(WorldShowSwitch, TheWorldDrawsOnlyWhileNeitherTheScreensNorTheOverlayHideIt) {
  struct Case {
    RenderState State;
    bool Covered;
    bool Shown;
  };
  for (const Case& c : {Case{RenderState::WorldAndUI, false, true}, Case{RenderState::WorldAndUI, true, false},
                        Case{RenderState::OnlyUI, false, false}, Case{RenderState::OnlyUI, true, false}}) {
    UndrawnStage stage;
    WorldShowSwitch shown(stage);
    shown.SetCovered(c.Covered);
    shown.SetRenderState(c.State);
    EXPECT_EQ(stage.IsShown, c.Shown) << static_cast<int>(c.State) << " covered " << c.Covered;
    // Either order gives the same picture.
    UndrawnStage other;
    // A fresh stage and switch for the second order, so that it cannot pass on what the first run
    // left behind.
    WorldShowSwitch reversed(other);
    reversed.SetRenderState(c.State);
    reversed.SetCovered(c.Covered);
    EXPECT_EQ(other.IsShown, c.Shown) << static_cast<int>(c.State) << " covered " << c.Covered;
  }
}

TEST(WorldShowSwitch, TheOverlayGoingLeavesAFullScreenScreensWorldOffAndAnUnknownStateChangesNothing) {
  UndrawnStage stage;
  WorldShowSwitch shown(stage);
  shown.SetCovered(true);
  shown.SetRenderState(RenderState::OnlyUI);
  shown.SetCovered(false);
  EXPECT_FALSE(stage.IsShown);
  // A value cast from 7 stands for a state the switch does not know. It must be ignored, not
  // stored: State() still answers OnlyUI, and the next known state works as usual.
  shown.SetRenderState(static_cast<RenderState>(7));
  EXPECT_EQ(shown.State(), RenderState::OnlyUI);
  EXPECT_FALSE(stage.IsShown);
  shown.SetRenderState(RenderState::WorldAndUI);
  EXPECT_TRUE(stage.IsShown);
}

}  // namespace
}  // namespace Tavrin
