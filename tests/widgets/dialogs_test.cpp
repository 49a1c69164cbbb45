/*
 * Drives the dialog and toast managers through a whole interface and checks what the player would
 * see and what goes back to the pool. A test fills a data record, shows a dialog with it, runs
 * frames until the task is done, then clicks buttons or presses the back key and reads the
 * widgets. Dialogs are pooled, so many checks hide one and show it again to see that nothing of
 * the earlier showing is left. Actions write to a log or a counter, which proves which of them ran
 * and how often. Several tests end by taking the reported problems, which must be empty unless the
 * test caused them.
 */
#include <cmath>
#include <functional>
#include <optional>

#include <gmock/gmock.h>

#include "engine/audio/audio_device.h"
#include "framework/services/audio_manager.h"
#include "model/assignment/assignment.h"
#include "support/interface_fixture.h"
#include "support/temporary_folder.h"
#include "widgets/dialogs/chest_dialog.h"
#include "widgets/dialogs/speedup_dialog.h"

namespace Tavrin::Lumex {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

struct DialogTest : testing::Test {
  // The positive action keeps the log pointer and uses it only when pressed, so the log has to
  // live as long as the button can be clicked. A null log will do for a test that never presses
  // it.
  std::shared_ptr<ConfirmationDialogData> Question(std::string message, std::vector<std::string>* log) {
    auto data = std::make_shared<ConfirmationDialogData>();
    data->MessageText = std::move(message);
    data->HeaderText = "Sell the train?";
    data->PositiveAction = ConfirmationDialogActionData{true, "Sell", [log] { log->push_back("sell"); }};
    return data;
  }

  // Answers null both when the manager refuses the dialog and when its task has not finished
  // within the frames run here. A test that needs to tell the two apart calls Show itself and
  // keeps the task.
  ConfirmationDialog* Open(std::shared_ptr<ConfirmationDialogData> data, bool hideActive = false) {
    auto task = ui.dialogs.Show<ConfirmationDialog>(std::move(data), hideActive);
    ui.Frames();
    return task.IsDone() ? task.Result() : nullptr;
  }

  Testing::Interface ui;
};

TEST_F(DialogTest, ShowsOnlyTheAnswersItIsGivenAndRunsTheNewestAction) {
  std::vector<std::string> log;
  auto data = Question("Sell the train?", &log);
  data->NegativeAction = ConfirmationDialogActionData{true, "Keep", [&] { log.push_back("keep"); }};
  auto* dialog = Open(data);
  // The assertion comes before any use of the pointer, since Open can answer null.
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->headerText->Text(), "Sell the train?");
  EXPECT_TRUE(dialog->negativeButton->Object().ActiveSelf());
  EXPECT_FALSE(dialog->neutralButton->Object().ActiveSelf());
  EXPECT_EQ(dialog->positiveButton->LabelText(), "Sell");
  ui.dialogs.Hide();
  ui.Frames();

  // The pooled dialog comes back with the newer answers alone.
  auto* again = Open(Question("Sell it now?", &log));
  EXPECT_EQ(again, dialog);
  EXPECT_FALSE(again->negativeButton->Object().ActiveSelf());
  // The first showing's Keep answer must be gone, and Sell must run the action of the newer record
  // once, not once for each showing.
  again->positiveButton->Click();
  EXPECT_THAT(log, ElementsAre("sell"));
  // Pressing an answer runs its action but leaves the dialog open.
  EXPECT_EQ(ui.dialogs.OpenCount(), 1u);
  EXPECT_THAT(ui.problems.Take(), IsEmpty());
}

TEST_F(DialogTest, OnePressOfCloseClosesItsOwnDialogOnly) {
  std::vector<std::string> log;
  auto first = Question("First", &log);
  bool closedByCaller = false;
  // Showing the dialog wraps this action, and the wrapper still has to call it.
  first->OnCancelAction = [&] {
    closedByCaller = true;
    log.push_back("cancelled");
  };
  auto* lower = Open(first);
  auto* upper = Open(Question("Second", &log));
  ASSERT_NE(upper, nullptr);
  ASSERT_NE(lower, upper);
  // The caller's record now holds the wrapped action.
  EXPECT_TRUE(first->OnCancelAction);

  // Pressing the lower dialog's close button closes that one, not the newest.
  lower->cancel->Click();
  EXPECT_TRUE(closedByCaller);
  EXPECT_EQ(ui.dialogs.OpenCount(), 1u);
  // The upper dialog stays on top although it was opened later than the one that closed.
  EXPECT_EQ(ui.dialogs.Top(), upper);

  // The back key closes the newest dialog, through its close button.
  ui.host.Back();
  EXPECT_EQ(ui.dialogs.OpenCount(), 0u);
  // The back key went through the upper dialog's close button, which has no action of its own, so
  // nothing is added to the log.
  EXPECT_THAT(log, ElementsAre("cancelled"));
}

TEST_F(DialogTest, HidesTheCloseButtonWhenAskedAndThenIgnoresTheBackKey) {
  std::vector<std::string> log;
  auto data = Question("Stay", &log);
  data->HideCloseButton = true;
  auto* dialog = Open(data);
  EXPECT_FALSE(dialog->cancel->Object().ActiveSelf());
  // The back key works through the close button, so without one the dialog stays open.
  ui.host.Back();
  EXPECT_EQ(ui.dialogs.OpenCount(), 1u);
}

