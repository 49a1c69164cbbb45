// Pictures of the shared widgets and dialogs in a window at the sizes the game must hold, written beside the build for
// a person to look at. They need a display: run under Xvfb.
#include <cstdlib>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "support/alone.h"
#include "support/interface_fixture.h"
#include "support/temporary_folder.h"
#include "widgets/controls/value_widgets.h"
#include "widgets/dialogs/chest_dialog.h"
#include "widgets/dialogs/connection_error.h"
#include "widgets/dialogs/tooltips.h"

namespace Tavrin::Lumex {
namespace {

struct Sized {
  int Width;
  int Height;
};

// Runs once for each size. Whether the pictures look right is left to the person; the test itself
// checks that they were saved and that no problems were gathered.
class GalleryInAWindow : public testing::TestWithParam<Sized> {};

TEST_P(GalleryInAWindow, ShowsEveryWidgetAndDialog) {
  // Checked before a window is tried. The catch below covers the other case, a DISPLAY that is set
  // but cannot be used, and skips as well instead of failing.
  if (!std::getenv("DISPLAY")) {
    GTEST_SKIP() << "No display: run under Xvfb to draw the gallery";
  }
  if (!Tavrin::Testing::RunsAlone()) {
    return;
  }
  const auto size = GetParam();
  // Held by a pointer so that the interface, made inside the try block, lives on after it.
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
  // The result is used without a check, so a name passed here has to exist in the gallery and
  // belong to a button.
  const auto button = [&](std::string_view name) -> UIButton& {
    return gallery.FindDescendant(name)->Require<UIButton>();
  };
  button("Claim").SetColour(ButtonColour::Orange);
  button("Buy").SetColour(ButtonColour::Blue);
  button("Short").SetState(UIButtonState::DisabledWithInteraction);
  button("Locked").SetState(UIButtonState::Disabled);
  // Declared after the interface, so it is destroyed before it.
  TooltipManager tooltips;
  auto& info = gallery.FindDescendant("Info")->Require<UITooltipButtonWidget>();
  info.Use(tooltips, ui.pool, nullptr);
  info.tooltipArrowPosition = TooltipArrowPosition::LeftTop;
  info.textId = "Coal piles up here until a train fetches it.";
  info.forcedWidth = true;
  info.forcedWidthSize = 420;
  // The click opens the tooltip, so its text, arrow and width are set first.
  info.Click();

  auto question = std::make_shared<ConfirmationDialogData>();
  question->HeaderText = "Sell the train?";
  question->MessageText = "The Blue Comet leaves the depot for good. You get 1,200 coins.";
  question->PositiveAction = ConfirmationDialogActionData{true, "Sell", {}};
  question->NeutralAction = ConfirmationDialogActionData{true, "Later", {}};
  question->NegativeAction = ConfirmationDialogActionData{true, "Keep", {}};
  auto shown = ui.dialogs.Show<ConfirmationDialog>(question);
  ui.toasts.ShowToast("Not enough coins to upgrade the mine", ToastType::Warning);
  // Gives the dialog and the toast time to appear; the result of Show is read only after this.
  ui.host.Advance(TimeSpan::FromSeconds(0.6));
  ASSERT_NE(shown.Result(), nullptr);
  const auto folder = GeneratedFolder();
  // The size in the name keeps the runs from overwriting each other: 1280 by 720 gives
  // widgets_1280x720.png.
  EXPECT_TRUE(ui.host.SavePicture(folder / fmt::format("widgets_{}x{}.png", size.Width, size.Height)));

  ui.dialogs.HideAll();
  WaitingDialogHelper waiting;
  auto wait = waiting.ShowWaitingDialog(&ui.dialogs, 0);
  ui.toasts.ShowToast("Mine upgraded", ToastType::Success, true);
  ui.host.Advance(TimeSpan::FromSeconds(0.6));
  EXPECT_TRUE(ui.host.SavePicture(folder / fmt::format("widgets_waiting_{}x{}.png", size.Width, size.Height)));

  // The waiting dialog was opened through this helper, so it is closed through it too, in place of
  // HideAll.
  waiting.HideWaitingDialogIfNeeded(ui.dialogs);
  auto unlock = std::make_shared<UnlockDialogData>();
  unlock->HeaderText = "Unlock Copper Creek?";
  unlock->ConfirmLabelText = "500";
  unlock->ConfirmButtonIconKey = "Icon_Coins";
  unlock->ConfirmButtonState = UIButtonState::DisabledWithInteraction;
  // Detach lets the task go, as nothing below needs the dialog it would return.
  Detach(ui.dialogs.Show<UnlockDialog>(unlock));
  ui.host.Advance(TimeSpan::FromSeconds(0.3));
  EXPECT_TRUE(ui.host.SavePicture(folder / fmt::format("widgets_unlock_{}x{}.png", size.Width, size.Height)));

  ui.dialogs.HideAll();
  auto upgrade = std::make_shared<TextRowDialogData>();
  upgrade->DialogAssetKey = "Office_Popup_ConfirmPurchase_Flexible";
  upgrade->HeaderText = "Upgrade the office?";
  upgrade->TextUpgradeRows = std::vector<std::string>{"Level 3", "Two more train slots"};
  upgrade->TextUpgradeRowsWithIcons = IconLines{{"Icon_Clock", "Trips 10% faster"}};
  upgrade->TextRequirementRowsWithIcons = IconLines{{"Icon_LevelStar_Gold", "Player level 12"}};
  upgrade->TextCurrencyGroup = Prices{{"Icon_Coins", 1200}, {"Icon_Gem", 15}};
  upgrade->HasConfirmButtonIcon = true;
  upgrade->ConfirmButtonIconKey = "Icon_Hammer";
  upgrade->ConfirmLabelText = "Upgrade";
  Detach(ui.dialogs.Show<TextRowDialog>(upgrade));
  auto* coins = ui.pool.SpawnUnderParentAsync<CurrencyWidget>("CurrencyGroup", &ui.canvas).Result();
  // The x position is taken from the canvas width, which keeps the same distance of 300 at each
  // window size; a fixed x would not follow the edge.
  coins->Object().SetLocalPosition({ui.host.CanvasSize().x - 300, 1040, 0});
  Detach(coins->Setup(204, "Icon_Coins", true, 300));
  ui.host.Advance(TimeSpan::FromSeconds(0.3));
  EXPECT_TRUE(ui.host.SavePicture(folder / fmt::format("widgets_rows_{}x{}.png", size.Width, size.Height)));

  ui.dialogs.HideAll();
  // The counter hangs on the canvas itself and is no dialog, so it is switched off by hand to keep
  // it out of the remaining pictures.
  coins->Object().SetActive(false);
  auto chest = std::make_shared<ChestDialogData>();
  chest->HeaderText = "Watch Ad Bonus";
  chest->ConfirmLabelText = "WATCH AD";
  auto offered = ui.dialogs.Show<ChestDialog>(chest);
  ui.host.Advance(TimeSpan::FromSeconds(0.3));
  // Stops the test on a null dialog, because the next line reads the rewards through this pointer.
  ASSERT_NE(offered.Result(), nullptr);
  const auto& rows = offered.Result()->rewards;
  rows[0]->Object().SetActive(true);
  rows[1]->Object().SetActive(true);
  // An amount can be text, which allows a range such as 5 - 10, or a plain number as in the next
  // row.
  Detach(rows[0]->LoadIconImageAmount("Icon_Coins", std::string("5 - 10")));
  Detach(rows[1]->LoadIconImageAmount("Icon_Gem", 5));
  // A second wait, since the rows were filled only after the dialog had opened.
  ui.host.Advance(TimeSpan::FromSeconds(0.3));
  EXPECT_TRUE(ui.host.SavePicture(folder / fmt::format("widgets_chest_{}x{}.png", size.Width, size.Height)));

  ui.dialogs.HideAll();
  auto lost = std::make_shared<ConnectionErrorDialogData>();
  lost->StateMessage = ConvertStateToMessage(ConnectionState::LostConnection);
  Detach(ui.dialogs.Show<ConnectionErrorDialog>(lost));
  auto& notice = ui.loop.Instantiate("ConnectionNotification", &ui.canvas).Require<ConnectionNotification>();
  ui.Frames();
  notice.ShowConnecting();
  ui.host.Advance(TimeSpan::FromSeconds(0.5));
  EXPECT_TRUE(ui.host.SavePicture(folder / fmt::format("widgets_connection_{}x{}.png", size.Width, size.Height)));
  // Read last, so that problems from the steps above are caught too.
  EXPECT_THAT(ui.problems.Take(), testing::IsEmpty());
}

// Three shapes of window: 16:9, 4:3 and a very wide one. The generated names, such as 1024x768,
// hold only letters and digits, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Sizes, GalleryInAWindow,
                         testing::Values(Sized{1280, 720}, Sized{1024, 768}, Sized{2560, 1080}),
                         [](const auto& info) { return fmt::format("{}x{}", info.param.Width, info.param.Height); });

}  // namespace
}  // namespace Tavrin::Lumex
