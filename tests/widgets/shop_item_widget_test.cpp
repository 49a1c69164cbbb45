/*
 * Checks a shop item from its model to its widget: the buy button for each way of selling, the
 * countdown, the purchase question and the scrolling that brings an item into view. Most tests
 * build a `StoreItemModel`, hand it to one reused widget through `Setup`, run frames and then take
 * the task's result before reading labels. Time comes from a manual clock, so an item ends only
 * when a test moves the clock or the item's end time.
 */
#include "widgets/shop/shop_item_widget.h"

#include <gmock/gmock.h>

#include "engine/scene/scene_object.h"
#include "support/interface_fixture.h"
#include "support/temporary_folder.h"
#include "widgets/formatting.h"

namespace Tavrin::Lumex {
namespace {

using testing::IsEmpty;

constexpr Id Gems = 9;

struct ShopItemTest : testing::Test {
  ShopItemTest() {
    ui.catalog.AddFolder(Tavrin::Testing::FixtureFolder() / "widgets" / "fixtures");
    CurrencyDefinition gems;
    gems.Id = Gems;
    gems.Name = "Gems";
    gems.Asset2DKey.Asset2DKey = "Icon_Gem";
    definitions.Put(gems);
  }

  // Builds a definition and an item whose availability is worked out from the clock's present
  // time. The model holds only a plain pointer to the definition, so `kept` owns it for the length
  // of the test. `lastItem` is the very item in the model, which lets a test alter its
  // availability after the model has been returned.
  StoreItemModel Model(StoreItemPriceType type, StoreAvailabilityDefinition availability = {}) {
    auto definition = std::make_shared<StoreItemDefinition>();
    definition->Id = 201;
    definition->Name = "CoinsSmall";
    definition->ItemNameKey = "UI/Store/Item/CoinsSmall";
    definition->IconSprite.Asset2DKey = "Icon_Coins_Pile";
    definition->PriceType = type;
    // Every model carries the price of 20 gems, whatever its type, so the table also shows that
    // the amount appears only on an item sold for in-game currency.
    definition->Prices = {{MakeTransaction(Gems, 20)}};
    definition->AvailabilityDefinition = availability;
    kept.push_back(definition);
    auto item = std::make_shared<StoreItem>();
    item->Availability = StoreRules::NewAvailability(*definition, clock.UtcNow());
    lastItem = item;
    return StoreItemModel{.Definition = definition.get(), .Item = item};
  }

  // Makes the widget at the first call and returns the same one after that. Each later `Setup`
  // therefore has to overwrite whatever the item before it left on the button, the note and the
  // timer.
  ShopItemWidget& Widget() {
    if (!widget) {
      widget = &ui.loop.Instantiate("Shop_Item", &ui.canvas).Require<ShopItemWidget>();
      ui.Frames();
    }
    return *widget;
  }

