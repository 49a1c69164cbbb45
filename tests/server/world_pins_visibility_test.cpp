// The world pins' visibility configurations: authored per pin type, answered by the server, cached by the client and
// taken by the pins layer.
#include <gmock/gmock.h>

#include "client/map/world_pins_visibility_api.h"
#include "server/map/world_pins_visibility_service.h"
#include "support/client_world.h"

namespace Tavrin::Lumex {
namespace {

// The expected values are spelled out instead of being left to the struct, so a default changed in
// the definition fails here rather than moving both sides of the comparison.
TEST(WorldPinsVisibility, ARecordWithoutItsOptionalFieldsTakesTheDefaults) {
  const auto config = FromJson<WorldPinsVisibilityConfigDefinition>(R"({"Id": 3, "Name": "Chest"})");
  EXPECT_EQ(config, (WorldPinsVisibilityConfigDefinition{.Id = 3,
                                                         .Name = "Chest",
                                                         .DisplayedOutOfScreen = true,
                                                         .DistanceToScaleFactor = 1,
                                                         .MinPinScale = 4,
                                                         .MaxPinScale = 10,
                                                         .ScreenMarginX = 0.1f,
                                                         .ScreenMarginY = 0.2f}));
}

// The base class does not register this service with its dispatcher, which lets the test see a
// failed load first and add the service afterwards.
class WorldPinsVisibilityRoad : public testing::Test, public Testing::ClientWorld {
 protected:
  WorldPinsVisibilityService service{world.definitions};
  WorldPinsVisibilityConfigApi api{services};
};

TEST_F(WorldPinsVisibilityRoad, TheClientCachesEveryConfigurationAndAnEmptyTableGivesAnEmptyList) {
  // No value means never loaded. A failed load must keep it that way, so that callers can tell it
  // from a table that was loaded and is empty.
  EXPECT_FALSE(api.GetConfigDefinitions());
  EXPECT_TRUE(api.Load().Result().HasError());
  EXPECT_FALSE(api.GetConfigDefinitions());

  // The fixture owns the service as a member, so the shared pointer gets a deleter that does
  // nothing.
  dispatcher.Add(std::shared_ptr<IService>(&service, [](IService*) {}));
  ASSERT_FALSE(api.Load().Result().HasError());
  ASSERT_TRUE(api.GetConfigDefinitions());
  EXPECT_TRUE(api.GetConfigDefinitions()->empty());

  world.definitions.Put(WorldPinsVisibilityConfigDefinition{.Id = 1, .Name = "Default", .DisplayedOutOfScreen = false});
  world.definitions.Put(WorldPinsVisibilityConfigDefinition{.Id = 2, .Name = "Destination", .MinPinScale = 0.5f});
  // A second load replaces the cached empty list. The values checked below differ from the
  // defaults (0.5 against 4, false against true), so they can only have come from the authored
  // records.
  ASSERT_FALSE(api.Load().Result().HasError());
  ASSERT_EQ(api.GetConfigDefinitions()->size(), 2);
  EXPECT_EQ(api.GetConfigDefinitions()->at(1).Name, "Destination");
  EXPECT_EQ(api.GetConfigDefinitions()->at(1).MinPinScale, 0.5f);
  EXPECT_FALSE(api.GetConfigDefinitions()->at(0).DisplayedOutOfScreen);
}

}  // namespace
}  // namespace Tavrin::Lumex
