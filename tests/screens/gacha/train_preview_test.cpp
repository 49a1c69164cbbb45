// The map's train gacha over a new game on the shipped content: the deep link opens Colorado's crate with its trains
// from the lightest rarity to the heaviest, the steps wrap, the odds add up to 100%, and a purchase pays once, reveals
// the won train and comes back to the crate with its card selected. A refused purchase is toasted and may be tried
// again; an open event without an offer goes back. A gear box, which the content does not sell, runs on its own table.
#include <gmock/gmock.h>

#include "client/reward/reward_api.h"
#include "client/train/train_api.h"
#include "framework/host/common_locator.h"
#include "framework/services/asset_manager.h"
#include "kernel/app/application_error.h"
#include "screens/gacha/gacha_registration.h"
#include "screens/gacha/gacha_screen_names.h"
#include "screens/gacha/train_preview_state.h"
#include "screens/screen_game.h"
#include "widgets/onboarding/onboarding_marks.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coins;
using Testing::Gems;
using Testing::ScreenGame;
using Testing::WithGems;

// Opens the train crate by deep link or by event, steps through its cards, buys from it and
// follows the won train through the reveal and back. The struct builds a game with a given number
// of gems, loads the train, continent and store services, puts them in the global locator and
// registers both the preview and the reveal, since a purchase leads from one to the other. Its
// helpers read the screen on show and skip inactive children, so a test sees what the player
// would. Tests of plain functions, such as item names and chances, run without a game.
struct TrainPreviewGame {
  // The 500 gems cover the crate's price of 120; the refusal test passes 0. Both screens get the
  // same train collection and world switch, so the reveal works on the state that the crate
  // showed.
  explicit TrainPreviewGame(std::int32_t gems = 500, HostOptions options = {}) : game(WithGems(gems), options) {
    trainApi = std::make_shared<TrainApi>(*game.services, *game.trains, *game.stock, *game.definitions);
    EXPECT_FALSE(trainApi->Load().Result().HasError());
    continent = std::make_shared<ContinentApi>(*game.services, game.definitions.get());
    EXPECT_FALSE(continent->Load().Result().HasError());
    // The store is built without the reward service, so it is handed over here, before the store
    // is loaded and before a purchase can need it.
    store->SetRewards(&rewards);
    EXPECT_FALSE(store->Load().Result().HasError());
    auto& locator = CommonLocator::Global();
    locator.Register(trainApi);
    locator.Register(continent);
    locator.Register(store);
    locator.Register(purchases);
    locator.Register(std::make_shared<AssetManager>(game.ui.loop, game.ui.catalog,
                                                    game.ui.loop.ActiveScene().CreateObject("Assets")));
    const DestinationServices common{.Trains = game.trains.get(), .WorldShown = &mapShown};
    RegisterGachaScreens(*game.navigation, {.Depot = {.Common = common}});
    RegisterTrainPreviewScreen(*game.navigation, {.Depot = {.Common = common}});
  }

  void OpenByLink(const std::string& argument) {
    // The path names the map first, so the crate lies on top of it and closing leads back there.
    // The argument joins a gacha type and part of an item's name with &, as in
    // MainMapStandIn/TrainPreviewState=Trains&basic.
    game.navigation->ShowDisplayableUrl("MainMapStandIn/TrainPreviewState=" + argument);
    game.Settle(60);
  }
  std::string Screen() const { return game.Displayed(); }
  TrainPreviewState& Preview() { return game.DisplayedAs<TrainPreviewState>(); }
  TrainPreviewView& View() { return *Preview().ViewController().View(); }
  // The names on the cards, in their order in the band.
  std::vector<std::string> CardNames() {
    std::vector<std::string> names;
    for (const auto& child : View().trainScrollbarContainer->Children()) {
      // Children of another kind give null and hidden cards are inactive; both are left out, so
      // the names are those in sight.
      if (const auto* card = child->Get<PreviewTrainCardPoolable>(); card && child->ActiveSelf()) {
        names.push_back(card->trainText->Text());
      }
    }
    return names;
  }
  // Returns a list and not a single id, so a test notices when no card is selected or when two
  // are. Gear cards fail the cast and are passed over.
  std::vector<std::int64_t> Selected() {
    std::vector<std::int64_t> selected;
    for (GachaRewardCard* card : Preview().PreviewCards()) {
      if (auto* train = dynamic_cast<PreviewTrainCardPoolable*>(card); train && train->IsSelected()) {
        selected.push_back(train->CardId());
      }
    }
    return selected;
  }
  // A direction of 1 goes to the next card and -1 to the previous one. The event is fired straight
  // at the navigation, so no arrow button has to be in reach.
  void Step(std::int32_t direction) {
    game.navigation->Events().FireEvent(ShowNextTrainEvent{.Direction = direction});
    game.Settle();
  }
  std::int32_t GemsHeld() const { return game.currencyApi->Balances().Get(Gems).Amount; }
  // Asks the current controller each time, as every visit has its own item widget. A widget of
  // another type makes the cast throw.
  GachaShopItemWidget& Widget() {
    return dynamic_cast<GachaShopItemWidget&>(*Preview().ViewController().ShopItemWidget());
  }