struct AskingDialogData : ADialogData {};

// Asks for another dialog while it is being made, as a dialog that opens a second one as it starts would.
class AskingDialog final : public ADialogOf<AskingDialogData> {
 public:
  // Points at a function owned by the test. It stays null until the test sets it, so the first
  // spawn asks for nothing.
  std::function<void()>* WhileSpawned = nullptr;

  void OnSpawn() override {
    // The base class sets itself up first, so the nested request starts from a dialog that is
    // otherwise spawned.
    ADialog::OnSpawn();
    if (WhileSpawned != nullptr && *WhileSpawned) {
      (*WhileSpawned)();
    }
  }

 protected:
  Task<> OnShow(std::shared_ptr<AskingDialogData>) override { co_return; }
  void OnClear() override {}
};
// Names ADialog as the base and no members of its own; WhileSpawned is left out because the test
// sets it in code.
BOOST_DESCRIBE_STRUCT(AskingDialog, (ADialog), ())

TEST_F(DialogTest, RefusesASecondDialogWhileOneLoadsAndHonoursTheValidator) {
  std::vector<std::string> log;
  // A refused key answers null at once.
  struct NoQuestions : IDialogValidation {
    bool CanShowDialog(std::string_view key) const override { return key != "ConfirmationDialog"; }
  } validator;
  ui.dialogs.SetValidator(&validator);
  EXPECT_EQ(Open(Question("Refused", &log)), nullptr);
  // The validator is a local object, so the manager must let go of it before the test ends. The
  // dialogs below also need it out of the way.
  ui.dialogs.SetValidator(nullptr);

  // A dialog asked for while another is being made is dropped, not shown beside it.
  ui.catalog.AddFolder(Tavrin::Testing::FixtureFolder() / "widgets" / "fixtures");
  // Registers the type under the behaviour name the fixture prefab uses, with the two fields it
  // inherits from ADialog.
  ui.behaviours.Add<AskingDialog>("AskingDialog", {"cancel", "headerText"});
  // Empty until the callback runs, so a value in it later proves that the second dialog really was
  // asked for during the spawn.
  std::optional<Task<ConfirmationDialog*>> meanwhile;
  // Runs inside the asking dialog's OnSpawn, while its own Show is still under way; that is why
  // the manager must report that it is loading.
  std::function<void()> ask = [&] {
    EXPECT_TRUE(ui.dialogs.IsLoading());
    meanwhile.emplace(ui.dialogs.Show<ConfirmationDialog>(Question("Meanwhile", &log)));
  };
  auto asking = std::make_shared<AskingDialogData>();
  asking->DialogAssetKey = "AskingDialog";
  // The first spawn makes the dialog, which then learns whom to ask; the pooled copy asks as it comes back.
  auto made = ui.dialogs.Show<AskingDialog>(asking);
  ui.Frames();
  ASSERT_TRUE(made.IsDone());
  ASSERT_NE(made.Result(), nullptr);
  made.Result()->WhileSpawned = &ask;
  // Sends the dialog back to the pool, so that the next Show spawns the same object again, this
  // time with its callback set.
  ui.dialogs.HideAll();
  ui.Frames();
  auto again = ui.dialogs.Show<AskingDialog>(asking);
  ui.Frames();
  ASSERT_TRUE(again.IsDone());
  EXPECT_EQ(again.Result(), made.Result());
  ASSERT_TRUE(meanwhile.has_value());
  ASSERT_TRUE(meanwhile->IsDone());
  // The dropped request ends normally with null; it neither waits for its turn nor fails.
  EXPECT_EQ(meanwhile->Result(), nullptr);
  EXPECT_EQ(ui.dialogs.OpenCount(), 1u);
  EXPECT_FALSE(ui.dialogs.IsLoading());
  // The callback is a local of this test while the dialog lives on in the pool, so the pointer is
  // cleared before it can dangle.
  again.Result()->WhileSpawned = nullptr;
  ui.dialogs.HideAll();

  Open(Question("One", &log));
  Open(Question("Two", &log));
  EXPECT_EQ(ui.dialogs.OpenCount(), 2u);
  // The second argument asks for the open dialogs to be hidden first, so the count goes from two
  // to one, not to three.
  Open(Question("Alone", &log), true);
  EXPECT_EQ(ui.dialogs.OpenCount(), 1u);
  ui.dialogs.HideAll();
  EXPECT_EQ(ui.dialogs.OpenCount(), 0u);
}

TEST_F(DialogTest, ADialogThatCannotBeMadeLeavesTheManagerAndTheBackKeyWorking) {
  std::vector<std::string> log;
  auto broken = Question("Broken", &log);
  broken->DialogAssetKey = "NoSuchDialog";
  // Calls Show directly instead of Open, because the task itself is needed to read its failure.
  auto task = ui.dialogs.Show<ConfirmationDialog>(broken);
  ui.Frames();
  ASSERT_TRUE(task.IsDone());
  EXPECT_NE(task.Failure(), nullptr);
  // A loading flag left set would make the manager drop every later request, as it drops a second
  // dialog while one is being made.
  EXPECT_FALSE(ui.dialogs.IsLoading());
  EXPECT_FALSE(ui.backButtons.IsBlocked());
  EXPECT_NE(Open(Question("Works", &log)), nullptr);
}

