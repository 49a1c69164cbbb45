// The battle pass screen over a new level-2 player on the shipped content, as the player uses it: the first opening
// introduces the track; the first stage bought for gems and claimed, after which the premium offer and then the info
// follow; the rewards list closed over the offer; the speed-up dialog with and without its store item; refused claims
// and a purchase without the gems; and a season that ended, kept or renewed from the ended dialog.
#include "screens/battle_pass/battle_pass_screen.h"

#include <gmock/gmock.h>

#include "client/reward/reward_api.h"
#include "client/store/store_api.h"
#include "framework/host/common_locator.h"
#include "platform/preferences.h"
#include "screens/battle_pass/battle_pass_screen_names.h"
#include "screens/gacha/odds_rows.h"
#include "screens/screen_game.h"
#include "widgets/shop/shop_item_widget.h"

namespace Tavrin::Lumex {
namespace {

using Testing::ScreenGame;

constexpr Id Gems = 9;
constexpr Id Coins = 10;
constexpr Id Points = 66;
constexpr Id PremiumPass = 67;
// The season that a new player's first season is followed by.
constexpr Id SecondSeason = 5;

class ShopStandInController : public ViewController<Testing::StandInView> {
 protected:
  std::string OnGetViewKey() const override { return "MainMapStandIn"; }
  Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override { co_return; }
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }
};

// Stands for the shop, and keeps the tab it was opened on.
class ShopStandIn : public Displayable {
 public:
  ShopStandIn(ViewVortexManager& manager, std::string& tab)
      : Displayable(manager, std::make_unique<ShopStandInController>()), tab(tab) {}

 protected:
  void OnEventRegister(EventBuilder& /*events*/) override {}
  Task<> OnTransitionIn(TransitionInfoPtr info) override {
    if (const auto* arguments = info->Opened(ScreenNames::Shop)) {
      tab = arguments->ShopScreenType;
    }
    co_return;
  }
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override { co_return; }

 private:
  std::string& tab;
};

// A new player with that much experience and that many gems; 40 is level 2, which starts the season at the pass's first
// load.
ScreenGame::SaveEdit NewPlayer(std::int32_t gems, std::int32_t experience) {
  return [gems, experience](const std::string& table, boost::json::object& json) {
    if (table == "PlayerLevelTable") {
      for (auto& [id, record] : json["Data"].as_object()) {
        record.as_object()["Experience"] = experience;
      }
    }
    if (table != "CurrenciesTable") {
      return;
    }
    auto& records = json["Data"].as_object();
    const auto set = [&](Id currency, std::int32_t amount) {
      for (auto& [id, record] : records) {
        if (record.as_object()["CurrencyDefinitionId"].to_number<std::int64_t>() == currency) {
          record.as_object()["Amount"] = amount;
          return;
        }
      }
      // A balance the new player has no record of yet.
      const std::int64_t id = json["lastId"].to_number<std::int64_t>() + 1;
      json["lastId"] = id;
      const auto user = records.begin()->value().as_object().at("UserId");
      records[std::to_string(id)] = {
          {"Id", id}, {"Amount", amount}, {"CurrencyDefinitionId", currency}, {"UserId", user}};
    };
    set(Gems, gems);
  };
}

struct BattlePassGame {
  explicit BattlePassGame(std::int32_t gems = 65, bool premium = false, bool withSpeedup = true,
                          std::int32_t points = 0, std::int32_t experience = 40)
      : game(NewPlayer(gems, experience)),
        store(std::make_shared<StoreApi>(*game.services, *game.stock, *game.definitions)),
        purchases(std::make_shared<PurchaseHelper>(*store, nullptr)),
        pass(std::make_shared<BattlePassApi>(*game.services, BattlePassClientParts{.Stock = *game.stock,
                                                                                   .Definitions = *game.definitions,
                                                                                   .Store = preferences,
                                                                                   .Levels = game.levelApi.get(),
                                                                                   .Rewards = &rewards})) {
    EXPECT_FALSE(store->Load().Result().HasError());
    EXPECT_FALSE(pass->Load(false).Result().HasError());
    // The season's start zeroed its balances: what the screen is to show of points and premium comes after, in the
    // client's copy alone, which these screens read.
    game.stock->Balances().ProceedIncome(
        {MakeTransaction(Points, points), MakeTransaction(PremiumPass, premium ? 1 : 0)});
    pass->PremiumCheck();
    auto& locator = CommonLocator::Global();
    locator.Register<IBattlePassApi>(pass);
    locator.Register(store);
    locator.Register(purchases);
    game.navigation->RegisterDisplayable(DisplayableDefinition{
        .Name = "ShopScreenState", .Make = [this](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
          return std::make_unique<ShopStandIn>(manager, shopTab);
        }});
    RegisterBattlePassScreen(*game.navigation, {.Store = withSpeedup ? store.get() : &emptyStore()});
  }
  ~BattlePassGame() { game.navigation->ShowDisplayable<Testing::MainMapStandIn>(); }

