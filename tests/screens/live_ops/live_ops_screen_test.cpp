// The live event's screens on the shipped content, over a new player on the first day of the week's fair: the stage
// panel's figures and the map button's looks as tables; the event screen with its track, its claims (plain, refused
// and after a video that did not come) and its first visit's overlay; the announcement dialog; and the screen of a
// fair quest, opened for a quest the client holds or lacks.
#include "screens/live_ops/live_ops_screen.h"

#include <gmock/gmock.h>

#include "client/statistics/statistics_api.h"
#include "engine/ui/interface_node.h"
#include "framework/host/common_locator.h"
#include "screens/gacha/odds_rows.h"
#include "screens/live_ops/live_ops_quest_state.h"
#include "screens/live_ops/live_ops_screen_names.h"
#include "screens/live_ops/live_ops_widgets.h"
#include "screens/screen_game.h"
#include "support/recording_ads.h"
#include "world/environment/destinations/live_ops_quest_environment.h"
#include "world/pins/pin_covers.h"

namespace Tavrin::Lumex {
namespace {

using Testing::ScreenGame;

// Drives the live event's screens through a whole game built in memory and checks what a player
// would see and own afterwards. The first two tests need no game: they feed tables of cases to
// plain functions. The others build a LiveOpsGame, which prepares the save, moves the clock, loads
// the statistics and then the event, and registers the screens. A test then opens a screen or
// dialog, taps widgets or fires navigation events, lets the game settle, and reads widgets,
// balances, toasts and the list of logged problems. Taking that list also clears it, so where it
// is taken decides which steps a later check covers.
constexpr Id TrainsSent = 5;
// A currency id handed to Balance. Like TrainsSent, which is written into the save as a
// StatisticDefinitionId, it has to match the content's definitions.
constexpr Id Gears = 43;

// Targets are lengths of stages, not running totals: 10, 20 and 30 end at 10, 30 and 60 units. A
// value of 15 is therefore 15 - 10 = 5 units into the second stage, and 59 is 59 - 30 = 29 into
// the third.
TEST(LiveOpsTrack, ThePanelShowsTheUnitsGainedInsideTheStageInProgress) {
  LiveOpsEventDefinition definition;
  for (const std::int32_t target : {10, 20, 30}) {
    // The index is the list's size before the push, so stages are numbered 0, 1, 2, while the
    // Level expected below counts from 1.
    definition.Stages.push_back({.Index = static_cast<std::int32_t>(definition.Stages.size()), .Target = target});
  }
  struct Case {
    std::int64_t Value;
    std::int64_t Amount;
    std::int32_t Target;
    std::int32_t Level;
    bool Reached;
  };
  // The edges matter most here. Exactly 10 already belongs to stage two with nothing gained, so a
  // stage in the middle is never reported as reached. Only the last one is, from 60 on, and 500
  // stays capped at 30 of 30.
  for (const Case& c :
       {Case{0, 0, 10, 1, false}, Case{9, 9, 10, 1, false}, Case{10, 0, 20, 2, false}, Case{15, 5, 20, 2, false},
        Case{59, 29, 30, 3, false}, Case{60, 30, 30, 3, true}, Case{500, 30, 30, 3, true}}) {
    const auto progress = LiveOpsTrack::CurrentStageProgress(definition, c.Value);
    EXPECT_EQ(progress.Amount, c.Amount) << c.Value;
    EXPECT_EQ(progress.Target, c.Target) << c.Value;
    EXPECT_EQ(progress.Level, c.Level) << c.Value;
    EXPECT_EQ(progress.Reached(), c.Reached) << c.Value;
  }
}

// The second flag of the look is set only while the event is announced, and the fourth whenever
// stages wait to be claimed in a period that shows the button. The third also follows unclaimed
// stages, but in the active period a first visit still to be made is enough to set it. With no
// event the look stays at its defaults, even with two stages unclaimed.
TEST(LiveOpsWidget, LooksAsTheEventsPeriodAndRewardsSay) {
  // Ten minutes are left in every case, including the ended ones, which shows that "Ended"
  // replaces the time because of the status and not because the time ran out.
  const auto data = [](LiveOpsEventStatus status, std::int32_t unclaimed, bool visited) {
    return EventWidgetData{.EventStateData = {.Status = status, .TimeLeft = TimeSpan::FromMinutes(10)},
                           .UnclaimedStagesCount = unclaimed,
                           .Visited = visited};
  };
  const Testing::EnglishTexts texts;
  const std::string tenMinutes = texts.FormatTime(TimeSpan::FromMinutes(10));
  struct Case {
    EventWidgetData Data;
    LiveOpsWidgetLook Look;
  };
  for (const Case& c : {
           Case{data(LiveOpsEventStatus::None, 2, false), {}},
           Case{data(LiveOpsEventStatus::Announced, 0, false), {true, true, false, false, tenMinutes}},
           Case{data(LiveOpsEventStatus::Announced, 1, false), {true, true, true, true, tenMinutes}},
           Case{data(LiveOpsEventStatus::Active, 0, true), {true, false, false, false, tenMinutes}},
           Case{data(LiveOpsEventStatus::Active, 1, true), {true, false, true, true, tenMinutes}},
           Case{data(LiveOpsEventStatus::Active, 0, false), {true, false, true, false, tenMinutes}},
           Case{data(LiveOpsEventStatus::Ended, 0, false), {true, false, false, false, "Ended"}},
           Case{data(LiveOpsEventStatus::Ended, 3, true), {true, false, true, true, "Ended"}},
       }) {
    EXPECT_EQ(LookOf(c.Data, &texts), c.Look) << static_cast<int>(c.Data.EventStateData.Status);
  }
}

// A new player whose trains have made that many trips, which the save's statistic counts.
ScreenGame::SaveEdit TripsMade(std::int32_t trips) {
  // The edit may be called for tables other than the statistics, hence the test of the name. With
  // zero trips the save stays as it is, without a record of value 0.
  return [trips](const std::string& table, boost::json::object& json) {
    if (table != "StatisticTable" || trips == 0) {
      return;
    }
    auto& records = json["Data"].as_object();
    // The new record takes the next free id, and lastId moves with it so that a record added later
    // does not get the same one. With a lastId of 7 the record goes in under the key "8" with Id
    // 8.
    const std::int64_t id = json["lastId"].to_number<std::int64_t>() + 1;
    json["lastId"] = id;
    // The owner is copied from the first record, so the table must already hold one. It has to be
    // a copy and not a reference, since adding a record below may move the object's elements in
    // memory.
    const auto user = records.begin()->value().as_object().at("UserId");
    records[std::to_string(id)] = {
        {"Id", id}, {"StatisticDefinitionId", TrainsSent}, {"Value", trips}, {"UserId", user}};
  };
}

struct LiveOpsGame {
  // The fair is announced on the game's first day and runs from the next.
  explicit LiveOpsGame(std::int32_t trips = 0, bool running = true, bool tutorialSeen = true) : game(TripsMade(trips)) {
    // The clock moves before anything is loaded, so the first load already finds the fair running.
    // Without the step the fair is still only announced.
    if (running) {
      game.clock.Advance(TimeSpan::FromDays(1));
    }
    // The event is constructed over the statistics, so they are created and loaded first.
    statistics = std::make_shared<StatisticsApi>(*game.services);
    EXPECT_FALSE(statistics->Load().Result().HasError());
    liveOps = std::make_shared<LiveOpsEventApi>(*game.services, *game.stock, *game.trains, *statistics,
                                                *game.definitions, &preferences, game.levelApi.get());
    EXPECT_FALSE(liveOps->Load().Result().HasError());
    if (trips > 0) {
      // The fair was made with the trips already counted: it is taken back to before them.
      auto& events = game.server->LiveOps.Events;
      for (const auto& event : events.GetAll()) {
        // The event's progress counts from this value. Left at 15 with 15 trips in the save it
        // would give no progress; at 0 all 15 trips count towards the stages.
        event->InitialStatisticValue = 0;
      }
      // Saved before the second load below, which is what brings the changed starting value to the
      // client.
      events.Save();
      // A second load within the same second is refused as a repeat.
      game.clock.Advance(TimeSpan::FromSeconds(2));
      EXPECT_FALSE(liveOps->Load().Result().HasError());
    }
    if (tutorialSeen) {
      // Marks the first visit's overlay as already shown, so that it does not cover the screen in
      // tests about something else.
      preferences.SetInt(LiveOpsTutorialScreen::PREF_KEY, 1);
    }
    CommonLocator::Global().Register(liveOps);
    RegisterLiveOpsScreens(*game.navigation, {.Common = {.Ads = &ads}, .Marks = &preferences},
                           {.Common = {.Trains = game.trains.get(), .Ads = &ads}, .Marks = &preferences});
  }
  // The body of a destructor runs before any member is destroyed, so the live event's screen is
  // told to go while the ads and preferences it was given by pointer still exist.
  ~LiveOpsGame() { game.navigation->ShowDisplayable<Testing::MainMapStandIn>(); }