  // Members are built in the order they are declared. The rewards, the store and the purchase
  // helper below take references out of game and of each other, so game has to come first and
  // store before purchases.
  ScreenGame game;
  std::shared_ptr<TrainApi> trainApi;
  std::shared_ptr<ContinentApi> continent;
  RewardApi rewards{{.Stock = *game.stock,
                     .Trains = *game.trains,
                     .Definitions = *game.definitions,
                     .Analytics = *game.analytics,
                     .Clock = game.clock}};
  std::shared_ptr<StoreApi> store = std::make_shared<StoreApi>(*game.services, *game.stock, *game.definitions);
  std::shared_ptr<PurchaseHelper> purchases = std::make_shared<PurchaseHelper>(*store, nullptr);
  UndrawnStage mapStage;
  WorldShowSwitch mapShown{mapStage};
};

struct TrainPreview : testing::Test, TrainPreviewGame {};

TEST(TrainPreviewRecords, GachaTypesOddsAndChances) {
  struct Named {
    std::string_view Name;
    // Empty means that the name is not that of a gacha item.
    std::optional<GachaType> Type;
  };
  // Case does not matter in an item's name, and a tier or place may follow the type. The Ads
  // prefix makes gears free, and the words must stand apart: GachaColoradoBasic gives no type.
  for (const Named& each :
       {Named{"Gacha Trains Basic Colorado", GachaType::Trains}, Named{"gacha trains SUPREME", GachaType::Trains},
        Named{"Gacha Trains Advanced", GachaType::Trains}, Named{"Ads Gacha Gears Small", GachaType::FreeGears},
        Named{"Gacha Gears", GachaType::Gears}, Named{"GachaColoradoBasic", std::nullopt},
        Named{"Coin pouch", std::nullopt}}) {
    EXPECT_EQ(GachaTypeOfItemName(each.Name), each.Type) << each.Name;
  }
  EXPECT_EQ(ParseGachaType("Gears"), GachaType::Gears);
  // Parsing a type, unlike reading an item's name, wants the exact spelling with its capital.
  EXPECT_EQ(ParseGachaType("trains"), std::nullopt);

  // The cases fix the format: at most two decimals, rounded, with no trailing zeros and no zero
  // before the point. So 66.666 gives 66.67%, 25 gives 25% and 0.5 gives .5%.
  for (const auto& [percent, text] : std::vector<std::pair<float, std::string>>{
           {25, "25%"}, {12.5f, "12.5%"}, {33.333f, "33.33%"}, {0.5f, ".5%"}, {100, "100%"}, {66.666f, "66.67%"}}) {
    EXPECT_EQ(FormatChance(percent), text) << percent;
  }

  // Two trains of one rarity and a gear give two rows in the order they first come, scaled to 100.
  DefinitionSet definitions;
  CurrencyDefinition gear;
  gear.Id = 301;
  gear.Asset2DKey.Asset2DKey = "Icon_Gear_Common";
  definitions.Put(gear);
  TrainRarityDefinition rare;
  rare.Name = "Rare";
  TrainRarityDefinition odd;
  odd.Name = "Mythic";
  // The model is given the rarity's address, so the rarity is taken by reference and lives in the
  // test's own scope, not in a copy that ends with the call.
  const auto train = [](const TrainRarityDefinition& rarity, float chance) {
    return GachaRewardModel{.Probability = chance, .Train = TrainModel(TrainModelDefinitions{.Rarity = &rarity})};
  };
  GachaRewardModel gearRow{.Probability = 25, .Type = GachaRewardModel::Kind::Gear};
  gearRow.CurrencyAmount.CurrencyDefinitionId = Selection<CurrencyDefinition>(301);
  // The two trains share a rarity and add up to 10 + 15 = 25, and the gear has 25 as well. Out of
  // a total of 50 each row is therefore 50 percent.
  EXPECT_THAT(
      GachaContentItems({train(rare, 10), train(rare, 15), gearRow}, definitions),
      testing::ElementsAre(GachaContentItem{"Icon_Train_Rarity_Rare", 50}, GachaContentItem{"Icon_Gear_Common", 50}));
  EXPECT_THAT(GachaContentItems({train(odd, 3)}, definitions),
              testing::ElementsAre(GachaContentItem{"Icon_Train_Rarity_Common", 100}))
      << "an unknown rarity shows the common icon";
  // Chances that add up to 0 cannot be scaled to 100, so the result is no row at all.
  EXPECT_THAT(GachaContentItems({train(odd, 0)}, definitions), testing::IsEmpty());
}

