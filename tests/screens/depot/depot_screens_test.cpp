// The depot and the train detail screen over a new game on the shipped content, as a player uses them: Colorado's
// trains, own ones first; a train looked at on the turntable, stepped past both ways, raised a star level, evolved,
// and refused when the player lacks what it costs.
#include <cstdlib>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/file_system.h"
#include "base/paths.h"
#include "client/depot/train_station_api.h"
#include "client/map/map_helper.h"
#include "framework/host/common_locator.h"
#include "screens/depot/depot_registration.h"
#include "screens/depot/depot_screen_names.h"
#include "screens/depot/train_detail_dialogs.h"
#include "screens/depot/train_detail_state.h"
#include "screens/depot/train_station_state.h"
#include "screens/destination_screen_fakes.h"
#include "screens/screen_game.h"
#include "support/alone.h"
#include "support/temporary_folder.h"
#include "widgets/destination/production_dialogs.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coins;
using Testing::ScreenGame;

// Drives the depot and train detail screens through navigation, taps and clicks, and checks the
// widgets, balances and records they leave behind. DepotGame builds a game on an edited save,
// loads the train and continent APIs into the global locator and then registers the screens. The
// tests open a screen by name or by event, let the game settle, act, let it settle again where
// needed, and read the result from the displayed state. The recording world shows which trains
// were given new wagons, and the map stage shows whether the map is drawn. The windowed tests
// build the same DepotGame by hand, so that they can skip when there is no display.
constexpr Id Gears = 43;
constexpr Id EvolutionParts = 60;
constexpr Id OldSorrel = 51;
constexpr Id Bluebird = 52;
constexpr Id Juniper = 58;
constexpr Id Workhorse = 59;

// A new player with the coins, gears and evolution parts given.
ScreenGame::SaveEdit Holding(std::int32_t coins, std::int32_t gears, std::int32_t parts) {
  // Captures by value, because the edit runs after the arguments of this call are gone. It is
  // handed tables by name and leaves all but the currencies as they are.
  return [=](const std::string& table, boost::json::object& json) {
    if (table != "CurrenciesTable") {
      return;
    }
    auto& data = json["Data"].as_object();
    Id userId = 0;
    // Has to run before the records below are added: it picks up the player's id that they need.
    // Coins are changed only where a record exists already, whereas gears and parts get records of
    // their own.
    for (auto& [id, record] : data) {
      auto& currency = record.as_object();
      userId = currency["UserId"].as_int64();
      if (currency["CurrencyDefinitionId"].as_int64() == Coins) {
        currency["Amount"] = coins;
      }
    }
    // The key in Data is the record's own Id written as text, so both come from the one argument.
    const auto add = [&](std::int64_t id, Id currency, std::int32_t amount) {
      data[std::to_string(id)] =
          boost::json::object{{"Id", id}, {"Amount", amount}, {"CurrencyDefinitionId", currency}, {"UserId", userId}};
    };
    add(9001, Gears, gears);
    add(9002, EvolutionParts, parts);
    // Equals the highest id added above; a further record needs this raised with it.
    json["lastId"] = 9002;
  };
}

struct DepotGame {
  // The default pays for exactly one star level and one evolution of Bluebird: 600 coins with 4
  // gears, then 500 coins with 5 parts. That leaves 900 coins and nothing of the other two, which
  // the refusals rely on.
  explicit DepotGame(ScreenGame::SaveEdit edit = Holding(2000, 4, 5), HostOptions options = {})
      : game(edit, std::move(options)) {
    trainApi = std::make_shared<TrainApi>(*game.services, *game.trains, *game.stock, *game.definitions);
    // EXPECT rather than ASSERT, since a fatal assertion returns from the function and cannot be
    // used in a constructor.
    EXPECT_FALSE(trainApi->Load().Result().HasError());
    continent = std::make_shared<ContinentApi>(*game.services, game.definitions.get());
    EXPECT_FALSE(continent->Load().Result().HasError());
    auto& locator = CommonLocator::Global();
    locator.Register(trainApi);
    locator.Register(continent);
    // Comes after both APIs are in the locator. The screens are given the addresses of world and
    // mapShown, so a DepotGame must stay where it was built.
    RegisterDepotScreens(*game.navigation,
                         {.Common = {.Trains = game.trains.get(), .World = &world, .WorldShown = &mapShown}});
  }

