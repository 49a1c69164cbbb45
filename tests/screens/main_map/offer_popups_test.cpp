// The offers that pop up over the main map by themselves, on the shipped stores of a new player who has upgraded a
// train: the day's cyclic offer and then the special offers at the start of play, once a run; the upsell offer after
// a rarity route; and the dialogs taken down by a purchase or by the shop, which end what was still to pop up.
#include <gmock/gmock.h>

#include "client/ads/ads_manager.h"
#include "client/store/cyclic_offer_api.h"
#include "client/store/offer_api.h"
#include "client/store/store_api.h"
#include "framework/host/common_locator.h"
#include "platform/preferences.h"
#include "screens/delivery/delivery_state.h"
#include "screens/main_map/main_screen_names.h"
#include "screens/main_map/main_state.h"
#include "screens/screen_game.h"
#include "support/recording_ads.h"
#include "world/environment/destinations/quest_station_environment.h"

namespace Tavrin::Lumex {
namespace {

// A screen that takes its time to come in.
constexpr Screen<Plain> SlowScreen{"SlowScreen"};

using testing::ElementsAre;
using testing::IsEmpty;
using Testing::ScreenGame;
using Testing::WithGems;

class StandInController : public ViewController<Testing::StandInView> {
 protected:
  std::string OnGetViewKey() const override { return "MainMapStandIn"; }
  Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override { co_return; }
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }
};

// Stands for a screen the map opens.
class StandIn : public Displayable {
 public:
  explicit StandIn(ViewVortexManager& manager) : Displayable(manager, std::make_unique<StandInController>()) {}

 protected:
  void OnEventRegister(EventBuilder& /*events*/) override {}
  Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override { co_return; }
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }
};

// A screen whose view takes as long to make as the test lets it.
class SlowStandIn : public StandIn {
 public:
  SlowStandIn(ViewVortexManager& manager, Task<> arrival) : StandIn(manager), arrival(std::move(arrival)) {}

 protected:
  Task<> OnSetup() override { co_await arrival; }

 private:
  Task<> arrival;
};

constexpr Id TrainsUpgraded = 4;

// A new player with 200 gems whose trains were upgraded that many times, which the save's statistic counts: the
// first upgrade brings the gears' upsell offer for a day.
ScreenGame::SaveEdit UpgradesMade(std::int32_t upgrades) {
  return [upgrades, gems = WithGems(200)](const std::string& table, boost::json::object& json) {
    gems(table, json);
    if (table != "StatisticTable" || upgrades == 0) {
      return;
    }
    auto& records = json["Data"].as_object();
    const std::int64_t id = json["lastId"].to_number<std::int64_t>() + 1;
    json["lastId"] = id;
    const auto user = records.begin()->value().as_object().at("UserId");
    records[std::to_string(id)] = {
        {"Id", id}, {"StatisticDefinitionId", TrainsUpgraded}, {"Value", upgrades}, {"UserId", user}};
  };
}

struct OfferPopupsTest : testing::Test {
  explicit OfferPopupsTest(std::int32_t upgrades = 1) : game(UpgradesMade(upgrades)) {
    EXPECT_FALSE(store->Load().Result().HasError());
    EXPECT_FALSE(cyclic->Load().Result().HasError());
    EXPECT_FALSE(special->Load().Result().HasError());
    EXPECT_FALSE(upsell->Load().Result().HasError());
    auto& locator = CommonLocator::Global();
    locator.Register(store);
    locator.Register(purchases);
    for (const char* screen : {"ShopScreenState", "QuestStationState"}) {
      game.navigation->RegisterDisplayable(
          DisplayableDefinition{.Name = screen, .Make = [](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
                                  return std::make_unique<StandIn>(manager);
                                }});
    }
    game.navigation->RegisterDisplayable(DisplayableDefinition{
        .Name = SlowScreen.Name, .Make = [this](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
          return std::make_unique<SlowStandIn>(manager, arrival.GetTask());
        }});
    game.navigation->RegisterDisplayable(DisplayableDefinition{
        .Name = "MainState", .Make = [this](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
          MainStateServices services{
              .Store = store, .CyclicOffers = cyclic, .SpecialOffers = special, .UpsellOffers = upsell};
          MainViewServices view{.Dialogs = dialogs, .Store = store, .Purchases = purchases, .Ads = ads};
          return std::make_unique<MainState>(manager, services, view);
        }});
  }
  ~OfferPopupsTest() override { game.navigation->ShowDisplayable<Testing::MainMapStandIn>(); }

