/*
 * Builds the land, water, track, woods and clouds of a map and measures the results. Most tests
 * read one small map from text, make its terrain and question that terrain or a mesh laid over it,
 * so the coordinates they probe come straight from the small map's hill, river, yard and line. The
 * last ones read the game's own content folder and hold its maps to the same sort of rules. The
 * tests share no changing state; each makes its own map, terrain and library.
 */
#include "world/landscape/landscape.h"

#include <algorithm>
#include <span>

#include <gtest/gtest.h>

#include "base/paths.h"
#include "engine/mesh/model_library.h"
#include "world/landscape/ground_shapes.h"
#include "world/landscape/scenery.h"
#include "world/landscape/terrain.h"
#include "world/landscape/track_mesh.h"
#include "world/rails/track_network.h"

namespace Tavrin::Lumex {
namespace {

// A small map with everything that shapes the land: a hill the track tunnels through, a river that it bridges, a
// yard and a wood.
constexpr std::string_view SmallMap = R"({
  "Name": "Test",
  "Width": 160,
  "Depth": 100,
  "Hills": [{ "At": [-40, 0], "Radius": 30, "Height": 14 }],
  "Water": [{ "Points": [[30, -50], [30, 50]], "Width": 16 }],
  "Track": [{ "Name": "Line", "Points": [[-70, 0], [0, 0], [60, 0]] }],
  "Spawns": [{ "Name": "Yard", "At": [60, 30] }],
  "Woods": [{ "At": [0, 30], "Radius": 20, "Count": 30, "Models": ["Tree"] }]
})";

// Holds the tree that the small map's wood names and the portal for the ends of its tunnel.
ModelLibrary SmallLibrary() {
  ModelLibrary library;
  library.AddFile("test.model",
                  "model Tree\n  cone #3f8553 2 4 2\n"
                  "model TunnelPortal\n  box #aaa396 5 4 1\n");
  return library;
}

// Each case pairs a faulty description with a piece of text that the message must hold, such as
// the misspelt key or the place in the list. The file's name must be in the message as well.
TEST(MapDescription, MistakesNameTheFileAndWhatIsWrong) {
  const struct {
    std::string_view Text;
    std::string_view Expected;
  } cases[] = {
      {R"({ "Name": "A", "Hils": [] })", "Hils"},
      {R"({ "Name": "A", "Palette": { "Grass": "green" } })", "Palette.Grass"},
      {R"({ "Name": "A", "Spawns": [{ "Name": "Mine" }, { "Name": "Mine" }] })", "\"Mine\" is named twice"},
      {R"({ "Name": "A", "Track": [{ "Name": "T", "Points": [[0, 0]] }] })", "Track[0]"},
      {R"({ "Name": "A", "Hills": [{ "At": [1, 2, 3] }] })", "[x, z]"},
      {R"({ "Name": "A", "CellSize": 0.01 })", "CellSize"},
  };
  for (const auto& test : cases) {
    try {
      // The call must throw. Coming back from it is a failure, and an exception of another type is
      // not caught below, so it fails the test too.
      ReadMapDescription(test.Text, "maps/a.json");
      ADD_FAILURE() << test.Text << " was accepted";
    } catch (const DescriptionError& error) {
      EXPECT_NE(std::string_view(error.what()).find("maps/a.json"), std::string_view::npos) << error.what();
      EXPECT_NE(std::string_view(error.what()).find(test.Expected), std::string_view::npos) << error.what();
    }
  }
}

TEST(Terrain, LevelsYardsAndTrackAndCarvesWater) {
  const MapDescription map = ReadMapDescription(SmallMap, "test.json");
  const Terrain terrain(map);

  // The points come from the small map: the yard at (60, 30), the track along z = 0, and the
  // river's middle at x = 30. The hill has radius 30 round (-40, 0) and so ends at x = -10, which
  // leaves (-5, 0) on open track.
  EXPECT_NEAR(terrain.HeightAt({60, 30}), 0, 0.05f) << "a destination stands on a level yard";
  // Allows a bed from 0.2 under TrackBed up to TrackBed itself.
  EXPECT_NEAR(terrain.HeightAt({-5, 0}), Terrain::TrackBed - 0.1f, 0.1f) << "the track runs on a level bed";
  EXPECT_LT(terrain.HeightAt({30, 20}), Terrain::WaterLevel - 0.5f) << "the river's bed lies under its water";
  EXPECT_GT(terrain.HeightAt({30, 20}), Terrain::WaterLevel - 2) << "and not much deeper";
  // Only 12 from the middle of the hill, so the track through it must not have flattened the whole
  // hill.
  EXPECT_GT(terrain.HeightAt({-40, 12}), 5) << "the hill stands beside the track";
  EXPECT_TRUE(terrain.IsInTunnel({-40, 0}));
  EXPECT_FALSE(terrain.IsInTunnel({-5, 0}));
}