struct ThrowingDialogData : ADialogData {};

// Fails while it shows itself, as a dialog whose data it cannot take would.
class ThrowingDialog final : public ADialogOf<ThrowingDialogData> {
 protected:
  Task<> OnShow(std::shared_ptr<ThrowingDialogData>) override {
    throw std::runtime_error("The dialog cannot show its data");
    // Never reached, but it makes the function a coroutine. Without it the exception would leave
    // the call itself instead of being stored in the returned task.
    co_return;
  }
  void OnClear() override {}
};
BOOST_DESCRIBE_STRUCT(ThrowingDialog, (ADialog), ())

TEST_F(DialogTest, ADialogThatFailsToShowIsTakenDownAgain) {
  ui.catalog.AddFolder(Tavrin::Testing::FixtureFolder() / "widgets" / "fixtures");
  ui.behaviours.Add<ThrowingDialog>("ThrowingDialog", {"cancel", "headerText"});
  std::vector<std::string> log;
  // A dialog that works lies underneath, so the test can see that only the broken one is removed.
  auto* below = Open(Question("Below", &log));
  ASSERT_NE(below, nullptr);

  auto broken = std::make_shared<ThrowingDialogData>();
  broken->DialogAssetKey = "ThrowingDialog";
  broken->OnCancelAction = [&] { log.push_back("closed"); };
  auto task = ui.dialogs.Show<ThrowingDialog>(broken);
  ui.Frames();
  ASSERT_TRUE(task.IsDone());
  // The caller still learns of the failure through the task, even though the manager has cleaned
  // up after it.
  EXPECT_NE(task.Failure(), nullptr);
  EXPECT_EQ(ui.dialogs.OpenCount(), 1u) << "the broken dialog is not left open";
  EXPECT_EQ(ui.dialogs.Top(), below);
  EXPECT_FALSE(ui.dialogs.IsLoading());
  EXPECT_FALSE(ui.backButtons.IsBlocked());

  // The back key still reaches the dialog below, and a new dialog opens.
  ui.host.Back();
  EXPECT_EQ(ui.dialogs.OpenCount(), 0u);
  EXPECT_NE(Open(Question("Works", &log)), nullptr);
}

TEST_F(DialogTest, TheWaitingDialogShowsItsOverlayOnlyAfterTheDelay) {
  WaitingDialogHelper helper;
  auto task = helper.ShowWaitingDialog(&ui.dialogs);
  ui.Frames();
  auto* dialog = task.Result();
  ASSERT_NE(dialog, nullptr);
  // The dialog is already open at this point; only its overlay waits for the delay.
  EXPECT_FALSE(dialog->IsOverlayShown());
  ui.host.Advance(TimeSpan::FromSeconds(0.6));
  EXPECT_TRUE(dialog->IsOverlayShown());
  helper.HideWaitingDialogIfNeeded(ui.dialogs);
  EXPECT_EQ(ui.dialogs.OpenCount(), 0u);

  // A quick answer: it closes before the delay and its overlay never shows, also when it is reused.
  auto quick = helper.ShowWaitingDialog(&ui.dialogs);
  ui.Frames();
  helper.HideWaitingDialogIfNeeded(ui.dialogs);
  // Well past the delay, so an overlay timer left running by the closed dialog would have shown
  // itself by now.
  ui.host.Advance(TimeSpan::FromSeconds(1));
  EXPECT_FALSE(quick.Result()->IsOverlayShown());

  // It never closes another dialog.
  std::vector<std::string> log;
  Open(Question("Other", &log));
  // The waiting dialog is closed already, so the helper has nothing to hide and must not fall back
  // on whichever dialog is on top.
  helper.HideWaitingDialogIfNeeded(ui.dialogs);
  EXPECT_EQ(ui.dialogs.OpenCount(), 1u);
}

// The kind gives the end of the key in lower case, and the simple style adds a suffix.
TEST(Toasts, NameTheirPrefabsByKindAndStyle) {
  EXPECT_EQ(ToastAssetKey(ToastType::Warning, true), "toast_message_warning_simple");
  EXPECT_EQ(ToastAssetKey(ToastType::Default, false), "toast_message_default");
}

