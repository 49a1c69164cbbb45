// The shop over a new level-2 player on the shipped content: the news its tabs hold, which the map's shop button tells
// of, and the battle pass's tab, which shows while a season runs and leads to the pass or to its premium offer.
#include "screens/shop/shop_screen.h"

#include <gmock/gmock.h>

#include "client/battle_pass/battle_pass_api.h"
#include "client/reward/reward_api.h"
#include "client/store/cyclic_offer_api.h"
#include "client/store/store_api.h"
#include "engine/ui/interface_node.h"
#include "framework/host/common_locator.h"
#include "platform/preferences.h"
#include "screens/battle_pass/battle_pass_dialogs.h"
#include "screens/gacha/odds_rows.h"
#include "screens/screen_game.h"
#include "screens/shop/shop_state.h"
#include "widgets/events/screen_events.h"
#include "world/pins/pin_covers.h"

namespace Tavrin::Lumex {
namespace {

using Testing::ScreenGame;

constexpr Id PremiumPass = 67;

// A new player who has reached level 2, which starts the season at the pass's first load.
void LevelTwo(const std::string& table, boost::json::object& json) {
  // The edit is offered tables by name, and those other than the level table pass through
  // unchanged. Just the experience is written here, so the level has to follow from it.
  if (table == "PlayerLevelTable") {
    for (auto& [id, record] : json["Data"].as_object()) {
      record.as_object()["Experience"] = 40;
    }
  }
}

class StandInController : public ViewController<Testing::StandInView> {
 protected:
  std::string OnGetViewKey() const override { return "MainMapStandIn"; }
  Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override { co_return; }
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }
};

// An empty screen to navigate to. It is registered under the names of the pass's screen and of the
// train preview, so the shop finds those destinations without their real content.
class PassStandIn : public Displayable {
 public:
  explicit PassStandIn(ViewVortexManager& manager) : Displayable(manager, std::make_unique<StandInController>()) {}

 protected:
  void OnEventRegister(EventBuilder& /*events*/) override {}
  Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override { co_return; }
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }
};

// Members are built in the order they are declared and destroyed in reverse, so the game comes
// first and outlives the APIs that refer to its services, stock and definitions. The pass is left
// unloaded here, because loading it starts the season and one test needs the time before that.
struct ShopScreenTest : testing::Test {
  ShopScreenTest() {
    // A fatal assertion cannot be used in a constructor, hence the EXPECT. The store is filled
    // before it is registered for others to find.
    EXPECT_FALSE(store->Load().Result().HasError());
    auto& locator = CommonLocator::Global();
    locator.Register(store);
    locator.Register(purchases);
  }
  // The body runs before the members go, so the shop is left while the store, the pass and the
  // seen items it points to still exist.
  ~ShopScreenTest() override { game.navigation->ShowDisplayable<Testing::MainMapStandIn>(); }

  // The shop, with the pass's screen in the game or not.
  ShopScreenState& Open(const std::string& tab, bool withPassScreen = true) {
    // Tests call Open more than once, and the checks keep each name from being registered twice.
    if (withPassScreen && !game.navigation->IsRegistered("BattlePassState")) {
      game.navigation->RegisterDisplayable(DisplayableDefinition{
          .Name = "BattlePassState", .Make = [](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
            return std::make_unique<PassStandIn>(manager);
          }});
    }
    if (!game.navigation->IsRegistered("ShopScreenState")) {
      // The screen keeps working with the fixture's own objects, passed as raw pointers. The map
      // name given here turns up in the text of the crate's odds.
      RegisterShopScreen(
          *game.navigation,
          {.Store = store.get(), .Purchases = purchases.get(), .Seen = &seen, .BattlePass = pass.get(), .MapName = [] {
             return std::string("Colorado");
           }});
    }
    // The tab is a request: the shop may settle on another one, as it does for the pass's tab
    // while no season runs. Tests that depend on the tab check CurrentTab afterwards.
    game.navigation->ShowDisplayable({ScreenNames::Shop, ShopScreenArguments{.ShopScreenType = tab}});
    game.Settle();
    EXPECT_EQ(game.Displayed(), "ShopScreenState");
    return game.DisplayedAs<ShopScreenState>();
  }
  ShopView& View() { return *game.DisplayedAs<ShopScreenState>().ViewController().View(); }
  // Searches the open tab at each call, so the result belongs to the cards shown now. It is null
  // when there is no pass card, so check it before use.
  ShopItemBattlePassWidget* PassWidget() { return View().itemsContainer->FindInChildren<ShopItemBattlePassWidget>(); }