TEST(Terrain, HeightsMatchTheDrawnTriangles) {
  const MapDescription map = ReadMapDescription(SmallMap, "test.json");
  const Terrain terrain(map);
  const Mesh ground = terrain.BuildGround();
  ASSERT_FALSE(ground.IsEmpty());
  // Compares the first corner and every 97th after it. Whatever is set on the land by HeightAt
  // would float or sink if the two disagreed.
  for (std::size_t index = 0; index < ground.Vertices().size(); index += 97) {
    const glm::vec3 corner = ground.Vertices()[index].Position;
    EXPECT_NEAR(terrain.HeightAt({corner.x, corner.z}), corner.y, 1e-3f);
  }
}

// The water is laid wherever the ground dips under it, and over little of the dry land round it: a river's sheet
// reaching across its whole box, under the land, made every square of the map that it crossed as long as the map.
TEST(Terrain, WaterCoversTheGroundUnderItAndLittleElse) {
  const MapDescription map = ReadMapDescription(SmallMap, "test.json");
  const Terrain terrain(map);
  const Mesh water = terrain.BuildWater();
  ASSERT_FALSE(water.IsEmpty());
  const auto& vertices = water.Vertices();
  const auto& indices = water.Indices();
  // Takes a place in the index list, not a vertex number, and gives the corner seen from above:
  // the y of the result is the world's z.
  const auto cornerOf = [&](std::size_t index) {
    return glm::vec2(vertices[indices[index]].Position.x, vertices[indices[index]].Position.z);
  };
  const auto cross = [](glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; };
  // A point is inside when it lies on the same side of all three edges. Either sign will do, so
  // the winding does not matter, and a point on an edge counts as covered. For the corners (0, 0),
  // (1, 0), (0, 1) and the point (0.25, 0.25) the products are 0.25, 0.5 and 0.25, so it is
  // inside.
  const auto covered = [&](glm::vec2 point) {
    for (std::size_t first = 0; first + 2 < indices.size(); first += 3) {
      const glm::vec2 a = cornerOf(first);
      const glm::vec2 b = cornerOf(first + 1);
      const glm::vec2 c = cornerOf(first + 2);
      const float ab = cross(b - a, point - a);
      const float bc = cross(c - b, point - b);
      const float ca = cross(a - c, point - c);
      if ((ab >= 0 && bc >= 0 && ca >= 0) || (ab <= 0 && bc <= 0 && ca <= 0)) {
        return true;
      }
    }
    return false;
  };
  int under = 0;
  // Scans beyond the 160 by 100 of the map, by 30 in x and 35 in z, since the water must cover
  // dips past its edge as well.
  for (float x = -110; x <= 110; x += 0.7f) {
    for (float z = -85; z <= 85; z += 0.7f) {
      if (terrain.HeightAt({x, z}) < Terrain::WaterLevel) {
        ++under;
        EXPECT_TRUE(covered({x, z})) << "the ground lies under the water at " << x << ", " << z;
      }
    }
  }
  // Keeps the loop above from passing on a map without water; 1000 points stand for about 490
  // square units.
  EXPECT_GT(under, 1000);

  float area = 0;
  for (std::size_t first = 0; first + 2 < indices.size(); first += 3) {
    const glm::vec2 a = cornerOf(first);
    // Half the cross product of two sides is the triangle's area. Overlapping triangles count
    // twice, so sheets laid over each other also push the sum towards the limit.
    area += std::abs(cross(cornerOf(first + 1) - a, cornerOf(first + 2) - a)) / 2;
    for (std::size_t corner = first; corner < first + 3; ++corner) {
      EXPECT_FLOAT_EQ(vertices[indices[corner]].Position.y, Terrain::WaterLevel);
    }
  }
  // The river's old sheet, its box widened by 1.2 times its width to every side, holds more than twice as much.
  constexpr float Beyond = 16 * 1.2f;
  const float box = (2 * Beyond) * (100 + 2 * Beyond);
  EXPECT_LT(area, box / 2) << "of " << box;
  // Each wet point stands for a square of 0.7 by 0.7, so the sheet cannot be smaller than their
  // sum.
  EXPECT_GT(area, 0.7f * 0.7f * static_cast<float>(under));
}

