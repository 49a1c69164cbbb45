/*
 * Drives a quest widget manager through tracking, delivery progress, claims and the end of a
 * station, with an in-memory store in place of real preferences. The manager finds its station
 * through a callback that shares the fixture's station object, so a test moves the quest on by
 * writing to that object and then calling the refresh methods. A tracked id is only a stored
 * choice until `Load` builds the widget on the canvas. Claims travel back through the event
 * builder into a recorder.
 */
#include "widgets/controls/quest_widget.h"

#include <gmock/gmock.h>

#include "support/interface_fixture.h"
#include "widgets/events/main_screen_events.h"

namespace Tavrin::Lumex {
namespace {

constexpr Id Coal = 101;
constexpr Id StationId = 5;

// Records claims in the order they arrive, so a test can check both how many were sent and what
// they carried.
struct Claims {
  void OnClaim(const QuestCompletedEvent& event) { heard.push_back(event); }
  std::vector<QuestCompletedEvent> heard;
};

struct QuestWidgetTest : testing::Test {
  QuestWidgetTest() {
    CurrencyDefinition coal;
    coal.Id = Coal;
    coal.Name = "Coal";
    coal.Type = CurrencyType::Resource;
    coal.Asset2DKey.Asset2DKey = "Icon_Rsc_Coal";
    definitions.Put(coal);
    definition.Id = 40;
    definition.Large2DAssetKey = "Portrait_Mabel";
    QuestStationTaskDefinition task;
    task.CurrencyDefinitionId = Coal;
    task.Amount = 10;
    // The same task twice, so that index 1, set after the first claim, still finds a definition
    // and again asks for 10 coal.
    definition.TaskDefinitions = {task, task};
    station->Id = StationId;
    station->CurrentQuestTask = DeliveryTask{.CurrentProgress = 2};
    events.AddListener(claims, &Claims::OnClaim);
  }

  // A failed assertion here leaves only this helper, not the test that called it, so tests check
  // `Widget()` themselves afterwards.
  void Load() {
    auto loading = manager.Load(&ui.canvas, &events);
    ui.Frames();
    ASSERT_TRUE(loading.IsDone());
  }
  std::string Animated() const { return manager.Widget()->animator->CurrentState().Name; }

  Testing::Interface ui;
  DefinitionSet definitions;
  QuestStationDefinition definition;
  std::shared_ptr<QuestStation> station = std::make_shared<QuestStation>();
  Preferences store;
  PlayerPrefsUtils prefs{store};
  ManualClock clock;
  // Built from `prefs`, `ui.pool` and `clock`, which must stay declared above it.
  QuestWidgetManager manager{prefs, ui.pool,
                             [this](Id id) -> std::optional<QuestStationModel> {
                               if (id != StationId) {
                                 return std::nullopt;
                               }
                               // The definitions are lent as plain pointers into the fixture while
                               // the station is shared, so a later change to `station` shows
                               // through this model.
                               return QuestStationModel{&definition, station, &definitions};
                             },
                             clock};
  DispatcherThreading mainThread;
  EventBuilder events{mainThread};
  Claims claims;
};

TEST_F(QuestWidgetTest, TrackingTheTrackedStationUntracksItAndTrackingAnotherReplacesIt) {
  EXPECT_FALSE(manager.QuestIsTracked(StationId));
  manager.TrackQuest(StationId);
  EXPECT_TRUE(manager.QuestIsTracked(StationId));
  EXPECT_EQ(manager.Widget(), nullptr);
  Load();
  ASSERT_NE(manager.Widget(), nullptr);
  // Tracking the tracked station again is a toggle: the stored id becomes -1 and the widget goes
  // at once, with no frame run in between.
  manager.TrackQuest(StationId);
  EXPECT_EQ(store.GetInt("QUEST_LOG_CURRENT_ID", 0), -1);
  EXPECT_EQ(manager.Widget(), nullptr);
  manager.TrackQuest(StationId);
  manager.TrackQuest(9);
  EXPECT_EQ(store.GetInt("QUEST_LOG_CURRENT_ID", 0), 9);

  // A station the map does not have shows nothing.
  Load();
  EXPECT_EQ(manager.Widget(), nullptr);
  EXPECT_THAT(ui.problems.Take(), testing::Contains(testing::HasSubstr("QuestStation with id 9 does not exist")));
}

TEST_F(QuestWidgetTest, FollowsDeliveriesToTheLastOneAndOffersTheClaim) {
  manager.TrackQuest(StationId);
  Load();
  auto* widget = manager.Widget();
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->progressLabel->Text(), "Coal");
  EXPECT_EQ(widget->progressNumber->Text(), "2 / 10");
  EXPECT_EQ(Animated(), "InProgress");

  // The last delivery arrives and no train is out any more: it still shows, and the claim is offered.
  station->CurrentQuestTask->CurrentProgress = 10;
  // `widget` is read again after these calls, so the test relies on a refresh updating the same
  // widget and not making a new one.
  manager.RefreshQuestData();
  manager.RefreshQuestState();
  ui.Frames();
  EXPECT_EQ(widget->progressNumber->Text(), "10 / 10");
  EXPECT_EQ(Animated(), "ClaimStatic");

  widget->completedButton->Click();
  // No frame runs after the click, so the claim has to reach its listener during the click itself.
  ASSERT_EQ(claims.heard.size(), 1);
  EXPECT_EQ(claims.heard[0].QuestStationId, StationId);
  EXPECT_EQ(claims.heard[0].QuestStationAsset2DKey, "Portrait_Mabel");

  // Claimed, the next task shows afresh.
  station->CurrentQuestTask = DeliveryTask{.CurrentProgress = 0, .DefinitionIndex = 1};
  manager.RefreshQuestState();
  ui.Frames();
  EXPECT_EQ(widget->progressNumber->Text(), "0 / 10");
  EXPECT_EQ(Animated(), "InProgress");

  // The last task claimed, the station is finished and its widget goes, without reading a task it no longer has.
  station->CurrentQuestTask.reset();
  station->IsCompleted = true;
  manager.RefreshQuestData();
  manager.RefreshQuestState();
  EXPECT_EQ(manager.Widget(), nullptr);
  // Loading again must not bring back the widget of a finished station, even though its id was
  // never untracked here.
  Load();
  EXPECT_EQ(manager.Widget(), nullptr);
  EXPECT_THAT(ui.problems.Take(), testing::IsEmpty());
}

}  // namespace
}  // namespace Tavrin::Lumex