TEST_F(DialogTest, ANewerToastSendsTheOlderAwayAndEachGoesBackToThePool) {
  ui.toasts.ShowToast("Not enough coins", ToastType::Warning, true);
  ui.Frames();
  auto* first = ui.toasts.ActiveToast();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Message(), "Not enough coins");
  EXPECT_EQ(first->AssignedKey(), "toast_message_warning_simple");

  ui.toasts.ShowToast("Mine upgraded", ToastType::Success);
  ui.Frames();
  auto* second = ui.toasts.ActiveToast();
  EXPECT_NE(second, first);
  // Kept as the place where toasts drop in, to compare with the position of the reused toast
  // further down.
  const glm::vec3 dropped = second->text->Object().WorldPosition();
  // The older toast starts to hide as soon as the newer one appears, without waiting for its own
  // time to end.
  EXPECT_TRUE(first->animator->CurrentState().IsName("Hide"));
  ui.host.Advance(TimeSpan::FromSeconds(0.5));
  EXPECT_FALSE(first->IsSpawned());
  EXPECT_TRUE(second->IsSpawned());

  // Left alone, a toast stays readable for its full time, then goes by itself at the end of its animation.
  ui.host.Advance(TimeSpan::FromSeconds(2.5));
  // Three seconds after it was shown, the second toast is still in its waiting state; one more
  // second takes it past its end.
  EXPECT_TRUE(second->IsSpawned());
  EXPECT_TRUE(second->animator->CurrentState().IsName("Wait"));
  ui.host.Advance(TimeSpan::FromSeconds(1));
  EXPECT_FALSE(second->IsSpawned());
  EXPECT_EQ(ui.pool.IdleCount("toast_message_success"), 1u);

  // The next toast reuses the pooled one; the hide asked of the toast that had already gone does not cut it short.
  ui.toasts.ShowToast("Train upgraded", ToastType::Success);
  ui.Frames();
  auto* latest = ui.toasts.ActiveToast();
  // The pool held one idle success toast, so the same object has to come back, with the new
  // message.
  ASSERT_EQ(latest, second);
  EXPECT_EQ(latest->Message(), "Train upgraded");
  // It drops in where toasts do, not at the centre where the pool hands it back.
  EXPECT_NEAR(latest->text->Object().WorldPosition().y, dropped.y, 1);
  // A hide left over from the first showing would have taken the toast away within these three
  // seconds.
  ui.host.Advance(TimeSpan::FromSeconds(3));
  EXPECT_TRUE(latest->IsSpawned());
  EXPECT_TRUE(latest->animator->CurrentState().IsName("Wait"));
  EXPECT_THAT(ui.problems.Take(), IsEmpty());
}

TEST_F(DialogTest, AToastTakesNoPressMeantForWhatLiesUnderIt) {
  std::vector<std::string> log;
  auto* dialog = Open(Question("Sell the train?", &log));
  ASSERT_NE(dialog, nullptr);
  ui.toasts.ShowToast("You need more to raise this train's star level", ToastType::Warning);
  // Enough frames for the toast to finish dropping in, so its position is settled when the press
  // is aimed at it.
  ui.Frames(20);
  auto* toast = ui.toasts.ActiveToast();
  ASSERT_NE(toast, nullptr);
  ASSERT_TRUE(toast->animator->CurrentState().IsName("Wait"));

  // The press at the middle of the message goes to the dialog's dimmed backdrop under it, not to the toast.
  const glm::vec2 message(toast->text->Object().WorldPosition());
  // Asks which object would take a press at that point, without pressing.
  const SceneObject* pressed = ui.host.PressTarget(message);
  ASSERT_NE(pressed, nullptr);
  EXPECT_TRUE(pressed->IsDescendantOf(dialog->Object())) << pressed->Name();
  EXPECT_FALSE(pressed->IsDescendantOf(toast->Object()));

  // Nor does a tap on it send the toast away: it goes by itself.
  ui.host.Tap(message);
  ui.Frames();
  EXPECT_TRUE(toast->animator->CurrentState().IsName("Wait"));
  EXPECT_THAT(ui.problems.Take(), IsEmpty());
}

TEST_F(DialogTest, TheChestsRowsShowAnIconBesideANumberOrATextAndLetGoOfItWhenClosed) {
  auto task = ui.dialogs.Show<ChestDialog>(std::make_shared<ChestDialogData>());
  ui.Frames();
  auto* dialog = task.Result();
  ASSERT_NE(dialog, nullptr);
  // The references stay usable after the dialog is hidden, because it goes back to the pool and is
  // not destroyed.
  UIIconAmountComponent& row = *dialog->rewards.at(0);
  const UIIconStrokeGroup& icon = *row.uiIconStrokeGroup;
  // The load is kept as a function so that each one starts in its own turn; all four write to the
  // same row.
  struct Case {
    bool Outlined;
    std::function<Task<>()> Load;
    std::string Text;
  };
  for (const Case& sample : {
           Case{true, [&] { return row.LoadIconStrokeImageAmount("Icon_Coins", -15); }, "-15"},
           Case{true, [&] { return row.LoadIconStrokeImageAmount("Icon_Coins", std::string("5 - 10")); }, "5 - 10"},
           Case{false, [&] { return row.LoadIconImageAmount("Icon_Coins", 1200); }, "1200"},
           Case{false, [&] { return row.LoadIconImageAmount("Icon_Coins", std::string("x3")); }, "x3"},
       }) {
    sample.Load().Result();
    // A number is written as it is, with its sign and without separators: -15 gives "-15" and 1200
    // gives "1200". A string is taken over unchanged.
    EXPECT_EQ(row.amountText->Text(), sample.Text);
    EXPECT_EQ(icon.icon->AssignedKey(), "Icon_Coins");
    // The outline is switched by the group's alpha, so a plain icon following an outlined one must
    // bring it back to zero.
    EXPECT_EQ(icon.canvasGroup->Alpha(), sample.Outlined ? 1 : 0) << sample.Text;
    if (sample.Outlined) {
      // The outline's key is the icon's key with a suffix.
      EXPECT_EQ(icon.iconStroke->AssignedKey(), "Icon_Coins_Stroke");
    }
  }
  ui.dialogs.Hide();
  ui.Frames();
  EXPECT_TRUE(icon.icon->AssignedKey().empty());
  EXPECT_TRUE(icon.iconStroke->AssignedKey().empty());
  EXPECT_EQ(row.amountText->Text(), "x3") << "clearing lets go of the pictures only";
  EXPECT_THAT(ui.problems.Take(), IsEmpty());
}

}  // namespace
}  // namespace Tavrin::Lumex

