#include "world/camera/camera_bounds.h"

#include <gtest/gtest.h>

namespace Tavrin::Lumex {
namespace {

CameraBoundary Zone(std::string name, bool open, glm::vec2 min, glm::vec2 max) {
  return {
      .Name = std::move(name),
      .IsAccessible = open,
      .Definition = {.MinBounds = {min.x, min.y},
                     .MaxBounds = {max.x, max.y},
                     .ZoomLevelDefinitions = {{.VirtualCameraKey = "Map", .CameraOffsetX = 10, .CameraOffsetY = 5}}}};
}

// Three zones side by side along x: the first and the third open, the middle one locked.
CameraManagerData ThreeZones(bool middleOpen = false) {
  return {{Zone("West", true, {-300, -100}, {-100, 100}), Zone("Middle", middleOpen, {-100, -100}, {100, 100}),
           Zone("East", true, {100, -80}, {300, 120})}};
}

constexpr CameraFrame MapCamera{.VirtualCameraKey = "Map"};

TEST(CameraBounds, StartInTheFirstOpenZoneOrInAllOfThemWhenAllAreOpen) {
  CameraBounds bounds;
  bounds.InitializeCustomData(ThreeZones());
  EXPECT_EQ(bounds.Current()->Name, "West");
  EXPECT_EQ(bounds.CurrentMin(), glm::vec2(-300, -100));
  EXPECT_EQ(bounds.CurrentMax(), glm::vec2(-100, 100));

  bounds.UnlockBoundary("East");
  EXPECT_EQ(bounds.CurrentMax(), glm::vec2(-100, 100)) << "an open zone waits until the camera pushes towards it";
  bounds.UnlockBoundary("Middle");
  EXPECT_EQ(bounds.CurrentMin(), glm::vec2(-300, -100)) << "the last zone to open opens them all at once";
  EXPECT_EQ(bounds.CurrentMax(), glm::vec2(300, 120));
  EXPECT_EQ(bounds.Current()->Name, "West");

  CameraBounds open;
  open.InitializeCustomData(ThreeZones(true));
  EXPECT_EQ(open.Current()->Name, "West");
  EXPECT_EQ(open.CurrentMax(), glm::vec2(300, 120));
}

TEST(CameraBounds, PushingTowardsAnOpenZoneWidensTheWayAndCrossingMakesItCurrent) {
  CameraBounds locked;
  locked.InitializeCustomData(
      {{Zone("West", true, {-300, -100}, {-100, 100}), Zone("Middle", true, {-100, -90}, {100, 110}),
        Zone("East", false, {100, 0}, {300, 1})}});

  // Past the inset towards the middle zone: the rectangle spans both along x and their overlap along z.
  glm::vec3 target(-95, 0, 0);
  locked.RunHandlers(target, MapCamera);
  EXPECT_EQ(locked.CurrentMin(), glm::vec2(-300, -90));
  EXPECT_EQ(locked.CurrentMax(), glm::vec2(100, 100));
  EXPECT_EQ(locked.Current()->Name, "Middle") << "the target has crossed out of the west zone";
  EXPECT_FLOAT_EQ(target.x, -95) << "well inside the widened rectangle";

  // Back inside the middle zone's inset, its own rectangle holds again, with the margin of a zoomed-out camera.
  target = {0, 0, 0};
  locked.RunHandlers(target, MapCamera);
  EXPECT_EQ(locked.CurrentMin(), glm::vec2(-100, -90));
  target = {-200, 0, 200};
  locked.BoundsHandler(target, MapCamera);
  EXPECT_FLOAT_EQ(target.x, -100 + 47);
  EXPECT_FLOAT_EQ(target.z, 110 - 47);
  target = {-200, 0, 200};
  locked.BoundsHandler(target, {.VirtualCameraKey = "Map", .ZoomRatio = 1});
  EXPECT_FLOAT_EQ(target.x, -100 + 20) << "zoomed in, the camera may come nearer the edge";
}

TEST(CameraBounds, EdgesAndNarrowZonesAndCamerasWithoutZoomLevels) {
  CameraBounds bounds;
  bounds.InitializeCustomData(
      {{Zone("Strip", true, {0, 0}, {59, 500}), Zone("Next", true, {60, 0}, {200, 500}), Zone("Shut", false, {}, {})}});

  // On the next zone's lower edge is not inside it.
  bounds.ZoneSetter({60, 0, 250}, MapCamera);
  EXPECT_EQ(bounds.Current()->Name, "Strip");
  bounds.ZoneSetter({61, 0, 250}, MapCamera);
  EXPECT_EQ(bounds.Current()->Name, "Next");

  // A strip narrower than twice the margin holds the target at its lower limit below it, at its upper one otherwise.
  CameraBounds strip;
  strip.InitializeCustomData({{Zone("Strip", true, {0, 0}, {60, 500}), Zone("Shut", false, {}, {})}});
  glm::vec3 target(20, 0, 250);
  strip.BoundsHandler(target, MapCamera);
  EXPECT_FLOAT_EQ(target.x, 47);
  target = {100, 0, 250};
  strip.BoundsHandler(target, MapCamera);
  EXPECT_FLOAT_EQ(target.x, 60 - 47);

  // A camera that the zone has no zoom level for is neither held nor widened for.
  target = {1000, 0, 250};
  strip.RunHandlers(target, {.VirtualCameraKey = "Close"});
  EXPECT_FLOAT_EQ(target.x, 1000);
  strip.RunHandlers(target, {.VirtualCameraKey = "Map", .FppCameraEnabled = true});
  EXPECT_FLOAT_EQ(target.x, 1000) << "nor while the camera rides the train";
}

TEST(CameraBounds, TheWholeOfAllZonesTakesAnEmptyFirstRectangleAsNone) {
  const auto [min, max] =
      GetOverallMinAndMaxBounds({Zone("Empty", true, {0, 0}, {0, 0}), Zone("A", false, {10, 20}, {30, 40}),
                                 Zone("B", false, {-5, 25}, {15, 35})});
  EXPECT_EQ(min, glm::vec2(-5, 20));
  EXPECT_EQ(max, glm::vec2(30, 40));
  const auto [noMin, noMax] = GetOverallMinAndMaxBounds({});
  EXPECT_EQ(noMin, glm::vec2(0));
  EXPECT_EQ(noMax, glm::vec2(0));
}

}  // namespace
}  // namespace Tavrin::Lumex
