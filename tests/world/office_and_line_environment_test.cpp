// The branch office and the long-distance station on the map: each pin waits for its mini-zone, and a tap on the pin
// or the model opens the office on that spawn, or the line of the map.
#include <gmock/gmock.h>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "world/environment/destinations/branch_office_environment.h"
#include "world/environment/destinations/long_distance_environment.h"

namespace Tavrin::Lumex {
namespace {

// The number differs from the entity ids 31 and 40 used below, so an expected 7 can only be the
// map's id and not that of an office or a line.
constexpr Id Map = 7;

// The validator's lambda, the bus listeners and the context all refer back to this object, so it
// has to stay in place and outlive the subsystem. Each test therefore declares it before the
// subsystem, which is then destroyed first.
struct OfficeMap {
  OfficeMap() {
    definitions.Put(SpawnDefinition{.Id = 5, .Name = "BranchOffice_1", .MiniZoneName = "East"});
    definitions.Put(SpawnDefinition{.Id = 6, .Name = "LongDistance_1", .MiniZoneName = "West"});
    definitions.Put(BranchOfficeDefinition{.Id = 1, .Asset3DKey = "BranchOffice", .Name = "Office"});
    definitions.Put(LongDistanceDestinationDefinition{.Id = 2, .Name = "Line", .Asset2DKey = "Icon_Line"});
    // The flags are read at each call, so a test opens a mini-zone by setting its flag and then
    // calling Update. Any zone name but East answers with westOpen.
    validator.IsMiniZoneUnlocked = [this](std::string_view zone) { return zone == "East" ? eastOpen : westOpen; };
    for (const char* name : {"BranchOffice_1", "LongDistance_1"}) {
      spawnPoints.RegisterSpawnPoint(name, loop.ActiveScene().CreateObject(name).AddBehaviour<SpawnPointComponent>());
    }
    bus.AddListener(*this, &OfficeMap::OnOffice);
    bus.AddListener(*this, &OfficeMap::OnLine);
  }

  EnvironmentContext Context() {
    return {.SpawnPoints = &spawnPoints,
            .Validator = &validator,
            .IsDragging = [] { return false; },
            .IsZooming = [] { return false; },
            .SetCameraTarget = [this](SpawnPointComponent&) { ++focused; }};
  }

  // An office is recorded by its own id but a line by its map's id, so the tests expect 31 from
  // one and 7 from the other.
  void OnOffice(const BranchOfficeScreenOpenEvent& event) { offices.push_back(event.Id); }
  void OnLine(const OpenLongDistanceDestinationEvent& event) { lines.push_back(event.MapId); }

  FrameLoop loop;
  DefinitionSet definitions;
  // Members are built in the order they are declared: the loop has to come before this locator,
  // which takes its scene, and mainThread before the bus.
  SpawnPointLocator spawnPoints{loop.ActiveScene()};
  DestinationDependencyValidator validator;
  DispatcherThreading mainThread;
  EventBuilder bus{mainThread};
  bool eastOpen = false;
  bool westOpen = false;
  int focused = 0;
  std::vector<Id> offices;
  std::vector<Id> lines;
};

// The cast is on a pointer, so a pin in another state, or with no state at all, gives false rather
// than throwing.
template <typename State>
bool Shows(const IEnvironmentSubSystem& /*kind*/, const EnvironmentDestination& placed) {
  return dynamic_cast<const State*>(placed.PinState()) != nullptr;
}

TEST(BranchOfficeEnvironment, ShowsItsPinOnceItsMiniZoneOpensAndOpensTheOfficeOfThatSpawn) {
  OfficeMap map;
  // Spawn 5 is BranchOffice_1 in mini-zone East, so eastOpen alone decides whether this office's
  // pin shows.
  const BranchOffice office{.Id = 31, .DefinitionId = 1, .MapId = Map, .SpawnInfo = {5}};
  BranchOfficeEnvironmentSubSystem subsystem(
      map.Context(),
      [&](Id mapId) { return mapId == Map ? std::vector<BranchOffice>{office} : std::vector<BranchOffice>{}; },
      map.definitions);
  subsystem.LoadAll(Map + 1);
  EXPECT_TRUE(subsystem.Destinations().empty()) << "another map's office";
  subsystem.LoadAll(Map);
  ASSERT_NE(subsystem.Destinations().Find(31), nullptr);
  subsystem.RegisterEvents(map.bus, false);
  subsystem.Update();
  EXPECT_TRUE(Shows<HidePinState>(subsystem, subsystem.Destinations().at(31))) << "its mini-zone is closed";
  subsystem.TapModel(31);
  EXPECT_TRUE(map.offices.empty()) << "a closed mini-zone's model opens nothing";

  map.eastOpen = true;
  subsystem.Update();
  EXPECT_TRUE(Shows<DefaultPinState>(subsystem, subsystem.Destinations().at(31)));
  subsystem.TapPin(31);
  subsystem.TapModel(31);
  // One entry comes from the pin and one from the model. The earlier tap on the closed mini-zone
  // added none, and the focus count of 2 shows that it did not move the camera either.
  EXPECT_THAT(map.offices, testing::ElementsAre(31, 31));
  EXPECT_EQ(map.focused, 2);
}

TEST(LongDistanceEnvironment, OpensTheLineOfTheMapFromItsStationAndStandsWithoutAPinWithoutALine) {
  OfficeMap map;
  const LongDistanceDestination line{.Id = 40, .MapId = Map, .DefinitionId = 2, .CurrentLevel = 1};
  const SpawnDefinition* station = map.definitions.Find<SpawnDefinition>(6);
  // The lambda below captures this by reference, so the second LoadAll finds the line without a
  // new subsystem being built.
  bool hasLine = false;
  LongDistanceEnvironmentSubSystem subsystem(
      map.Context(), [&](Id mapId) { return hasLine && mapId == Map ? &line : nullptr; }, {station}, map.definitions);
  subsystem.LoadAll(Map);
  EXPECT_TRUE(subsystem.Destinations().empty()) << "no line yet: the station has no pin";

  hasLine = true;
  subsystem.LoadAll(Map);
  ASSERT_NE(subsystem.Destinations().Find(Map), nullptr) << "the line's key is its map";
  EXPECT_EQ(map.spawnPoints.GetSpawnPointByEntity(LongDistanceDestinationSlot::DestinationType, 40),
            subsystem.Destinations().at(Map).SpawnPoint.Get())
      << "found on the map by the line's own id";
  subsystem.RegisterEvents(map.bus, false);
  subsystem.Update();
  EXPECT_TRUE(Shows<HidePinState>(subsystem, subsystem.Destinations().at(Map)));
  map.westOpen = true;
  subsystem.Update();
  EXPECT_TRUE(Shows<DefaultPinState>(subsystem, subsystem.Destinations().at(Map)));
  subsystem.TapPin(Map);
  subsystem.TapModel(Map);
  EXPECT_THAT(map.lines, testing::ElementsAre(Map, Map));
  EXPECT_EQ(map.focused, 2);

  // While the map's own taps are on (a screen lies over it), the station stays quiet.
  subsystem.RegisterEvents(map.bus, true);
  subsystem.TapPin(Map);
  // The two entries are those of the earlier taps, so the count would be 3 if this one had got
  // through.
  EXPECT_EQ(map.lines.size(), 2u);
}

}  // namespace
}  // namespace Tavrin::Lumex
