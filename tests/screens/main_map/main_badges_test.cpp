// The badges of the main map's buttons over a new game on the shipped content: the depot's while a train can be raised
// a star level, the achievements' while today's login stage waits, and the mega box's while a video could pay a stage.
#include <gmock/gmock.h>

#include "client/daily_login/daily_login_api.h"
#include "client/mega_box/mega_box_api.h"
#include "client/personal_quest/personal_quest_api.h"
#include "client/statistics/statistics_api.h"
#include "client/train/train_api.h"
#include "framework/host/common_locator.h"
#include "screens/main_map/main_screen_names.h"
#include "screens/main_map/main_state.h"
#include "screens/quest/quest_screen_names.h"
#include "screens/screen_game.h"
#include "support/recording_ads.h"

namespace Tavrin::Lumex {
namespace {

using Testing::ScreenGame;

// Shows the real main map over a ScreenGame and reads the badges off its buttons after the game's
// data has changed. The fixture makes further client APIs beside those of the game and hands them
// to the map through MainViewServices, so a test and the map look at the same objects. The depot's
// and the mega box's badges are read after the open map has been given time to tick, the
// achievements' after leaving for the quests and coming back. The login and the personal quests
// are left unloaded by the fixture, and the tests that need them load them first.
constexpr Id Gears = 43;

struct MainBadges : testing::Test {
  MainBadges() {
    trainModels = std::make_shared<TrainApi>(*game.services, *game.trains, *game.stock, *game.definitions);
    EXPECT_FALSE(trainModels->Load().Result().HasError());
    // Not loaded here, unlike the statistics and the boxes, because one test first looks at the
    // map with no login track held.
    login = std::make_shared<DailyLoginApi>(*game.services, *game.stock, *game.definitions, game.levelApi.get());
    statistics = std::make_shared<StatisticsApi>(*game.services);
    EXPECT_FALSE(statistics->Load().Result().HasError());
    boxes =
        std::make_shared<MegaBoxApi>(*game.services, *game.stock, *statistics, *game.definitions, game.levelApi.get());
    EXPECT_FALSE(boxes->Load().Result().HasError());
    personal = std::make_shared<PersonalQuestApi>(*game.services, game.currencyApi->Balances(), *statistics,
                                                  *game.definitions);
    // The map hides the buttons of screens that are not registered, so these names must exist for
    // the badges' buttons to show at all.
    for (const char* screen : {"TrainStationState", "QuestState", "MegaBoxState"}) {
      game.navigation->RegisterDisplayable(
          DisplayableDefinition{.Name = screen, .Make = [](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
                                  return std::make_unique<Testing::MainMapStandIn>(manager);
                                }});
    }
    // The step check answers true for each step, so the tutorial holds no button back.
    game.navigation->RegisterDisplayable(DisplayableDefinition{
        .Name = "MainState", .Make = [this](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
          MainViewServices view{.MegaBoxes = boxes,
                                .DailyLogin = login,
                                .PersonalQuests = personal,
                                .OwnedTrains = game.trains,
                                .TrainModels = trainModels,
                                .Definitions = game.definitions.get(),
                                .IsPastMainOnboardingStep = [](std::int32_t) { return true; },
                                .Clock = clockShared,
                                .Ads = ads};
          return std::make_unique<MainState>(manager, MainStateServices{}, view);
        }});
  }
  // Leaves the map while the members still exist. They are destroyed in reverse order, so game
  // with its navigation goes last, after the ads manager's preferences and the APIs that the map
  // was given.
  ~MainBadges() override { game.navigation->ShowDisplayable<Testing::MainMapStandIn>(); }

  // Take the returned reference anew after another screen has been shown; it belongs to the map
  // displayed at the time of the call.
  MainView& ShowMap() {
    game.navigation->ShowDisplayable(ScreenNames::Main);
    game.Settle();
    EXPECT_EQ(game.Displayed(), "MainState") << testing::PrintToString(game.TakeProblems());
    return *dynamic_cast<MainView*>(game.navigation->DisplayedDisplayable()->Controller().SpawnedView());
  }
  // The stock takes changes, not totals, so the wanted amount becomes a difference: with 4 gears
  // held, a target of 0 books an income of -4.
  void SetBalance(Id currency, std::int32_t amount) {
    const std::int32_t held = game.stock->Balances().Get(currency).Amount;
    game.stock->Balances().ProceedIncome({MakeTransaction(currency, amount - held)});
  }