TEST(TrainPreviewRecords, ATierPicksTheFirstItemThatNamesIt) {
  // Sized at once because the models below point at its elements; growing the vector later could
  // move them and leave those pointers dangling.
  std::vector<StoreItemDefinition> definitions(4);
  definitions[0].Name = "Gacha Gears";
  definitions[1].Name = "Gacha Trains Supreme Colorado";
  definitions[2].Name = "Gacha Trains Basic Colorado";
  definitions[3].Name = "Gacha Trains Basic Ohio";
  std::vector<StoreItemModel> models;
  for (const StoreItemDefinition& definition : definitions) {
    models.push_back({.Definition = &definition});
  }
  const auto nameOf = [&](TrainGachaType type) -> std::string {
    const auto model = TrainsGachaState::GetSelectedStoreItemModel(type, models);
    return model ? model->Definition->Name : "none";
  };
  // Both the Colorado and the Ohio item name this tier, and the earlier one in the list wins.
  EXPECT_EQ(nameOf(TrainGachaType::Basic), "Gacha Trains Basic Colorado");
  EXPECT_EQ(nameOf(TrainGachaType::Supreme), "Gacha Trains Supreme Colorado");
  EXPECT_EQ(nameOf(TrainGachaType::Advanced), "none");
  // The value 3 belongs to none of the tiers. It has to throw and name the parameter, where a tier
  // that is merely not on sale gives an empty result.
  EXPECT_THAT([&] { TrainsGachaState::GetSelectedStoreItemModel(static_cast<TrainGachaType>(3), models); },
              testing::Throws<ArgumentOutOfRangeError>(
                  testing::Property(&ArgumentOutOfRangeError::Parameter, testing::Eq("gachaType"))));
}