  // A store that holds none of the pass's items.
  StoreApi& emptyStore() {
    empty = std::make_shared<StoreApi>(*game.services, *game.stock, *game.definitions);
    return *empty;
  }

  // A player past the pass's onboarding who has seen this season already, so that no dialog opens by itself.
  void Visited() {
    pass->SetOnboardingIndex(3);
    pass->SetSeasonVisited(true);
  }

  BattlePassState& Open(int frames = 40) {
    game.navigation->ShowDisplayable(ScreenNames::BattlePass);
    game.Settle(frames);
    EXPECT_EQ(game.Displayed(), Lumex::BattlePassScreen::Name) << testing::PrintToString(game.TakeProblems());
    return game.DisplayedAs<BattlePassState>();
  }
  BattlePassView& View() { return *game.DisplayedAs<BattlePassState>().ViewController().View(); }
  BattlePassRewardController& Track() { return *View().rewardController; }
  BattlePassLeftContainerController& Season() { return *View().leftController; }
  BattlePassRewardWidget& Free(std::int32_t stage) { return *Track().FreeWidgets().at(stage); }
  BattlePassRewardWidget& Paid(std::int32_t stage) { return *Track().PaidWidgets().at(stage); }
  std::int32_t Balance(Id currency) { return game.stock->Balances().Get(currency).Amount; }
  template <typename TDialog>
  TDialog* Top() {
    return dynamic_cast<TDialog*>(game.ui.dialogs.Top());
  }
  // Centres the stage's marker in the track, as the player's drag would, and lets the frame make its cards.
  void ScrollTo(std::int32_t stage) {
    ScrollViewFocusFunctions::FocusOnItem(*View().scrollRect, Track().StageWidgets().at(stage)->Object());
    game.Settle(2);
  }
  // Plays a first opening out: the introduction ends after its two pauses and two scrolls.
  void UntilIntroduced() {
    for (int frame = 0; frame < 60 * 10 && View().IsIntroductionPlaying(); frame += 30) {
      game.Settle(30);
    }
  }

  ScreenGame game;
  TrainCache trains;
  RewardApi rewards{{.Stock = *game.stock,
                     .Trains = trains,
                     .Definitions = *game.definitions,
                     .Analytics = *game.analytics,
                     .Clock = game.clock}};
  Preferences preferences;
  std::shared_ptr<StoreApi> store;
  std::shared_ptr<StoreApi> empty;
  std::shared_ptr<PurchaseHelper> purchases;
  std::shared_ptr<BattlePassApi> pass;
  std::string shopTab;
};

struct BattlePassScreenTest : testing::Test, BattlePassGame {};

TEST_F(BattlePassScreenTest, IntroducesTheTrackAtTheFirstOpeningWithScrollingOffAndShowsEveryStage) {
  ASSERT_TRUE(pass->IsBattlePassActive());
  Open();
  EXPECT_EQ(pass->OnboardingIndex(), 1);
  EXPECT_TRUE(pass->SeasonVisited());
  EXPECT_TRUE(View().IsIntroductionPlaying());
  EXPECT_FALSE(View().scrollRect->Interactable()) << "the player cannot scroll while the track is introduced";
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 0u) << "no offer at the first opening";
  UntilIntroduced();
  EXPECT_FALSE(View().IsIntroductionPlaying());
  EXPECT_TRUE(View().scrollRect->Interactable());
  EXPECT_NEAR(View().scrollRect->NormalizedPosition().x, 0, 0.01) << "the introduction ends where it began";

