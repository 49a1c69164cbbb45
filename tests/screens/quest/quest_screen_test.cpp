// The quest screen over a new game on the shipped content, as a player uses it: the daily and weekly quests, the login
// track and the achievements, a tab each, in that order, the shown one standing out; the day's login stage, opened by
// its link, claimed into the reward screen over the drawn map and back to a tab laid out as before; cards that follow
// their statistic while the tab is open; a login track that is not there shown as an empty tab; and the player's
// quests that failed to load leaving their tabs out.
#include "screens/quest/quest_screen.h"

#include <gmock/gmock.h>

#include "client/achievements/achievement_api.h"
#include "client/daily_login/daily_login_api.h"
#include "client/personal_quest/personal_quest_api.h"
#include "client/statistics/statistics_api.h"
#include "engine/world/world_stage.h"
#include "framework/host/common_locator.h"
#include "framework/host/local_server.h"
#include "screens/quest/quest_screen_names.h"
#include "screens/rewards/reward_screen.h"
#include "screens/screen_game.h"
#include "server/session/session.h"
#include "support/manual_delay.h"
#include "support/temporary_folder.h"

namespace Tavrin::Lumex {
namespace {

using QuestGroup::QuestState;
using Testing::ScreenGame;

// Builds the client APIs over a ScreenGame, registers them and the quest screen, and gives the
// tests ways to read what is displayed. The helpers ask the game for the displayed QuestState at
// each call, so they hold no stale view, but they need the quest screen to be the one displayed.
struct QuestGame {
  // The player's quests are asked of the game's server unless other services are given.
  explicit QuestGame(bool loadLogin = true, ClientServices* personalQuestServices = nullptr) {
    // Statistics are built and loaded first because the achievements and the personal quests both
    // take a reference to them.
    statistics = std::make_shared<StatisticsApi>(*game.services);
    EXPECT_FALSE(statistics->Load().Result().HasError());
    achievements =
        std::make_shared<AchievementApi>(*game.services, game.currencyApi->Balances(), *statistics, *game.definitions);
    EXPECT_FALSE(achievements->Load().Result().HasError());
    // Load() is not called on the personal quests here, unlike the other three. Their tabs are
    // expected after Open() all the same, so a failed load shows up there and not as a failed
    // expectation in this constructor.
    personal = std::make_shared<PersonalQuestApi>(personalQuestServices ? *personalQuestServices : *game.services,
                                                  game.currencyApi->Balances(), *statistics, *game.definitions);
    login = std::make_shared<DailyLoginApi>(*game.services, *game.stock, *game.definitions, game.levelApi.get());
    // Without the load the login API is still registered, so the screen finds the service but no
    // track in it.
    if (loadLogin) {
      EXPECT_FALSE(login->Load().Result().HasError());
    }
    // The locator is global and shared between tests, so each QuestGame registers its own four
    // APIs before a screen is opened.
    auto& locator = CommonLocator::Global();
    locator.Register(statistics);
    locator.Register(achievements);
    locator.Register(personal);
    locator.Register(login);
    RegisterQuestScreen(*game.navigation, {.Common = {.WorldShown = &mapShown}});
  }
  // A destructor body runs before the members go, so the quest screen is asked to leave while the
  // APIs and the map switch it was given still exist.
  ~QuestGame() { game.navigation->ShowDisplayable<Testing::MainMapStandIn>(); }