TEST(Track, BridgesWaterAndHidesInsideHills) {
  const MapDescription map = ReadMapDescription(SmallMap, "test.json");
  const Terrain terrain(map);
  ModelLibrary library = SmallLibrary();
  const Spline line(
      "Line", {OnRails(map.Track[0].Points[0]), OnRails(map.Track[0].Points[1]), OnRails(map.Track[0].Points[2])});
  const std::vector<glm::vec3> path = SampleSpline(line);
  // The line is 130 long, so this asks for points little more than one unit apart.
  ASSERT_GT(path.size(), 120u);
  // The height is compared with itself and drops out; only the place on the ground counts.
  EXPECT_NEAR(glm::distance(path.front(), glm::vec3(-70, path.front().y, 0)), 0, 1e-3f);
  EXPECT_NEAR(glm::distance(path.back(), glm::vec3(60, path.back().y, 0)), 0, 1e-3f);

  const Mesh full = BuildTrackMesh(path, terrain, map.Palette, library);
  const Mesh simple = BuildTrackMesh(path, terrain, map.Palette, library, TrackDetail::Simple);
  for (const Mesh* track : {&full, &simple}) {
    const char* detail = track == &full ? "full" : "simple";
    bool overHill = false;
    bool overRiver = false;
    for (const Vertex& vertex : track->Vertices()) {
      // Looks within 2 of the hill's middle, x = -40, where the line runs underground.
      overHill |= std::abs(vertex.Position.x + 40) < 2 && vertex.Position.y > 0;
      // Looks within 2 of the river's middle for a vertex under the water, which only something
      // reaching down from the bridge can have.
      overRiver |= std::abs(vertex.Position.x - 30) < 2 && vertex.Position.y < Terrain::WaterLevel;
    }
    EXPECT_FALSE(overHill) << detail << ": no track is drawn inside the hill";
    EXPECT_TRUE(overRiver) << detail << ": a pier stands in the river";
  }
  EXPECT_LT(simple.TriangleCount(), full.TriangleCount() / 2);
  // The simple track covers the same ground, ballast to ballast and bridge to portal.
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(simple.GetBounds().Min[axis], full.GetBounds().Min[axis], 0.1f) << "axis " << axis;
    EXPECT_NEAR(simple.GetBounds().Max[axis], full.GetBounds().Max[axis], 0.1f) << "axis " << axis;
  }
}

// The distance from a point to the nearest piece of a path.
float DistanceToPath(glm::vec3 point, std::span<const glm::vec3> path) {
  float nearest = glm::distance(point, path.front());
  for (std::size_t index = 1; index < path.size(); ++index) {
    const glm::vec3 piece = path[index] - path[index - 1];
    const float along = std::clamp(glm::dot(point - path[index - 1], piece) / glm::dot(piece, piece), 0.0f, 1.0f);
    nearest = std::min(nearest, glm::distance(point, path[index - 1] + piece * along));
  }
  return nearest;
}

TEST(Track, SimplifiedPathKeepsTheCornersThatTheBendsNeed) {
  std::vector<glm::vec3> straight;
  std::vector<glm::vec3> bend;
  std::vector<glm::vec3> rising;
  for (int step = 0; step <= 100; ++step) {
    const float at = static_cast<float>(step);
    straight.emplace_back(at, 1, at * 0.5f);
    bend.emplace_back(30 * std::cos(at / 100 * 3.1416f), 0, 30 * std::sin(at / 100 * 3.1416f));
    // Level up to x = 50, then rising by 0.1 a step to a height of 5, so the one corner to keep is
    // at the 51st point.
    rising.emplace_back(at, at < 50 ? 0 : (at - 50) * 0.1f, 0);
  }
  // The bounds on the half circle leave room on both sides: with radius 30 a chord may span about
  // 0.126 radians before it strays 0.06 from the arc, which makes some 25 pieces.
  const struct {
    const char* Name;
    const std::vector<glm::vec3>& Path;
    std::size_t Fewest;
    std::size_t Most;
  } cases[] = {
      {"a straight line", straight, 2, 2},
      {"a half circle", bend, 8, 40},
      {"a level run into a slope", rising, 3, 3},
  };
  for (const auto& test : cases) {
    const std::vector<glm::vec3> corners = SimplifiedPath(test.Path, 0.06f);
    EXPECT_GE(corners.size(), test.Fewest) << test.Name;
    EXPECT_LE(corners.size(), test.Most) << test.Name;
    ASSERT_GE(corners.size(), 2u) << test.Name;
    EXPECT_EQ(corners.front(), test.Path.front()) << test.Name;
    EXPECT_EQ(corners.back(), test.Path.back()) << test.Name;
    for (const glm::vec3 point : test.Path) {
      // The extra 0.0001 is for rounding. Each point of the path is measured, not just the kept
      // corners, so a dropped bend shows here.
      EXPECT_LE(DistanceToPath(point, corners), 0.0601f) << test.Name;
    }
  }
  EXPECT_TRUE(SimplifiedPath({}, 0.06f).empty());
}