  // These accessors ask for the displayed state anew at each call, so they fit only while that
  // screen is the one displayed.
  TrainStationState& Depot() { return game.DisplayedAs<TrainStationState>(); }
  TrainDetailState& Detail() { return game.DisplayedAs<TrainDetailState>(); }
  TrainDetailView& DetailView() { return *Detail().ViewController().View(); }
  // The id of the definition, not of the player's own train, so it compares with constants such as
  // Bluebird and works for trains not owned.
  Id ShownTrain() { return Detail().Shown()->Definitions().Train->Id; }

  void OpenDetail(TrainDetailOpenEvent event) {
    game.navigation->ShowDisplayable({ScreenNames::TrainDetail, event});
    game.Settle();
  }
  // A positive direction presses next; zero or a negative one presses previous.
  void Step(std::int32_t direction) {
    (direction > 0 ? DetailView().nextBtn : DetailView().previousBtn)->Click();
    game.Settle();
  }
  // Trains is keyed by the owned train's id, so the definition has to be searched for. Returns 0
  // when the player has no such train.
  std::int32_t StarLevelOf(Id definition) {
    for (const auto& [id, train] : game.trains->Trains) {
      if (train.Definition.DefinitionId == definition) {
        return train.StarLevel;
      }
    }
    return 0;
  }

  // Declared first, because the APIs are built from its services and the constructor uses it
  // throughout.
  ScreenGame game;
  std::shared_ptr<TrainApi> trainApi;
  std::shared_ptr<ContinentApi> continent;
  UndrawnStage mapStage;
  // Holds on to mapStage, which therefore has to be declared above it.
  WorldShowSwitch mapShown{mapStage};
  Testing::RecordedWorld world;
};

// GoogleTest makes a new fixture for each test, so each one starts from a game with the default
// holdings, untouched by the others.
struct DepotScreens : testing::Test, DepotGame {};