  // Twenty stages: a reward pair for each but the last, whose reward stands at the end of the track.
  EXPECT_EQ(Track().PaidWidgets().size(), 19u);
  EXPECT_EQ(Track().FreeWidgets().size(), 19u);
  EXPECT_EQ(Track().StageWidgets().size(), 20u);
  EXPECT_EQ(Free(0).amount->Text(), "150");
  EXPECT_TRUE(Paid(0).locked->ActiveSelf()) << "premium rewards are locked without the premium pass";
  EXPECT_FALSE(Free(0).locked->ActiveSelf());
  EXPECT_EQ(Free(0).button->State(), UIButtonState::DisabledWithInteraction) << "pressable, though not reached";
  EXPECT_FALSE(Free(0).IsReady());
  EXPECT_EQ(Track().buyStageButton->amountText->Text(), "10");
  EXPECT_TRUE(Season().button->Object().ActiveSelf());
  EXPECT_FALSE(Season().activatedGO->ActiveSelf());
  EXPECT_FALSE(Season().speedupButton->Object().ActiveSelf()) << "the speed-up is sold only with the premium pass";
  EXPECT_EQ(Season().timerText->Text(), game.texts->FormatTime(TimeSpan::FromHours(660)));
  EXPECT_EQ(Season().currencyWidget->amount->Text(), "0/50");
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(BattlePassScreenTest, BuysTheFirstStageClaimsItAndExplainsThePassInOneDialog) {
  Open();
  UntilIntroduced();
  Track().buyStageButton->Click();
  game.Settle();
  auto* question = Top<ConfirmationDialog>();
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->headerText->Text(), "Buy “Stage 1” for 10 Gems?");
  game.Tap(*question->positiveButton);
  EXPECT_EQ(Balance(Gems), 55);
  EXPECT_EQ(Balance(Points), 50);
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 0u);
  EXPECT_TRUE(Free(0).IsReady());
  EXPECT_TRUE(Track().StageWidgets().at(0)->HasReached());
  EXPECT_EQ(Track().buyStageButton->amountText->Text(), "12") << "the next stage is in progress, whole";

  const std::int32_t coins = Balance(Coins);
  game.Tap(*Free(0).button);
  EXPECT_EQ(Balance(Coins), coins + 150);
  EXPECT_TRUE(pass->BpModel()->BattlePass.Stages[0].ClaimedFree);
  EXPECT_TRUE(Free(0).checkmark->ActiveSelf());
  EXPECT_EQ(Free(0).button->State(), UIButtonState::Disabled);
  EXPECT_FALSE(Free(0).adButton->Object().ActiveSelf());
  EXPECT_EQ(Free(1).adButton->Refusal(), "No video is available right now. Try again later.")
      << "the next stage's video cannot be shown, and says so";
  // The first claim explains the pass, in the one dialog it opens.
  EXPECT_EQ(pass->OnboardingIndex(), 3);
  EXPECT_NE(Top<BattlePassInfoDialog>(), nullptr);
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 1u);
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(BattlePassScreenTest, ClosingTheRewardsListLeavesThePremiumOfferOpenBeneathIt) {
  pass->SetOnboardingIndex(3);
  Open();
  Season().button->Click();
  game.Settle();
  auto* offer = Top<BattlePassPremiumOfferDialog>();
  ASSERT_NE(offer, nullptr);
  game.Tap(*offer->seeAllButton);
  auto* rewards = Top<BattlePassPremiumOfferContentDialog>();
  ASSERT_NE(rewards, nullptr);
  ASSERT_FALSE(rewards->Rows().empty());
  EXPECT_THAT(rewards->Rows().begin()->second->textLabel->Text(), testing::MatchesRegex("[0-9]+x .+"));
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 2u);

  game.Tap(UIButton::Of(*rewards->cancel));
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 1u);
  EXPECT_EQ(Top<BattlePassPremiumOfferDialog>(), offer);
  EXPECT_EQ(pass->OnboardingIndex(), 3) << "the offer was not closed";
  game.Tap(UIButton::Of(*offer->cancel));
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 0u);
}

