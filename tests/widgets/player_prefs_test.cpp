/*
 * Checks the typed layer over a Preferences store by writing through one side and reading through
 * the other, which fixes the stored forms as well as the values. Unreadable data yields the
 * caller's default plus a reported problem, which the tests collect from the fixture.
 */
#include "widgets/player_prefs.h"

#include <map>

#include <gmock/gmock.h>

#include "support/interface_fixture.h"

namespace Tavrin::Lumex {
namespace {

using testing::ElementsAre;

struct PlayerPrefsTest : testing::Test {
  Testing::ReportedProblems problems;
  // Must stay above prefs, which is built on it.
  Preferences store;
  PlayerPrefsUtils prefs{store};
};

TEST_F(PlayerPrefsTest, KeepsOneStoredFormForEachKind) {
  prefs.SaveBool("Shown", true);
  EXPECT_EQ(prefs.LoadInt("Shown"), 1);
  prefs.SaveInt("Shown", 2);
  // A stored 2 is not true, and since the key exists the default of true is not used either.
  EXPECT_FALSE(prefs.LoadBool("Shown", true));
  prefs.SaveString("Empty", "");
  // A stored empty string counts as a value, so the fallback stays unused.
  EXPECT_EQ(prefs.LoadString("Empty", "fallback"), "");
  // Deleting an absent key returns false silently; an empty key also returns false but is
  // reported.
  EXPECT_FALSE(prefs.DeleteKey("Absent"));
  EXPECT_TRUE(problems.Take().empty());
  EXPECT_FALSE(prefs.DeleteKey(""));
  EXPECT_THAT(problems.Take(), ElementsAre("[PlayerPrefsUtils] Key cannot be null or empty"));
}

TEST_F(PlayerPrefsTest, StoresDictionariesAndListsAsCompactJson) {
  PlayerPrefsProperty<std::map<std::int64_t, int>> seen(prefs, "seenQuests2");
  seen.Set({{5, 0}, {17, 3}});
  seen.Save();
  EXPECT_EQ(store.GetString("seenQuests2"), R"({"5":0,"17":3})");
  // A second property under the same key shows that the value comes from the store, not from the
  // first object's memory.
  PlayerPrefsProperty<std::map<std::int64_t, int>> again(prefs, "seenQuests2");
  EXPECT_EQ(again.Get(), (std::map<std::int64_t, int>{{5, 0}, {17, 3}}));

  // Order and duplicates survive, as nothing treats the list as a set.
  prefs.SaveObject("questStationFinished", std::vector<std::int64_t>{3, 1, 3});
  EXPECT_EQ(store.GetString("questStationFinished"), "[3,1,3]");
  EXPECT_THAT(prefs.LoadObject<std::vector<std::int64_t>>("questStationFinished"), ElementsAre(3, 1, 3));
  prefs.SaveObject("Nothing", std::vector<std::int64_t>{});
  EXPECT_EQ(store.GetString("Nothing"), "[]");
}

TEST_F(PlayerPrefsTest, FallsBackWithAWarningOnWhatItCannotRead) {
  // Valid JSON of the wrong shape, a list where a dictionary is expected, gives the default {9:
  // 9}.
  store.SetString("seenQuests2", "[1,2]");
  PlayerPrefsProperty<std::map<std::int64_t, int>> seen(prefs, "seenQuests2", {{9, 9}});
  EXPECT_EQ(seen.Get(), (std::map<std::int64_t, int>{{9, 9}}));
  EXPECT_THAT(
      problems.Take(),
      ElementsAre("[PlayerPrefsUtils] data saved with key: 'seenQuests2' is null or not proper type Dictionary"));

  store.SetString("questStationFinished", "{}");
  EXPECT_THAT(prefs.LoadObject<std::vector<std::int64_t>>("questStationFinished", {7}), ElementsAre(7));
  EXPECT_THAT(problems.Take(), testing::Contains(testing::HasSubstr("Type mismatch loading object")));
  // Empty stored text gets its own message, distinct from the type mismatch above.
  store.SetString("questStationFinished", "");
  prefs.LoadObject<std::vector<std::int64_t>>("questStationFinished");
  EXPECT_THAT(problems.Take(),
              ElementsAre("[PlayerPrefsUtils] data as string saved with key: 'questStationFinished' is null or empty"));
}

}  // namespace
}  // namespace Tavrin::Lumex