namespace Tavrin::Lumex {
namespace {

TEST_F(DialogTest, AButtonClicksAudiblyWhenPressed) {
  auto device = AudioDevice::OpenRecorder(44100);
  Preferences preferences;
  // The function answers 0 whatever it is asked, which keeps the outcome the same on every run.
  Audio::AudioManager audio(ui.loop, preferences, [](int) { return 0; });
  audio.Initialize();
  std::vector<std::string> log;
  auto* dialog = Open(Question("Sell?", &log));
  dialog->positiveButton->Object().Require<Audio::SfxTrigger>().Use(audio, ui.catalog);
  // Renders a short stretch of sound and gives its root mean square, so that positive and negative
  // samples do not cancel out.
  const auto loudness = [&] {
    double sum = 0;
    const auto mixed = device->Render(4410);
    for (const auto sample : mixed) {
      sum += sample * sample;
    }
    return std::sqrt(sum / static_cast<double>(mixed.size()));
  };
  // Measured before the click, to show that what is heard afterwards comes from the press.
  EXPECT_LT(loudness(), 1e-4);
  dialog->positiveButton->Click();
  EXPECT_GT(loudness(), 1e-3);
  EXPECT_THAT(log, ElementsAre("sell"));
}

}  // namespace
}  // namespace Tavrin::Lumex

namespace Tavrin::Lumex {
namespace {

TEST_F(DialogTest, TheUnlockDialogShowsItsPriceAndStaysTappableWhenShort) {
  auto data = std::make_shared<UnlockDialogData>();
  // The unlock dialog always uses its own prefab, so this key must be replaced; the assigned key
  // checked below shows that it was.
  data->DialogAssetKey = "SomethingElse";
  data->HeaderText = "Unlock the mine?";
  data->ConfirmLabelText = "500";
  data->ConfirmButtonIconKey = "Icon_Coins";
  // The state for a price the player cannot pay: the button looks disabled, yet a click still runs
  // its action, so the caller can respond to it.
  data->ConfirmButtonState = UIButtonState::DisabledWithInteraction;
  data->ButtonKey = "RavenHill_UnlockButton";
  int confirmed = 0;
  data->OnConfirmAction = [&] { ++confirmed; };
  auto task = ui.dialogs.Show<UnlockDialog>(data);
  ui.Frames();
  auto* dialog = task.Result();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->AssignedKey(), "Popup_Overlay_Unlock_Dialog");
  EXPECT_EQ(dialog->confirm->amountText->Text(), "500");
  EXPECT_EQ(dialog->confirm->iconStrokeGroup->icon->AssignedKey(), "Icon_Coins");
  EXPECT_EQ(dialog->confirm->Key(), "RavenHill_UnlockButton");
  dialog->confirm->Click();
  EXPECT_EQ(confirmed, 1);

  // Once cleared, the price button does nothing until it is shown again.
  ui.dialogs.Hide();
  // The object is still alive in the pool, so it can be clicked, but the count must stay at one.
  dialog->confirm->Click();
  EXPECT_EQ(confirmed, 1);
  EXPECT_THAT(ui.problems.Take(), IsEmpty());
}

}  // namespace
}  // namespace Tavrin::Lumex

namespace Tavrin::Lumex {
namespace {

TEST_F(DialogTest, TheTextRowDialogListsWhatAnUpgradeBringsAndCosts) {
  auto data = std::make_shared<TextRowDialogData>();
  data->DialogAssetKey = "Office_Popup_ConfirmPurchase_Flexible";
  data->HeaderText = "Upgrade the office?";
  // Blank lines make no row. Two of these three count, and one of the two with icons below, which
  // gives the three rows expected.
  data->TextUpgradeRows = std::vector<std::string>{"Level 3", "   ", "Two more slots"};
  data->TextUpgradeRowsWithIcons = IconLines{{"Icon_Clock", "Trips 10% faster"}, {"Icon_Gem", "  "}};
  data->TextCurrencyGroup = Prices{{"Icon_Coins", 1200}, {"Icon_Gem", 15}};
  data->HasConfirmButtonIcon = true;
  data->ConfirmButtonIconKey = "Icon_Upgrade";
  data->ConfirmLabelText = "Upgrade";
  int confirmed = 0;
  data->OnConfirmAction = [&] { ++confirmed; };
  auto task = ui.dialogs.Show<TextRowDialog>(data);
  ui.Frames();
  auto* dialog = task.Result();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->RowCount(), 3u);
  EXPECT_EQ(dialog->PriceCount(), 2u);
  // Having an icon decides which of the two confirm buttons is used; the other one is switched
  // off.
  EXPECT_EQ(dialog->Confirm(), dialog->confirmButtonWithIcon.Get());
  EXPECT_FALSE(dialog->confirmButtonWithoutIcon->Object().ActiveSelf());
  EXPECT_EQ(dialog->currencyContainer->Children().size(), 2u);
  dialog->Confirm()->Click();
  EXPECT_EQ(confirmed, 1);