TEST_F(BattlePassScreenTest, ShowsTheOddsOfARewardOfSeveralRowsBehindItsInfoButton) {
  Visited();
  Open();
  EXPECT_FALSE(Free(0).infoButton->Object().ActiveSelf()) << "a reward of one row has no odds to show";
  // Stage 10's free reward is one of the gear crate's three gears; the player scrolls to it.
  ScrollTo(9);
  ASSERT_TRUE(Free(9).infoButton->Object().ActiveSelf());
  game.Tap(*Free(9).infoButton);
  auto* odds = Top<GachaContentDialog>();
  ASSERT_NE(odds, nullptr) << testing::PrintToString(game.TakeProblems());
  EXPECT_EQ(odds->infoText->Text(), "Gear crate");
  EXPECT_EQ(odds->boxImage->AssignedKey(), "Icon_Gears_Common");
  EXPECT_THAT(Testing::OddsRows(*odds), testing::ElementsAre("66.67%", "26.67%", "6.67%"));
  EXPECT_THAT(Testing::OddsIcons(*odds),
              testing::ElementsAre("Icon_Gears_Common", "Icon_Gears_Rare", "Icon_Gears_Epic"));
  EXPECT_TRUE(Track().finalRewardWidget->infoButton->Object().ActiveSelf());

  game.Tap(UIButton::Of(*odds->cancel));
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 0u);
  EXPECT_EQ(game.Displayed(), Lumex::BattlePassScreen::Name);
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(BattlePassScreenTest, TellsWhyAClaimIsRefusedAndLeavesTheStageUnclaimed) {
  Visited();
  Open();
  game.Tap(*Free(3).button);
  EXPECT_EQ(game.LastToast(), "Send more trains to reach this stage");
  game.Tap(*Paid(0).button);
  EXPECT_EQ(game.LastToast(), "Get the premium pass to claim this reward");
  EXPECT_EQ(game.ui.dialogs.OpenCount(), 0u) << "the waiting dialog went away";
  EXPECT_FALSE(pass->BpModel()->BattlePass.Stages[3].ClaimedFree);
}

// A player whose points reach every stage.
struct BattlePassFarAlong : testing::Test, BattlePassGame {
  BattlePassFarAlong() : BattlePassGame(65, false, true, 100000) {}
};

