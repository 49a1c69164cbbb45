/*
 * Checks how QuestCheckHelper decides that a quest is new, that a reward can be claimed and that a
 * station is finished. What was seen is kept in the preferences as a map from destination id to
 * task index, and finished stations as a list of ids. Several helpers over one store must agree,
 * so the tests compare both their answers and the stored JSON.
 */
#include "widgets/quest_check.h"

#include <gmock/gmock.h>

namespace Tavrin::Lumex {
namespace {

// A quest log entry whose answers are plain fields, so a test can change its state between two
// checks.
struct Quest : IQuestLogEntry {
  Id Destination = 0;
  int Task = 0;
  bool Available = true;
  bool Completed = false;
  bool Finished = false;

  Id DestinationId() const override { return Destination; }
  int GetCurrentTaskIndex() const override { return Task; }
  bool IsStationMiniZoneAvailable() const override { return Available; }
  // Gives the same answer for whichever task index is asked about.
  bool IsTaskCompleted(int) const override { return Completed; }
  bool IsCurrentTaskFinished() const override { return Finished; }
};

std::shared_ptr<Quest> Make(Id destination, int task) {
  auto made = std::make_shared<Quest>();
  made->Destination = destination;
  made->Task = task;
  return made;
}

TEST(QuestCheckHelper, CountsAQuestNewUntilItsCurrentTaskWasSeen) {
  Preferences store;
  PlayerPrefsUtils prefs(store);
  QuestCheckHelper quests(prefs);
  auto station = Make(5, 0);
  auto hidden = Make(6, 0);
  // An unavailable quest is not marked as seen, so only destination 5 is stored below.
  hidden->Available = false;
  const QuestLog log{station, hidden};
  EXPECT_TRUE(quests.AnyNewQuestPending(log));
  quests.MarkAllVisibleQuestsAsSeen(log);
  EXPECT_FALSE(quests.AnyNewQuestPending(log));
  EXPECT_EQ(store.GetString(QuestCheckHelper::SeenQuestsKey), R"({"5":0})");

  // Task 0 was seen, so moving on to task 1 makes the same quest new again.
  station->Task = 1;
  EXPECT_TRUE(quests.AnyNewQuestPending(log));
  quests.MarkQuestAsSeen(5, 1);
  EXPECT_FALSE(quests.AnyNewQuestPending(log));
  // The memory outlives the run.
  QuestCheckHelper again(prefs);
  EXPECT_FALSE(again.AnyNewQuestPending(log));

  EXPECT_FALSE(QuestCheckHelper::IsQuestRewardClaimable(log));
  // A reward is claimable while the current task is finished but not yet completed; setting
  // Completed ends that.
  station->Finished = true;
  EXPECT_TRUE(QuestCheckHelper::IsQuestRewardClaimable(log));
  station->Completed = true;
  EXPECT_FALSE(QuestCheckHelper::IsQuestRewardClaimable(log));
}

// The map, the quest log and a station's screen each keep a helper over the one store.
TEST(QuestCheckHelper, SeesWhatAnotherHelperMarkedAndKeepsItsMarks) {
  Preferences store;
  PlayerPrefsUtils prefs(store);
  QuestCheckHelper map(prefs);
  QuestCheckHelper log(prefs);
  QuestCheckHelper station(prefs);
  const QuestLog quests{Make(5, 0), Make(6, 2)};
  // Makes the map's helper look before the log's helper writes, so an answer kept from this first
  // look would show up as stale below.
  ASSERT_TRUE(map.AnyNewQuestPending(quests));
  log.MarkAllVisibleQuestsAsSeen(quests);
  EXPECT_FALSE(map.AnyNewQuestPending(quests)) << "the log's look clears the map's marker";
  // Destination 7 is in no log here; its mark must be added to 5 and 6, not replace them.
  station.MarkQuestAsSeen(7, 1);
  EXPECT_EQ(store.GetString(QuestCheckHelper::SeenQuestsKey), R"({"5":0,"6":2,"7":1})");
}

TEST(QuestCheckHelper, RemembersEachFinishedStationOnce) {
  Preferences store;
  PlayerPrefsUtils prefs(store);
  QuestCheckHelper quests(prefs);
  EXPECT_FALSE(quests.QuestStationFinished(3));
  quests.MarkQuestStationFinished(3);
  // The repeated mark adds no second 3 to the stored list.
  quests.MarkQuestStationFinished(3);
  quests.MarkQuestStationFinished(8);
  EXPECT_TRUE(quests.QuestStationFinished(3));
  EXPECT_EQ(store.GetString(QuestCheckHelper::QuestStationFinishedKey), "[3,8]");
}

}  // namespace
}  // namespace Tavrin::Lumex