  // Cleared, it gives its lines back, and a showing without an icon takes the plain button.
  ui.dialogs.Hide();
  // Hiding the dialog gives its rows to the pool at once, with no frame run in between.
  EXPECT_EQ(ui.pool.IdleCount(TextRowDialog::RowKey), 3u);
  auto plain = std::make_shared<TextRowDialogData>();
  plain->DialogAssetKey = "Office_Popup_ConfirmPurchase_Flexible";
  // An empty list is a valid value and gives a dialog without rows.
  plain->TextUpgradeRows = std::vector<std::string>{};
  auto again = ui.dialogs.Show<TextRowDialog>(plain);
  ui.Frames();
  EXPECT_EQ(again.Result()->RowCount(), 0u);
  EXPECT_EQ(again.Result()->Confirm(), again.Result()->confirmButtonWithoutIcon.Get());
  EXPECT_FALSE(again.Result()->confirmButtonWithIcon->Object().ActiveSelf());
  EXPECT_THAT(ui.problems.Take(), IsEmpty());
}

TEST_F(DialogTest, AStyleChangerDrawsAPriceByWhetherItCanBePaid) {
  // The row is spawned on its own under the canvas, because the style changer needs no dialog
  // around it.
  auto& row = *ui.pool.SpawnUnderParentAsync<TextRowPoolable>(TextRowDialog::RowKey, &ui.canvas).Result();
  ui.Frames();
  auto& style = *row.textStyleChanger;
  style.SwitchColorState(TextStyleStates::Error);
  EXPECT_EQ(row.textRight->Item().Text("textStyle"), "Error");
  // The row has no entry for this state, so the text keeps its earlier style and the gap is
  // reported as a problem.
  style.SwitchColorState(TextStyleStates::SecondaryDefault);
  EXPECT_EQ(row.textRight->Item().Text("textStyle"), "Error");
  EXPECT_THAT(ui.problems.Take(), ElementsAre(testing::HasSubstr("There is no colour state SecondaryDefault")));
  // Put at the front so that the search for Success meets this entry first. Its style name does
  // not exist, so the text again keeps its style and the name is reported.
  style.stylesData.insert(style.stylesData.begin(), {"Sparkling", TextStyleStates::Success});
  style.SwitchColorState(TextStyleStates::Success);
  EXPECT_EQ(row.textRight->Item().Text("textStyle"), "Error");
  EXPECT_THAT(ui.problems.Take(), ElementsAre(testing::HasSubstr("The name: Sparkling does not exist")));
}

}  // namespace
}  // namespace Tavrin::Lumex

namespace Tavrin::Lumex {
namespace {

TEST_F(DialogTest, TheTwoColumnDialogFillsOnlyTitledPanelsAndStylesTheRightTexts) {
  auto data = std::make_shared<NewTextRowDialogData>();
  data->DialogAssetKey = "Warehouse_UpgradePopup";
  data->LeftTitleText = "Needs";
  // The first row has an icon key and the second has none, so the second must switch its icon off.
  data->LeftTextRowData = std::vector<TextRowData>{
      {.IconKey = "Icon_LevelStar_Gold",
       .TextLeft = "Player level",
       .TextRight = "12",
       .ColorStateTextRight = TextStyleStates::Error},
      {.TextLeft = "Coal", .TextRight = "40/40", .ColorStateTextRight = TextStyleStates::Normal}};
  // The title is blank, so the whole right panel is skipped, even though it is given a row below.
  data->RightTitleText = "  ";
  data->RightTextRowData = std::vector<TextRowData>{{.TextLeft = "Capacity", .TextRight = "300 > 400"}};
  data->ConfirmLabelText = "Upgrade";
  int confirmed = 0;
  data->OnConfirmAction = [&] { ++confirmed; };
  auto task = ui.dialogs.Show<NewTextRowDialog>(data);
  ui.Frames();
  auto* dialog = task.Result();
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->RowCount(), 2u);
  EXPECT_TRUE(dialog->rightTextContainer->Children().empty());
  EXPECT_EQ(dialog->Row(0)->textRight->Item().Text("textStyle"), "Error");
  EXPECT_TRUE(dialog->Row(0)->icon->Object().ActiveSelf());
  EXPECT_FALSE(dialog->Row(1)->icon->Object().ActiveSelf());
  EXPECT_EQ(dialog->Confirm(), dialog->confirmButtonWithoutIcon.Get());
  EXPECT_EQ(dialog->Confirm()->LabelText(), "Upgrade");
  dialog->Confirm()->Click();
  EXPECT_EQ(confirmed, 1);
  // The row is fetched before the dialog is hidden, since the dialog gives its rows up then. The
  // object itself lives on in the pool, where its texts must have been emptied.
  auto* first = dialog->Row(0);
  ui.dialogs.Hide();
  EXPECT_EQ(first->textLeft->Text(), "");
  EXPECT_EQ(first->textRight->Text(), "");
  EXPECT_THAT(ui.problems.Take(), IsEmpty());
}

}  // namespace
}  // namespace Tavrin::Lumex

