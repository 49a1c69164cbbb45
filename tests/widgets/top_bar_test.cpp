/*
 * Runs the top bar's currency and warehouse lists through one manager, over balances and
 * definitions held in memory, and checks the texts, counters, positions and events that come out.
 * The fixture registers both lists of one panel and gives the manager pointers to its own members,
 * so a test changes a balance or the stock and calls Refresh to see the effect. Tasks are read
 * after frames have run, and counters move only as the host's time advances. The last two tests
 * ask the manager where a currency should fly and build reward flights from the answers.
 */
#include <gmock/gmock.h>

#include "kernel/log/log.h"
#include "support/interface_fixture.h"
#include "support/temporary_folder.h"
#include "widgets/events/screen_events.h"
#include "widgets/top_bar/currency_widgets_manager.h"
#include "widgets/top_bar/particle_manager_helper.h"
#include "widgets/top_bar/warehouse_widget.h"

namespace Tavrin::Lumex {
namespace {

constexpr Id Gems = 9;
constexpr Id Coins = 10;
constexpr Id Coal = 101;
constexpr Id Iron = 102;
constexpr Id MythicGears = 46;

// Only coins and gems get an icon of their own; any other id, iron and the gears included, takes
// the coal icon, so these tests cannot tell those apart by icon.
CurrencyDefinition Definition(Id id, std::string name, int weight, CurrencyType type = CurrencyType::Currency) {
  CurrencyDefinition definition;
  definition.Id = id;
  definition.Name = std::move(name);
  definition.Weight = weight;
  definition.Type = type;
  definition.Asset2DKey.Asset2DKey = id == Coins ? "Icon_Coins" : id == Gems ? "Icon_Gem" : "Icon_Rsc_Coal";
  return definition;
}

// What the top bar's lists fire.
struct Opened {
  void OnShop(const ShopScreenOpenEvent& event) { shops.push_back(event.ScreenType); }
  void OnWarehouse(const WarehouseScreenOpenEvent& /*event*/) { ++warehouses; }
  std::vector<std::string> shops;
  int warehouses = 0;
};

struct TopBarTest : testing::Test {
  TopBarTest() {
    ui.catalog.AddFolder(Tavrin::Testing::FixtureFolder() / "widgets" / "fixtures");
    definitions.Put(Definition(Coins, "Coins", 100));
    definitions.Put(Definition(Gems, "Gems", 90));
    definitions.Put(Definition(MythicGears, "Gears Mythic", 50));
    definitions.Put(Definition(Coal, "Coal", 10, CurrencyType::Resource));
    definitions.Put(Definition(Iron, "Iron", 20, CurrencyType::Resource));
    // The capacity of 300 is the base that the warehouse bar divides by; a capacity bonus is added
    // on top, so a bonus of 100 gives 400.
    stock.TheWarehouse() = std::make_shared<Warehouse>(Warehouse{.ResourceCapacity = 300});
    balances.Get(Coins).Amount = 12450;
    events.AddListener(opened, &Opened::OnShop);
    events.AddListener(opened, &Opened::OnWarehouse);
    auto& panel = ui.loop.Instantiate("TopBarPanel", &ui.canvas);
    currencies = panel.Child("CurrencyWidgets")->Get<CurrencyInteractiveWidgetController>();
    warehouse = panel.Child("WarehouseWidgets")->Get<WarehouseWidgetController>();
    manager.RegisterWidgetController(*warehouse, events);
    manager.RegisterWidgetController(*currencies, events);
    ui.Frames();
  }

  // The refresh runs detached and the frames let it get its work done. A counter that counts up is
  // not finished by then: its label still shows the old amount until the host's time is advanced.
  void Refresh() {
    Detach(manager.Refresh());
    ui.Frames();
  }

  // The amounts shown, in the order the counters stand.
  static std::vector<std::string> Shown(const WidgetController& list) {
    // An inactive widget gives "hidden" instead of its text, so one comparison covers order,
    // amounts and visibility together.
    std::vector<std::string> texts;
    for (const auto* widget : list.Widgets()) {
      texts.push_back(widget->Object().ActiveSelf() ? widget->amount->Text() : "hidden");
    }
    return texts;
  }

  std::string Held() const { return warehouse->progressBarAmount->firstText->Text(); }