TEST(Scenery, TreesKeepClearOfTrackWaterAndYards) {
  const MapDescription map = ReadMapDescription(SmallMap, "test.json");
  const Terrain terrain(map);
  ModelLibrary library = SmallLibrary();
  const std::vector<SceneryPlacement> trees = PlaceScenery(map, terrain, library);
  // The wood asks for 30 trees, but spots too near something else may be refused, so only more
  // than half are demanded.
  EXPECT_GT(trees.size(), 15u);
  EXPECT_EQ(trees.size(), PlaceScenery(map, terrain, library).size()) << "the same map grows the same wood";
  for (const SceneryPlacement& tree : trees) {
    // The fourth column of the matrix is the translation, where the tree stands.
    const glm::vec3 at = tree.Placement[3];
    EXPECT_GT(std::abs(at.z), 4.9f) << "clear of the track";
    EXPECT_GT(terrain.DistanceToWater({at.x, at.z}), 2.9f);
    EXPECT_GT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(60, 30)), 13.9f);
  }
}

TEST(Scenery, CloudsCoverAZoneWithinItsOutline) {
  ModelLibrary library;
  library.AddFolder(ContentFolder() / "models");
  const MapDescription map = LoadMapDescription(ContentFolder() / "world" / "colorado.json");
  for (const MapZone& zone : map.Zones) {
    const Mesh clouds = BuildZoneClouds(map, zone, library);
    ASSERT_FALSE(clouds.IsEmpty()) << "zone " << zone.Id;
    // Built at its final size, so that keeping it for the map costs no copy.
    EXPECT_EQ(clouds.Vertices().capacity(), clouds.Vertices().size()) << "zone " << zone.Id;
    EXPECT_EQ(clouds.Indices().capacity(), clouds.Indices().size()) << "zone " << zone.Id;
    // Starts low above and high below any corner, so that the first corner sets both.
    glm::vec2 low{1e9f};
    glm::vec2 high{-1e9f};
    for (const MapPoint& corner : zone.Outline) {
      low = glm::min(low, corner.Ground());
      high = glm::max(high, corner.Ground());
    }
    const Bounds& bounds = clouds.GetBounds();
    // A cloud at the edge may reach a little over it, never far into the next zone.
    EXPECT_GT(bounds.Min.x, low.x - 15) << "zone " << zone.Id;
    EXPECT_LT(bounds.Max.x, high.x + 15) << "zone " << zone.Id;
    // Ground() gives the map's z as its y, so low.y and high.y are held against the z of the
    // bounds.
    EXPECT_GT(bounds.Min.z, low.y - 15) << "zone " << zone.Id;
    EXPECT_LT(bounds.Max.z, high.y + 15) << "zone " << zone.Id;
    EXPECT_GT(bounds.Min.y, 10) << "clouds float over the hills";
  }
  // A zone without an outline gives an empty mesh rather than an error.
  EXPECT_TRUE(BuildZoneClouds(map, MapZone{}, library).IsEmpty());
}

TEST(Landscape, EveryShippedMapBuilds) {
  ModelLibrary library;
  library.AddFolder(ContentFolder() / "models");
  int maps = 0;
  for (const auto& entry : std::filesystem::directory_iterator(ContentFolder() / "world")) {
    if (entry.path().extension() != ".json") {
      continue;
    }
    const MapDescription map = LoadMapDescription(entry.path());
    const Landscape landscape = BuildLandscape(map, library);
    const Terrain terrain(map);
    EXPECT_FALSE(landscape.Ground.IsEmpty()) << entry.path();
    EXPECT_FALSE(landscape.Track.IsEmpty()) << entry.path();
    for (const MapWood& wood : map.Woods) {
      for (const std::string& model : wood.Models) {
        EXPECT_TRUE(library.Contains(model)) << entry.path() << ": " << model;
      }
    }
    for (const MapProp& prop : map.Props) {
      // Stops the test here when the model is missing, because the next lines read its geometry.
      ASSERT_TRUE(library.Contains(prop.Model)) << entry.path() << ": " << prop.Model;
      // No house or field stands on the track or in the water.
      const glm::vec3 size = library.Get(prop.Model)->Geometry.GetBounds().Size() * prop.Scale;
      // The distance must pass half the narrower side of the scaled model, and 2 more from a
      // track. A prop of 8 by 6 has to stand over 3 from water and over 5 from the line.
      EXPECT_GT(terrain.DistanceToWater(prop.At.Ground()), std::min(size.x, size.z) / 2)
          << entry.path() << ": " << prop.Model << " at " << prop.At.X << ", " << prop.At.Z << " is in the water";
      for (const MapTrack& track : map.Track) {
        EXPECT_GT(DistanceToLine(prop.At.Ground(), track.Points), std::min(size.x, size.z) / 2 + 2)
            << entry.path() << ": " << prop.Model << " at " << prop.At.X << ", " << prop.At.Z << " on " << track.Name;
      }
    }
    ++maps;
  }
  // A folder without a single map would otherwise pass with nothing checked.
  EXPECT_GE(maps, 1);
}

}  // namespace
}  // namespace Tavrin::Lumex