namespace Tavrin::Lumex {
namespace {

// Notes what a button tells its activation listener, in order, so the test can also see when it
// tells nothing.
class LiftingListener final : public AUIButtonActivationListener {
 public:
  void OnElementEnabled() override { heard.push_back("enabled"); }
  void OnElementDisabled() override { heard.push_back("disabled"); }

  std::vector<std::string> heard;
};

TEST_F(DialogTest, TheOnboardingLocksEveryButtonButTheOnesItNames) {
  std::vector<std::string> log;
  auto data = Question("Sell?", &log);
  data->NegativeAction = ConfirmationDialogActionData{true, "Keep", [&] { log.push_back("keep"); }};
  auto* dialog = Open(data);
  ActionRegister actions;
  std::vector<std::string> pressed;
  // Only the address matters: it tells the register who is subscribing.
  const int onboarding = 0;
  actions.OnButtonSubscribe(&onboarding, [&](IUIAction& button) { pressed.push_back(button.Key()); });
  // The same subscriber again. The press recorded further down comes from the first listener
  // alone, so a second subscription under one address adds nothing.
  actions.OnButtonSubscribe(&onboarding, [&](IUIAction&) { pressed.push_back("second listener"); });
  auto& sell = *dialog->positiveButton;
  auto& keep = *dialog->negativeButton;
  sell.SetOnboardingKey("sell_train");
  // The button already had an action from Question that logs the same word. One press later logs
  // it once, so this trigger takes the place of the earlier action.
  sell.AddEventTrigger([&] { log.push_back("sell"); }, &actions);
  auto& lifted = sell.Object().AddBehaviour<LiftingListener>();
  sell.activationListener = lifted;
  auto& dropped = keep.Object().AddBehaviour<LiftingListener>();
  keep.activationListener = dropped;

  // Locks everything except the names listed. The button that may still be pressed hears about it
  // at once.
  actions.DisableButtons({"sell_train"});
  EXPECT_THAT(lifted.heard, ElementsAre("enabled")) << "the one button let through is lifted above the overlay";
  EXPECT_TRUE(actions.IsButtonEnabled("sell_train"));
  // The answer follows from the list of names alone, and this name is not in it.
  EXPECT_FALSE(actions.IsButtonEnabled("keep_train"));
  // A control registered under the lock takes it at once.
  keep.AddEventTrigger([&] { log.push_back("keep"); }, &actions);
  EXPECT_FALSE(keep.Control().Interactable());
  EXPECT_THAT(dropped.heard, ElementsAre("disabled"));
  // Clicked while locked, so neither its action nor the register's listener may run; only the next
  // click leaves a trace.
  keep.Click();
  sell.Click();
  EXPECT_THAT(log, ElementsAre("sell"));
  EXPECT_THAT(pressed, ElementsAre("sell_train"));

  actions.EnableButtons();
  EXPECT_TRUE(keep.Control().Interactable());
  // The action registered under the lock was kept, not dropped, and works once the lock is gone.
  keep.Click();
  EXPECT_THAT(log, ElementsAre("sell", "keep"));
  EXPECT_TRUE(actions.IsButtonEnabled("keep_train"));
  EXPECT_THAT(lifted.heard, ElementsAre("enabled")) << "the end of the lock lifts nothing";
  EXPECT_THAT(dropped.heard, ElementsAre("disabled"));
}

TEST_F(DialogTest, AButtonWhoseControlIsSwitchedDirectlyLooksTheWayItActs) {
  // No log is needed, since the button is never pressed here.
  auto* dialog = Open(Question("Sell?", nullptr));
  UIButton& sell = *dialog->positiveButton;
  // Switches the control underneath the button, not the button itself; the button's state has to
  // follow it.
  sell.Control().SetInteractable(false);
  EXPECT_EQ(sell.State(), UIButtonState::Disabled);
  sell.Control().SetInteractable(true);
  EXPECT_EQ(sell.State(), UIButtonState::Default);
  // A button that looks refused stays so either way, and one held while its request runs is left alone.
  sell.SetState(UIButtonState::DisabledWithInteraction);
  sell.Control().SetInteractable(false);
  EXPECT_EQ(sell.State(), UIButtonState::DisabledWithInteraction);
  sell.SetState(UIButtonState::Default);
  // Waiting blocks the control but must not change the state, or the button would look disabled
  // while its request runs.
  sell.SetWaiting(true);
  EXPECT_EQ(sell.State(), UIButtonState::Default);
  EXPECT_FALSE(sell.Control().Interactable());
}

}  // namespace
}  // namespace Tavrin::Lumex

