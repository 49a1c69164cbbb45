// A level that opens a zone on the server opens it in the client's copy of the continent at once, and tells the map
// on screen, so that the zone's destinations show without loading the map again.
#include <gmock/gmock.h>

#include "client/map/continent_api.h"
#include "screens/screen_game.h"

namespace Tavrin::Lumex::Testing {
namespace {

using testing::ElementsAre;

struct RecordingZones final : IZoneManager {
  void UnlockZone(std::string_view zoneName) override { Opened.emplace_back(zoneName); }
  void UnlockMiniZone(std::string_view zoneName, std::string_view miniZoneName) override {
    OpenedMini.emplace_back(std::string(zoneName) + "/" + std::string(miniZoneName));
  }
  std::vector<std::string> Opened;
  std::vector<std::string> OpenedMini;
};

TEST(ZoneOpening, EachLevelOpensTheZonesItReachesOnceAndTellsTheMap) {
  ScreenGame game;
  ContinentApi continent(*game.services, game.definitions.get(), game.levelApi.get());
  RecordingZones zones;
  continent.SetZoneManager(&zones);
  ASSERT_FALSE(continent.Load().Result().HasError());
  ASSERT_EQ(game.levelApi->Level(), 1);
  EXPECT_TRUE(continent.IsZoneUnlocked("Foothills"));
  EXPECT_FALSE(continent.IsZoneUnlocked("IronRidge"));

  // The welcome gift's experience: level 2, at which Iron Ridge opens; the Mesa waits for level 6.
  game.levelApi->IncreaseExperience(40, "Gift");
  ASSERT_EQ(game.levelApi->Level(), 2);
  EXPECT_TRUE(continent.IsZoneUnlocked("IronRidge"));
  EXPECT_FALSE(continent.IsZoneUnlocked("Mesa"));
  EXPECT_THAT(zones.Opened, ElementsAre("IronRidge"));

  // Many levels at once open the Mesa; a zone already open is not told again.
  game.levelApi->IncreaseExperience(1'000'000, "Gift");
  ASSERT_GE(game.levelApi->Level(), 6);
  EXPECT_TRUE(continent.IsZoneUnlocked("Mesa"));
  EXPECT_THAT(zones.Opened, ElementsAre("IronRidge", "Mesa"));
}

// Hears what analytics hands its vendors.
struct RecordingSink final : Kestro::IAnalyticsSink {
  void LogEvent(std::string_view name, const Kestro::AnalyticsParameters&) override { Events.emplace_back(name); }
  void LevelUp(std::int32_t level) override { Levels.push_back(level); }
  std::vector<std::string> Events;
  std::vector<std::int32_t> Levels;
};

TEST(ZoneOpening, EachLevelReachedIsReportedToAnalyticsAndItsVendors) {
  ScreenGame game;
  ContinentApi continent(*game.services, game.definitions.get(), game.levelApi.get());
  const auto sink = std::make_shared<RecordingSink>();
  const auto analytics =
      std::make_shared<Kestro::KsAnalyticsService>(Kestro::KsAnalyticsService::Dependencies{.Sinks = {sink}},
                                                   Kestro::KsAnalyticsServiceSettings{.UseInternal = false});
  analytics->PushDelayedEvents();
  continent.SetAnalytics(analytics);
  game.levelApi->IncreaseExperience(40, "Gift");
  EXPECT_THAT(sink->Events, ElementsAre("LevelUp"));
  EXPECT_THAT(sink->Levels, ElementsAre(2));
}

TEST(ZoneOpening, ALevelBeforeTheContinentIsLoadedOpensNothing) {
  ScreenGame game;
  ContinentApi continent(*game.services, game.definitions.get(), game.levelApi.get());
  RecordingZones zones;
  continent.SetZoneManager(&zones);
  game.levelApi->IncreaseExperience(40, "Gift");
  EXPECT_FALSE(continent.IsZoneUnlocked("IronRidge"));
  EXPECT_THAT(zones.Opened, testing::IsEmpty());
}

// A finished building site opens its mini-zone in the client's copy and on the map on screen, found by zone and name;
// a mini-zone the active map lacks is refused with the text the server gives.
TEST(ZoneOpening, AMiniZoneOpensInTheCopyAndOnTheMapAndOneTheMapLacksIsRefused) {
  ScreenGame game;
  ContinentApi continent(*game.services, game.definitions.get(), game.levelApi.get());
  RecordingZones zones;
  continent.SetZoneManager(&zones);
  EXPECT_EQ(continent.UnlockMiniZone("IronRidge", "IronRidge_1").Error, "MiniZone IronRidge_1 doesnt exits")
      << "no map before the first load";
  ASSERT_FALSE(continent.Load().Result().HasError());
  ASSERT_NE(continent.GetMiniZone("IronRidge", "IronRidge_1"), nullptr);
  EXPECT_TRUE(continent.IsMiniZoneUnlocked("IronRidge", "IronRidge_1")) << "the shipped maps open their mini-zones";
  EXPECT_TRUE(continent.IsMiniZoneUnlocked("IronRidge_1")) << "the mini-zone alone, whether or not its zone is open";
  EXPECT_FALSE(continent.IsZoneUnlocked("IronRidge"));
  EXPECT_FALSE(continent.IsMiniZoneUnlocked("Foothills", "IronRidge_1")) << "the name of another zone's mini-zone";
  EXPECT_FALSE(continent.IsMiniZoneUnlocked("Nowhere"));
  EXPECT_EQ(continent.GetMiniZone("Foothills", "IronRidge_1"), nullptr);
  EXPECT_EQ(continent.UnlockMiniZone("IronRidge", "Nowhere").Error, "MiniZone Nowhere doesnt exits");
  EXPECT_EQ(continent.UnlockMiniZone("Foothills", "IronRidge_1").Error, "MiniZone IronRidge_1 doesnt exits");
  EXPECT_THAT(zones.OpenedMini, testing::IsEmpty());

  // Through the unlocker that building sites are given.
  ASSERT_FALSE(continent.ZoneUnlocker().UnlockMiniZone("IronRidge", "IronRidge_1").HasError());
  EXPECT_TRUE(continent.IsMiniZoneUnlocked("IronRidge", "IronRidge_1"));
  EXPECT_THAT(zones.OpenedMini, ElementsAre("IronRidge/IronRidge_1"));
}

// The maps the player may move between: one until the level reaches a second map's; a map held already is not added
// again by its unlock; each load tells of itself.
TEST(ZoneOpening, ASecondMapIsOfferedAtItsLevelAndAMapHeldIsNotAddedAgain) {
  ScreenGame game;
  ContinentApi continent(*game.services, game.definitions.get(), game.levelApi.get());
  int loads = 0;
  std::vector<Id> unlocked;
  const Subscription loaded = continent.OnLoadCompleted.Subscribe([&] { ++loads; });
  const Subscription added =
      continent.OnMapUnlocked.Subscribe([&](const MapModel& map) { unlocked.push_back(map.Map().Id); });
  EXPECT_EQ(continent.HighestUnlockedMap(), nullptr);
  ASSERT_FALSE(continent.Load().Result().HasError());
  EXPECT_EQ(loads, 1);
  const Map* colorado = continent.ActiveMap();
  ASSERT_NE(colorado, nullptr);
  EXPECT_EQ(&continent.HighestUnlockedMap()->Map(), colorado);
  EXPECT_FALSE(continent.HasMultipleMapsAvailable()) << "California asks for level 7";

  while (game.levelApi->Level() < 7) {
    game.levelApi->IncreaseExperience(10, "Gift");
  }
  ASSERT_EQ(game.levelApi->Level(), 7);
  EXPECT_TRUE(continent.HasMultipleMapsAvailable()) << "a map whose level the player has just reached";

  ASSERT_FALSE(continent.UnlockAndSelectMap(1).Result().HasError());
  EXPECT_THAT(unlocked, testing::IsEmpty()) << "Colorado is held already";
  EXPECT_EQ(continent.Maps().size(), 1u);

  ASSERT_FALSE(continent.SelectMap(colorado->Id).Result().HasError());
  ASSERT_FALSE(continent.Load().Result().HasError());
  EXPECT_EQ(loads, 2);
  EXPECT_TRUE(continent.CompleteMap().Result().HasError()) << "the server has no rule for it";
  game.TakeProblems();
}

// An unlocked map is held at once; the map the player stands on changes only with the next load, as after a select.
TEST(ZoneOpening, AMapUnlockedOrSelectedBecomesActiveWithTheNextLoad) {
  // 744 experience reaches level 8, where all three maps are open.
  ScreenGame game([](const std::string& table, boost::json::object& json) {
    if (table == "PlayerLevelTable") {
      for (auto& [id, record] : json["Data"].as_object()) {
        record.as_object()["Experience"] = 744;
      }
    }
  });
  ContinentApi continent(*game.services, game.definitions.get(), game.levelApi.get());
  std::vector<Id> unlocked;
  const Subscription added =
      continent.OnMapUnlocked.Subscribe([&](const MapModel& map) { unlocked.push_back(map.Map().Id); });
  ASSERT_FALSE(continent.Load().Result().HasError());
  const Map* colorado = continent.ActiveMap();
  ASSERT_NE(colorado, nullptr);
  const Id coloradoId = colorado->Id;

  const Result california = continent.UnlockAndSelectMap(2).Result();
  ASSERT_FALSE(california.HasError()) << california.Error;
  ASSERT_EQ(unlocked.size(), 1u);
  EXPECT_EQ(continent.Maps().size(), 2u);
  EXPECT_EQ(continent.ActiveMap()->Id, coloradoId) << "the active map is read by the next load";
  EXPECT_EQ(continent.HighestUnlockedMap()->Map().Definition.DefinitionId, 2);
  ASSERT_FALSE(continent.Load().Result().HasError());
  EXPECT_EQ(continent.ActiveMap()->Id, unlocked.front());

  ASSERT_FALSE(continent.SelectMap(coloradoId).Result().HasError());
  EXPECT_EQ(continent.ActiveMap()->Id, unlocked.front()) << "so is the one selected";
  ASSERT_FALSE(continent.Load().Result().HasError());
  EXPECT_EQ(continent.ActiveMap()->Id, coloradoId);
  ASSERT_NE(continent.ActiveMapModel(), nullptr);
  EXPECT_EQ(&continent.ActiveMapModel()->Map(), continent.ActiveMap());
  game.TakeProblems();
}

}  // namespace
}  // namespace Tavrin::Lumex::Testing