  // Shows the quest screen at the given section, or at its first tab when none is given, and lets
  // it settle. The problems are taken only when the expectation fails, since the streamed message
  // is not evaluated otherwise; a test can still check them at its end.
  QuestState& Open(std::string section = {}) {
    game.navigation->ShowDisplayable({ScreenNames::Quests, OpenQuestScreenEvent{.SectionKey = std::move(section)}});
    game.Settle();
    EXPECT_EQ(game.Displayed(), "QuestState") << testing::PrintToString(game.TakeProblems());
    return game.DisplayedAs<QuestState>();
  }
  QuestView& View() { return *game.DisplayedAs<QuestState>().ViewController().View(); }
  std::vector<std::string> TabLabels() {
    std::vector<std::string> labels;
    const auto& group = *View().questButtonTabGroup;
    // The labels follow the group's own order and not that of the button container, so comparing
    // them also checks the order of the tabs.
    for (const auto& key : group.Order()) {
      labels.push_back(group.Buttons().at(key)->button->LabelText());
    }
    return labels;
  }
  bool Marked(const std::string& key) { return View().questButtonTabGroup->Buttons().at(key)->IsNotificationVisible(); }
  // The tabs that stand out as the one shown.
  std::vector<std::string> Selected() {
    // Reads the state each button's animator is in, which is what the player sees. All matches are
    // returned, so a test that expects one key also fails when two tabs stand out or none does.
    std::vector<std::string> keys;
    for (const auto& [key, button] : View().questButtonTabGroup->Buttons()) {
      if (button->animator->CurrentState().IsTag("selected")) {
        keys.push_back(key);
      }
    }
    return keys;
  }
  // Where the tabs and the login days stand on the canvas.
  std::vector<glm::vec3> Places() {
    std::vector<glm::vec3> places;
    for (const auto& [key, button] : View().questButtonTabGroup->Buttons()) {
      places.push_back(button->Object().WorldPosition());
    }
    // Needs the login tab to be open, since Shown() throws for another one.
    for (const auto& [day, card] : Shown<DailyLoginTabController>().Cards()) {
      places.push_back(card->Object().WorldPosition());
    }
    return places;
  }
  void Press(const std::string& key) {
    View().questButtonTabGroup->Buttons().at(key)->button->Click();
    game.Settle();
  }
  template <typename Tab>
  Tab& Shown() {
    // A cast to a reference throws std::bad_cast when the open tab is of another type, so a wrong
    // tab ends the test instead of giving a null pointer.
    return dynamic_cast<Tab&>(*game.DisplayedAs<QuestState>().ViewController().CurrentTab());
  }