TEST_F(DepotScreens, ShowsColoradosEightTrainsTheTwoOwnedFirstAndOpensOne) {
  game.navigation->ShowDisplayable(ScreenNames::Depot);
  game.Settle();
  // A passing assertion does not evaluate its message, so the problems are taken here only on
  // failure and are otherwise left for the check at the end.
  ASSERT_EQ(game.Displayed(), "TrainStationState") << testing::PrintToString(game.TakeProblems());
  EXPECT_FALSE(mapStage.IsShown) << "the depot fills the window";
  const auto& cards = Depot().ViewController().Cards();
  // Fatal, since the code below indexes the cards and takes the first two names.
  ASSERT_EQ(cards.size(), 8u);
  std::vector<std::string> names;
  for (const auto& card : cards) {
    names.push_back(card->nameTxt->Text());
  }
  // The order of the two owned trains is left open, which is why the card opened later is compared
  // with names[1] and not with a fixed name.
  EXPECT_THAT(std::vector(names.begin(), names.begin() + 2), testing::UnorderedElementsAre("Old Sorrel", "Bluebird"));
  EXPECT_TRUE(cards[0]->ownedGroup->ActiveSelf());
  EXPECT_FALSE(cards[0]->notOwnedOverlay->ActiveSelf());
  for (std::size_t index = 2; index < cards.size(); ++index) {
    EXPECT_TRUE(cards[index]->notOwnedOverlay->ActiveSelf()) << names[index];
  }
  // An owned train's card carries its star level on a badge; one still to be won shows none.
  const StarLevelWidget& owned = *cards[0]->starLevelWidget;
  EXPECT_EQ(owned.standardLevelTxt->Text(), "1");
  EXPECT_TRUE(owned.animator->GetBool("TextVisible"));
  EXPECT_FALSE(owned.animator->GetBool("IsFull"));
  EXPECT_TRUE(owned.animator->CurrentState(1).IsName("Shown")) << owned.animator->CurrentState(1).Name;
  EXPECT_FALSE(cards[2]->starLevelWidget->animator->GetBool("TextVisible"));
  // A new player has Colorado alone.
  const auto& tabs = Depot().ViewController().Tabs();
  ASSERT_EQ(tabs.size(), 1u);
  EXPECT_EQ(tabs.front()->text->Text(), "Colorado");
  EXPECT_EQ(tabs.front()->dioramaNumberText->Text(), "1");
  EXPECT_TRUE(tabs.front()->animator->CurrentState().IsName("Selected"));
  // The tab of the map shown changes nothing.
  game.Tap(*tabs.front()->btn);
  EXPECT_EQ(Depot().ViewController().Cards().size(), 8u);
  EXPECT_FALSE(Depot().ViewController().IsLoadingTrains);

  game.Tap(*cards[1]->btn);
  ASSERT_EQ(game.Displayed(), "TrainDetailState");
  EXPECT_EQ(Detail().Shown()->Definitions().Train->Name, names[1]);
  EXPECT_EQ(DetailView().NamePanel()->nameTxt->Text(), names[1]);
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(DepotScreens, StepsRoundTheRosterBothWaysAndLeavesTheMapAsItWas) {
  OpenDetail({.TrainDefinitionId = OldSorrel, .MapDefinitionId = 1});
  ASSERT_EQ(game.Displayed(), "TrainDetailState");
  const auto& roster = Detail().Roster();
  ASSERT_EQ(roster.size(), 8u);
  // The steps below count from index 0 of eight: back to 7, on to 0, 1 and 2, then back to 1.
  ASSERT_EQ(ShownTrain(), roster[0].Definitions().Train->Id);
  Step(-1);
  EXPECT_EQ(ShownTrain(), roster[7].Definitions().Train->Id) << "previous on the first shows the last";
  Step(+1);
  EXPECT_EQ(ShownTrain(), roster[0].Definitions().Train->Id) << "next on the last shows the first";
  Step(+1);
  EXPECT_EQ(ShownTrain(), roster[1].Definitions().Train->Id);
  // The glow behind the name is the shown train's rarity's; a train still to be won is at star level 0.
  const auto rarityOf = [&](std::size_t index) { return roster[index].Definitions().Rarity->Name; };
  EXPECT_EQ(DetailView().rarityGlow->Key(), "Glow_Rarity_" + rarityOf(1));
  // Guards the checks that follow: level 0 and the hidden ribbon mean something only if the third
  // train is not owned.
  ASSERT_FALSE(roster[2].IsOwned());
  Step(+1);
  EXPECT_EQ(DetailView().rarityGlow->Key(), "Glow_Rarity_" + rarityOf(2));
  EXPECT_EQ(DetailView().starLevelDetail->levelTxt->Text(), "0");
  EXPECT_FALSE(DetailView().starLevelDetail->Object().ActiveSelf()) << "the ribbon says it is still to be won";
  Step(-1);
  // Taken while the detail screen is displayed, because Detail() cannot be used for it after
  // closing. The component is still read then, to see that it is hidden and empty.
  DepotComponent* depot = Detail().ViewController().DepotScene()->DepotComponent();
  // The roster went 1, 2, 1, so the model loaded must be that of index 1 again and not the one
  // left from index 2.
  EXPECT_EQ(depot->LoadedTrainKey(), roster[1].Definitions().Train->DepotAnimation3DAssetKey.Asset3DKey);
  EXPECT_FALSE(mapStage.IsShown);

  // However many trains were shown, leaving gives the map back as it was and hides the depot.
  DetailView().closeBtn->Click();
  game.Settle();
  EXPECT_NE(game.Displayed(), "TrainDetailState");
  EXPECT_FALSE(depot->Object().ActiveSelf());
  EXPECT_EQ(depot->LoadedTrain(), nullptr);
  EXPECT_EQ(mapStage.Quality, QualityLevel::Medium) << "the depot draws on a stage of its own";
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(DepotScreens, ATrainNotInTheRosterShowsItsFirstAndNoRosterGoesBack) {
  // Puts the depot underneath, so that the last part of the test has a screen to go back to.
  game.navigation->ShowDisplayable(ScreenNames::Depot);
  game.Settle();
  OpenDetail({.TrainDefinitionId = OldSorrel, .MapDefinitionId = 1});
  ASSERT_EQ(game.Displayed(), "TrainDetailState");
  // Text that is no number gives train 0 on map 1 and reports a problem instead of throwing.
  const auto link = std::any_cast<TrainDetailOpenEvent>(Detail().ParseDeeplinkData("twelve"));
  EXPECT_EQ(link.TrainDefinitionId, 0);
  EXPECT_EQ(link.MapDefinitionId, 1);
  EXPECT_THAT(game.TakeProblems(), testing::Contains(testing::HasSubstr("Could not parse trainId from args: twelve")));

  // A deep link names another map's train on map 1.
  const auto other = std::any_cast<TrainDetailOpenEvent>(Detail().ParseDeeplinkData("59"));
  DetailView().closeBtn->Click();
  game.Settle();
  OpenDetail(other);
  ASSERT_EQ(game.Displayed(), "TrainDetailState");
  EXPECT_EQ(ShownTrain(), Detail().Roster().front().Definitions().Train->Id);
  EXPECT_NE(ShownTrain(), Workhorse);
  // Shows that the fallback also sets the position: next goes from index 0 to 1.
  Step(+1);
  EXPECT_EQ(ShownTrain(), Detail().Roster()[1].Definitions().Train->Id);

  // A map without a depot's trains has nothing to show: back to where the player came from.
  DetailView().closeBtn->Click();
  game.Settle();
  OpenDetail({.TrainDefinitionId = Juniper, .MapDefinitionId = 999});
  EXPECT_EQ(game.Displayed(), "TrainStationState");
  EXPECT_THAT(game.TakeProblems(), testing::Contains(testing::HasSubstr("Could not find map definition with id: 999")));
}

// A train's home map is the continent's map whose depot lists it, held by the player or not.
TEST_F(DepotScreens, ATrainsHomeMapIsFoundAmongTheContinentsMapsNotYetUnlocked) {
  // With Colorado alone held, finding California below proves that the search reaches beyond the
  // player's own maps.
  ASSERT_EQ(continent->Maps().size(), 1u) << "a new player has Colorado alone";
  for (const auto& [train, home] : {std::pair{Bluebird, "Colorado"}, {Workhorse, "California"}}) {
    const MapDefinition* found = MapHelper::GetTrainMap(continent->Continent().get(), *game.definitions, train);
    ASSERT_NE(found, nullptr) << home;
    EXPECT_EQ(found->Name, home);
  }
  // An unknown train and a null continent both give null, so callers have to check the result.
  EXPECT_EQ(MapHelper::GetTrainMap(continent->Continent().get(), *game.definitions, 999), nullptr);
  EXPECT_EQ(MapHelper::GetTrainMap(nullptr, *game.definitions, Bluebird), nullptr);
}

TEST_F(DepotScreens, RaisesAStarLevelEvolvesAndIsRefusedWithoutWhatItCosts) {
  OpenDetail({.TrainDefinitionId = Bluebird, .MapDefinitionId = 1});
  ASSERT_EQ(game.Displayed(), "TrainDetailState");
  // This reference and those to the stars and the card are taken once and read after the upgrade
  // and the evolution, so the checks also need the screen to refresh these widgets in place.
  TrainUpgradeWidget& upgrade = *DetailView().trainUpgradeWidget;
  EXPECT_EQ(upgrade.trainCapacityComponent->currentValueTxt->Text(), "8");
  EXPECT_EQ(upgrade.trainCapacityComponent->maxValueTxt->Text(), "11");
  // The gain is the difference of the two capacities above: 11 - 8 = 3.
  EXPECT_EQ(upgrade.upgradeBtn->amountText->Text(), "+3");
  const StarLevelDetailComponent& stars = *DetailView().starLevelDetail;
  EXPECT_EQ(stars.levelTxt->Text(), "1");
  EXPECT_FALSE(stars.animator->GetBool(StarLevelDetailComponent::IsMaxed));

  // 600 coins and 4 gears.
  game.Tap(upgrade.UpgradeBtn());
  EXPECT_EQ(StarLevelOf(Bluebird), 2);
  ASSERT_EQ(world.Rewagoned.size(), 1u) << "the train on the map's rails takes the new level's wagons";
  EXPECT_EQ(world.Rewagoned[0].second, 2);
  EXPECT_EQ(stars.maxLevelTxt->Text(), "2") << "the badge follows the upgrade";
  EXPECT_TRUE(stars.animator->GetBool(StarLevelDetailComponent::IsMaxed)) << "the top of evolution 0";
  // 2000 - 600 = 1400 coins, and 4 - 4 = 0 gears.
  EXPECT_EQ(game.currencyApi->Balances().Get(Coins).Amount, 1400);
  EXPECT_EQ(game.currencyApi->Balances().Get(Gears).Amount, 0);
  EXPECT_TRUE(upgrade.maxLevelInfo->ActiveSelf()) << "the top star level of evolution 0";
  // Reads the file on disk, which shows that the upgrade was written out and not only changed in
  // memory.
  const std::string saved = ReadFile(game.save.Path() / "TrainsTable.json");
  EXPECT_THAT(saved, testing::HasSubstr("\"StarLevel\":2"));

  // 5 evolution parts and 500 coins: the evolution asks first, with both prices and what it brings.
  TrainInfoCardPoolable& card = *DetailView().trainInfoCard->Card();
  // Looks the capacity up at each call, for the evolution the train has at that moment; the value
  // before evolving must therefore be read before the tap.
  const auto cargo = [&] { return Detail().Shown()->GetCurrentMaxLevelDefinition()->Cargo; };
  const auto before = cargo();
  game.Tap(card.EvolveButton());
  // The cast gives null if another kind of dialog is on top, and the assertion stops the test
  // before it is used.
  auto* asked = dynamic_cast<NewTextRowDialog*>(game.ui.dialogs.Top());
  ASSERT_NE(asked, nullptr);
  EXPECT_EQ(Detail().Shown()->Train()->Evolution.Level, 0) << "nothing is charged before the player agrees";
  EXPECT_EQ(asked->headerText->Text(), "Evolve Bluebird?");
  ASSERT_EQ(asked->RowCount(), 4u);
  // The two prices fill rows 0 and 1 in either order; the evolution and the capacity have fixed
  // rows after them.
  std::vector<std::string> prices{asked->Row(0)->textRight->Text(), asked->Row(1)->textRight->Text()};
  EXPECT_THAT(prices, testing::UnorderedElementsAre("500", "5"));
  EXPECT_EQ(asked->Row(2)->textLeft->Text(), "Evolution 0 > ");
  EXPECT_EQ(asked->Row(3)->textLeft->Text(), fmt::format("Top capacity {} > ", before));
  // Both capacities are read from the definitions, so the text is checked against the content and
  // not against fixed figures.
  EXPECT_EQ(asked->Row(3)->textRight->Text(), fmt::format("<b>{}</b>", Detail().Shown()->GetCurrentMaxLevel(1)->Cargo));
  game.Tap(*asked->Confirm());
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 0u);
  EXPECT_EQ(Detail().Shown()->Train()->Evolution.Level, 1);
  EXPECT_EQ(game.currencyApi->Balances().Get(EvolutionParts).Amount, 0);
  EXPECT_EQ(card.evolutionStarsWidget->evolutionStars[0]->State(), EvolutionStarState::Acquired);
  EXPECT_EQ(game.LastToast(), fmt::format("Bluebird has evolved: it can now carry up to {}.",
                                          Detail().Shown()->GetCurrentMaxLevelDefinition()->Cargo));
  EXPECT_FALSE(upgrade.maxLevelInfo->ActiveSelf()) << "evolution 1 allows the next star level";

  // Without the parts the evolution is refused with the offers dialog; without the gears the upgrade with a toast.
  game.Tap(card.EvolveButton());
  EXPECT_EQ(Detail().Shown()->Train()->Evolution.Level, 1);
  ASSERT_EQ(game.ui.dialogs.OpenCount(), 1u);
  // Clears the offers dialog away before the upgrade button is tapped.
  game.ui.dialogs.HideAll();
  game.Tap(upgrade.UpgradeBtn());
  EXPECT_EQ(StarLevelOf(Bluebird), 2);
  EXPECT_EQ(world.Rewagoned.size(), 1u) << "a refused upgrade leaves the wagons alone";
  // The next level costs 1350 coins and 6 gears: with 900 coins and no gears held, 450 and 6 are
  // lacking.
  EXPECT_EQ(game.LastToast(),
            "You need 450 more Coins. You need 6 more Common gears. Gears come with level-ups, the mega box, the "
            "fortune wheel and the shop.");
}

TEST_F(DepotScreens, TheStarLevelDialogShowsTheGainsAndPriceAndSendsTheUpgradeOnce) {
  // The model is asked for by the owned train's id, which is the key in Trains, while the constant
  // is a definition's id.
  Id bluebird = 0;
  for (const auto& [id, train] : game.trains->Trains) {
    if (train.Definition.DefinitionId == Bluebird) {
      bluebird = id;
    }
  }
  auto data = std::make_shared<UpgradeTrainDialogData>();
  data->ViewModel = trainApi->GetOwnedTrainModel(bluebird);
  int succeeded = 0;
  int failed = 0;
  int closed = 0;
  // The callbacks refer to the counters above, so they may be called only while this test body
  // runs.
  data->UpgradeSuccessfulCallback = [&] { ++succeeded; };
  data->UpgradeFailedCallback = [&] { ++failed; };
  data->OnCancelAction = [&] { ++closed; };
  data->HeaderText = TrainDetailConstants::UpgradeDialogHeader("Bluebird");
  auto shown = game.ui.dialogs.Show<UpgradeTrainDialog>(data);
  game.Settle();
  UpgradeTrainDialog* dialog = shown.Result();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->headerText->Text(), "Increase Bluebird star level");
  EXPECT_EQ(dialog->levelAttributeComponent->currentTxt->Text(), "1");
  EXPECT_EQ(dialog->levelAttributeComponent->maxTxt->Text(), "2");
  EXPECT_EQ(dialog->cargoAttributeComponent->currentTxt->Text(), "8");
  EXPECT_EQ(dialog->cargoAttributeComponent->maxTxt->Text(), "11");
  EXPECT_EQ(dialog->priceButton->amountText->Text(), "600");

  // Two presses while the first is under way send one upgrade.
  dialog->priceButton->Click();
  dialog->priceButton->Click();
  game.Settle();
  EXPECT_EQ(StarLevelOf(Bluebird), 2);
  // The first upgrade uses up all 4 gears. One success and no failure together show that the
  // second press was dropped and not sent and refused.
  EXPECT_EQ(succeeded, 1);
  EXPECT_EQ(failed, 0);
  // Only asks for at least one call, as the number of calls on closing is not fixed here.
  EXPECT_GE(closed, 1);

  // At the top star level of its evolution the dialog closes at once.
  game.ui.dialogs.HideAll();
  // Counts afresh for the second showing, and the model is fetched again so that the dialog is
  // given star level 2.
  closed = 0;
  data->ViewModel = trainApi->GetOwnedTrainModel(bluebird);
  Detach(game.ui.dialogs.Show<UpgradeTrainDialog>(data));
  game.Settle();
  EXPECT_EQ(closed, 1);
  // Still 2000 - 600, so neither the second press nor the second showing cost anything.
  EXPECT_EQ(game.currencyApi->Balances().Get(Coins).Amount, 1400);

  game.ui.dialogs.HideAll();
  auto message = std::make_shared<CantUpgradeTrainDialogData>();
  message->Message = "Evolve this train first.";
  auto refused = game.ui.dialogs.Show<CantUpgradeTrainDialog>(message);
  game.Settle();
  ASSERT_NE(refused.Result(), nullptr);
  EXPECT_EQ(refused.Result()->textMesh->Text(), "Evolve this train first.");
}

