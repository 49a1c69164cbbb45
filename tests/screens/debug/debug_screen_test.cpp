// The debug screen over a new game on the shipped content: it opens on the currency tab whose rows step balances
// through the debug service, swaps its tabs without leaving rows behind, lists the experience amounts, and a hard
// reset empties the save folder of its tables and quits.
#include "screens/debug/debug_screen.h"

#include <fstream>

#include <gmock/gmock.h>

#include "client/debug/debug_api.h"
#include "client/map/continent_api.h"
#include "client/train/train_api.h"
#include "screens/debug/debug_screen_names.h"
#include "screens/screen_game.h"
#include "support/temporary_folder.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Coins;
using Testing::ScreenGame;

// GoogleTest builds a fresh fixture for each TEST_F, so balances, owned trains, the save folder
// and the quit count start anew and no test depends on another. The members below are initialised
// before the constructor body runs, which is why the body can already load the APIs and hand out
// their addresses.
struct DebugScreen : testing::Test {
  DebugScreen() {
    // Both loads are checked before the screen is registered. They use EXPECT because GoogleTest's
    // ASSERT macros return from the function, which a constructor does not allow.
    EXPECT_FALSE(continentApi.Load().Result().HasError());
    EXPECT_FALSE(trainApi.Load().Result().HasError());
    DebugScreenServices services;
    services.Continent = &continentApi;
    services.Trains = &trainApi;
    services.Debug = &debugApi;
    services.Currencies = game.currencyApi.get();
    services.Level = game.levelApi.get();
    services.Toasts = &game.ui.toasts;
    services.Pool = &game.ui.pool;
    services.WorldShown = &worldShown;
    services.Definitions = game.definitions.get();
    services.Texts = game.texts.get();
    services.DataFolder = folder.Path();
    // Quitting only counts here, so a test can see that it was asked for and still look at the
    // screen and the folder afterwards.
    services.Quit = [this] { ++quits; };
    RegisterDebugScreen(*game.navigation, services);
  }

  // Shows the screen and settles the game, so rows and cards can be read straight after. The
  // assertion leaves only this function, not the calling test. The game's problems are taken only
  // when the assertion fails, so otherwise they stay for the tests that later expect none.
  void Open() {
    game.navigation->ShowDisplayable(ScreenNames::Debug);
    game.Settle();
    ASSERT_EQ(game.Displayed(), "DebugState") << testing::PrintToString(game.TakeProblems());
  }
  DebugState& State() { return game.DisplayedAs<DebugState>(); }
  DebugView& View() { return *State().ViewController().View(); }
  // Index 0 is the currency tab, 1 the trains and 2 the general one; at() throws on an index past
  // the end.
  UIButton& Tab(std::size_t index) { return *View().tabButtons.at(index); }

  // The rows under the container that the pool has out, in their order.
  std::vector<CurrencyGroupPoolable*> Rows() {
    std::vector<CurrencyGroupPoolable*> rows;
    for (const auto& child : View().currenciesContainer->Children()) {
      // Being a child of the container is not enough: a row also has to be spawned to count, so
      // rows handed back to the pool are left out.
      if (auto* row = child->Get<CurrencyGroupPoolable>(); row && row->IsSpawned()) {
        rows.push_back(row);
      }
    }
    return rows;
  }
  // Finds a row by its text alone and returns the first match, so two currencies with equal
  // balances cannot be told apart this way. Without a match it returns null, which callers check
  // before use.
  CurrencyGroupPoolable* RowShowing(const std::string& label) {
    for (auto* row : Rows()) {
      if (row->Widget().Btn().LabelText() == label) {
        return row;
      }
    }
    return nullptr;
  }
  static std::vector<std::string> Labels(const std::vector<Ref<UIButton>>& buttons) {
    std::vector<std::string> labels;
    for (const auto& button : buttons) {
      labels.push_back(button->LabelText());
    }
    return labels;
  }
  // The cards under the trains' container that the pool has out.
  std::vector<TrainCardPoolable*> Cards() {
    std::vector<TrainCardPoolable*> cards;
    for (const auto& child : View().trainContainer->Children()) {
      if (auto* card = child->Get<TrainCardPoolable>(); card && card->IsSpawned()) {
        cards.push_back(card);
      }
    }
    return cards;
  }
  std::int32_t Balance(Id currency) {
    // Reads the client's balances, not the server's; a currency without an entry there counts as
    // 0.
    const auto* held = game.currencyApi->Balances().Find(currency);
    return held ? held->Amount : 0;
  }