  Testing::Interface ui;
  ManualClock clock;
  DefinitionSet definitions;
  std::vector<std::shared_ptr<StoreItemDefinition>> kept;
  // Holds pointers to the fixture's definitions and clock, so advancing `clock` is seen by a
  // widget that is already set up.
  ShopItemServices services{.Definitions = &definitions, .Clock = &clock};
  DispatcherThreading mainThread;
  EventBuilder bus{mainThread};
  ShopItemWidget* widget = nullptr;
  std::shared_ptr<StoreItem> lastItem;
};

TEST_F(ShopItemTest, TheBuyButtonSaysHowTheItemIsSoldAndTakesNoTapWhereItCannotBeBought) {
  struct Case {
    StoreItemModel Model;
    BuySectionKind Kind;
    std::string Caption;
    std::string Amount;
    UIButtonState State;
    bool Note;
  };
  StoreItemModel soldOut = Model(StoreItemPriceType::InGame, {.LimitedCount = 1});
  // This has to come before the next call to `Model`, which points `lastItem` at another item.
  lastItem->Availability.RemainingCount = 0;
  StoreItemModel ended = Model(StoreItemPriceType::InGame, {.DurationInSeconds = 60});
  // The item was made with 60 seconds to run; its end is moved to one second before the clock's
  // time, so it has expired without the clock being advanced.
  lastItem->Availability.EndTime = clock.UtcNow() - TimeSpan::FromSeconds(1);
  StoreItemModel sold = Model(StoreItemPriceType::InApp);
  // Only this in-app item gets a product, and its price text becomes the caption as it stands. The
  // in-app case without one falls to `NotSoldHere`.
  sold.IAPProduct = StoreProduct{.Id = "gems", .Price = "$1.99"};
  const Case cases[] = {
      {soldOut, BuySectionKind::Claimed, ShopTexts::Claimed, "", UIButtonState::Disabled, false},
      {ended, BuySectionKind::Expired, ShopTexts::Expired, "", UIButtonState::Disabled, false},
      {Model(StoreItemPriceType::Video), BuySectionKind::Video, ShopTexts::WatchAd, "", UIButtonState::Default, false},
      {Model(StoreItemPriceType::Free), BuySectionKind::Free, ShopTexts::Free, "", UIButtonState::Default, false},
      {sold, BuySectionKind::InApp, "$1.99", "", UIButtonState::Default, false},
      // Without the store's product, as on this computer, money buys nothing.
      {Model(StoreItemPriceType::InApp), BuySectionKind::NotSoldHere, ShopTexts::NotSoldHere, "",
       UIButtonState::Disabled, true},
      {Model(StoreItemPriceType::InGame), BuySectionKind::InGame, "", "20", UIButtonState::Default, false},
  };
  for (const Case& each : cases) {
    auto task = Widget().Setup(each.Model, &bus, services);
    // Frames must run between starting the setup and taking its result, as the task is finished by
    // the loop.
    ui.Frames();
    task.Result();
    const BuySection& section = *Widget().buySection;
    // Names the failing case by its caption, since all the cases share the same expectations.
    SCOPED_TRACE(section.BuyButton().LabelText());
    EXPECT_EQ(section.Kind(), each.Kind);
    EXPECT_EQ(section.BuyButton().LabelText(), each.Caption);
    EXPECT_EQ(section.BuyButton().amountText->Text(), each.Amount);
    EXPECT_EQ(section.BuyButton().State(), each.State);
    EXPECT_EQ(section.noteText->Object().ActiveSelf(), each.Note);
  }
  // The price shows its currency's icon.
  EXPECT_EQ(Widget().buySection->BuyButton().iconStrokeGroup->icon->AssignedKey(), "Icon_Gem");
  // The expected text is the item's name key unchanged, so the label shows the key itself in this
  // interface.
  EXPECT_EQ(Widget().itemName->Text(), "UI/Store/Item/CoinsSmall");
  EXPECT_THAT(ui.problems.Take(), IsEmpty());
}

TEST_F(ShopItemTest, AnItemThatEndsCountsDownAndItsButtonTurnsToEndedWhenItDoes) {
  auto task = Widget().Setup(Model(StoreItemPriceType::InGame, {.DurationInSeconds = 90}), &bus, services);
  ui.Frames();
  task.Result();
  // This reference is used until the end of the test, across a second `Setup`, which works because
  // `Widget()` keeps returning the same object.
  TimerSection& timer = *Widget().timerSection;
  EXPECT_TRUE(timer.timerGroup->ActiveSelf());
  EXPECT_EQ(timer.timerText->Text(), ShopTexts::EndsIn + std::string(" ") + FormatTimer(TimeSpan::FromSeconds(90)));
  // One second past the 90 the item had, so the next tick finds it ended.
  clock.Advance(TimeSpan::FromSeconds(91));
  // The tick is called by hand and is a task like `Setup`: advancing the clock alone has not yet
  // changed the button.
  auto tick = Widget().OnTimerTick();
  ui.Frames();
  tick.Result();
  EXPECT_EQ(Widget().buySection->Kind(), BuySectionKind::Expired);
  EXPECT_EQ(Widget().buySection->BuyButton().State(), UIButtonState::Disabled);

  // An item sold for ever has no timer; the time alone leaves the state text out.
  timer.showTimeOnly = true;
  // With `showTimeOnly` set, the caption passed here is dropped and only the formatted 30 seconds
  // remain.
  timer.SetupTimerSection(TimeSpan::FromSeconds(30), "Ends in", true, nullptr);
  EXPECT_EQ(timer.timerText->Text(), FormatTimer(TimeSpan::FromSeconds(30)));
  auto forever = Widget().Setup(Model(StoreItemPriceType::InGame), &bus, services);
  ui.Frames();
  forever.Result();
  EXPECT_FALSE(timer.timerGroup->ActiveSelf());
}

TEST_F(ShopItemTest, TheQuestionBeforeAPurchaseAnswersYesNoAndNoWhenClosed) {
  const StoreItemModel item = Model(StoreItemPriceType::InGame);
  // Opens the question and returns its unfinished answer together with the dialog now on top. The
  // dialog is null if nothing is open or if the top one is of another type, so each use asserts on
  // it before clicking.
  const auto ask = [&] {
    auto asked = AskToConfirmPurchase(&ui.dialogs, services, item, 0);
    ui.Frames();
    auto* dialog = dynamic_cast<ConfirmationDialog*>(ui.dialogs.Top());
    return std::pair{std::move(asked), dialog};
  };
  auto [yes, first] = ask();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->positiveButton->LabelText(), ShopTexts::Buy);
  first->positiveButton->Click();
  ui.Frames();
  EXPECT_TRUE(yes.Result());
  // The dialog must be closed as well as answered, or the next question would open above it.
  EXPECT_EQ(ui.dialogs.OpenCount(), 0u);

