// The back key presses a screen's close button as a tap would, and only while the player could tap it.
#include "widgets/controls/ui_button.h"

#include <gmock/gmock.h>

#include "support/interface_fixture.h"
#include "support/temporary_folder.h"

namespace Tavrin::Lumex {
namespace {

// Shown and State are what the case sets up, through the object's active flag and the button's
// state; Pressed is the outcome expected from them.
struct BackKeyCase {
  const char* Name;
  bool Shown;
  UIButtonState State;
  bool Pressed;
};

TEST(CloseButton, TheBackKeyPressesItOnlyWhileItShowsAndTakesTaps) {
  const BackKeyCase cases[] = {
      {"shown", true, UIButtonState::Default, true},
      {"looking disabled, still taking taps", true, UIButtonState::DisabledWithInteraction, true},
      {"disabled", true, UIButtonState::Disabled, false},
      {"hidden", false, UIButtonState::Default, false},
  };
  Testing::Interface ui;
  ui.catalog.AddFolder(Tavrin::Testing::FixtureFolder() / "widgets" / "fixtures");
  for (const BackKeyCase& shown : cases) {
    SceneObject& object = ui.loop.Instantiate("CloseButton", &ui.canvas);
    // Each case gets a button and a press counter of its own, so a press or state from one case
    // cannot leak into the next.
    UIButton& close = UIButton::Of(object.Require<Button>());
    int presses = 0;
    close.AddEventTrigger([&presses] { ++presses; });
    close.SetState(shown.State);
    object.SetActive(shown.Shown);
    ui.Frames();
    PressCloseButton(&close);
    EXPECT_EQ(presses, shown.Pressed ? 1 : 0) << shown.Name;
    object.Destroy();
  }
  // A screen may have no close button: null has to be accepted and do nothing. The test passes
  // here simply by returning.
  PressCloseButton(nullptr);
}

}  // namespace
}  // namespace Tavrin::Lumex