TEST_F(TrainPreview, TheLinkShowsTheCratesTrainsLightestFirstAndTheStepsWrap) {
  OpenByLink("Trains&basic");
  ASSERT_EQ(Screen(), "TrainPreviewState") << testing::PrintToString(game.TakeProblems());
  EXPECT_FALSE(mapStage.IsShown) << "the depot's picture stands alone";
  EXPECT_FALSE(View().splashScreen->ActiveSelf());
  EXPECT_THAT(CardNames(), testing::ElementsAre("Old Sorrel", "Bluebird", "Juniper", "Prairie Star", "Thistle",
                                                "Grand Duchess", "Golden Ember", "Northern Crown"));
  EXPECT_THAT(Selected(), testing::IsEmpty()) << "a fresh open selects nothing";
  auto cards = Preview().PreviewCards();
  ASSERT_EQ(cards.size(), 8u);
  // The new player owns Old Sorrel.
  auto& first = dynamic_cast<PreviewTrainCardPoolable&>(*cards.front());
  EXPECT_TRUE(first.ownedStamp->ActiveSelf());
  EXPECT_FALSE(dynamic_cast<PreviewTrainCardPoolable&>(*cards.back()).ownedStamp->ActiveSelf());
  EXPECT_TRUE(first.trainCapacityComponent->Object().ActiveSelf());
  EXPECT_EQ(Widget().ItemModel().Definition->Id, 401);

  // Next with nothing selected is the first card, and previous from the first is the last.
  Step(1);
  EXPECT_THAT(Selected(), testing::ElementsAre(51));
  auto* depot = Preview().ViewController().DepotScene()->DepotComponent();
  EXPECT_EQ(depot->LoadedTrainKey(), "DepotTrain_OldSorrel");
  Step(-1);
  // The cards stand by rarity and not by id, so the last one has id 57 although the band holds
  // eight trains.
  EXPECT_THAT(Selected(), testing::ElementsAre(57));
  Step(1);
  EXPECT_THAT(Selected(), testing::ElementsAre(51));
  // Looking at an owned train is reported; a train still to be won is not.
  const auto previewed = std::ranges::count_if(game.analytics->Sent, [](const auto& event) {
    return dynamic_cast<const PreviewTrainAnalyticsEvent*>(event.get()) != nullptr;
  });
  // The three steps showed 51, 57 and 51 again. The player owns 51, which makes two reports, and
  // 57 adds none.
  EXPECT_EQ(previewed, 2);

  // The odds: one row per rarity, summing to 100.
  Widget().infoButton->Click();
  game.Settle();
  auto* dialog = dynamic_cast<GachaContentDialog*>(game.ui.dialogs.Top());
  ASSERT_NE(dialog, nullptr) << testing::PrintToString(game.TakeProblems());
  // Eight trains of four rarities make four rows, as trains of one rarity are added together.
  EXPECT_EQ(dialog->contentWidget->RowCount(), 4u);
  std::vector<std::string> chances;
  for (const auto& row : dialog->contentWidget->rewardContainer->Children()) {
    if (const auto* widget = row->Get<CurrencyWidget>(); widget && row->ActiveSelf()) {
      chances.push_back(widget->amount->Text());
    }
  }
  // The rows add up to 70 + 22 + 7 + 1 = 100.
  EXPECT_THAT(chances, testing::ElementsAre("70%", "22%", "7%", "1%"));
  EXPECT_EQ(dialog->infoText->Text(), "One of Colorado's trains, drawn by these odds.");
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(TrainPreview, APurchasePaysOnceRevealsTheTrainAndComesBackWithItsCardSelected) {
  OpenByLink("Trains&Basic Colorado");
  ASSERT_EQ(Screen(), "TrainPreviewState");
  const std::int32_t gems = GemsHeld();
  const std::size_t trains = game.trains->Trains.size();

  Widget().buySection->BuyButton().Click();
  game.Settle();
  ASSERT_EQ(Screen(), "GachaRewardState") << testing::PrintToString(game.TakeProblems());
  EXPECT_EQ(GemsHeld(), gems - 120);
  const Reward& won = game.DisplayedAs<GachaRewardState>().ShownReward();
  ASSERT_EQ(won.TrainReceiveResults.size(), 1u);
  // Copied out now, because won refers to the reveal's own reward and the id is needed after that
  // screen has been left.
  const Id wonDefinition = won.TrainReceiveResults.front().Train->Definition.DefinitionId;
  const bool duplicate = won.TrainReceiveResults.front().TrainReceiveType == TrainReceiveType::Convert;
  // The draw may give either outcome, so the test allows for both: a train the player has already
  // leaves the count as it was, a new one adds one.
  EXPECT_EQ(game.trains->Trains.size(), trains + (duplicate ? 0 : 1)) << "the train is granted once";

  // The reveal plays in the depot the crate showed, and its claim comes back to the crate.
  game.Settle(400);
  auto& reveal = game.DisplayedAs<GachaRewardState>();
  // The card may list claim buttons that are not shown for this outcome. The first one in sight is
  // tapped and the loop ends, so there is one claim.
  for (UIButton* button : reveal.ViewController().View()->gachaRewardInfoCard->Card()->GetClaimButtons()) {
    if (button->Object().ActiveInHierarchy()) {
      game.Tap(*button);
      break;
    }
  }
  game.Settle(400);
  ASSERT_EQ(Screen(), "TrainPreviewState");
  EXPECT_THAT(Selected(), testing::ElementsAre(wonDefinition));
  // Coming back to the crate must not pay again: of 500 gems 380 are left, as right after the
  // purchase.
  EXPECT_EQ(GemsHeld(), gems - 120);
  EXPECT_FALSE(Preview().IsPurchasing()) << "a second purchase may follow";
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());

  // Closing hands the shop its gacha tab at the crate.
  View().closeBtn->Click();
  game.Settle();
  EXPECT_EQ(Screen(), "MainMapStandIn");
  const auto& returned = game.DisplayedAs<Testing::MainMapStandIn>().Returned;
  // Checked through the pointer form first, as the value form on the next line would throw on a
  // wrong type.
  ASSERT_NE(std::any_cast<ShopScreenArguments>(&returned), nullptr);
  EXPECT_EQ(std::any_cast<ShopScreenArguments>(returned).ShopScreenType, "Gacha");
}