  auto [no, second] = ask();
  ASSERT_NE(second, nullptr);
  second->negativeButton->Click();
  ui.Frames();
  EXPECT_FALSE(no.Result());

  auto [closed, third] = ask();
  ASSERT_NE(third, nullptr);
  // Closing counts as an answer: the task finishes with false and is not left waiting.
  third->cancel->Click();
  ui.Frames();
  EXPECT_FALSE(closed.Result());
  EXPECT_EQ(ui.dialogs.OpenCount(), 0u);
}

TEST_F(ShopItemTest, FocusingCentresTheItemClampedToTheContentAndEasesThereWhenAsked) {
  SceneObject& scrollObject = ui.loop.Instantiate("ShopScrollFixture", &ui.canvas);
  ui.Frames();
  auto& scroll = scrollObject.Require<ScrollView>();
  // Finds a box by its name in the fixture layout; the result is dereferenced unchecked, so only
  // boxes the layout holds may be asked for.
  const auto box = [&](int index) -> SceneObject& {
    return *scrollObject.FindDescendant("box" + std::to_string(index));
  };
  // The content is 1600 wide in a view of 600: box 4's centre, at 900, stands in the middle at 600 of 1000.
  ScrollViewFocusFunctions::FocusOnItem(scroll, box(4));
  EXPECT_NEAR(scroll.NormalizedPosition().x, 0.6f, 1e-4);
  // A box whose centre lies less than 300, half the view, from an end of the content cannot be
  // centred. The offset it would need is below 0 or above 1000, so the position is held at 0 for
  // the first box and at 1 for the last.
  ScrollViewFocusFunctions::FocusOnItem(scroll, box(0));
  EXPECT_NEAR(scroll.NormalizedPosition().x, 0.0f, 1e-4);
  ScrollViewFocusFunctions::FocusOnItem(scroll, box(7));
  EXPECT_NEAR(scroll.NormalizedPosition().x, 1.0f, 1e-4);

  // This overload moves over several frames, starting from the 1.0 that box 7 left behind. With
  // five ninths of the way to 0.6 covered after ten frames, the position is about 0.78, which lies
  // between the two bounds below.
  auto moving = ScrollViewFocusFunctions::FocusOnItem(&ui.loop, Ref<ScrollView>(&scroll), Ref<SceneObject>(&box(4)), 2);
  ui.Frames(10);
  // A third of the way in time, the eased position has gone five ninths of the way.
  EXPECT_GT(scroll.NormalizedPosition().x, 0.6f);
  EXPECT_LT(scroll.NormalizedPosition().x, 1.0f);
  // Forty frames in all, beyond the thirty that the whole movement takes, so it has come to rest
  // exactly on its target.
  ui.Frames(30);
  moving.Result();
  EXPECT_NEAR(scroll.NormalizedPosition().x, 0.6f, 1e-4);
}

}  // namespace
}  // namespace Tavrin::Lumex
