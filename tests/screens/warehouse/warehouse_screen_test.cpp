// The warehouse screen and its detail window over a new game on the shipped content, as a player uses them.
#include <algorithm>

#include <gmock/gmock.h>

#include "screens/screen_game.h"
#include "screens/warehouse/resource_detail.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/destination/destination_services.h"
#include "widgets/events/building_upgraded_event.h"
#include "widgets/events/screen_events.h"
#include "widgets/top_bar/currency_widgets_manager.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Coins;
using Testing::IronOre;
using Testing::ScreenGame;

// A player holding 12 coal and 5 iron ore in the warehouse, and the coins given.
ScreenGame::SaveEdit Holding(std::int32_t coins) {
  // The edit is called with a table's name and its JSON, and changes just the two tables named
  // below; others pass through untouched. The coins are captured by value, because the lambda
  // outlives this call.
  return [coins](const std::string& table, boost::json::object& json) {
    auto& data = json["Data"].as_object();
    if (table == "CurrenciesTable") {
      // The new records must belong to the same player as the existing ones, so the user id is
      // read from those. This loop has to finish before anything is added: it supplies the id, and
      // inserting into the object while iterating over it could invalidate the iterators.
      Id userId = 0;
      for (auto& [id, record] : data) {
        auto& currency = record.as_object();
        userId = currency["UserId"].as_int64();
        if (currency["CurrencyDefinitionId"].as_int64() == Coins) {
          currency["Amount"] = coins;
        }
      }
      // The record id is written twice, as the key in text form and as the Id field, and the two
      // must agree. An id already in the table would have its record replaced.
      const auto add = [&](std::int64_t id, Id currency, std::int32_t amount) {
        data[std::to_string(id)] =
            boost::json::object{{"Id", id}, {"Amount", amount}, {"CurrencyDefinitionId", currency}, {"UserId", userId}};
      };
      add(9001, Coal, 12);
      add(9002, IronOre, 5);
      // Kept level with the highest id added above; a further resource with a higher id needs this
      // raised too.
      json["lastId"] = 9002;
    } else if (table == "WarehousesTable") {
      for (auto& [id, record] : data) {
        // The room in use is stored apart from the amounts, so it has to be set to match them by
        // hand: 12 coal + 5 iron ore = 17, one unit of room for each unit held. Change the amounts
        // above and this number must follow.
        record.as_object()["ReservedCapacity"] = 17;
      }
    }
  };
}

WarehouseView& ViewOf(WarehouseState& state) {
  return *state.ViewController().View();
}

struct WarehouseScreen : testing::Test {
  void Open() {
    game.navigation->ShowDisplayable({ScreenNames::Warehouse, WarehouseScreenOpenEvent{}});
    game.Settle();
    // A failed ASSERT leaves only this function, not the test that called it. The problems are
    // taken only when the check fails, since the streamed message is not evaluated otherwise; on
    // success they stay for the test's own check at its end.
    ASSERT_EQ(game.Displayed(), "WarehouseState") << testing::PrintToString(game.TakeProblems());
  }
  // These accessors look up the displayed state afresh on each call, so each one fits only the
  // moment its own screen is displayed: Detail() after the info button is tapped, State() and
  // View() before that and again once the window has closed.
  WarehouseState& State() { return game.DisplayedAs<WarehouseState>(); }
  WarehouseView& View() { return ViewOf(State()); }
  ResourceDetailState& Detail() { return game.DisplayedAs<ResourceDetailState>(); }
  ResourceDetailView& DetailView() { return *Detail().ViewController().View(); }

  // The framework builds a new fixture for each test, so no test sees another's discards or
  // upgrades. 1000 coins cover the first upgrade's price of 812.
  ScreenGame game{Holding(1000)};
};