  void ShowMap(ScreenOpening opening = ScreenNames::Main) {
    game.navigation->ShowDisplayable(std::move(opening));
    game.Settle(10);
    ASSERT_EQ(game.Displayed(), "MainState");
  }
  // Runs the game past the pause before a dialog; the names of the items it shows, or none without a dialog.
  std::vector<std::string> NextDialog() {
    game.Settle(20);
    auto* dialog = dynamic_cast<OfferDialog*>(game.ui.dialogs.Top());
    std::vector<std::string> names;
    for (const auto& widget : dialog ? dialog->Widgets() : std::vector<Ref<AShopItemWidget>>()) {
      names.push_back(widget->ItemModel().Definition->Name);
    }
    return names;
  }
  OfferDialog& Dialog() { return dynamic_cast<OfferDialog&>(*game.ui.dialogs.Top()); }
  void Close() {
    Dialog().OnBackButton();
    game.Settle(2);
  }
  std::string DaysOffer() const { return store->GetStoreContent(CyclicOffersStoreName).at(0).Definition->Name; }

  ScreenGame game;
  // When the slow screen's view is made.
  TaskSource<> arrival;
  Preferences preferences;
  std::shared_ptr<StoreApi> store = std::make_shared<StoreApi>(*game.services, *game.stock, *game.definitions);
  std::shared_ptr<PurchaseHelper> purchases = std::make_shared<PurchaseHelper>(*store, nullptr);
  std::shared_ptr<CyclicOfferApi> cyclic = std::make_shared<CyclicOfferApi>(*game.services, *store, &preferences);
  std::shared_ptr<SpecialOfferApi> special = std::make_shared<SpecialOfferApi>(*game.services, *store);
  std::shared_ptr<UpsellOfferApi> upsell = std::make_shared<UpsellOfferApi>(*game.services, *store, &preferences);
  std::shared_ptr<DialogManager> dialogs{&game.ui.dialogs, [](DialogManager*) {}};
  // Whether the remote configuration switches the interstitials on.
  bool interstitials = false;
  Tavrin::Testing::RecordingAds adsPlatform{game.ui.loop, {.Rewarded = false, .Interstitial = false, .Banner = false}};
  std::shared_ptr<AdsManager> ads = std::make_shared<AdsManager>(
      AdsManagerParts{.Store = preferences,
                      .Clock = game.clock,
                      .Analytics = *game.analytics,
                      .RemoteValue = [this](std::string_view /*key*/) -> std::optional<std::string> {
                        return interstitials ? std::optional<std::string>("true") : std::nullopt;
                      }});
};

TEST_F(OfferPopupsTest, AtTheStartOfPlayTheDaysOfferAndThenTheSpecialOffersPopUpOnceARun) {
  ShowMap();
  // The day's offer, then the first offers on sale: the starter pack, sold for money alone, is passed over.
  EXPECT_THAT(NextDialog(), ElementsAre(DaysOffer()));
  EXPECT_FALSE(cyclic->CanShowOfferPopup());
  EXPECT_EQ(Dialog().headerText->Text(), "Special offer");
  EXPECT_FALSE(Dialog().noAdsObject->ActiveSelf()) << "no interstitial shows here";
  Close();
  EXPECT_THAT(NextDialog(), ElementsAre("GearUpsell"));
  Close();
  EXPECT_THAT(NextDialog(), IsEmpty());
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 0U);

  // Back on the map later in the run, nothing pops up again.
  game.navigation->ShowDisplayable({ScreenNames::QuestStation, QuestStationScreenOpenEvent{}});
  game.Settle(10);
  ShowMap();
  EXPECT_THAT(NextDialog(), IsEmpty());
  EXPECT_THAT(game.TakeProblems(), IsEmpty());
}

// The gears' upsell is an offer of its own time: none before the first train upgrade, and none once its day is over.
struct NewPlayerOfferPopupsTest : OfferPopupsTest {
  NewPlayerOfferPopupsTest() : OfferPopupsTest(0) {}
};

TEST_F(NewPlayerOfferPopupsTest, TheGearsUpsellWaitsForTheFirstTrainUpgrade) {
  cyclic->SetOfferPopupSeen();
  ShowMap();
  EXPECT_THAT(NextDialog(), IsEmpty()) << "a new player is offered no gears at every start";
  EXPECT_THAT(game.TakeProblems(), IsEmpty());
}

TEST_F(OfferPopupsTest, TheGearsUpsellEndsAfterItsDay) {
  ASSERT_THAT(store->GetStoreContent(UpsellOffersStoreName), testing::SizeIs(1));
  EXPECT_FALSE(store->GetStoreContent(UpsellOffersStoreName).at(0).IsExpired(game.clock.UtcNow()));
  game.clock.Advance(TimeSpan::FromDays(1) + TimeSpan::FromSeconds(1));
  EXPECT_TRUE(store->GetStoreContent(UpsellOffersStoreName).at(0).IsExpired(game.clock.UtcNow()));
  cyclic->SetOfferPopupSeen();
  ShowMap();
  EXPECT_THAT(NextDialog(), IsEmpty());
}