TEST(TrainPreviewNarrow, TheBandScrollsToTheSelectedCard) {
  // At 4:3 the band is wider than the window.
  TrainPreviewGame play(500, HostOptions{.WindowSize = {960, 720}});
  play.OpenByLink("Trains&basic");
  ASSERT_EQ(play.Screen(), "TrainPreviewState") << testing::PrintToString(play.game.TakeProblems());
  ScrollView& band = *play.View().trainScrollView;
  // If the cards fitted into the window there would be nothing to scroll, and the positions below
  // would prove nothing.
  ASSERT_GT(band.ContentSize().x, band.Size().x);
  EXPECT_FLOAT_EQ(band.NormalizedPosition().x, 0);
  // With nothing selected yet, a step back wraps to the last card, so the band has to go from its
  // left end at 0 to its right end at 1.
  play.Step(-1);
  EXPECT_FLOAT_EQ(band.NormalizedPosition().x, 1) << "the last card";
  play.Step(1);
  EXPECT_FLOAT_EQ(band.NormalizedPosition().x, 0) << "the first card";
}

TEST_F(TrainPreview, EachVisitShowsOneItemWidgetInTheKeptView) {
  // Registered before the first visit, so the targets are there to be found by the screen when it
  // opens.
  const auto targets = std::make_shared<OnboardingTargets>();
  CommonLocator::Global().Register(targets);
  // The view is kept between visits; each visit's controller spawns its own item widget into it.
  for (int visit = 0; visit < 3; ++visit) {
    SCOPED_TRACE(visit);
    OpenByLink("Trains&basic");
    ASSERT_EQ(Screen(), "TrainPreviewState") << testing::PrintToString(game.TakeProblems());
    std::size_t widgets = 0;
    const SceneObject* shown = nullptr;
    for (const auto& child : View().gachaWidgetContainer->Children()) {
      if (child->ActiveSelf() && child->Get<GachaShopItemWidget>() != nullptr) {
        ++widgets;
        shown = child.get();
      }
    }
    // More than one would be a widget left in the kept view by an earlier visit.
    EXPECT_EQ(widgets, 1u);
    // The tutorial finds the widget's buttons under the screen's key and the widget's place.
    const std::string key = "TrainPreviewBox_" + std::to_string(shown ? shown->SiblingIndex() : 0);
    const OnboardingTargetComponent* target = targets->Find(key);
    ASSERT_NE(target, nullptr) << key;
    // The key alone is not enough: it has to lead to this visit's widget and not to one from the
    // visit before.
    EXPECT_EQ(&target->Object(), shown);
    // The view's map choice stands out of sight; its number is written as given.
    DropdownComponent* maps = Preview().ViewController().MapDropdown();
    ASSERT_NE(maps, nullptr);
    EXPECT_FALSE(maps->Object().ActiveInHierarchy());
    maps->SetActiveNumber("2");
    EXPECT_EQ(maps->selectedIndexText->Text(), "2");
    View().closeBtn->Click();
    game.Settle();
    ASSERT_EQ(Screen(), "MainMapStandIn");
  }
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(TrainPreview, AGearBoxShowsOneCardPerRowInTableOrderAndItsGearOnTheTurntable) {
  // A gear box of its own table, sold as the crate is: rows of rare and common gears with fixed amounts.
  RewardTableDefinition table{.Id = 9001, .Name = "GearBox", .IsCumulative = true};
  // Each entry is currency, amount and chance. The least and the most of a row are the same
  // number, so the card has one exact amount to show.
  for (const auto& [currency, amount, chance] :
       std::vector<std::tuple<Id, std::int32_t, float>>{{44, 3, 20}, {43, 10, 60}, {43, 5, 20}}) {
    RewardRowDefinition row{.Min = amount, .Max = amount, .Probability = chance};
    row.Reference.Type = "Currency";
    row.Reference.SetDefinition(currency);
    table.RewardRowDefinitions.push_back(row);
  }
  // The box names its table by id alone, so the table must be among the game's definitions before
  // the screen looks it up.
  game.definitions->Put(table);
  const auto crates = store->GetStoreContent("GachaTrains_Colorado");
  ASSERT_FALSE(crates.empty());
  // A copy of a crate on sale keeps its price and its other fields. The new name makes it a gear
  // box and the new table gives it its rows; the shipped definition is not touched.
  StoreItemDefinition box = *crates.front().Definition;
  box.Name = "Gacha Gears";
  box.RewardTable = Selection<RewardTableDefinition>(9001);
  StoreItemModel model = crates.front();
  // Points at the local box, which has to live as long as the screen may show it, here to the end
  // of the test.
  model.Definition = &box;
  game.navigation->ShowDisplayable(
      {ScreenNames::TrainPreview, TrainPreviewOpenEvent{.GachaType = GachaType::Gears, .StoreItemModel = model}});
  game.Settle(60);
  ASSERT_EQ(Screen(), "TrainPreviewState") << testing::PrintToString(game.TakeProblems());
  std::vector<std::string> amounts;
  for (const auto& child : View().trainScrollbarContainer->Children()) {
    if (const auto* card = child->Get<GearsCardPoolable>(); card && child->ActiveSelf()) {
      amounts.push_back(card->amountText->Text());
    }
  }
  // The order is the table's, not that of the chances, and the two rows of common gears stay two
  // cards. In the odds they would be one row.
  EXPECT_THAT(amounts, testing::ElementsAre("3", "10", "5"));
  Step(-1);
  auto* depot = Preview().ViewController().DepotScene()->DepotComponent();
  EXPECT_EQ(depot->LoadedTrainKey(), "Gears_Wagon_Common") << "the last row, 5 common gears";
  // The id is the row's place counted from 0, so the third row is 2.
  EXPECT_EQ(Preview().SelectedRewardId, 2);
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST(TrainPreviewRefusals, ARefusedPurchaseIsToastedAndMayBeTriedAgain) {
  TrainPreviewGame play(0);
  play.OpenByLink("Trains&basic");
  ASSERT_EQ(play.Screen(), "TrainPreviewState");
  // The second attempt shows that the first refusal left no purchase running which would block it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Fired as an event, so the request reaches the screen whatever state the buy button is in
    // without gems.
    play.game.navigation->Events().FireEvent(
        BuyGachaItemEvent{.ItemModel = play.Widget().ItemModel(), .PriceIndex = 0});
    play.game.Settle();
    EXPECT_EQ(play.Screen(), "TrainPreviewState");
    EXPECT_FALSE(play.game.LastToast().empty()) << attempt;
    EXPECT_FALSE(play.Preview().IsPurchasing());
  }
  // Looks for this one message, as a refusal may log problems of its own.
  EXPECT_THAT(play.game.TakeProblems(), testing::Not(testing::Contains("Claiming is still in progress")));
}

TEST(TrainPreviewRefusals, AnOpenWithoutAnOfferIsLoggedAndGoesBack) {
  // The first argument names a crate that is not in the store, the second names none. Both leave
  // the open event without an item and have to end on the map.
  for (const std::string argument : {"Trains&no such crate", "Trains"}) {
    SCOPED_TRACE(argument);
    TrainPreviewGame play;
    play.OpenByLink(argument);
    EXPECT_EQ(play.Screen(), "MainMapStandIn");
    EXPECT_THAT(play.game.TakeProblems(), testing::Contains("Train detail open event has no store item model"));
  }
  // A type that does not parse is logged, and the crate opens as a train gacha.
  TrainPreviewGame play;
  play.OpenByLink("Boxes&basic");
  EXPECT_EQ(play.Screen(), "TrainPreviewState");
  // The list must match as a whole, so the type is the one thing complained about and the crate
  // itself was found.
  EXPECT_THAT(play.game.TakeProblems(), testing::ElementsAre("Could not parse trainId from args: Boxes&basic"));
}

}  // namespace
}  // namespace Tavrin::Lumex