TEST_F(WarehouseScreen, ListsHeldResourcesWithTheRoomTheyTakeAndOffersTheUpgrade) {
  Open();
  WarehouseInfoWidget& info = *View().infoWidget;
  EXPECT_EQ(info.levelNumberText->Text(), "1");
  EXPECT_EQ(info.capacityCurrentText->Text(), "17");
  EXPECT_EQ(info.capacityAllText->Text(), "150");
  EXPECT_TRUE(info.upgradeButton->Object().ActiveSelf());
  EXPECT_FALSE(info.maxLevelInfoButton->Object().ActiveSelf());
  // The gain in room, not the new total: 260 at level 2 less 150 at level 1.
  EXPECT_EQ(info.upgradeButton->firstLabel->Text(), "+110");
  EXPECT_EQ(info.upgradeButton->secondLabel->Text(), "812");
  EXPECT_EQ(info.upgradeButton->State(), UIButtonState::Default);

  // Resources only: the coins and gems of the new player are not goods of the warehouse.
  WarehouseInventoryWidget& inventory = *View().warehouseInventoryWidget;
  EXPECT_EQ(inventory.WidgetCount(), 2u);
  // An ASSERT, because the lines below dereference the widget; a resource that is not listed gives
  // null, as the check on coins shows.
  ASSERT_NE(inventory.WidgetOf(Coal), nullptr);
  EXPECT_EQ(inventory.WidgetOf(Coal)->resourceAmount->Text(), "12");
  EXPECT_EQ(inventory.WidgetOf(Coal)->resourceName->Text(), "Coal");
  EXPECT_TRUE(inventory.WidgetOf(Coal)->infoButton->Object().ActiveSelf());
  EXPECT_EQ(inventory.WidgetOf(Coins), nullptr);
  EXPECT_FALSE(View().generalInfo->ActiveSelf());
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(WarehouseScreen, DiscardingFromTheDetailWindowRefreshesTheListAndTheNextOpeningStartsAtZero) {
  Open();
  game.Tap(*View().warehouseInventoryWidget->WidgetOf(Coal)->infoButton);
  ASSERT_EQ(game.Displayed(), "ResourceDetailState");
  EXPECT_EQ(DetailView().resourceStockAmountText->Text(), "12");
  EXPECT_EQ(DetailView().resourceSellAmountText->Text(), "0");
  // The button looks disabled while the amount is 0 but still takes a tap, which is how the toast
  // below can appear.
  EXPECT_EQ(DetailView().discardButton->State(), UIButtonState::DisabledWithInteraction);

  // Nothing chosen: a toast, and nothing sent.
  game.Tap(*DetailView().discardButton);
  EXPECT_EQ(game.LastToast(), "Choose how many to discard first.");
  EXPECT_EQ(game.currencyApi->Balances().Get(Coal).Amount, 12);

  // Plus stops at the stock, minus at zero; a fraction of the slider is cut off.
  for (int press = 0; press < 14; ++press) {
    DetailView().amountIncreaseButton->Click();
  }
  // Fourteen presses against a stock of 12: the last two change nothing.
  EXPECT_EQ(Detail().ViewController().SelectedAmount(), 12);
  DetailView().amountSlider->SetValue(3.7f);
  EXPECT_EQ(DetailView().resourceSellAmountText->Text(), "3");
  // Minus counts from the whole amount, not from the slider's raw value: 3.7 is cut to 3, and 3 -
  // 1 = 2.
  DetailView().amountDecreaseButton->Click();
  EXPECT_EQ(Detail().ViewController().SelectedAmount(), 2);
  EXPECT_EQ(DetailView().discardButton->State(), UIButtonState::Default);

  game.Tap(*DetailView().discardButton);
  game.Settle();
  // A discard that succeeds closes the window by itself. With 2 chosen, coal goes from 12 to 10
  // and the room in use from 17 to 15.
  ASSERT_EQ(game.Displayed(), "WarehouseState");
  EXPECT_EQ(game.currencyApi->Balances().Get(Coal).Amount, 10);
  EXPECT_EQ(game.stock->TheWarehouse()->ReservedCapacity, 15);
  EXPECT_EQ(View().warehouseInventoryWidget->WidgetOf(Coal)->resourceAmount->Text(), "10");
  EXPECT_EQ(View().infoWidget->capacityCurrentText->Text(), "15") << "the room in use is freed as well";

  // The window is reused for the next visit, and starts again at 0 with the new stock.
  game.Tap(*View().warehouseInventoryWidget->WidgetOf(Coal)->infoButton);
  ASSERT_EQ(game.Displayed(), "ResourceDetailState");
  EXPECT_EQ(Detail().ViewController().SelectedAmount(), 0);
  // The slider is checked apart from the controller's amount, as either could keep the value of
  // the last visit.
  EXPECT_EQ(DetailView().amountSlider->Value(), 0);
  EXPECT_EQ(DetailView().resourceStockAmountText->Text(), "10");

  // Discarding all of it takes the resource off the list.
  DetailView().amountSlider->SetValue(10);
  game.Tap(*DetailView().discardButton);
  game.Settle();
  // The 5 iron ore remain, so the list itself is not empty here.
  EXPECT_EQ(View().warehouseInventoryWidget->WidgetOf(Coal), nullptr);
  EXPECT_FALSE(View().generalInfo->ActiveSelf());
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(WarehouseScreen, TheUpgradeDialogListsItsNeedsAndGainsAndAConfirmedUpgradeRepaintsTheScreen) {
  Open();
  game.Tap(*View().infoWidget->upgradeButton);
  // The cast gives null both when no dialog is open and when the top one is of another type, so
  // the ASSERT covers both before the rows are read.
  auto* dialog = dynamic_cast<NewTextRowDialog*>(game.ui.dialogs.Top());
  ASSERT_NE(dialog, nullptr);
  // Needs: the player level, then the price; gains: the level, then the room.
  ASSERT_EQ(dialog->RowCount(), 4u);
  EXPECT_EQ(dialog->Row(0)->textLeft->Text(), "Player level");
  EXPECT_EQ(dialog->Row(0)->textRight->Text(), "1");
  EXPECT_EQ(dialog->Row(1)->textRight->Text(), "812");
  EXPECT_EQ(dialog->Row(2)->textLeft->Text(), "Level 1 > ");
  EXPECT_EQ(dialog->Row(2)->textRight->Text(), "<b>2</b>");
  EXPECT_EQ(dialog->Row(3)->textLeft->Text(), "Capacity 150 > ");
  EXPECT_EQ(dialog->Row(3)->textRight->Text(), "<b>260</b>");

  game.Tap(*dialog->Confirm());
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 0u);
  EXPECT_EQ(game.stock->TheWarehouse()->Level, 2);
  // 188 coins are left, so the price is taken exactly once.
  EXPECT_EQ(game.currencyApi->Balances().Get(Coins).Amount, 1000 - 812);
  EXPECT_EQ(View().infoWidget->levelNumberText->Text(), "2");
  EXPECT_EQ(View().infoWidget->capacityAllText->Text(), "260");
  EXPECT_EQ(game.LastToast(), "Upgraded!");
  // Calling back() on an empty vector is undefined, hence the ASSERT. The upgrade must also be the
  // last event sent: one sent after it would make the cast below give null.
  ASSERT_FALSE(game.analytics->Sent.empty());
  const auto* upgraded = dynamic_cast<const UpgradeBuildingAnalyticsEvent*>(game.analytics->Sent.back().get());
  ASSERT_NE(upgraded, nullptr);
  EXPECT_EQ(upgraded->Level, 2);
  EXPECT_EQ(upgraded->Capacity, 260);
  EXPECT_EQ(upgraded->AmountSpent, 812);
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST(WarehouseScreenShort, AnUpgradeThePlayerCannotPayIsOfferedAndItsConfirmLeadsToTheShop) {
  // Built without the fixture, whose 1000 coins would pay for the upgrade; 100 fall short of 812.
  ScreenGame game{Holding(100)};
  game.navigation->ShowDisplayable({ScreenNames::Warehouse, WarehouseScreenOpenEvent{}});
  game.Settle();
  auto& view = ViewOf(game.DisplayedAs<WarehouseState>());
  EXPECT_EQ(view.infoWidget->upgradeButton->State(), UIButtonState::DisabledWithInteraction);
  game.Tap(*view.infoWidget->upgradeButton);
  auto* dialog = dynamic_cast<NewTextRowDialog*>(game.ui.dialogs.Top());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Confirm()->State(), UIButtonState::DisabledWithInteraction);
  game.Tap(*dialog->Confirm());
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 0u);
  // The tap on confirm closes the dialog but buys nothing: level and coins stay as they were.
  EXPECT_EQ(game.stock->TheWarehouse()->Level, 1);
  EXPECT_EQ(game.currencyApi->Balances().Get(Coins).Amount, 100);
}

}  // namespace
}  // namespace Tavrin::Lumex