TEST_F(OfferPopupsTest, AnOfferBoughtUpClosesItsDialogAndNothingFurtherPopsUp) {
  cyclic->SetOfferPopupSeen();
  ShowMap();
  ASSERT_THAT(NextDialog(), ElementsAre("GearUpsell"));
  const std::int32_t gems = game.stock->Balances().Get(Testing::Gems).Amount;
  game.Tap(Dialog().Widgets().at(0)->buySection->BuyButton());
  game.Settle(10);
  // 90 paid, and 60 of the offer's reward.
  EXPECT_EQ(game.stock->Balances().Get(Testing::Gems).Amount, gems - 90 + 60);
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 0U) << "the tick takes a dialog of sold-out offers down";
  EXPECT_THAT(NextDialog(), IsEmpty());
  EXPECT_THAT(game.TakeProblems(), IsEmpty());
}

TEST_F(OfferPopupsTest, OpeningTheShopClosesTheOfferAndWhatWasStillToPopUp) {
  ShowMap();
  ASSERT_THAT(NextDialog(), ElementsAre(DaysOffer()));
  game.navigation->Events().FireEvent(ShopScreenOpenEvent{.ScreenType = ShopTabs::Offers});
  game.Settle(10);
  EXPECT_EQ(game.Displayed(), "StandIn");
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 0U);
  EXPECT_THAT(NextDialog(), IsEmpty()) << "the special offers wait for the next run";
}

TEST_F(OfferPopupsTest, AnOfferPopsUpOverTheMapAloneNeitherOverAScreenOnItsWayInNorOverOneThatTookItsPlace) {
  ShowMap();
  // A screen opened before the pause is over, whose view is still being made when it is: the map stands in front
  // meanwhile.
  game.navigation->ShowDisplayable(SlowScreen);
  game.Settle(30);
  EXPECT_EQ(game.Displayed(), "MainState");
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 0U) << "the offer waits for the screen on its way in";
  arrival.SetResult();
  game.Settle(10);
  EXPECT_EQ(game.Displayed(), "SlowStandIn");
  EXPECT_THAT(NextDialog(), IsEmpty()) << "and does not follow it there";

  // An offer open over the map when something takes the player elsewhere goes with the map.
  ShowMap();
  ASSERT_THAT(NextDialog(), ElementsAre("GearUpsell"));
  game.navigation->ShowDisplayable({ScreenNames::QuestStation, QuestStationScreenOpenEvent{}});
  game.Settle(10);
  EXPECT_EQ(game.Displayed(), "StandIn");
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 0U);
  EXPECT_THAT(game.TakeProblems(), IsEmpty());
}

TEST_F(OfferPopupsTest, BackFromARarityRouteTheNewestUpsellOfferPopsUpAlone) {
  cyclic->SetOfferPopupSeen();
  special->SetOfferPopupSeen();
  ShowMap();
  EXPECT_THAT(NextDialog(), IsEmpty());
  game.navigation->ShowDisplayable({ScreenNames::QuestStation, QuestStationScreenOpenEvent{}});
  game.Settle(10);
  ShowMap({ScreenNames::Main, DeliveryScreenResult{.Rarity = TrainRarityDefinition{}}});
  EXPECT_THAT(NextDialog(), ElementsAre("GearUpsell"));
  EXPECT_EQ(preferences.GetString(UpsellOfferApi::ShowCountKey), "1");
}

TEST_F(OfferPopupsTest, ThePlayerWhoHasNotPaidIsToldThatAPurchaseTurnsTheAdsOffWhileInterstitialsShow) {
  interstitials = true;
  ShowMap();
  ASSERT_THAT(NextDialog(), ElementsAre(DaysOffer()));
  EXPECT_TRUE(Dialog().noAdsObject->ActiveSelf());
  const auto& row = dynamic_cast<const InterfaceNode&>(Dialog().container->Node());
  EXPECT_EQ(row.Number("topMargin"), Dialog().noAdsEnabledPadding);
  interstitials = false;
  Dialog().AdjustToPayerStatus();
  EXPECT_FALSE(Dialog().noAdsObject->ActiveSelf());
  EXPECT_EQ(row.Number("topMargin"), Dialog().noAdsDisabledPadding);
}

TEST(OfferDialogWidth, FollowsItsItemsAndIsNeverNarrowerThanADialog) {
  EXPECT_EQ(OfferDialog::PopupWidth({}), 600);
  EXPECT_EQ(OfferDialog::PopupWidth({320}), 600);
  EXPECT_EQ(OfferDialog::PopupWidth({580}), 620);
  EXPECT_EQ(OfferDialog::PopupWidth({320, 320}), 690);
  EXPECT_EQ(OfferDialog::PopupWidth({320, 320, 320}), 1020);
}

}  // namespace
}  // namespace Tavrin::Lumex