TEST_F(BattlePassFarAlong, MakesTheCardsInViewAndTheOthersAsTheTrackScrollsAndGivesThemBackOnClosing) {
  Visited();
  Open();
  BattlePassRewardController& track = Track();
  EXPECT_EQ(track.StageWidgets().size(), 20u) << "every stage's marker places it on the track";
  const std::size_t inView = track.FreeWidgets().size();
  EXPECT_GE(inView, 4u);
  EXPECT_LT(inView, 19u) << "only the cards in view and beside it are made";
  EXPECT_EQ(track.PaidWidgets().size(), inView);
  EXPECT_TRUE(track.FreeWidgets().contains(0));
  EXPECT_FALSE(track.FreeWidgets().contains(18));

  // The cards made as the track scrolls show the pass as it stands, over their stages' markers.
  ScrollTo(18);
  ASSERT_TRUE(track.FreeWidgets().contains(18));
  EXPECT_TRUE(Free(18).IsReady()) << "reached and not claimed";
  EXPECT_TRUE(Paid(18).locked->ActiveSelf());
  EXPECT_FALSE(Free(18).amount->Text().empty());
  const auto x = [](const Behaviour& widget) { return widget.Object().WorldPosition().x; };
  EXPECT_NEAR(x(Free(18)), x(*track.StageWidgets().at(18)), 1);
  EXPECT_NEAR(x(Paid(18)), x(*track.StageWidgets().at(18)), 1);
  EXPECT_NEAR(x(Free(0)), x(*track.StageWidgets().at(0)), 1) << "the first cards stay where they stood";

  // Closed, the kept view holds no cards, and the pool keeps as many as the opening showed: those made by scrolling
  // are destroyed. Opened again, the view takes those it shows.
  game.navigation->ShowDisplayable<Testing::MainMapStandIn>();
  game.Settle();
  EXPECT_TRUE(track.FreeWidgets().empty());
  EXPECT_TRUE(track.PaidWidgets().empty());
  EXPECT_EQ(game.ui.pool.IdleCount("BattlePassRewardWidget"), inView);
  EXPECT_EQ(game.ui.pool.IdleCount("BattlePassRewardWidget_Premium"), inView);
  Open();
  EXPECT_EQ(&Track(), &track) << "the same kept view";
  EXPECT_LT(Track().FreeWidgets().size(), 19u);
  EXPECT_TRUE(Free(0).IsReady());
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

struct BattlePassWithoutGems : testing::Test, BattlePassGame {
  BattlePassWithoutGems() : BattlePassGame(5) {}
};

TEST_F(BattlePassWithoutGems, OpensTheShopOnItsGemsAndLeavesTheTrackAsItWas) {
  Visited();
  Open();
  Track().buyStageButton->Click();
  game.Settle();
  game.Tap(*Top<ConfirmationDialog>()->positiveButton);
  game.Settle();
  EXPECT_EQ(game.Displayed(), "ShopStandIn");
  EXPECT_EQ(shopTab, ShopTabs::Gems);
  EXPECT_EQ(Balance(Gems), 5);
  EXPECT_EQ(Balance(Points), 0);
}

struct BattlePassWithPremium : testing::Test, BattlePassGame {
  BattlePassWithPremium() : BattlePassGame(65, true) {}
};

TEST_F(BattlePassWithPremium, SellsTheSpeedupFromItsDialogWithThePurchasesLeft) {
  Visited();
  Open();
  EXPECT_TRUE(Season().activatedGO->ActiveSelf());
  EXPECT_FALSE(Season().button->Object().ActiveSelf());
  EXPECT_TRUE(Season().speedupButton->Object().ActiveSelf());
  EXPECT_EQ(Season().speedupText->Text(), "Skip 3 stages");
  EXPECT_FALSE(Paid(0).locked->ActiveSelf());
  View().leftController->speedupButton->Click();
  game.Settle();
  auto* speedup = Top<BattlePassSpeedupDialog>();
  ASSERT_NE(speedup, nullptr);
  EXPECT_EQ(speedup->stagesGainText->Text(), "+3");
  EXPECT_EQ(speedup->availableSpeedupsText->Text(), "Left this season: 1/1");
  EXPECT_TRUE(speedup->buySection->Object().ActiveSelf());
  EXPECT_NE(pass->SpeedupDialogLastShown(), DateTime());
}

// Fifteen stages reached, late enough in the season for the speed-up to be offered at opening, by a store without it.
struct BattlePassWithoutSpeedupItem : testing::Test, BattlePassGame {
  BattlePassWithoutSpeedupItem() : BattlePassGame(65, true, false, 3375) {}
};

TEST_F(BattlePassWithoutSpeedupItem, OffersTheSpeedupAtOpeningWithoutCountsOrABuyButton) {
  Visited();
  game.clock.Advance(TimeSpan::FromDays(15));
  Open();
  EXPECT_FALSE(Season().speedupButton->Object().ActiveSelf()) << "nothing to sell";
  auto* speedup = Top<BattlePassSpeedupDialog>();
  ASSERT_NE(speedup, nullptr);
  EXPECT_EQ(speedup->stagesGainText->Text(), "+3");
  EXPECT_EQ(speedup->availableSpeedupsText->Text(), "");
  EXPECT_FALSE(speedup->buySection->Object().ActiveSelf());
}

// The countdown never runs below zero: once the season's end lies behind the clock, before the pass's status has
// followed it, the pass says the season has ended.
TEST_F(BattlePassScreenTest, SaysTheSeasonHasEndedOnceItsEndIsBehindTheClock) {
  Visited();
  Open();
  game.clock.Advance(TimeSpan::FromHours(660) - TimeSpan::FromSeconds(40));
  game.Settle(12);
  EXPECT_EQ(Season().timerText->Text(), game.texts->FormatTime(TimeSpan::FromSeconds(40)));
  for (const int seconds : {40, 37, 3600}) {
    game.clock.Advance(TimeSpan::FromSeconds(seconds));
    game.Settle(12);
    EXPECT_EQ(Season().timerText->Text(), "The season has ended") << seconds;
  }
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

// Below the season's level a new player's pass has started no season: it shows the one that the schedule runs now,
// which reaching the level joins, and follows the schedule over a season's start, never saying that a season has ended.
struct BattlePassBelowItsLevel : testing::Test, BattlePassGame {
  BattlePassBelowItsLevel() : BattlePassGame(65, false, true, 0, 0) {}
};

TEST_F(BattlePassBelowItsLevel, ShowsTheSeasonThatTheScheduleRunsNow) {
  ASSERT_EQ(pass->BpModel()->BattlePass.Status, BattlePassStatus::Inactive);
  Visited();
  Open();
  Season().button->Click();
  game.Settle();
  auto* offer = Top<BattlePassPremiumOfferDialog>();
  ASSERT_NE(offer, nullptr);
  // From Monday noon: mid-season, an hour before the next season starts on Monday 1 February, and an hour after.
  const std::vector<std::pair<TimeSpan, TimeSpan>> cases = {
      {TimeSpan(), TimeSpan::FromHours(660)},
      {TimeSpan::FromHours(659), TimeSpan::FromHours(1)},
      {TimeSpan::FromHours(2), TimeSpan::FromHours(28 * 24 - 1)},
  };
  for (const auto& [advance, left] : cases) {
    game.clock.Advance(advance);
    game.Settle(12);
    EXPECT_EQ(Season().timerText->Text(), game.texts->FormatTime(left)) << left.TotalHours();
    EXPECT_THAT(offer->timerSection->timerText->Text(), testing::HasSubstr(game.texts->FormatTime(left)))
        << left.TotalHours();
  }
  EXPECT_EQ(pass->BpModel()->BattlePass.Status, BattlePassStatus::Inactive);
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(BattlePassScreenTest, KeepsAnEndedSeasonOnItsDialogUntilThePlayerMovesOnToTheNext) {
  Visited();
  game.clock.Advance(TimeSpan::FromDays(28));
  EXPECT_FALSE(pass->Load(false).Result().HasError());
  Open();
  EXPECT_EQ(pass->BpModel()->BattlePass.Status, BattlePassStatus::Expired);
  EXPECT_EQ(Season().timerText->Text(), "The season has ended");
  for (int press = 0; press < 2; ++press) {
    View().closeButton->Click();
    game.Settle();
    auto* ended = Top<BattlePassEndedDialog>();
    ASSERT_NE(ended, nullptr) << press;
    EXPECT_EQ(game.Displayed(), Lumex::BattlePassScreen::Name);
    if (press == 0) {
      game.Tap(*ended->confirmButton);
      EXPECT_EQ(game.ui.dialogs.OpenCount(), 0u);
    } else {
      game.Tap(*ended->cancelButton);
      game.Settle();
    }
  }
  EXPECT_EQ(game.Displayed(), Lumex::BattlePassScreen::Name);
  EXPECT_EQ(pass->BpModel()->BattlePass.Status, BattlePassStatus::Active);
  EXPECT_EQ(pass->BpModel()->Definition->Id, SecondSeason);
  EXPECT_NE(Season().timerText->Text(), "The season has ended");
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

}  // namespace
}  // namespace Tavrin::Lumex