  // Declared first and so destroyed last: the APIs below are built on references to its services,
  // balances and definitions.
  ScreenGame game;
  UndrawnStage mapStage;
  // Refers to mapStage and so has to stay declared after it. The quest screen gets its address,
  // and the tests read the outcome from mapStage.IsShown.
  WorldShowSwitch mapShown{mapStage};
  std::shared_ptr<StatisticsApi> statistics;
  std::shared_ptr<AchievementApi> achievements;
  std::shared_ptr<PersonalQuestApi> personal;
  std::shared_ptr<DailyLoginApi> login;
};

// As a base, QuestGame is set up anew for each test, and its helpers and members can be used in
// the test bodies without a prefix.
struct QuestScreen : testing::Test, QuestGame {};

TEST_F(QuestScreen, OpensOnTheDailyQuestsWithATabEachForTheWeekTheLoginTrackAndTheAchievements) {
  Open();
  EXPECT_FALSE(mapStage.IsShown) << "the quest screen fills the window";
  EXPECT_THAT(Selected(), testing::ElementsAre("UI/PersonalQuests/Daily"));
  EXPECT_THAT(TabLabels(), testing::ElementsAre("Daily", "Weekly", "Daily rewards", "Achievements"));
  EXPECT_EQ(View().titleTxt->Text(), "Daily");
  EXPECT_TRUE(View().personalCollectionInfoPanel->Object().ActiveSelf());
  EXPECT_THAT(View().personalCollectionInfoPanel->timeTxt->Text(), testing::StartsWith("Ends in "));
  EXPECT_FALSE(View().dailyLoginInfoPanel->Object().ActiveSelf());
  const auto& cards = Shown<PersonalQuestTabController>().Cards();
  ASSERT_EQ(cards.size(), 3u);
  for (const auto& [id, card] : cards) {
    EXPECT_NE(card->titleText->Text(), "WatchAds") << "no video plays here, so no quest asks for one";
    const auto* definition = game.definitions->Find(card->Listener()->Followed().Definition);
    ASSERT_NE(definition, nullptr);
    // The target comes from the definition, so the check holds when the shipped amounts change.
    // Only the progress before the slash is coloured.
    EXPECT_EQ(card->progressText->Text(), fmt::format("<color=#D17A00>0</color>/{}", definition->Amount));
    // A quest not done yet looks refused and says what it takes.
    EXPECT_EQ(card->claimBtn->State(), UIButtonState::DisabledWithInteraction);
    EXPECT_EQ(card->claimBtn->Refusal(), card->description->Text() + " first: 0 so far.");
  }
  // A new player's first login day waits; nothing else does.
  EXPECT_TRUE(Marked("DailyLoginTab"));
  EXPECT_FALSE(Marked("Quest/Achievement/Tab"));
  EXPECT_FALSE(Marked("UI/PersonalQuests/Daily"));

  Press("UI/PersonalQuests/Weekly");
  EXPECT_EQ(View().titleTxt->Text(), "Weekly");
  EXPECT_THAT(Selected(), testing::ElementsAre("UI/PersonalQuests/Weekly"));
  // Daily and weekly quests share one controller type, so the cast in Shown() cannot tell them
  // apart; the title, the selected tab and the number of cards do.
  EXPECT_EQ(Shown<PersonalQuestTabController>().Cards().size(), 2u);
  Press("Quest/Achievement/Tab");
  EXPECT_FALSE(View().personalCollectionInfoPanel->Object().ActiveSelf());
  const auto& achieved = Shown<AchievementTabController>().Cards();
  ASSERT_EQ(achieved.size(), 4u);
  for (const auto& [id, card] : achieved) {
    EXPECT_FALSE(card->achievementIcon->AssignedKey().empty()) << card->titleText->Text() << " has an icon";
    EXPECT_EQ(card->stageText->Text(), "1");
  }
  // The achievement cards are a sequence of pairs, so index 0 is the first card in the tab and not
  // a card looked up by an id.
  EXPECT_EQ(achieved[0].second->description->Text(), "Send 10 trains");
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

TEST_F(QuestScreen, ClaimsTheDaysLoginStageIntoTheRewardScreenOverTheMapAndComesBackAsItWas) {
  // As the login's own link opens it.
  game.navigation->ShowDisplayableUrl("QuestState=DailyLoginTab");
  game.Settle();
  ASSERT_EQ(game.Displayed(), "QuestState");
  EXPECT_EQ(View().titleTxt->Text(), "Daily rewards");
  EXPECT_THAT(Selected(), testing::ElementsAre("DailyLoginTab"));
  // Taken after settling and before the claim, to be compared with the layout after the return.
  const std::vector<glm::vec3> opened = Places();
  EXPECT_TRUE(View().dailyLoginInfoPanel->Object().ActiveSelf());
  EXPECT_THAT(View().dailyLoginInfoPanel->timeTxt->Text(), testing::StartsWith("Ends in "));
  EXPECT_FALSE(login->IsAutoPopupAvailable()) << "seen, the tab does not open by itself again";
  const auto& days = Shown<DailyLoginTabController>().Cards();
  ASSERT_EQ(days.size(), 7u);
  // The last day stands in a container of its own: 6 + 1 make the 7 cards.
  EXPECT_EQ(View().dailyLoginTabView->container->Children().size(), 6u);
  EXPECT_EQ(View().dailyLoginTabView->lastDailyContainer->Children().size(), 1u);
  EXPECT_EQ(days.at(0)->State(), DailyLoginPoolableState::ToBeClaimed);
  EXPECT_TRUE(days.at(0)->claimBtn->Object().ActiveInHierarchy());
  EXPECT_TRUE(days.at(1)->lockedObject->ActiveInHierarchy());
  // Days are counted from 0 in the code and from 1 on the card, so card 0 reads "Day 1".
  EXPECT_EQ(days.at(0)->stageTxt->Text(), "Day 1");
  EXPECT_EQ(days.at(0)->amountTxt->Text(), "250");
  for (std::int32_t day = 1; day < 7; ++day) {
    EXPECT_EQ(days.at(day)->State(), DailyLoginPoolableState::Locked) << day;
  }
  // Copied as a number before the click, so the balance afterwards can be compared with it: the
  // gain has to be the 250 that the card shows.
  const std::int32_t coins = game.currencyApi->Balances().Get(Testing::Coins).Amount;
  days.at(0)->claimBtn->Click();
  game.Settle();
  EXPECT_EQ(game.Displayed(), "BasicRewardScreenState");
  EXPECT_EQ(game.currencyApi->Balances().Get(Testing::Coins).Amount, coins + 250);
  ASSERT_TRUE(login->DailyLogin());
  // Stages count from 0 as well, so 0 means that the first day is claimed, not that nothing is.
  EXPECT_EQ(login->DailyLogin()->LastClaimedStage, 0);
  EXPECT_TRUE(mapStage.IsShown) << "the reward stands over the drawn map, not over an empty world";

  // The static_cast is not checked at run time and relies on the reward screen expected above
  // being displayed. No Settle() follows, so the tap itself has to carry the game back to the
  // quest screen.
  game.Tap(*static_cast<ARewardScreenState&>(*game.navigation->DisplayedDisplayable())
                .RewardController()
                .RewardView()
                ->claimButton);
  ASSERT_EQ(game.Displayed(), "QuestState");
  EXPECT_FALSE(mapStage.IsShown);
  EXPECT_THAT(Selected(), testing::ElementsAre("DailyLoginTab"));
  // The positions are compared exactly and in order, so a tab or day that shifts, or one more or
  // fewer of them, fails here.
  EXPECT_EQ(Places(), opened) << "the tabs and the days stand where they stood at opening";
  // The cards are asked for again instead of reusing the earlier reference, because the screen was
  // left and entered in between.
  EXPECT_EQ(Shown<DailyLoginTabController>().Cards().at(0)->State(), DailyLoginPoolableState::Claimed);
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

// A day that gives a train of some rarity shows the picture of the reward table that the train is drawn from.
TEST_F(QuestScreen, ADayOfATrainOfSomeRarityShowsThePictureOfItsRewardTable) {
  const auto* gears = game.definitions->Find<RewardTableDefinition>(Id{4});
  ASSERT_NE(gears, nullptr);
  // Without this, the comparison of the keys at the end could pass with both of them empty.
  ASSERT_FALSE(gears->RewardInfo.Asset2DKey.empty());
  // Every login definition is changed, so it does not matter which one the player is on. Each is
  // copied, altered and put back before Open(), so that the tab is built from the changed rewards.
  for (const auto& shipped : game.definitions->All<DailyLoginDefinition>()) {
    DailyLoginDefinition week = *shipped;
    // Index 1 is the second day. The whole reference is replaced, so nothing of the shipped reward
    // remains beside the new type and table.
    week.Rewards.at(1).Reference = {.Type = std::string(TrainRarityRewardType)};
    week.Rewards.at(1).Reference.SetDefinition(gears->Id);
    game.definitions->Put(week);
  }
  Open("DailyLoginTab");
  const auto& days = Shown<DailyLoginTabController>().Cards();
  ASSERT_EQ(days.size(), 7u);
  EXPECT_TRUE(days.at(1)->addressableImageBig->Object().ActiveSelf());
  EXPECT_EQ(days.at(1)->addressableImageBig->AssignedKey(), gears->RewardInfo.Asset2DKey);
}

TEST_F(QuestScreen, ShowsItsContentOnTheFrameItStandsIdle) {
  // Open() is not used here: it settles the game before returning, which would hide what the first
  // idle frame looks like.
  game.navigation->ShowDisplayable({ScreenNames::Quests, OpenQuestScreenEvent{.SectionKey = "DailyLoginTab"}});
  // Frame by frame, as lumex-drive's "until" waits: the first idle frame is the one a picture is taken of.
  const auto idle = [&] {
    const auto* shown = game.navigation->DisplayedDisplayable();
    return game.navigation->State() == ViewVortexState::Idle && shown && shown->Name() == "QuestState" &&
           shown->State() == DisplayableState::Idle;
  };
  // The limit of 120 frames makes a screen that never gets idle fail at the assertion below
  // instead of hanging the test.
  for (int frame = 0; frame < 120 && !idle(); ++frame) {
    game.Settle(1);
  }
  ASSERT_TRUE(idle());
  EXPECT_THAT(Selected(), testing::ElementsAre("DailyLoginTab"));
  std::vector<std::string> claimTexts;
  for (const Label* label :
       Shown<DailyLoginTabController>().Cards().at(0)->claimBtn->Object().FindAllInChildren<Label>()) {
    claimTexts.push_back(label->Text());
  }
  // The button may hold several labels, some of them blank; one with text is enough.
  EXPECT_THAT(claimTexts, testing::Contains(testing::Not(testing::IsEmpty()))) << "the claim button is labelled";
}

TEST_F(QuestScreen, CardsFollowTheirStatisticWhileTheTabIsOpen) {
  Open();
  auto [questId, card] = *Shown<PersonalQuestTabController>().Cards().begin();
  // The tests feed the card's listener directly, so the progress changes without a request to the
  // server.
  PersonalQuestStatisticListener& quest = *card->Listener();
  const auto* definition = game.definitions->Find(quest.Followed().Definition);
  ASSERT_NE(definition, nullptr);
  // Progress is counted from the value the statistic had when the quest began. With a start of 40,
  // a value of 41 shows as 1 and not as 41.
  const std::int64_t start = quest.Followed().InitialStatisticValue;
  quest.Update(Statistic{.StatisticDefinitionId = definition->StatisticDefinition.DefinitionId, .Value = start + 1});
  game.Settle(2);
  EXPECT_EQ(card->progressText->Text(), fmt::format("<color=#D17A00>1</color>/{}", definition->Amount));
  EXPECT_TRUE(card->claimBtn->Object().ActiveSelf());
  EXPECT_EQ(card->claimBtn->Refusal(), card->description->Text() + " first: 1 so far.");
  quest.Update(Statistic{.StatisticDefinitionId = definition->StatisticDefinition.DefinitionId,
                         .Value = start + definition->Amount});
  game.Settle(2);
  EXPECT_EQ(card->claimBtn->State(), UIButtonState::Default) << "a quest done is claimable at once";
  EXPECT_FALSE(card->claimBtn->IsRefused());
  EXPECT_FLOAT_EQ(card->questProgressSlider->Value(), 1);

  Press("Quest/Achievement/Tab");
  auto& achievement = *Shown<AchievementTabController>().Cards().front().second;
  AchievementStatisticListener& followed = *achievement.Listener();
  followed.Update(Statistic{.StatisticDefinitionId = 5, .Value = followed.Followed().InitialStatisticValue + 12});
  game.Settle(2);
  EXPECT_EQ(achievement.claimBtn->State(), UIButtonState::Default);
  EXPECT_EQ(achievement.progressText->Text(), "<color=#D17A00>12</color>/10") << "progress past the target shows whole";
  // The text goes past the target but the bar does not: 12 of 10 would be 1.2, and the slider
  // stays at 1.
  EXPECT_FLOAT_EQ(achievement.questProgressSlider->Value(), 1);
}

struct QuestScreenWithoutLogin : testing::Test, QuestGame {
  QuestScreenWithoutLogin() : QuestGame(false) {}
};

TEST_F(QuestScreenWithoutLogin, ATrackNotLoadedShowsAnEmptyTabWithoutATimeOrAMark) {
  Open("DailyLoginTab");
  EXPECT_EQ(View().titleTxt->Text(), "Daily rewards");
  EXPECT_TRUE(Shown<DailyLoginTabController>().Cards().empty());
  EXPECT_EQ(View().dailyLoginInfoPanel->timeTxt->Text(), "");
  EXPECT_FALSE(Marked("DailyLoginTab"));
  // Twenty more frames give any repeated refresh of the remaining time the chance to write a text
  // where there is no track to count down.
  game.Settle(20);
  EXPECT_EQ(View().dailyLoginInfoPanel->timeTxt->Text(), "");
}

// A server that offers no service at all, the player's quests among them: asked for them, it answers an error.
struct ServerWithoutQuests {
  ServerWithoutQuests() {
    // The session is a member, so the shared pointer gets a deleter that does nothing; the default
    // one would delete an object that was not made with new.
    server.AddSession(std::shared_ptr<Session>(&session, [](Session*) {}));
    // The login has to succeed, so that the later failure comes from the quest request and not
    // from a missing connection.
    EXPECT_TRUE(hub.StartCommunication(LoginRequestModel{"player"}).Result().IsOk);
  }

  // The order of these members matters: each is built from ones above it, such as the store from
  // the folder, the server from the dispatcher, store and worker, and the services from the hub.
  ManualClock clock;
  Tavrin::Testing::TemporaryFolder folder;
  TableStore store{RealFileSystem(), folder.Path()};
  // Nothing is registered with it, which is what leaves the server without services.
  ServiceDispatcher dispatcher;
  InlineExecutor worker;
  LocalServer server{dispatcher, store, worker};
  Session session;
  DispatcherThreading mainThread;
  Tavrin::Testing::ManualDelay delay{clock};
  CommunicationHub hub{clock, mainThread, delay.AsDelay(), std::make_unique<InProcessCommunicationLayer>(server)};
  ClientServices services{hub, clock, mainThread, delay.AsDelay()};
};

// Bases are built in the order listed, so the server and its services exist before QuestGame is
// given their address, and they outlive it.
struct QuestScreenWithoutPersonalQuests : testing::Test, ServerWithoutQuests, QuestGame {
  // Only the personal quests go to this server. The statistics, achievements and login still use
  // the game's own, so their tabs have content.
  QuestScreenWithoutPersonalQuests() : QuestGame(true, &services) {}
};

TEST_F(QuestScreenWithoutPersonalQuests, AFailedLoadOfThePlayersQuestsLeavesTheirTabsOut) {
  Open();
  EXPECT_FALSE(personal->GetCollections().has_value());
  EXPECT_THAT(TabLabels(), testing::ElementsAre("Daily rewards", "Achievements"));
  EXPECT_FALSE(View().personalCollectionInfoPanel->Object().ActiveSelf());
  // The tabs that remain still have to work, so one of them is opened after the failed load.
  Press("Quest/Achievement/Tab");
  EXPECT_EQ(View().titleTxt->Text(), "Achievements");
}

}  // namespace
}  // namespace Tavrin::Lumex
