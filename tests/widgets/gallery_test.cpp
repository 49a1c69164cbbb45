// Pictures of the shared widgets and dialogs in a window at the sizes the game must hold, written beside the build for
// a person to look at. They need a display: run under Xvfb.
#include <cstdlib>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "interface_fixture.h"
#include "support/temporary_folder.h"

namespace Tavrin::Lumex {
namespace {

struct Sized {
  int Width;
  int Height;
};

class Gallery : public testing::TestWithParam<Sized> {};

TEST_P(Gallery, ShowsEveryWidgetAndDialog) {
  if (!std::getenv("DISPLAY")) {
    GTEST_SKIP() << "No display: run under Xvfb to draw the gallery";
  }
  const auto size = GetParam();
  std::unique_ptr<Testing::Interface> made;
  try {
    made = std::make_unique<Testing::Interface>(
        HostOptions{.Shown = Display::Window, .WindowSize = {size.Width, size.Height}});
  } catch (const NoDisplayError& failure) {
    GTEST_SKIP() << failure.what();
  }
  auto& ui = *made;
  ui.catalog.AddFolder(Tavrin::Testing::FixtureFolder() / "widgets" / "fixtures");
  auto& gallery = ui.loop.Instantiate("WidgetGallery", &ui.canvas);
  gallery.SetAsFirstSibling();
  ui.Frames();
  const auto button = [&](std::string_view name) -> UIButton& {
    return gallery.FindDescendant(name)->Require<UIButton>();
  };
  button("Claim").SetColour(ButtonColour::Orange);
  button("Buy").SetColour(ButtonColour::Blue);
  button("Short").SetState(UIButtonState::DisabledWithInteraction);
  button("Locked").SetState(UIButtonState::Disabled);

  auto question = std::make_shared<ConfirmationDialogData>();
  question->HeaderText = "Sell the train?";
  question->MessageText = "The Blue Comet leaves the depot for good. You get 1,200 coins.";
  question->PositiveAction = ConfirmationDialogActionData{true, "Sell", {}};
  question->NeutralAction = ConfirmationDialogActionData{true, "Later", {}};
  question->NegativeAction = ConfirmationDialogActionData{true, "Keep", {}};
  auto shown = ui.dialogs.Show<ConfirmationDialog>(question);
  ui.toasts.ShowToast("Not enough coins to upgrade the mine", ToastType::Warning);
  ui.host.Advance(TimeSpan::FromSeconds(0.6));
  ASSERT_NE(shown.Result(), nullptr);
  const auto folder = GeneratedFolder();
  EXPECT_TRUE(ui.host.SavePicture(folder / fmt::format("widgets_{}x{}.png", size.Width, size.Height)));

  ui.dialogs.HideAll();
  WaitingDialogHelper waiting;
  auto wait = waiting.ShowWaitingDialog(&ui.dialogs, 0);
  ui.toasts.ShowToast("Mine upgraded", ToastType::Success, true);
  ui.host.Advance(TimeSpan::FromSeconds(0.6));
  EXPECT_TRUE(ui.host.SavePicture(folder / fmt::format("widgets_waiting_{}x{}.png", size.Width, size.Height)));
  EXPECT_THAT(ui.problems.Take(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, Gallery, testing::Values(Sized{1280, 720}, Sized{1024, 768}, Sized{2560, 1080}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.Width, info.param.Height); });

}  // namespace
}  // namespace Tavrin::Lumex