  ScreenGame game{LevelTwo};
  Preferences preferences;
  std::shared_ptr<StoreApi> store = std::make_shared<StoreApi>(*game.services, *game.stock, *game.definitions);
  std::shared_ptr<PurchaseHelper> purchases = std::make_shared<PurchaseHelper>(*store, nullptr);
  // Seen items are stored in the preferences, which is why a second manager over the same
  // preferences can stand for the next run.
  ShopViewManager seen{*store, game.clock, &preferences};
  TrainCache trains;
  RewardApi rewards{{.Stock = *game.stock,
                     .Trains = trains,
                     .Definitions = *game.definitions,
                     .Analytics = *game.analytics,
                     .Clock = game.clock}};
  std::shared_ptr<BattlePassApi> pass =
      std::make_shared<BattlePassApi>(*game.services, BattlePassClientParts{.Stock = *game.stock,
                                                                            .Definitions = *game.definitions,
                                                                            .Store = preferences,
                                                                            .Levels = game.levelApi.get(),
                                                                            .Rewards = &rewards});
};

TEST_F(ShopScreenTest, TheShopButtonsBadgeTellsOfItemsUnseenInTheirTabUntilEachTabWasShown) {
  EXPECT_TRUE(seen.AnyNotificationActive()) << "a new player has seen nothing";
  // The dispatchers' tab is left out, so that opening it in the shop is what clears the last news.
  for (const char* tab : {ShopTabs::Offers, ShopTabs::Gold, ShopTabs::Gems}) {
    seen.MarkSeen(tab);
  }
  EXPECT_TRUE(seen.IsNotificationActive(ShopTabs::Dispatchers));
  EXPECT_TRUE(seen.AnyNotificationActive()) << "one tab is still unseen";
  Open(ShopTabs::Dispatchers);
  EXPECT_FALSE(seen.AnyNotificationActive()) << "showing a tab marks its items seen";
  EXPECT_FALSE(ShopViewManager(*store, game.clock, &preferences).AnyNotificationActive())
      << "what was seen is kept across runs";

  // The day's offer comes into the offers' tab: news again, and the tab's marker says where.
  CyclicOfferApi cyclic(*game.services, *store, &preferences);
  ASSERT_FALSE(cyclic.Load().Result().HasError());
  // Without an offer in the store the expectations below would fail for a reason that has nothing
  // to do with the badges.
  ASSERT_FALSE(store->GetStoreContent("CyclicOffers").empty());
  EXPECT_TRUE(seen.AnyNotificationActive());
  EXPECT_TRUE(seen.IsNotificationActive(ShopTabs::Offers));
  ShopView& view = View();
  // The shop has been open since before the offer arrived, so its markers are refreshed by hand.
  game.DisplayedAs<ShopScreenState>().ViewController().RefreshNotifications();
  for (const auto& tab : view.tabButtons) {
    // Checks both ways: the offers' badge is on and the badge of every other tab is off.
    EXPECT_EQ(tab->badge->ActiveSelf(), tab->tabKey == ShopTabs::Offers) << tab->tabKey;
  }
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(ShopScreenTest, ThePassTabShowsOnlyWhileASeasonRuns) {
  // A missing button and a hidden one both count as not shown.
  auto tabShown = [this] {
    for (const auto& tab : View().tabButtons) {
      if (tab->tabKey == ShopTabs::BattlePass) {
        return tab->Object().ActiveSelf();
      }
    }
    return false;
  };
  Open(ShopTabs::BattlePass);
  EXPECT_FALSE(pass->IsBattlePassActive()) << "the season starts at the pass's first load";
  EXPECT_FALSE(tabShown());
  // The pass's tab was asked for, but the shop falls back to the offers.
  EXPECT_EQ(game.DisplayedAs<ShopScreenState>().ViewController().CurrentTab(), ShopTabs::Offers);

  ASSERT_FALSE(pass->Load(false).Result().HasError());
  ASSERT_TRUE(pass->IsBattlePassActive());
  // Leaving for the map first makes the next Open a new entry, which takes the started season into
  // account.
  game.navigation->ShowDisplayable<Testing::MainMapStandIn>();
  game.Settle();
  Open(ShopTabs::BattlePass);
  EXPECT_TRUE(tabShown());
  EXPECT_EQ(game.DisplayedAs<ShopScreenState>().ViewController().CurrentTab(), ShopTabs::BattlePass);
  ASSERT_NE(PassWidget(), nullptr);
  EXPECT_FALSE(View().emptyText->Object().ActiveSelf());
  EXPECT_TRUE(PassWidget()->timerSection->timerGroup->ActiveSelf());
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(ShopScreenTest, ThePassCardOffersThePremiumPassAndOnceItIsThePlayersLeadsToThePass) {
  ASSERT_FALSE(pass->Load(false).Result().HasError());
  Open(ShopTabs::BattlePass);
  ASSERT_NE(PassWidget(), nullptr);
  EXPECT_EQ(PassWidget()->openButton->LabelText(), "Get premium");
  game.Tap(*PassWidget()->openButton);
  // The cast gives null for a dialog of another kind, so the assertion below also checks which
  // dialog opened.
  auto* offer = dynamic_cast<BattlePassPremiumOfferDialog*>(game.ui.dialogs.Top());
  ASSERT_NE(offer, nullptr);
  // The offer is a dialog over the shop, not a screen that replaces it.
  EXPECT_EQ(game.Displayed(), "ShopScreenState");
  EXPECT_EQ(offer->premiumItemWidget->buySection->Kind(), BuySectionKind::NotSoldHere) << "money alone buys it";
  game.Tap(UIButton::Of(*offer->cancel));
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 0U);

  // With the premium pass the card leads to the pass.
  game.stock->Balances().ProceedIncome({MakeTransaction(PremiumPass, 1)});
  // The income changes just the balances; this check carries the owned pass over into the pass's
  // model, which the card reads when the shop opens again.
  pass->PremiumCheck();
  ASSERT_TRUE(pass->BpModel()->BattlePass.IsPremiumPassActive);
  game.navigation->ShowDisplayable<Testing::MainMapStandIn>();
  game.Settle();
  Open(ShopTabs::BattlePass);
  EXPECT_EQ(PassWidget()->openButton->LabelText(), "To the pass");
  game.Tap(*PassWidget()->openButton);
  EXPECT_EQ(game.Displayed(), "PassStandIn");
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 0U);
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

// An offer's card is as tall as what it shows: its buy button follows its amount, and only a reason under the button
// makes the card taller. Cards back from the pool line up at their tops with those made anew.
TEST_F(ShopScreenTest, AnOffersCardLeavesNoEmptyBandAndTheCardsLineUpAtTheirTops) {
  // The starter pack and the day's offers.
  CyclicOfferApi cyclic(*game.services, *store, &preferences);
  ASSERT_FALSE(cyclic.Load().Result().HasError());
  Open(ShopTabs::Offers);
  // The first visit makes the cards and leaving gives them back, so the second visit mixes pooled
  // cards with new ones.
  game.navigation->ShowDisplayable<Testing::MainMapStandIn>();
  game.Settle();
  Open(ShopTabs::Offers);
  const SceneObject& row = *View().itemsContainer;
  const auto cards = row.FindAllInChildren<ShopItemWidget>();
  // Comparing tops means nothing with fewer than two cards.
  ASSERT_GE(cards.size(), 2U) << testing::PrintToString(game.TakeProblems());
  // Takes the part's size as a rectangle centred on its origin and maps it into the other object's
  // space. A part of 200 by 100 spans -100 to 100 and -50 to 50 before mapping. Y grows upwards,
  // so Max.y is the top edge.
  const auto bounds = [](const SceneObject& part, const SceneObject& in) {
    const glm::vec2 size = dynamic_cast<const InterfaceNode&>(part.Node()).Size();
    return MapRect({.Min = -size * 0.5f, .Max = size * 0.5f}, part, in);
  };
  // The first card sets the height that the others are held to, within half a unit.
  const float top = bounds(cards.front()->Object(), row).Max.y;
  for (const ShopItemWidget* card : cards) {
    SCOPED_TRACE(card->ItemModel().Definition->Name);
    const SceneObject& face = card->Object();
    const InterfaceRect amount = bounds(card->rewardAmount->Object(), face);
    const InterfaceRect button = bounds(card->buySection->BuyButton().Object(), face);
    const InterfaceRect section = bounds(card->buySection->Object(), face);
    const InterfaceRect whole = bounds(face, face);
    // The amount's lower edge lies above the button's upper edge, and the next check limits the
    // gap between them to less than 24 units.
    EXPECT_GT(amount.Min.y, button.Max.y) << "the button stands under the amount";
    EXPECT_LT(amount.Min.y - button.Max.y, 24) << "a band between the amount and the button";
    EXPECT_LT(section.Min.y - whole.Min.y, 40) << "a band under the button";
    EXPECT_NEAR(bounds(face, row).Max.y, top, 0.5f) << "the cards' tops line up";
  }
  // A pack of several rewards names each, since its one icon stands for them all.
  const auto starter = std::ranges::find_if(
      cards, [](const ShopItemWidget* card) { return card->ItemModel().Definition->Name == "StarterPack"; });
  // Guards the dereferences below when the pack is not among the cards.
  ASSERT_NE(starter, cards.end());
  EXPECT_EQ((*starter)->rewardAmount->Text(), "150 Gems, 3000 Coins, 5 Rare gears");
  const InterfaceNode& list = (*starter)->rewardAmount->Item();
  EXPECT_LE(list.Number("contentWidth"), list.Number("width") + 0.5) << "the list stays within its card";
}

TEST_F(ShopScreenTest, ACratesInfoButtonShowsItsOddsOneRowPerRarity) {
  // The crates' tab shows where the game has the crate's own screen.
  game.navigation->RegisterDisplayable(DisplayableDefinition{
      .Name = "TrainPreviewState", .Make = [](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
        return std::make_unique<PassStandIn>(manager);
      }});
  Open(ShopTabs::Gacha);
  // Makes sure the shop did not fall back to another tab, where no crate would be found.
  ASSERT_EQ(game.DisplayedAs<ShopScreenState>().ViewController().CurrentTab(), ShopTabs::Gacha);
  auto* crate = View().itemsContainer->FindInChildren<GachaShopItemWidget>();
  ASSERT_NE(crate, nullptr) << testing::PrintToString(game.TakeProblems());
  EXPECT_EQ(crate->ItemModel().Definition->Id, 401);
  // Asks about the whole hierarchy, since a button under a hidden parent could not be tapped.
  ASSERT_TRUE(crate->infoButton->Object().ActiveInHierarchy());
  game.Tap(*crate->infoButton);
  auto* odds = dynamic_cast<GachaContentDialog*>(game.ui.dialogs.Top());
  ASSERT_NE(odds, nullptr) << testing::PrintToString(game.TakeProblems());
  EXPECT_EQ(game.Displayed(), "ShopScreenState") << "the odds open over the shop";
  EXPECT_EQ(odds->infoText->Text(), "One of Colorado's trains, drawn by these odds.");
  EXPECT_EQ(odds->boxImage->AssignedKey(), "Icon_Chest_Wood");
  EXPECT_THAT(Testing::OddsIcons(*odds), testing::ElementsAre("Icon_Train_Rarity_Common", "Icon_Train_Rarity_Rare",
                                                              "Icon_Train_Rarity_Epic", "Icon_Train_Rarity_Legendary"));
  // In the same order as the icons above, and together they make 100%.
  EXPECT_THAT(Testing::OddsRows(*odds), testing::ElementsAre("70%", "22%", "7%", "1%"));
  game.Tap(UIButton::Of(*odds->cancel));
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 0U);
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

}  // namespace
}  // namespace Tavrin::Lumex