TEST_F(DepotScreens, TheSlotCounterNamesItsDepotShowsItsTrainsAndSlotsAndBuysTheNext) {
  // DepotGame does not register this API, so the test does it before the depot is shown.
  const auto depots = std::make_shared<TrainStationApi>(*game.services, *game.trains, *game.definitions);
  ASSERT_FALSE(depots->Load().Result().HasError());
  CommonLocator::Global().Register(depots);
  game.navigation->ShowDisplayable(ScreenNames::Depot);
  game.Settle();
  ASSERT_EQ(game.Displayed(), "TrainStationState") << testing::PrintToString(game.TakeProblems());
  // Clears whatever dialogs are open, so that the one found on top later is the slot's offer.
  game.ui.dialogs.HideAll();
  game.Settle();
  TrainDispatcherWidget& counter = *Depot().ViewController().View()->SlotCounter;
  EXPECT_EQ(counter.firstText->Text(), "2") << "the new player's two trains";
  EXPECT_EQ(counter.lastText->Text(), "4");
  // The figures count the active map's slots that hold a train, which need not be every train the player owns: the
  // counter says so.
  EXPECT_EQ(counter.caption->Text(), "Colorado slots in use");
  ASSERT_TRUE(counter.BuySlotButton().Object().ActiveInHierarchy()) << "the fifth slot has a price";

  // The fifth slot costs 1,200 coins, asked first.
  const std::int64_t coins = game.currencyApi->Balances().Get(Coins).Amount;
  counter.BuySlotButton().Click();
  game.Settle();
  auto* offer = dynamic_cast<BuySlotDialog*>(game.ui.dialogs.Top());
  ASSERT_NE(offer, nullptr) << testing::PrintToString(game.TakeProblems());
  EXPECT_EQ(depots->GetSlots().size(), 4u) << "nothing is bought before the player confirms";
  offer->confirmButtonWithIcon->Click();
  game.Settle();
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 0u);
  EXPECT_EQ(depots->GetSlots().size(), 5u);
  EXPECT_EQ(game.currencyApi->Balances().Get(Coins).Amount, coins - 1200);
  EXPECT_EQ(counter.lastText->Text(), "5");

  // With every slot bought the button goes.
  auto station = std::make_shared<TrainStation>(*depots->TrainStation());
  while (station->TrainSlots.size() < 40) {
    // The size is read before the slot is added, which keeps indices equal to positions: from 5
    // slots the new ones run from 5 to 39.
    station->TrainSlots.push_back({.SlotIndex = static_cast<std::uint16_t>(station->TrainSlots.size())});
  }
  station->Level = 40;
  depots->SetTrainStation(station);
  counter.UpdateTrainDispatcherWidget();
  EXPECT_EQ(counter.lastText->Text(), "40");
  EXPECT_FALSE(counter.BuySlotButton().Object().ActiveSelf());
}