  Testing::Interface ui;
  DefinitionSet definitions;
  CurrencyCache balances;
  ClientStock stock{balances, definitions};
  // The manager's callback reads this member through the fixture at each call, so a test can
  // replace it midway without building the manager again.
  std::function<bool(std::int32_t)> tutorialBefore = [](std::int32_t) { return false; };
  // The manager is given addresses of the members above, so they have to be declared before it:
  // they are then constructed first and destroyed after it.
  CurrencyWidgetsManager manager{
      {.Balances = &balances,
       .Stock = &stock,
       .Definitions = &definitions,
       .Pool = &ui.pool,
       .IsOnboardingInProgress = [this](std::int32_t step) { return tutorialBefore(step); }}};
  DispatcherThreading mainThread;
  EventBuilder events{mainThread};
  Opened opened;
  CurrencyInteractiveWidgetController* currencies = nullptr;
  WarehouseWidgetController* warehouse = nullptr;
};

TEST_F(TopBarTest, FillsEachCurrencyOnceInWeightOrderAndCountsFromWhatWasLastShown) {
  Refresh();
  // Gems weigh less than coins; the coins named twice show once, gems without a balance show 0, and the id without a
  // definition is left out with an error.
  EXPECT_THAT(Shown(*currencies), testing::ElementsAre("0", "12450"));
  EXPECT_THAT(ui.problems.Take(), testing::Contains(testing::HasSubstr("Could not find currency definition with id")));

  // A balance that rose while no list showed it counts up from the old amount.
  manager.Clear();
  balances.Get(Coins).Amount = 12500;
  Refresh();
  EXPECT_THAT(Shown(*currencies), testing::ElementsAre("0", "12450"));
  // The label still read 12450 straight after the refresh because a count-up pauses before it
  // moves. Three seconds cover both the pause and the run.
  ui.host.Advance(TimeSpan::FromSeconds(3));
  EXPECT_THAT(Shown(*currencies), testing::ElementsAre("0", "12500"));

  // A currency added at run time is appended; taking it away again removes its counter.
  currencies->SetDynamicCurrency({MythicGears});
  Refresh();
  EXPECT_THAT(Shown(*currencies), testing::ElementsAre("0", "12500", "0"));
  // Adding is followed by a refresh before the counter is read, but the removal has to hold at
  // once, with no refresh or frame in between.
  currencies->SetDynamicCurrency({});
  EXPECT_FALSE(currencies->ContainsWidget(MythicGears));
}

TEST_F(TopBarTest, ATapOpensTheShopTabThatSellsTheCurrencyOrElseTheWarehouse) {
  // "Gem" and "Gems" are separate names with different results. The fixture's definition is named
  // "Gems", which is why the tap on it further down counts as a warehouse opening and not as a
  // shop one.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Coins", "Gold"},          {"Gem", "Gems"},         {"Keys", "Gacha"}, {"Train Ticket", "Gacha"},
      {"Gears Mythic", "Offers"}, {"Gears Rare", "Gacha"}, {"Gems", ""},      {"Coal", ""}};
  for (const auto& [name, tab] : cases) {
    EXPECT_EQ(CurrencyInteractiveWidgetController::ShopTabOf(name), tab) << name;
  }

  Refresh();
  // As long as the callback answers true for step 58, a tap on the coins must open no shop. The
  // later check for a single "Gold" also shows that this tap was dropped and not kept for
  // afterwards.
  tutorialBefore = [](std::int32_t step) { return step == 58; };
  currencies->Widget(Coins)->Object().Get<CurrencyInteractiveWidget>()->button->Click();
  EXPECT_THAT(opened.shops, testing::IsEmpty());