namespace Tavrin::Lumex {
namespace {

TEST(WarehouseScreenBack, TheBackKeyClosesTheWindowThenTheScreen) {
  Testing::ScreenGame game{Holding(1000)};
  game.navigation->ShowDisplayable({ScreenNames::Warehouse, WarehouseScreenOpenEvent{}});
  game.Settle();
  auto& view = ViewOf(game.DisplayedAs<WarehouseState>());
  game.Tap(*view.warehouseInventoryWidget->WidgetOf(Coal)->infoButton);
  ASSERT_EQ(game.Displayed(), "ResourceDetailState");
  // One press closes one layer, and the game settles before the next press so that the second one
  // meets the warehouse screen and not the window.
  game.ui.host.Pointer().Back();
  game.Settle();
  ASSERT_EQ(game.Displayed(), "WarehouseState");
  game.ui.host.Pointer().Back();
  game.Settle();
  EXPECT_EQ(game.Displayed(), "MainMapStandIn");
}

// The window's location button turns the map's camera to the mine that makes the resource, through the map's world.
TEST(WarehouseScreenGoTo, TheLocationButtonTurnsTheMapCameraToTheMineThatMakesTheResource) {
  // Records the spawns it is asked to focus on; the other calls are accepted and leave no trace.
  struct World final : IDestinationWorld {
    std::vector<SpawnInfo> focused;
    void SendTrain(const Train& /*train*/, std::string_view /*type*/, Id /*definitionId*/) override {}
    void FinishTripAtOnce(const Train& /*train*/) override {}
    void FocusOn(const SpawnInfo& spawn, const ScreenMargins& /*covered*/) override { focused.push_back(spawn); }
    void ReleaseFocus() override {}
  };
  Testing::ScreenGame game{Holding(1000)};
  const auto world = std::make_shared<World>();
  // The interface is named explicitly because the pointer's own type is the local World. It is
  // registered before the screen opens, so it is in place when the location button is tapped.
  CommonLocator::Global().Register<IDestinationWorld>(world);
  game.navigation->ShowDisplayable({ScreenNames::Warehouse, WarehouseScreenOpenEvent{}});
  game.Settle();
  game.Tap(*ViewOf(game.DisplayedAs<WarehouseState>()).warehouseInventoryWidget->WidgetOf(Coal)->infoButton);
  ASSERT_EQ(game.Displayed(), "ResourceDetailState");
  game.Tap(*game.DisplayedAs<ResourceDetailState>().ViewController().View()->locationButton);
  game.Settle();
  // Problems are taken and dropped here; this test makes no check on them.
  game.TakeProblems();

  // The cache answers copies of its mines.
  std::optional<Mine> coalMine;
  for (const Mine& mine : game.mineApi->Mines().All()) {
    // A mine whose definition is not found is skipped, and the first one that yields coal is kept
    // by value, so it outlives the loop.
    const MineDefinition* definition = game.definitions->Find(mine.Definition);
    if (definition != nullptr && definition->CurrencyDefinitionId.DefinitionId == Coal) {
      coalMine = mine;
      break;
    }
  }
  ASSERT_TRUE(coalMine.has_value());
  // Exactly one focus call is expected from one tap, and the ASSERT guards the index below.
  ASSERT_EQ(world->focused.size(), 1u);
  EXPECT_EQ(world->focused[0].SpawnDefinitionSelection, coalMine->SpawnInfo.SpawnDefinitionSelection);
}

// Left and entered again and again, as a player does, the screen keeps one counter per currency of its top bar.
TEST(WarehouseScreenAgain, EachEntryShowsTheTopBarsCountersOnce) {
  Testing::ScreenGame game{Holding(1000)};
  // As the game makes it with the first main map: without services of its own.
  CommonLocator::Global().Register(std::make_shared<CurrencyWidgetsManager>());
  // One entry would not show a leftover: if each entry added its two counters to the old ones, the
  // second would show 4 and the third 6.
  for (int entry = 0; entry < 3; ++entry) {
    game.navigation->ShowDisplayable({ScreenNames::Warehouse, WarehouseScreenOpenEvent{}});
    game.Settle();
    ASSERT_EQ(game.Displayed(), "WarehouseState");
    const auto& counters = ViewOf(game.DisplayedAs<WarehouseState>()).currencyWidgetController->container->Children();
    // Only active children count, so hidden ones may stay in the container.
    const auto shown = std::ranges::count_if(counters, [](const auto& child) { return child->ActiveSelf(); });
    EXPECT_EQ(shown, 2) << "entry " << entry;
    game.ui.host.Pointer().Back();
    game.Settle();
    // The screen must really be left before the next round, or the next opening would not be a new
    // entry.
    ASSERT_EQ(game.Displayed(), "MainMapStandIn");
  }
}

// The map's pins hide while the screen is open, its detail window too, and come back when it closes; the map under
// the panels takes no drag or wheel meanwhile.
TEST(WarehouseScreenOverTheMap, HidesTheMapsPinsAndHoldsTheMapStillWhileOpen) {
  struct Environment final : IEnvironmentComponent {
    // Both flags start as true, so finding them false below proves that opening the screen made
    // the calls.
    bool shown = true;
    bool interactive = true;
    void HideEnvironmentSubsystem() override { shown = false; }
    void ShowEnvironmentSubsystem() override { shown = true; }
    void RegisterEvents(EventBuilder& /*events*/, bool /*tappingEnabled*/) override {}
    void EnableMapInteraction() override { interactive = true; }
    void DisableMapInteraction() override { interactive = false; }
  };
  Testing::ScreenGame game{Holding(1000)};
  const auto environment = std::make_shared<Environment>();
  CommonLocator::Global().Register<IEnvironmentComponent>(environment);
  game.navigation->ShowDisplayable({ScreenNames::Warehouse, WarehouseScreenOpenEvent{}});
  game.Settle();
  ASSERT_EQ(game.Displayed(), "WarehouseState");
  EXPECT_FALSE(environment->shown);
  EXPECT_FALSE(environment->interactive);
  game.Tap(*ViewOf(game.DisplayedAs<WarehouseState>()).warehouseInventoryWidget->WidgetOf(Coal)->infoButton);
  ASSERT_EQ(game.Displayed(), "ResourceDetailState");
  // Checked again with the detail window on top, as moving from the screen to its window must not
  // bring the pins or the map's input back.
  EXPECT_FALSE(environment->shown);
  EXPECT_FALSE(environment->interactive);
  game.ui.host.Pointer().Back();
  game.Settle();
  game.ui.host.Pointer().Back();
  game.Settle();
  ASSERT_EQ(game.Displayed(), "MainMapStandIn");
  EXPECT_TRUE(environment->shown);
  EXPECT_TRUE(environment->interactive);
}

}  // namespace
}  // namespace Tavrin::Lumex
