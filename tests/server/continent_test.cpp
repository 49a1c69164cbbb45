/*
 * Checks that a map is made once from its definition, that its zones open by player level or by
 * request, and that a dispatcher is released when its train is gone. The map creator and the zone
 * unlocker share one repository, so each sees what the other changed. The unlocker works on the
 * session's active map, which a test must set first; the creator gets its map definition id as an
 * argument.
 */
#include <gmock/gmock.h>

#include "server/map/continent_service.h"
#include "support/server_world.h"

namespace Tavrin::Lumex {
namespace {

class ContinentTest : public testing::Test {
 protected:
  // "Valley" is open from the start and "Hills" needs level 3. "Pit" lists two spawn points, but
  // only 500 gets a definition, so one mine is expected from the two.
  ContinentTest() {
    MapDefinition map;
    map.Id = 800;
    map.ZoneDefinitions = {{.Name = "Valley",
                            .IsUnlocked = true,
                            .MiniZoneDefinitions = {{.Name = "Pit", .Mines = {500, 555}}, {.Name = "Ford"}}},
                           {.Name = "Hills", .LevelRequirement = 3}};
    world.definitions.Put(map);
    world.definitions.Put(SpawnDefinition{.Id = 500, .Type = "Mine", .Selection = Testing::CoalMineDefinition});
  }

  Testing::ServerWorld world;
  MapRepository maps{std::make_shared<Testing::MemoryTable>("MapTable")};
  MapCreator creator{maps, world.definitions, world.minesCreator};
  ZoneUnlocker zones{maps, world.definitions};
};

TEST_F(ContinentTest, AMapIsMadeOnceWithItsZonesAndMinesAndNotAtAllWithoutItsDefinition) {
  EXPECT_EQ(creator.CreateMap(world.session, 801, 11), nullptr);
  EXPECT_TRUE(maps.GetAll().empty());

  const std::size_t minesBefore = world.mines.GetAll().size();
  const auto map = creator.CreateMap(world.session, 800, 11);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->Zones.size(), 2);
  EXPECT_EQ(map->Zones[0].MiniZones.size(), 2);
  // The spawn point without a definition places nothing.
  EXPECT_EQ(world.mines.GetAll().size(), minesBefore + 1);
  // The second call returns the same object and places no further mines.
  EXPECT_EQ(creator.CreateMap(world.session, 800, 11), map);
  EXPECT_EQ(world.mines.GetAll().size(), minesBefore + 1);
}

TEST_F(ContinentTest, ZonesOpenAtTheirLevelAndMiniZonesOnce) {
  world.session.ActiveMapId = creator.CreateMap(world.session, 800, 11)->Id;
  world.session.PlayerLevel = 2;
  zones.LevelIncreased(world.session);
  EXPECT_FALSE(maps.Get(world.session.ActiveMapId)->Zones[1].IsUnlocked);
  // The requirement is met by equality: level 2 leaves "Hills" closed and level 3 opens it.
  world.session.PlayerLevel = 3;
  zones.LevelIncreased(world.session);
  EXPECT_TRUE(maps.Get(world.session.ActiveMapId)->Zones[1].IsUnlocked);

  EXPECT_FALSE(zones.UnlockMiniZone(world.session, "Valley", "Pit").HasError());
  EXPECT_EQ(zones.UnlockMiniZone(world.session, "Valley", "Pit").Error, "Already Unlocked");
  // Zone names are compared with case, so "valley" does not find "Valley".
  EXPECT_EQ(zones.UnlockMiniZone(world.session, "valley", "Pit").Error, "Could not find MiniZone");
  world.session.ActiveMapId = 999;
  EXPECT_EQ(zones.UnlockMiniZone(world.session, "Valley", "Pit").Error, "Map with id: 999 does not exist.");
}

TEST_F(ContinentTest, AMapMadeOrEnteredAgainOpensTheZonesOfTheLevelThePlayerHas) {
  world.session.PlayerLevel = 2;
  const auto map = creator.CreateMap(world.session, 800, 11);
  ASSERT_TRUE(map);
  EXPECT_FALSE(map->Zones[1].IsUnlocked);
  // Levels gained on another map: entering this one again opens what they reach, and only that.
  EXPECT_EQ(creator.CreateMap(world.session, 800, 11), map);
  EXPECT_FALSE(map->Zones[1].IsUnlocked);
  world.session.PlayerLevel = 3;
  EXPECT_EQ(creator.CreateMap(world.session, 800, 11), map);
  EXPECT_TRUE(map->Zones[1].IsUnlocked);
  EXPECT_TRUE(maps.Get(map->Id)->Zones[1].IsUnlocked);

  // A player above a zone's level finds it open on a map made new.
  MapRepository fresh{std::make_shared<Testing::MemoryTable>("MapTable")};
  // A separate repository is needed, because the first one already holds map 800 and would return
  // it instead of making it new.
  MapCreator freshCreator{fresh, world.definitions, world.minesCreator};
  world.session.PlayerLevel = 4;
  const auto made = freshCreator.CreateMap(world.session, 800, 11);
  ASSERT_TRUE(made);
  EXPECT_TRUE(made->Zones[0].IsUnlocked);
  EXPECT_TRUE(made->Zones[1].IsUnlocked);
}

TEST_F(ContinentTest, ASoldTrainDoesNotKeepItsDispatcher) {
  Context context = world.NewContext();
  ASSERT_FALSE(
      world.mineService.CreateAssignment(context, {.TrainId = world.trainIds[0], .MineId = world.mineId}).HasError());
  TrainDispatchingCenter& center = *world.centers.GetAll().at(0);
  ASSERT_EQ(center.OccupiedDispatchers(), 1);
  // Removing the train leaves its assignment with the center; the count is checked after
  // UpdateAssignments, which must drop assignments whose train no longer exists.
  world.trains.Remove(world.trainIds[0]);
  world.dispatchers.UpdateAssignments(center);
  EXPECT_EQ(center.OccupiedDispatchers(), 0);
}

}  // namespace
}  // namespace Tavrin::Lumex