  tutorialBefore = [](std::int32_t) { return false; };
  currencies->Widget(Coins)->Object().Get<CurrencyInteractiveWidget>()->button->Click();
  currencies->Widget(Gems)->Object().Get<CurrencyInteractiveWidget>()->button->Click();
  EXPECT_THAT(opened.shops, testing::ElementsAre("Gold"));
  EXPECT_EQ(opened.warehouses, 1);
}

TEST_F(TopBarTest, TheWarehouseShowsHeldAndIncomingUnitsAndTheResourcesHeld) {
  stock.TheWarehouse()->ReservedCapacity = 5;
  Refresh();
  EXPECT_EQ(Held(), "0<color=#149B1F> (+5)</color>");
  EXPECT_EQ(warehouse->progressBarAmount->secondText->Text(), "300");
  EXPECT_FLOAT_EQ(warehouse->progressBarAmount->progressBar->Value(), 5.0f / 300);
  EXPECT_TRUE(warehouse->emptyText->ActiveSelf());

  // The reserved capacity includes the units already held. Here 40 + 160 = 200 are held and 200
  // reserved, so nothing is incoming and the suffix disappears; before, 5 reserved with 0 held
  // gave "(+5)". The bar shows reserved over capacity, 200 / (300 + 100) = 0.5.
  balances.Get(Iron).Amount = 40;
  balances.Get(Coal).Amount = 160;
  stock.TheWarehouse()->ReservedCapacity = 200;
  stock.SetCapacityBonus(100);
  Refresh();
  EXPECT_EQ(Held(), "200");
  EXPECT_EQ(warehouse->progressBarAmount->secondText->Text(), "400");
  EXPECT_FLOAT_EQ(warehouse->progressBarAmount->progressBar->Value(), 0.5f);
  EXPECT_FALSE(warehouse->emptyText->ActiveSelf());
  // Coal stands first because lists are ordered by rising weight, 10 before 20, and not by amount
  // or by the order in which the balances were set.
  EXPECT_THAT(Shown(*warehouse), testing::ElementsAre("160", "40"));

  // Spent down to nothing, iron loses its counter; earned again, it comes after coal.
  balances.Get(Iron).Amount = 0;
  Refresh();
  EXPECT_FALSE(warehouse->ContainsWidget(Iron));
  balances.Get(Iron).Amount = 3;
  Refresh();
  ui.host.Advance(TimeSpan::FromSeconds(1.5));
  EXPECT_THAT(Shown(*warehouse), testing::ElementsAre("160", "3"));

  // However often it was filled, one tap opens the warehouse screen once.
  warehouse->warehouseBtn->Click();
  EXPECT_EQ(opened.warehouses, 1);

  // Cleared, the widget hides until its next fill.
  manager.Clear();
  EXPECT_FALSE(warehouse->Object().ActiveSelf());
  Refresh();
  EXPECT_TRUE(warehouse->Object().ActiveSelf());
  EXPECT_THAT(ui.problems.Take(), testing::Contains(testing::HasSubstr("555")));
}

TEST_F(TopBarTest, ACollapsedWarehouseStopsItsAnimatorUnlessOpenedAgain) {
  warehouse->Open();
  EXPECT_TRUE(warehouse->IsShown());
  ui.Frames(4);
  // The panel's own control collapses it.
  warehouse->collapseButton->Click();
  EXPECT_FALSE(warehouse->IsShown());
  ui.host.Advance(TimeSpan::FromSeconds(5));
  warehouse->Open();
  // Together with the 5 seconds before reopening, 11 seconds have passed since the collapse, more
  // than the 10.5 that stop the animator below. It is still enabled only if opening cancels the
  // stop that was pending.
  ui.host.Advance(TimeSpan::FromSeconds(6));
  EXPECT_TRUE(warehouse->animator->Enabled());
  warehouse->Close();
  ui.host.Advance(TimeSpan::FromSeconds(10.5));
  EXPECT_FALSE(warehouse->animator->Enabled());
}

TEST_F(TopBarTest, FlyToEndsAtTheCounterTheWarehouseOrACounterShownForAMoment) {
  balances.Get(Coal).Amount = 7;
  Refresh();
  // Starts the lookup, runs the frames it needs and returns an optional position. The definition
  // is dereferenced unchecked, so pass only ids that the fixture has defined.
  const auto at = [&](Id id) {
    auto position = manager.GetWidgetPosition(*definitions.Find<CurrencyDefinition>(id));
    ui.Frames();
    return position.Result();
  };
  EXPECT_EQ(at(Coins), currencies->Widget(Coins)->GetPosition());
  // Coal is a resource, so its end point is the warehouse button even though coal has a counter of
  // its own in the list.
  EXPECT_EQ(at(Coal), glm::vec2(warehouse->warehouseBtn->Control().Object().WorldPosition()));

  // Gears that no list shows get a counter for three seconds.
  ASSERT_TRUE(at(MythicGears).has_value());
  EXPECT_TRUE(currencies->ContainsWidget(MythicGears));
  ui.host.Advance(TimeSpan::FromSeconds(3.5));
  EXPECT_FALSE(currencies->ContainsWidget(MythicGears));

  // A second list under a registered name is not kept; with only a plain currency list there is no end point.
  CurrencyWidgetsManager plainOnly{manager.Services()};
  auto& plain = ui.loop.ActiveScene().CreateObject("CurrencyWidgets").AddBehaviour<CurrencyWidgetController>();
  plainOnly.RegisterWidgetController(plain, events);
  plainOnly.RegisterWidgetController(*currencies, events);
  EXPECT_EQ(plainOnly.GetController("CurrencyWidgets"), &plain);
  auto none = plainOnly.GetWidgetPosition(*definitions.Find<CurrencyDefinition>(Coins));
  ui.Frames();
  EXPECT_FALSE(none.Result().has_value());
}

TEST_F(TopBarTest, RewardsFlyToTheirWidgetsOrToTheOriginAndUnknownCurrenciesAreLeftOut) {
  std::vector<std::string> errors;
  // The callback writes into the vector by reference, so the subscription is declared after it and
  // ends first.
  const LogSubscription logged = Log::Subscribe([&](const LogMessage& record) {
    if (record.Type == LogMessageType::Error) {
      errors.push_back(record.Message);
    }
  });
  Refresh();
  const auto positionOf = [&](Id currency) {
    auto asked = manager.GetWidgetPosition(*definitions.Find<CurrencyDefinition>(currency));
    ui.Frames();
    return asked.Result();
  };
  // Taken before the conversion on purpose: the gears' counter that the conversion brings in moves
  // the coins along, and the coins' entry has to carry the position from before that.
  const auto coins = positionOf(Coins);
  ASSERT_TRUE(coins.has_value());

  // The coins named twice fly as one entry, the gears to the widget that they are given.
  const Reward reward{.CurrencyTransactionDefinitions = {MakeTransaction(Coins, 5), MakeTransaction(777, 1),
                                                         MakeTransaction(MythicGears, 2), MakeTransaction(Coins, 5)}};
  auto converted = ParticleManagerHelper::ConvertRewardToAnimationCurrencyCollectData(reward, &definitions, &manager);
  ui.Frames();
  const auto entries = converted.Result();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].TransactionDefinition.DefinitionId(), Coins);
  EXPECT_EQ(entries[0].TransactionDefinition.Amount, 10);
  EXPECT_EQ(entries[0].EndPosition, *coins);
  EXPECT_EQ(entries[1].TransactionDefinition.DefinitionId(), MythicGears);
  EXPECT_EQ(entries[1].EndPosition, *positionOf(MythicGears));
  EXPECT_THAT(errors, testing::ElementsAre(testing::HasSubstr("Could not find currency definition with id: 777"),
                                           testing::HasSubstr("Could not find currency definition with id: 777")))
      << "once in each pass";

  // Where no bar shows a currency, it flies to the origin rather than being left out.
  CurrencyWidgetsManager noBars{
      {.Balances = &balances, .Stock = &stock, .Definitions = &definitions, .Pool = &ui.pool}};
  auto unshown = ParticleManagerHelper::ConvertRewardToAnimationCurrencyCollectData(reward, &definitions, &noBars);
  ui.Frames();
  ASSERT_EQ(unshown.Result().size(), 2u);
  EXPECT_EQ(unshown.Result()[0].EndPosition, glm::vec2(0));

  // A list flies to the point given, or to each currency's own widget where that is the origin.
  const Price list{MakeTransaction(Coins, 3), MakeTransaction(777, 1)};
  auto toPoint =
      ParticleManagerHelper::ConvertRewardToAnimationCurrencyCollectData(list, glm::vec2(5, 6), &definitions, &manager);
  auto toWidgets =
      ParticleManagerHelper::ConvertRewardToAnimationCurrencyCollectData(list, glm::vec2(0), &definitions, &manager);
  ui.Frames();
  ASSERT_EQ(toPoint.Result().size(), 1u);
  EXPECT_EQ(toPoint.Result()[0].EndPosition, glm::vec2(5, 6));
  ASSERT_EQ(toWidgets.Result().size(), 1u);
  EXPECT_EQ(toWidgets.Result()[0].EndPosition, *positionOf(Coins)) << "where the coins stand now, beside the gears";
}

}  // namespace
}  // namespace Tavrin::Lumex