struct WindowSize {
  // Becomes part of both the picture's file name and the test's name. GoogleTest allows only
  // letters, digits and underscores there, hence "16x9".
  const char* Name;
  int Width;
  int Height;
};

// Does not derive from DepotGame, because the game may be built only after the display has been
// checked and needs the window size of the parameter.
class DepotPicturesInAWindow : public testing::TestWithParam<WindowSize> {};

// The depot, a train of the player's and one still to be won, in a window of each shape, written beside the build for
// a person to look at. They need a display: run under Xvfb.
TEST_P(DepotPicturesInAWindow, ShowTheDepotAndATrainAtEveryShape) {
  if (!std::getenv("DISPLAY")) {
    GTEST_SKIP() << "No display: run under Xvfb to draw the screens";
  }
  // A false answer ends the test here, before a window is opened, with neither a skip nor a
  // failure from this body.
  if (!Tavrin::Testing::RunsAlone()) {
    return;
  }
  const WindowSize size = GetParam();
  // A pointer lets the game be built inside the try block and used after it. DISPLAY can be set
  // without a display that answers, and then the constructor throws and the test is skipped.
  std::unique_ptr<DepotGame> made;
  try {
    made = std::make_unique<DepotGame>(Holding(2000, 2, 0),
                                       HostOptions{.Shown = Display::Window, .WindowSize = {size.Width, size.Height}});
  } catch (const NoDisplayError& failure) {
    GTEST_SKIP() << failure.what();
  }
  DepotGame& depot = *made;
  ScreenGame& game = depot.game;
  const auto picture = [&](const std::string& name) {
    // Lets 0.6 seconds pass before saving, to give the transitions started by the last step time
    // to play.
    game.ui.host.Advance(TimeSpan::FromSeconds(0.6));
    EXPECT_TRUE(game.ui.host.SavePicture(GeneratedFolder() / fmt::format("depot_{}_{}.png", name, size.Name)));
  };
  game.navigation->ShowDisplayable(ScreenNames::Depot);
  game.Settle();
  picture("roster");
  auto& station = game.DisplayedAs<TrainStationState>();
  game.Tap(*station.ViewController().Cards()[1]->btn);
  ASSERT_EQ(game.Displayed(), "TrainDetailState");
  picture("owned");
  auto& detail = game.DisplayedAs<TrainDetailState>();
  // The card opened was the second of the two owned trains, so next shows the first one still to
  // be won.
  detail.ViewController().View()->nextBtn->Click();
  game.Settle();
  picture("not_owned");
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

// The height stays at 720 and the width sets the shape: 960 / 720 is 4 to 3, and 1680 / 720 is 21
// to 9.
INSTANTIATE_TEST_SUITE_P(Shapes, DepotPicturesInAWindow,
                         testing::Values(WindowSize{"16x9", 1280, 720}, WindowSize{"4x3", 960, 720},
                                         WindowSize{"21x9", 1680, 720}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace Tavrin::Lumex