  // The order of the members matters, since C++ initialises them as declared: the APIs take
  // references into the game, the debug API takes the rewards, and the switch takes the stage.
  // Moving one above what it uses would hand it an object not yet built.
  ScreenGame game;
  ContinentApi continentApi{*game.services, game.definitions.get(), game.levelApi.get()};
  TrainApi trainApi{*game.services, *game.trains, *game.stock, *game.definitions};
  RewardApi rewards{{.Stock = *game.stock,
                     .Trains = *game.trains,
                     .Definitions = *game.definitions,
                     .Analytics = *game.analytics,
                     .Clock = game.clock,
                     .Levels = game.levelApi.get()}};
  DebugApi debugApi{*game.services, *game.stock, rewards, *game.levelApi, *game.definitions};
  UndrawnStage stage;
  WorldShowSwitch worldShown{stage};
  Tavrin::Testing::TemporaryFolder folder;
  int quits = 0;
};

TEST_F(DebugScreen, OpensOnTheCurrencyTabWithARowForEachCurrencyAndTheAddAllRow) {
  // Starts from the other state, so the OnlyUI check after opening proves that the screen made the
  // change.
  worldShown.SetRenderState(RenderState::WorldAndUI);
  Open();
  EXPECT_EQ(worldShown.State(), RenderState::OnlyUI);
  EXPECT_EQ(State().ViewController().SelectedTabButton(), &Tab(0));
  EXPECT_EQ(Tab(0).Object().FindInChildren<Animator>(Inactive::Include)->CurrentState(0).Name, "Selected");
  EXPECT_TRUE(View().currencyTab->ActiveSelf());
  EXPECT_FALSE(View().trainsTab->ActiveSelf());
  EXPECT_FALSE(View().generalTab->ActiveSelf());

  const auto rows = Rows();
  // One row more than there are currencies, for the add-all row at the front. It is a fatal check
  // because the lines below index into the rows.
  ASSERT_EQ(rows.size(), game.definitions->All<CurrencyDefinition>().size() + 1);
  CurrencyGroupPoolable& addAll = *rows.front();
  EXPECT_EQ(addAll.Widget().Btn().LabelText(), "+10000 ALL");
  // The add-all row is the same kind of row as the others, with its step buttons switched off.
  for (const auto& button : addAll.IncrementButtons()) {
    EXPECT_FALSE(button->Object().ActiveSelf());
  }
  // A currency steps tenfold from 100, a resource fivefold from 5.
  EXPECT_THAT(Labels(rows[2]->IncrementButtons()), testing::ElementsAre("+100", "+1000", "+10000"));
  EXPECT_THAT(Labels(rows[2]->DecrementButtons()), testing::ElementsAre("-10000", "-1000", "-100"));
  CurrencyGroupPoolable* coal = nullptr;
  const auto definitions = game.definitions->All<CurrencyDefinition>();
  // Rows follow the order of the definitions, shifted by one for the add-all row: definition 0 is
  // at rows[1], definition 1 at rows[2].
  for (std::size_t index = 0; index < definitions.size(); ++index) {
    if (definitions[index]->Id == Coal) {
      coal = rows[index + 1];
    }
  }
  ASSERT_NE(coal, nullptr);
  EXPECT_THAT(Labels(coal->IncrementButtons()), testing::ElementsAre("+5", "+25", "+125"));
  EXPECT_THAT(Labels(coal->DecrementButtons()), testing::ElementsAre("-125", "-25", "-5"));
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

// Needs no screen, as StepsOf works from the currency type and the number of buttons on either
// side. Increments run from the smallest step up and decrements from the largest down, so three
// resource buttons give 5, 25, 125 and 125, 25, 5. No buttons give two empty lists.
TEST(DebugSteps, GrowFromTheFirstStepAndMirrorOnTheOtherSide) {
  struct Case {
    CurrencyType Type;
    std::size_t Buttons;
    std::vector<std::int32_t> Increments;
    std::vector<std::int32_t> Decrements;
  };
  for (const Case& c :
       {Case{CurrencyType::Currency, 2, {100, 1000}, {1000, 100}},
        Case{CurrencyType::Currency, 3, {100, 1000, 10000}, {10000, 1000, 100}},
        Case{CurrencyType::Resource, 2, {5, 25}, {25, 5}}, Case{CurrencyType::Resource, 3, {5, 25, 125}, {125, 25, 5}},
        Case{CurrencyType::Currency, 0, {}, {}}}) {
    const StepLabels steps = StepsOf(c.Type, c.Buttons, c.Buttons);
    EXPECT_EQ(steps.Increments, c.Increments) << c.Buttons;
    EXPECT_EQ(steps.Decrements, c.Decrements) << c.Buttons;
  }
}

TEST_F(DebugScreen, AStepChangesTheBalanceUnlessTheFakeIncomeSwitchIsOn) {
  Open();
  const std::int32_t coins = Balance(Coins);
  // The row is found by the balance it shows. The pointer is kept over the taps, and the check on
  // its label shows that the same row is updated in place.
  CurrencyGroupPoolable* row = RowShowing(std::to_string(coins));
  ASSERT_NE(row, nullptr);
  game.Tap(*row->IncrementButtons().front());
  EXPECT_EQ(Balance(Coins), coins + 100);
  EXPECT_EQ(row->Widget().Btn().LabelText(), std::to_string(coins + 100));

  // A fake income is granted and taken back by the server: the balance stays.
  View().fakeIncomeSwitch->SetIsOn(true);
  game.Tap(*row->IncrementButtons().front());
  EXPECT_EQ(Balance(Coins), coins + 100);

  // Taking away more than the player has of a currency they hold none of.
  View().fakeIncomeSwitch->SetIsOn(false);
  CurrencyGroupPoolable* coal = nullptr;
  const auto definitions = game.definitions->All<CurrencyDefinition>();
  for (std::size_t index = 0; index < definitions.size(); ++index) {
    if (definitions[index]->Id == Coal) {
      coal = Rows()[index + 1];
    }
  }
  ASSERT_NE(coal, nullptr);
  // Decrements run from largest to smallest, so the last button is the smallest step, -5; even
  // that is more than a balance of 0 can give.
  game.Tap(*coal->DecrementButtons().back());
  EXPECT_EQ(game.LastToast(), "Not enough currency");
}

// The warehouse of a new game holds far fewer than 10000 goods, and the server refuses a grant that does not fit
// whole: the goods share the room there is, every currency gets 10000, and the toast says so.
TEST_F(DebugScreen, AddAllGivesEveryCurrencyTenThousandAndTheGoodsTheWarehousesRoom) {
  Open();
  const auto definitions = game.definitions->All<CurrencyDefinition>();
  std::map<Id, std::int32_t> before;
  for (const auto& definition : definitions) {
    before[definition->Id] = Balance(definition->Id);
  }
  const auto goods = std::ranges::count_if(definitions, [](const auto& each) { return each->IsResource(); });
  const std::int64_t room = debugApi.WarehouseRoom();
  // These two bounds keep the case meaningful: more room than goods makes each share at least 1,
  // and less than 10000 for each good keeps the share below the full amount.
  ASSERT_GT(room, goods) << "room for some of each good";
  ASSERT_LT(room, 10000 * goods);
  // Whole division, so a remainder can stay free: with 3 goods and room for 100, each would get 33
  // and 1 would be left.
  const auto perGood = static_cast<std::int32_t>(room / goods);

  game.Tap(*Rows().front()->Widget().btn);
  for (const auto& definition : definitions) {
    EXPECT_EQ(Balance(definition->Id), before[definition->Id] + (definition->IsResource() ? perGood : 10000))
        << definition->Name;
  }
  // What stays free is the remainder of the division, always less than one unit for each good.
  // That is why the second tap finds no share to give, even if the warehouse is not full to the
  // last unit.
  EXPECT_EQ(debugApi.WarehouseRoom(), room - perGood * goods);
  EXPECT_EQ(game.LastToast(), fmt::format("Added 10000 of ALL currencies and {} of each resource, as much as the "
                                          "warehouse holds!",
                                          perGood));

  // With the warehouse full the goods get nothing, and the toast does not promise them.
  game.Tap(*Rows().front()->Widget().btn);
  EXPECT_EQ(game.LastToast(), "Added 10000 of ALL currencies; the warehouse has no room for resources!");
  EXPECT_EQ(Balance(Coins), before[Coins] + 20000);
}

TEST_F(DebugScreen, ATappedCardGivesTheTrainAndCardsThatArriveAfterTheTabHidGoBackToThePool) {
  Open();
  game.Tap(Tab(1));
  EXPECT_TRUE(Rows().empty());
  const std::size_t shown = Cards().size();
  ASSERT_GE(shown, 2U);
  // Searches the cards again on each call, because a granted train replaces the cards and a
  // pointer from before the tap may be out of use.
  const auto notOwned = [&] {
    for (auto* card : Cards()) {
      if (card->notOwnedOverlay->ActiveSelf()) {
        return card;
      }
    }
    // The cast gives both returns the same type, without which the lambda's return type could not
    // be deduced.
    return static_cast<TrainCardPoolable*>(nullptr);
  };
  const std::size_t owned = game.trains->Trains.size();
  ASSERT_NE(notOwned(), nullptr);
  game.Tap(notOwned()->Btn());
  EXPECT_EQ(game.trains->Trains.size(), owned + 1);
  EXPECT_EQ(Cards().size(), shown) << "the tapped card gave way to the cards of its train";

  // The tab hides while the answer is on its way: the cards of the answer do not stay under its container, and the
  // next showing shows each card once.
  game.worker.Hold();
  notOwned()->Btn().Click();
  Tab(0).Click();
  game.worker.Release();
  game.Settle();
  // Leaving the tab does not cancel the grant; only the cards of the answer must not show.
  EXPECT_EQ(game.trains->Trains.size(), owned + 2);
  EXPECT_THAT(Cards(), testing::IsEmpty());
  game.Tap(Tab(1));
  EXPECT_EQ(Cards().size(), shown);
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(DebugScreen, SwitchingTabsGivesEveryRowBackAndShowsEachOnceAgain) {
  Open();
  const std::size_t rows = Rows().size();
  // No settling before the next check: the rows have to be gone as soon as the click returns.
  Tab(1).Click();
  EXPECT_THAT(Rows(), testing::IsEmpty()) << "the trains tab hid every row";
  EXPECT_FALSE(View().currencyTab->ActiveSelf());
  Tab(0).Click();
  // The second click falls on the tab already selected and must not add a second set of rows.
  Tab(0).Click();
  game.Settle();
  EXPECT_EQ(Rows().size(), rows);
  EXPECT_EQ(Rows().front()->Widget().Btn().LabelText(), "+10000 ALL");
}

TEST_F(DebugScreen, TheGeneralTabGrantsThirteenAmountsOfExperience) {
  Open();
  game.Tap(Tab(2));
  std::vector<std::string> amounts;
  for (const auto& child : View().xpContainer->Children()) {
    if (auto* widget = child->Get<DebugWidget>(); widget && widget->IsSpawned()) {
      amounts.push_back(widget->Btn().LabelText());
    }
  }
  EXPECT_THAT(amounts, testing::ElementsAre("10", "50", "200", "500", "1000", "1750", "2800", "4200", "6000", "8250",
                                            "11000", "14300", "31250"));
  const std::int32_t before = game.levelApi->Record()->Experience;
  for (const auto& child : View().xpContainer->Children()) {
    // The text must match in full, so "500" is not tapped as well; the total below would show any
    // further grant.
    if (auto* widget = child->Get<DebugWidget>(); widget && widget->Btn().LabelText() == "50") {
      game.Tap(widget->Btn());
    }
  }
  EXPECT_EQ(game.levelApi->Record()->Experience, before + 50);
}

TEST_F(DebugScreen, CloseGoesToTheMapAndUnlockAllReloadsItThroughTheMapLoadingScreen) {
  // Stand-ins under the names of the two screens, which this game does not register.
  std::vector<std::string> shown;
  for (const char* name : {"MainState", "MapLoadingState"}) {
    game.navigation->RegisterDisplayable(DisplayableDefinition{
        .Name = name, .Make = [&shown, name](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
          shown.emplace_back(name);
          return std::make_unique<Testing::MainMapStandIn>(manager);
        }});
  }
  Open();
  game.Tap(*View().unlockAllBtn);
  EXPECT_THAT(shown, testing::ElementsAre("MapLoadingState"));
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());

  // Unlocking left the debug screen, so it is opened again for the close button. The list keeps
  // its first entry, hence two names below.
  Open();
  game.Tap(*View().closeBtn);
  EXPECT_THAT(shown, testing::ElementsAre("MapLoadingState", "MainState"));
  EXPECT_NE(game.Displayed(), "DebugState");
}

TEST_F(DebugScreen, HardResetDeletesTheTopLevelTablesButThePreferencesAndQuits) {
  const auto write = [&](const std::filesystem::path& relative) {
    // Makes the Catalogs folder for the nested file; for the others the parent is the save folder
    // itself. The stream is a temporary, closed at the end of its statement, so each file is on
    // disk before the reset.
    std::filesystem::create_directories((folder.Path() / relative).parent_path());
    std::ofstream(folder.Path() / relative) << "{}";
  };
  // Two files are to go, and each of the others tests one reason to stay: the preferences by name,
  // the backup and the notes by their ending, and the catalog because it lies in a subfolder.
  for (const char* file : {"CurrenciesTable.json", "TrainsTable.json", "preferences.json", "Trains.json.bak",
                           "notes.txt", "Catalogs/catalog.json"}) {
    write(file);
  }
  Open();
  game.Tap(*View().hardResetBtn);
  EXPECT_EQ(quits, 1);
  std::set<std::string> left;
  // The walk lists folders as well as files, so four files kept and their subfolder make five
  // entries. generic_string writes forward slashes on every platform, which keeps the expected
  // paths the same.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path())) {
    left.insert(std::filesystem::relative(entry.path(), folder.Path()).generic_string());
  }
  EXPECT_THAT(left, testing::UnorderedElementsAre("preferences.json", "Trains.json.bak", "notes.txt", "Catalogs",
                                                  "Catalogs/catalog.json"));

  // An empty folder deletes nothing and quits.
  EXPECT_THAT(DebugState::DeleteSaveTables(folder.Path()), testing::IsEmpty());

  // A folder that cannot be read is an error on screen, and the game goes on.
  std::filesystem::remove_all(folder.Path());
  // The screen is still up after the first reset, as quitting only counted, so the button can be
  // tapped again. The count must stay at 1: a failed reset does not quit.
  game.Tap(*View().hardResetBtn);
  EXPECT_EQ(quits, 1);
  EXPECT_THAT(game.LastToast(), testing::StartsWith("An error occurred: "));
  EXPECT_EQ(game.Displayed(), "DebugState");
  game.TakeProblems();
}

}  // namespace
}  // namespace Tavrin::Lumex
