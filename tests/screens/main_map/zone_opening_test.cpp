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
  std::vector<std::string> Opened;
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

}  // namespace
}  // namespace Tavrin::Lumex::Testing