  ScreenGame game;
  // Shares no ownership: the empty first argument means that nothing is deleted through this
  // pointer, and the clock lives as long as game, which is declared before it.
  std::shared_ptr<IClock> clockShared{std::shared_ptr<void>(), &game.clock};
  std::shared_ptr<TrainApi> trainModels;
  std::shared_ptr<DailyLoginApi> login;
  std::shared_ptr<StatisticsApi> statistics;
  std::shared_ptr<MegaBoxApi> boxes;
  std::shared_ptr<PersonalQuestApi> personal;
  Tavrin::Testing::RecordingAds platform{game.ui.loop};
  Preferences preferences;
  std::shared_ptr<AdsManager> ads = std::make_shared<AdsManager>(
      AdsManagerParts{.Store = preferences,
                      .Clock = game.clock,
                      .Analytics = *game.analytics,
                      .RemoteValue = [](std::string_view) -> std::optional<std::string> { return "10/0"; },
                      .Toast = [](std::string_view, AdToast) {},
                      .PlayerLevel = [] { return 5; },
                      .IsPayer = [] { return false; }});
};

TEST_F(MainBadges, TheDepotsBadgeShowsWhileATrainCanBeRaisedAStarLevel) {
  SetBalance(Testing::Coins, 0);
  SetBalance(Gears, 0);
  MainView& view = ShowMap();
  game.Settle(12);
  EXPECT_EQ(view.btnDepotPreview->CurrentState(), NotificationState::Hide) << "nothing to pay a star level with";
  // A star level of Colorado's first trains costs 600 coins and 4 gears.
  SetBalance(Testing::Coins, 2000);
  // Exactly the price in gears, so the badge must count an amount that just suffices.
  SetBalance(Gears, 4);
  game.Settle(12);
  EXPECT_EQ(view.btnDepotPreview->CurrentState(), NotificationState::Show) << "the next tick tells of it";
  // The 2000 coins are still held, so the lack of one of the two currencies is enough to hide the
  // badge.
  SetBalance(Gears, 0);
  game.Settle(12);
  EXPECT_EQ(view.btnDepotPreview->CurrentState(), NotificationState::Hide);
}

TEST_F(MainBadges, TheAchievementsBadgeShowsWhileTodaysLoginStageWaits) {
  MainView& view = ShowMap();
  EXPECT_FALSE(view.btnAchievements->notification->ActiveSelf()) << "no login track is held yet";
  ASSERT_FALSE(login->Load().Result().HasError());
  ASSERT_TRUE(login->DailyLogin().has_value());
  game.navigation->ShowDisplayable(ScreenNames::Quests);
  game.Settle();
  MainView& again = ShowMap();
  EXPECT_TRUE(again.btnAchievements->notification->ActiveSelf()) << "a new player's first stage waits to be claimed";
  // Stages count from 0, so this claims the first one.
  ASSERT_FALSE(login->ClaimStage(0).Result().HasError());
  game.navigation->ShowDisplayable(ScreenNames::Quests);
  game.Settle();
  EXPECT_FALSE(ShowMap().btnAchievements->notification->ActiveSelf()) << "claimed, tomorrow's stage is not yet due";
}

TEST_F(MainBadges, TheAchievementsBadgeShowsWhileAPersonalQuestDoneWaitsToBeClaimed) {
  ASSERT_FALSE(personal->Load().Result().HasError());
  ASSERT_TRUE(personal->GetCollections().has_value());
  ASSERT_FALSE(personal->GetCollections()->empty());
  const auto quests = personal->GetQuestsByCollectionId(personal->GetCollections()->begin()->first);
  ASSERT_FALSE(quests.empty());
  PersonalQuestStatisticListener& quest = *quests.begin()->second;
  const auto* definition = game.definitions->Find(quest.Followed().Definition);
  ASSERT_NE(definition, nullptr);
  EXPECT_FALSE(ShowMap().btnAchievements->notification->ActiveSelf()) << "no quest is done yet";
  // Progress counts from the value the statistic had when the quest began. With an initial value
  // of 5 and an amount of 3, the quest is done at 8, which is why the two are added.
  quest.Update(Statistic{.StatisticDefinitionId = definition->StatisticDefinition.DefinitionId,
                         .Value = quest.Followed().InitialStatisticValue + definition->Amount});
  game.navigation->ShowDisplayable(ScreenNames::Quests);
  game.Settle();
  EXPECT_TRUE(ShowMap().btnAchievements->notification->ActiveSelf()) << "the quest done waits to be claimed";
  // Set straight on the client's record without a request to the server, since the badge is drawn
  // from that record.
  quest.Followed().IsClaimed = true;
  game.navigation->ShowDisplayable(ScreenNames::Quests);
  game.Settle();
  EXPECT_FALSE(ShowMap().btnAchievements->notification->ActiveSelf()) << "claimed";
}

TEST_F(MainBadges, TheMegaBoxsBadgeShowsWhileAVideoCouldPayAStageLeft) {
  ASSERT_TRUE(boxes->MegaBox().has_value());
  MainView& view = ShowMap();
  ASSERT_TRUE(view.btnMegaBox->Object().ActiveSelf());
  game.Settle(12);
  ASSERT_TRUE(ads->IsRewardedReady(MainViewController::MegaBoxAdPlacement));
  // A box without a listener counts as not yet won. This and the ad check above come first, so
  // that a failure tells a missing condition from a wrong badge.
  ASSERT_FALSE(boxes->StatisticListener() && boxes->StatisticListener()->IsCompleted()) << "the box is not yet won";
  EXPECT_EQ(view.btnMegaBox->CurrentState(), NotificationState::Show) << "a stage is left for the video to pay";
}

}  // namespace
}  // namespace Tavrin::Lumex