  LiveOpsState& Open() {
    game.navigation->ShowDisplayable(ScreenNames::LiveOps);
    game.Settle();
    // The problems are printed, and so cleared, only when this check fails. After a good opening
    // they remain for the test's own check at its end.
    EXPECT_EQ(game.Displayed(), LiveOpsScreen::Name) << testing::PrintToString(game.TakeProblems());
    return game.DisplayedAs<LiveOpsState>();
  }
  // Looked up at each call and not kept, because a screen that was closed and opened again may
  // have another view. The live event's screen must be the one displayed.
  LiveOpsView& View() { return *game.DisplayedAs<LiveOpsState>().ViewController().View(); }
  LiveOpsRewardController& Track() { return *View().rewardController; }
  LiveOpsLeftContainerController& Panel() { return *View().leftController; }
  // Stages count from 0 here. The last stage has no widget in this list: its reward is the track's
  // finalRewardWidget.
  LiveOpsRewardWidget& Reward(std::int32_t stage) { return *Track().RewardWidgets().at(stage); }
  std::int32_t Balance(Id currency) { return game.stock->Balances().Get(currency).Amount; }

  // Before the game, whose end empties the locator that also holds the event: the event lets go of them then.
  Preferences preferences;
  // Shared by the fixture and, for the event, by the global locator, so the end of the game alone
  // does not destroy them.
  std::shared_ptr<StatisticsApi> statistics;
  std::shared_ptr<LiveOpsEventApi> liveOps;
  ScreenGame game;
  // Built on the game's loop, so it has to be declared after the game.
  Tavrin::Testing::RecordingAds platform{game.ui.loop};
  // Toasts raised by the ads manager itself, kept apart from those the game shows, which LastToast
  // reads.
  std::vector<std::string> adToasts;
  // Declared last because it is built from the preferences, the game's clock and its analytics,
  // and its toast callback writes to adToasts. Members are destroyed in reverse order, so it goes
  // before all of them. The callback captures this, which ties it to the fixture's address: a
  // LiveOpsGame must not be copied or moved.
  AdsManager ads{{.Store = preferences,
                  .Clock = game.clock,
                  .Analytics = *game.analytics,
                  .RemoteValue = [](std::string_view) -> std::optional<std::string> { return "10/0"; },
                  .Toast = [this](std::string_view text, AdToast) { adToasts.emplace_back(text); },
                  .PlayerLevel = [] { return 5; },
                  .IsPayer = [] { return false; }}};
};

TEST(LiveOpsScreen, ShowsTheFairsTrackWithTheStagesReachedAndThePanelOnTheStageInProgress) {
  // Fifteen trips reach the first two stages, of five and ten; the third, of fifteen, is under way.
  LiveOpsGame play(15);
  ASSERT_EQ(play.liveOps->GetWidgetData().EventStateData.Status, LiveOpsEventStatus::Active);
  // Has to be read before Open, since opening the screen is what sets the mark.
  EXPECT_FALSE(play.liveOps->GetWidgetData().Visited);
  play.Open();
  EXPECT_TRUE(play.liveOps->GetWidgetData().Visited) << "opening the screen marks the running event seen";

  EXPECT_EQ(play.View().headerText->Text(), "Rail Fair");
  EXPECT_EQ(play.View().taskButton->LabelText(), "Fair quests");
  // Five stages: a reward over its number for each but the last, whose reward stands at the track's end.
  EXPECT_EQ(play.Track().RewardWidgets().size(), 4u);
  EXPECT_EQ(play.Track().StageWidgets().size(), 5u);
  EXPECT_EQ(play.Reward(0).amount->Text(), "300");
  for (const std::int32_t stage : {0, 1}) {
    EXPECT_TRUE(play.Reward(stage).IsReady()) << stage;
    EXPECT_TRUE(play.Reward(stage).adButton->Object().ActiveSelf()) << "a reached stage offers its video";
    EXPECT_TRUE(play.Track().StageWidgets().at(stage)->HasReached()) << stage;
  }
  EXPECT_FALSE(play.Reward(2).IsReady());
  EXPECT_EQ(play.Reward(2).button->State(), UIButtonState::DisabledWithInteraction) << "pressable, though not reached";
  EXPECT_FALSE(play.Reward(2).adButton->Object().ActiveSelf());
  EXPECT_FALSE(play.Track().StageWidgets().at(2)->HasReached());
  EXPECT_EQ(play.View().rewardController->finalRewardWidget->button->State(), UIButtonState::Disabled);
  // 15 trips less the 5 and 10 of the finished stages leave 0 units of the third stage's 15.
  EXPECT_EQ(play.Panel().stageProgressText->Text(), "0 / 15");
  // The number shown counts from 1: this is the stage that Reward and StageWidgets know as 2.
  EXPECT_EQ(play.Panel().liveOpsStageWidget->stageText->Text(), "3");
  EXPECT_FALSE(play.Panel().liveOpsStageWidget->HasReached());
  EXPECT_EQ(play.Panel().timerText->Text(),
            play.game.texts->FormatTime(play.liveOps->GetWidgetData().EventStateData.TimeLeft));
  EXPECT_NEAR(play.Track().progressSlider->Value(), 0.4f, 1e-4f) << "two of five equal segments";
  EXPECT_FALSE(play.View().tutorialScreen->IsVisible());
  EXPECT_THAT(play.game.TakeProblems(), testing::IsEmpty());
}

TEST(LiveOpsScreen, AReachedStageIsClaimedOnceAndOneNotReachedChangesNothing) {
  LiveOpsGame play(15);
  play.Open();
  // Balances are compared with what the player held before the tap, so the check does not depend
  // on what a new player starts with.
  const std::int32_t coins = play.Balance(Testing::Coins);
  play.game.Tap(*play.Reward(0).button);
  EXPECT_EQ(play.Balance(Testing::Coins), coins + 300);
  EXPECT_TRUE(play.Reward(0).checkmark->ActiveSelf());
  EXPECT_TRUE(play.Reward(0).grayOverlay->ActiveSelf());
  EXPECT_EQ(play.Reward(0).button->State(), UIButtonState::Disabled);
  EXPECT_FALSE(play.Reward(0).adButton->Object().ActiveSelf());
  EXPECT_TRUE(play.Track().StageWidgets().at(0)->HasReached()) << "a claimed stage stays reached";
  EXPECT_EQ(play.game.Displayed(), LiveOpsScreen::Name) << "a one-row currency refreshes in place";

  // Tapped again, and a stage whose target is ahead: both refused without a word.
  const std::int32_t gears = play.Balance(Gears);
  play.game.Tap(*play.Reward(0).button);
  // This button is disabled yet still takes presses, so here the refusal cannot rest on the button
  // ignoring the tap.
  play.game.Tap(*play.Reward(2).button);
  EXPECT_EQ(play.Balance(Testing::Coins), coins + 300);
  EXPECT_EQ(play.Balance(Gears), gears);
  EXPECT_FALSE(play.Reward(2).checkmark->ActiveSelf());
  EXPECT_EQ(play.game.LastToast(), "");

  // Opened again, the track shows what the event holds.
  play.game.navigation->ShowDisplayable<Testing::MainMapStandIn>();
  play.game.Settle();
  play.Open();
  EXPECT_TRUE(play.Reward(0).checkmark->ActiveSelf());
  // Still four: a second opening does not add another set of widgets to the first.
  EXPECT_EQ(play.Track().RewardWidgets().size(), 4u);
  EXPECT_THAT(play.game.TakeProblems(), testing::IsEmpty());
}

TEST(LiveOpsScreen, TheOddsShowBehindTheFinalRewardAndAsRaritiesForATableOfThem) {
  LiveOpsGame play(15);
  play.Open();
  EXPECT_FALSE(play.Reward(0).infoButton->Object().ActiveSelf()) << "a reward of one row has no odds to show";
  // The word final is special only in declarations of classes and virtual functions, so it can
  // name a variable.
  auto& final = *play.Track().finalRewardWidget;
  ASSERT_TRUE(final.infoButton->Object().ActiveSelf()) << "the final reward's odds show even for one row";
  play.game.Tap(*final.infoButton);
  auto* odds = dynamic_cast<GachaContentDialog*>(play.game.ui.dialogs.Top());
  ASSERT_NE(odds, nullptr) << testing::PrintToString(play.game.TakeProblems());
  EXPECT_THAT(Testing::OddsRows(*odds), testing::ElementsAre("100%"));
  EXPECT_EQ(odds->infoText->Text(), final.itemName->Text());
  EXPECT_FALSE(odds->boxImage->Object().ActiveSelf()) << "the stage's table has no picture of its own";

  // A table of rarities, as a reward widget raises it, lists each rarity's icon; the open odds give way.
  const auto* randomTrain = play.game.definitions->Find<RewardTableDefinition>(6);
  ASSERT_NE(randomTrain, nullptr);
  // Fired while the first odds dialog is still open, to show that the new one replaces it: one
  // dialog is open afterwards, not two.
  play.game.navigation->Events().FireEvent(
      ShowGachaContentDialogEvent{.IsTrain = true, .RewardTableDefinition = *randomTrain});
  play.game.Settle();
  EXPECT_EQ(play.game.ui.dialogs.OpenCount(), 1u);
  // Fetched again because the earlier pointer belongs to the dialog that has just given way.
  odds = dynamic_cast<GachaContentDialog*>(play.game.ui.dialogs.Top());
  ASSERT_NE(odds, nullptr);
  EXPECT_EQ(odds->infoText->Text(), "Random train");
  EXPECT_THAT(Testing::OddsIcons(*odds), testing::ElementsAre("Icon_Train_Rarity_Common", "Icon_Train_Rarity_Rare",
                                                              "Icon_Train_Rarity_Epic", "Icon_Train_Rarity_Legendary"));
  // The rows stand in the same order as the icons above, from common to legendary, and add up to
  // 100.
  EXPECT_THAT(Testing::OddsRows(*odds), testing::ElementsAre("70%", "22%", "7%", "1%"));
  play.game.Tap(UIButton::Of(*odds->cancel));
  EXPECT_EQ(play.game.ui.dialogs.OpenCount(), 0u);
  EXPECT_THAT(play.game.TakeProblems(), testing::IsEmpty());
}

TEST(LiveOpsScreen, AVideoThatDoesNotComeClaimsNothing) {
  // Five trips are exactly the first stage's target, which is enough to reach it.
  LiveOpsGame play(5);
  // The supply is emptied before the screen opens, so the button is without a video from its first
  // look.
  play.platform.Rewarded().RunDry();
  play.Open();
  const std::int32_t coins = play.Balance(Testing::Coins);
  // The button says there is no video before any is asked for.
  EXPECT_EQ(play.Reward(0).adButton->State(), UIButtonState::DisabledWithInteraction);
  play.game.Tap(*play.Reward(0).adButton);
  // The screen answers the tap itself, through the game's toast. The empty adToasts below shows
  // that the ads manager adds no second message.
  EXPECT_EQ(play.game.LastToast(), "No video is available right now. Try again later.");
  EXPECT_THAT(play.adToasts, testing::IsEmpty());
  EXPECT_EQ(play.Balance(Testing::Coins), coins);
  EXPECT_TRUE(play.Reward(0).IsReady());
}

TEST(LiveOpsScreen, AWatchedVideoClaimsTheStageAtTwiceItsReward) {
  LiveOpsGame play(15);
  play.Open();
  const std::int32_t coins = play.Balance(Testing::Coins);
  // The video button fires this claim once a video is there.
  LiveOpsVideoClaimEvent claim;
  // The index counts from 0, so this is the stage worth 300, paid here as 2 x 300 = 600. Firing
  // the event directly leaves the playing of a video out of the test.
  claim.StageIndex = 0;
  play.game.navigation->Events().FireEvent(claim);
  play.game.Settle();
  EXPECT_EQ(play.Balance(Testing::Coins), coins + 600);
  EXPECT_TRUE(play.Reward(0).checkmark->ActiveSelf());
  EXPECT_FALSE(play.Reward(0).adButton->Object().ActiveSelf());
  EXPECT_THAT(play.game.TakeProblems(), testing::IsEmpty());
}

TEST(LiveOpsScreen, TheFirstVisitsOverlayTakesTheBackKeyOnlyAfterTwoSeconds) {
  // No trips, a running fair and the overlay not yet seen.
  LiveOpsGame play(0, true, false);
  play.Open();
  LiveOpsTutorialScreen& tutorial = *play.View().tutorialScreen;
  EXPECT_TRUE(tutorial.IsVisible());
  // Written as soon as the overlay shows, not when it is dismissed, so leaving early would not
  // bring it back.
  EXPECT_EQ(play.preferences.GetInt(LiveOpsTutorialScreen::PREF_KEY), 1);
  // The same key is pressed three times in this test: the first press changes nothing, the second
  // closes only the overlay, the third leaves the screen.
  play.game.ui.backButtons.OnBackKey();
  play.game.Settle(10);
  EXPECT_TRUE(tutorial.IsVisible()) << "the first two seconds cannot be skipped";
  EXPECT_EQ(play.game.Displayed(), LiveOpsScreen::Name);
  // Long enough to carry the overlay past its two seconds.
  play.game.Settle(120);
  play.game.ui.backButtons.OnBackKey();
  play.game.Settle(10);
  EXPECT_FALSE(tutorial.IsVisible());
  EXPECT_EQ(play.game.Displayed(), LiveOpsScreen::Name);
  play.game.ui.backButtons.OnBackKey();
  play.game.Settle();
  EXPECT_NE(play.game.Displayed(), LiveOpsScreen::Name) << "a further press closes the screen";

  // Shown once per installation.
  play.Open();
  // Read through View again, since the tutorial reference above was taken from the view of the
  // earlier opening.
  EXPECT_FALSE(play.View().tutorialScreen->IsVisible());
}

TEST(LiveOpsDialog, TheAnnouncedFairTellsWhenItOpens) {
  // The clock is not advanced, so the fair is still ahead.
  LiveOpsGame play(0, false);
  const EventWidgetData data = play.liveOps->GetWidgetData();
  ASSERT_EQ(data.EventStateData.Status, LiveOpsEventStatus::Announced);
  const auto dialog = MakeLiveOpsEventDialogData(data, play.game.texts.get());
  EXPECT_EQ(dialog->DialogAssetKey, "LiveOps_Dialog");
  EXPECT_EQ(dialog->HeaderText, "The Rail Fair is coming");
  // Twelve hours remain at the game's starting time. The day that the fixture adds for a running
  // fair therefore lands twelve hours after the opening.
  EXPECT_THAT(dialog->InfoText, testing::StartsWith("The fair opens in " + FormatTimer(TimeSpan::FromHours(12))));
  EXPECT_EQ(dialog->Asset2DKey, "Icon_Event");

  // Shown, it is named by its key, titled by the fair, and as tall as its text: no empty band under the picture.
  Detach(play.game.ui.dialogs.Show<LiveOpsEventDialog>(dialog, true));
  play.game.Settle();
  auto* shown = dynamic_cast<LiveOpsEventDialog*>(play.game.ui.dialogs.Top());
  ASSERT_NE(shown, nullptr) << testing::PrintToString(play.game.TakeProblems());
  EXPECT_EQ(shown->Object().Name(), "LiveOps_Dialog");
  EXPECT_EQ(shown->headerText->Text(), "The Rail Fair is coming");
  EXPECT_THAT(shown->infoText->Text(), testing::StartsWith("The fair opens in "));
  const SceneObject& body = *shown->infoText->Object().Parent();
  // Gives a part's rectangle in the body's coordinates, so that parts with different parents can
  // be compared. The part is taken as centred on its own origin, and its node must be an
  // InterfaceNode, or the cast throws.
  const auto bounds = [&](const SceneObject& part) {
    const glm::vec2 size = dynamic_cast<const InterfaceNode&>(part.Node()).Size();
    return MapRect({.Min = -size * 0.5f, .Max = size * 0.5f}, part, body);
  };
  const InterfaceRect picture = bounds(shown->image->Object());
  const InterfaceRect text = bounds(shown->infoText->Object());
  const InterfaceRect room = bounds(body);
  EXPECT_GT(text.Max.y - text.Min.y, 30) << "the text has its lines";
  // Upwards is positive: the picture's lower edge less the text's upper edge is the gap between
  // them. With the edges at 100 and 80 the gap would be 20, within the limit.
  EXPECT_LT(picture.Min.y - text.Max.y, 40) << "a band between the picture and the text";
  EXPECT_LT(text.Min.y - room.Min.y, 20) << "a band under the text";
  UIButton::Of(*shown->cancel).Click();
  play.game.Settle();
}

// A train keeps the fair quest of its last trip after that quest was claimed and replaced: the kind answers that it
// holds no such trip without logging an error at every start.
TEST(LiveOpsTrips, AQuestThePlayerNoLongerHoldsIsNoTripAndNoError) {
  LiveOpsGame play;
  ASSERT_FALSE(play.liveOps->EventQuests().empty());
  // An id well away from that of a quest the player holds, standing for one already claimed and
  // replaced.
  const Id gone = play.liveOps->EventQuests().begin()->second.Id + 100;
  const Id train = 1;
  // Drops whatever was logged while the game was built, so the last check covers the two lookups
  // alone.
  play.game.TakeProblems();
  IDestinationKind& kind = *play.liveOps;
  EXPECT_EQ(kind.FindTrip(gone, train), nullptr);
  // -1 is the answer for a quest that is not held, as nullptr is for its trip.
  EXPECT_EQ(kind.DestinationMapId(gone), -1);
  EXPECT_THAT(play.game.TakeProblems(), testing::IsEmpty());
}

TEST(LiveOpsQuestScreen, OpensOnAFairQuestAndGoesBackForOneTheClientLacks) {
  LiveOpsGame play;
  ASSERT_FALSE(play.liveOps->EventQuests().empty());
  // A copy, so the quest stays usable whatever later happens to the event's own collection.
  const LiveOpsEventQuest quest = play.liveOps->EventQuests().begin()->second;
  const auto* definition = play.game.definitions->Find(quest.Definition);
  ASSERT_NE(definition, nullptr);
  auto& navigation = *play.game.navigation;
  // The screen is opened by its name together with an event carrying the quest's id, which tells
  // it which quest to show.
  navigation.ShowDisplayable({ScreenNames::LiveOpsEventQuest, LiveOpsEventQuestScreenOpenEvent{.Id = quest.Id}});
  play.game.Settle();
  ASSERT_EQ(play.game.Displayed(), LiveOpsQuestScreen::Name) << testing::PrintToString(play.game.TakeProblems());
  auto& state = play.game.DisplayedAs<LiveOpsEventQuestState>();
  auto& view = dynamic_cast<LiveOpsEventQuestView&>(*state.ViewController().SpawnedView());
  EXPECT_EQ(view.questStationWidget->stationName->Text(), play.game.texts->GetText(definition->DestinationNameKey));
  EXPECT_FALSE(view.claimQuestButton->Object().ActiveSelf()) << "nothing is delivered yet";
  // With nothing to claim, the list of trains is on show to send some.
  EXPECT_TRUE(view.trainScrollView->ActiveSelf());

  const std::any linked = state.ParseDeeplinkData(std::to_string(quest.Id));
  // The pointer form of any_cast gives null for another type or an empty value, so a wrong result
  // stops the test here; the value form on the next line would throw.
  ASSERT_NE(std::any_cast<LiveOpsEventQuestScreenOpenEvent>(&linked), nullptr);
  EXPECT_EQ(std::any_cast<LiveOpsEventQuestScreenOpenEvent>(linked).Id, quest.Id);
  // Text that is not a number and the id of a quest not held both give an empty result, so a bad
  // link yields no data to open the screen with.
  EXPECT_FALSE(state.ParseDeeplinkData("fair").has_value());
  EXPECT_FALSE(state.ParseDeeplinkData(std::to_string(quest.Id + 100)).has_value());
  // Cleared so that the message looked for at the end can only come from the navigation below.
  play.game.TakeProblems();

  // Puts a known screen underneath first, so that going back has a definite place to end.
  navigation.ShowDisplayable<Testing::MainMapStandIn>();
  play.game.Settle();
  navigation.ShowDisplayable({ScreenNames::LiveOpsEventQuest, LiveOpsEventQuestScreenOpenEvent{.Id = quest.Id + 100}});
  play.game.Settle();
  EXPECT_EQ(play.game.Displayed(), "MainMapStandIn") << "a quest the client lacks goes back";
  // Unlike the lookup of a trip, opening the screen for a quest that is not held does log a
  // problem.
  EXPECT_THAT(play.game.TakeProblems(), testing::Contains(testing::HasSubstr("Could not find quest with id")));
}

}  // namespace
}  // namespace Tavrin::Lumex
