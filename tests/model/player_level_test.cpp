/*
 * Checks how experience maps to a player level and how rows of a level table are found by number.
 * Both kinds of lookup go by the values in the data and have a defined answer outside its range.
 */
#include "model/level/player_level.h"

#include <gmock/gmock.h>

#include "base/json/json.h"
#include "model/level/level_helper.h"
#include "model/mine/mine.h"

namespace Tavrin::Lumex {
namespace {

TEST(PlayerLevelChart, ReachesALevelAtItsThresholdAndKeepsTheAuthoredOrder) {
  const auto chart = FromJson<PlayerLevelDefinition>(
      R"({"Levels":{"1":{"Experience":0},"2":{"Experience":100},"3":{"Experience":250}}})");
  // Thresholds are inclusive: 99 is still level 1 and 100 is level 2. Experience past the last
  // threshold stays at level 3, and -5, below the first, falls back to level 1.
  for (const auto& [experience, level] :
       std::vector<std::pair<int, int>>{{0, 1}, {99, 1}, {100, 2}, {300, 3}, {-5, 1}}) {
    EXPECT_EQ(LevelForExperience(chart, experience), level) << experience;
  }
  EXPECT_EQ(HighestLevel(chart), 3);
  EXPECT_EQ(chart.Levels.begin()->first, 1);
  EXPECT_EQ(chart.Levels.at(2).AdWatchStatistic.DefinitionId, 17);
}

TEST(LevelRows, AreFoundByTheirLevelNumber) {
  std::vector<MineLevelDefinition> rows(3);
  // Level 2 stands twice and ahead of level 1, so each lookup must compare numbers and return the
  // first match. The level after 1 is rows[0], although rows[2] is the next element.
  rows[0].Level = 2;
  rows[1].Level = 1;
  rows[2].Level = 2;
  EXPECT_EQ(FindLevel(rows, 2), &rows[0]);
  EXPECT_EQ(FindNextLevel(rows, 1), &rows[0]);
  EXPECT_EQ(FindLevel(rows, 7), nullptr);
  EXPECT_EQ(FindHighestLevel(rows), &rows[0]);
  EXPECT_EQ(FindLowestLevel(rows), &rows[1]);
  EXPECT_EQ(FindHighestLevel(std::vector<MineLevelDefinition>()), nullptr);
  EXPECT_EQ(LevelDoesNotExist(7), "This level: 7 doesnt exist");
}

}  // namespace
}  // namespace Tavrin::Lumex