namespace Tavrin::Lumex {
namespace {

TEST_F(DialogTest, TheSpeedUpDialogPricesTheTripAndStylesWhatCannotBePaid) {
  // Trip time and frame time are separate here: this clock decides how much of the journey is
  // left, while the interface's host runs the frames in which the dialog looks at it.
  ManualClock clock;
  VersionContent definitions(1);
  auto gems = std::make_shared<CurrencyDefinition>();
  gems->Id = SpeedupCurrencyId;
  gems->Asset2DKey.Asset2DKey = "Icon_Gem";
  definitions.Add(std::vector{gems});
  CurrencyCache currencies;
  // One gem short: with 95 seconds left the trip costs 4, so the price is drawn in the error
  // style.
  currencies.Get(SpeedupCurrencyId).Amount = 3;
  auto train = std::make_shared<Train>();
  train->AssigneeData = AssigneeData{};
  train->AssigneeData->TimerData.StopJourneyTime = clock.UtcNow() + TimeSpan::FromSeconds(95);

  auto data = std::make_shared<SpeedupConfirmDialogData>();
  data->Train = train;
  data->ShowAds = false;
  data->Services = {.Definitions = &definitions, .Currencies = &currencies, .Clock = &clock};
  int paid = 0;
  data->OnConfirmAction = [&] { ++paid; };
  auto task = ui.dialogs.Show<SpeedupConfirmDialog>(data);
  ui.Frames();
  auto* dialog = task.Result();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->confirmAdsButtonWithIcon->Object().ActiveSelf());
  EXPECT_EQ(dialog->speedupText->Text(), "UI/Popup/SpeedupTextNoAds");
  EXPECT_EQ(dialog->confirmButtonWithIcon->amountText->Text(), "4");
  EXPECT_EQ(dialog->confirmButtonWithIcon->iconStrokeGroup->icon->AssignedKey(), "Icon_Gem");
  EXPECT_EQ(dialog->confirmButtonWithIcon->amountText->Item().Text("textStyle"), "Error");
  // A price that cannot be paid still lets the press through, so the caller decides what to do
  // about it.
  dialog->confirmButtonWithIcon->Click();
  EXPECT_EQ(paid, 1);
  ui.dialogs.Hide();

  // The clock has not moved, so the price is still 4, and having exactly that much is enough.
  currencies.Get(SpeedupCurrencyId).Amount = 4;
  auto again = ui.dialogs.Show<SpeedupConfirmDialog>(data);
  ui.Frames();
  EXPECT_EQ(again.Result()->confirmButtonWithIcon->amountText->Item().Text("textStyle"), "Light");

  // The question closes by itself once the train has arrived.
  clock.Advance(TimeSpan::FromSeconds(94));
  ui.host.Advance(TimeSpan::FromSeconds(0.5));
  EXPECT_EQ(ui.dialogs.OpenCount(), 1u);
  clock.Advance(TimeSpan::FromSeconds(1));
  ui.host.Advance(TimeSpan::FromSeconds(0.5));
  EXPECT_EQ(ui.dialogs.OpenCount(), 0u);
}

// A button's state and colour are set from code, its own colour variant comes from its prefab: setting the state keeps
// that variant, and a colour set for a while gives it back.
TEST_F(DialogTest, TheSpeedUpDialogsButtonsKeepTheirPrefabsColourThroughStateAndColourChanges) {
  ManualClock clock;
  auto train = std::make_shared<Train>();
  train->AssigneeData = AssigneeData{};
  train->AssigneeData->TimerData.StopJourneyTime = clock.UtcNow() + TimeSpan::FromSeconds(30);
  VersionContent definitions(1);
  auto gems = std::make_shared<CurrencyDefinition>();
  gems->Id = SpeedupCurrencyId;
  gems->Asset2DKey.Asset2DKey = "Icon_Gem";
  definitions.Add(std::vector{gems});
  auto data = std::make_shared<SpeedupConfirmDialogData>();
  data->Train = train;
  // No currencies are given this time, so the dialog has to show without a balance to hold the
  // price against.
  data->Services = {.Definitions = &definitions, .Clock = &clock};
  auto task = ui.dialogs.Show<SpeedupConfirmDialog>(data);
  ui.Frames();
  auto* dialog = task.Result();
  ASSERT_NE(dialog, nullptr);
  UIButton& video = *dialog->confirmAdsButtonWithIcon;
  ASSERT_TRUE(video.Object().ActiveSelf());
  EXPECT_EQ(video.State(), UIButtonState::Default) << "no ads manager stands for a video that is ready";
  EXPECT_EQ(video.Control().Item().Text("variant"), "premium");
  EXPECT_EQ(dialog->confirmButtonWithIcon->Control().Item().Text("variant"), "premium");

  // Orange is drawn with the variant called collect, which replaces the prefab's premium until the
  // colour is given back.
  video.SetColour(ButtonColour::Orange);
  EXPECT_EQ(video.Control().Item().Text("variant"), "collect");
  // Setting a state must not touch the variant, so the borrowed colour is still there afterwards.
  video.SetState(UIButtonState::Disabled);
  EXPECT_EQ(video.Control().Item().Text("variant"), "collect");
  // Own stands for the variant the prefab came with, so the button must have remembered it through
  // both changes.
  video.SetColour(ButtonColour::Own);
  EXPECT_EQ(video.Control().Item().Text("variant"), "premium");
  EXPECT_THAT(ui.problems.Take(), IsEmpty());
}

}  // namespace
}  // namespace Tavrin::Lumex
