// Every model that can stand on a shipped map's destination anchor, through every stage of a building site and what
// it turns into, keeps clear of the rails laid round and past it, loops included; so do the props. A warehouse
// stands with its platform at a line.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/file_system.h"
#include "base/json/json.h"
#include "base/paths.h"
#include "engine/mesh/model_library.h"
#include "world/camera/tunnel_mouths.h"
#include "world/landscape/map_description.h"
#include "world/landscape/scenery.h"
#include "world/landscape/terrain.h"
#include "world/landscape/track_mesh.h"
#include "world/rails/track_network.h"

namespace Tavrin::Lumex {
namespace {

// From a rail's middle: the ballast's foot lies 2.3 out, and a building keeps a little more than that.
constexpr float BuildingClearance = 3.2f;
constexpr float PropClearance = 2.6f;
// A warehouse is loaded from the line: its platform's edge stands this near a rail's middle, and no nearer than a
// building keeps.
constexpr float WarehouseReach = 4.5f;

const JsonObject& Table(std::string_view name) {
  static std::map<std::string, JsonValue, std::less<>> tables;
  auto found = tables.find(name);
  if (found == tables.end()) {
    const std::string text = ReadFile(ContentFolder() / "definitions" / (std::string(name) + ".json"));
    found = tables.emplace(std::string(name), ParseJson(text)).first;
  }
  return found->second.as_object().at("Data").as_object();
}

const JsonObject* Row(std::string_view table, std::int64_t id) {
  const JsonObject& rows = Table(table);
  const auto found = rows.find(std::to_string(id));
  return found == rows.end() ? nullptr : &found->value().as_object();
}

// The model key of a definition, written either as a text or as an object that holds it.
std::string ModelOf(const JsonObject& definition) {
  const auto found = definition.find("Asset3DKey");
  if (found == definition.end()) {
    return {};
  }
  if (found->value().is_string()) {
    return std::string(found->value().as_string());
  }
  if (found->value().is_object()) {
    if (const auto* key = found->value().as_object().if_contains("Asset3DKey"); key && key->is_string()) {
      return std::string(key->as_string());
    }
  }
  return {};
}

std::string TableOf(std::string_view kind) {
  static const std::map<std::string, std::string, std::less<>> tables{
      {"Mine", "MineDefinitions"},
      {"Refinery", "RefineryDefinitions"},
      {"QuestStation", "QuestStationDefinitions"},
      {"TradeDestination", "TradeDestinationDefinitions"},
      {"ResourceGenerator", "ResourceGeneratorDefinitions"},
      {"Factory", "FactoryDefinitions"},
      {"Warehouse", "WarehouseDefinitions"},
      {"BranchOffice", "BranchOfficeDefinitions"},
      {"Construction", "ConstructionDefinitions"},
      {"TrainStation", "TrainStationDefinitions"},
  };
  const auto found = tables.find(kind);
  return found == tables.end() ? std::string() : found->second;
}

std::string DestinationModel(std::string_view kind, std::int64_t id) {
  if (kind == "LongDistanceDestination") {
    return "LongDistanceStation";
  }
  const std::string table = TableOf(kind);
  const JsonObject* row = table.empty() ? nullptr : Row(table, id);
  return row ? ModelOf(*row) : std::string();
}

// What may stand on each anchor of a map: its destination, or for a building site its foundation, every stage and
// works model, and the destination it turns into; each as the map draws it, in its own look where it has one.
std::map<std::string, std::set<std::string>> StandingOn(const JsonObject& mapDefinition, ModelLibrary& library,
                                                        const MapDescription& map) {
  std::map<std::string, std::set<std::string>> standing;
  std::vector<std::int64_t> spawnIds;
  for (const auto& zone : mapDefinition.at("ZoneDefinitions").as_array()) {
    for (const auto& miniZone : zone.as_object().at("MiniZoneDefinitions").as_array()) {
      for (const auto& [key, value] : miniZone.as_object()) {
        if (!value.is_array()) {
          continue;
        }
        for (const auto& selection : value.as_array()) {
          if (selection.is_object() && selection.as_object().contains("DefinitionId")) {
            spawnIds.push_back(selection.as_object().at("DefinitionId").to_number<std::int64_t>());
          }
        }
      }
    }
  }
  for (const auto& [key, row] : Table("SpawnDefinitions")) {
    const JsonObject& spawn = row.as_object();
    const std::string kind(spawn.at("Type").as_string());
    const auto id = spawn.at("Id").to_number<std::int64_t>();
    const auto definitionId = spawn.at("Selection").as_object().at("DefinitionId").to_number<std::int64_t>();
    const JsonObject* site = kind == "Construction" ? Row("ConstructionDefinitions", definitionId) : nullptr;
    // The continent's warehouse and factory stand on whichever of its maps is loaded, and the long-distance line's
    // station on the map that has its anchor.
    const bool everywhere = kind == "Warehouse" || kind == "LongDistanceDestination" ||
                            (site && site->at("CompletedDefinition").as_object().at("Type").as_string() == "Factory");
    if (!everywhere && std::ranges::find(spawnIds, id) == spawnIds.end()) {
      continue;
    }
    const std::string name(spawn.at("Name").as_string());
    std::set<std::string>& models = standing[name];
    if (const std::string model = DestinationModel(kind, definitionId); !model.empty()) {
      models.insert(model);
    }
    if (kind == "Construction") {
      for (const std::string& model : library.Names()) {
        if (model.starts_with("Construction_")) {
          models.insert(model);
        }
      }
      const JsonObject& completed = site->at("CompletedDefinition").as_object();
      const std::string made =
          DestinationModel(completed.at("Type").as_string(), completed.at("DefinitionId").to_number<std::int64_t>());
      if (!made.empty()) {
        models.insert(made);
      }
    }
  }
  for (auto& [name, models] : standing) {
    std::set<std::string> drawn;
    for (const std::string& model : models) {
      const auto own = map.Models.find(model);
      drawn.insert(own != map.Models.end() ? own->second : model);
    }
    models = std::move(drawn);
  }
  return standing;
}

float DistanceToPath(glm::vec2 point, const std::vector<glm::vec2>& path) {
  float nearest = std::numeric_limits<float>::max();
  for (std::size_t index = 0; index + 1 < path.size(); ++index) {
    const glm::vec2 along = path[index + 1] - path[index];
    const float lengthSquared = glm::dot(along, along);
    const float t =
        lengthSquared > 0 ? std::clamp(glm::dot(point - path[index], along) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    nearest = std::min(nearest, glm::distance(point, path[index] + along * t));
  }
  return nearest;
}

struct Nearest {
  float Distance = std::numeric_limits<float>::max();
  std::string Stretch;
  glm::vec2 At{0};
};

Nearest NearestRail(const Mesh& mesh, const glm::mat4& placement,
                    const std::vector<std::pair<std::string, std::vector<glm::vec2>>>& paths) {
  Nearest nearest;
  for (const Vertex& vertex : mesh.Vertices()) {
    const glm::vec3 at = placement * glm::vec4(vertex.Position, 1);
    for (const auto& [name, path] : paths) {
      const float distance = DistanceToPath({at.x, at.z}, path);
      if (distance < nearest.Distance) {
        nearest = {distance, name, {at.x, at.z}};
      }
    }
  }
  return nearest;
}

// The scene of a map definition: the name of its landscape in content/world/.
std::string SceneOf(const JsonObject& mapDefinition) {
  const auto environmentId =
      mapDefinition.at("EnvironmentDefinitionSelection").as_object().at("DefinitionId").to_number<std::int64_t>();
  return std::string(Row("EnvironmentDefinitions", environmentId)->at("Asset3DKey").as_string());
}

// Each stretch of the network by its name, as the ground points its trains run through.
std::vector<std::pair<std::string, std::vector<glm::vec2>>> RailPaths(TrackNetwork& network) {
  std::vector<std::pair<std::string, std::vector<glm::vec2>>> paths;
  for (std::size_t stretch = 0; stretch < network.Stretches().size(); ++stretch) {
    std::vector<glm::vec2> path;
    for (const glm::vec3 point : SampleSpline(*network.SplineOf(static_cast<int>(stretch), false))) {
      path.emplace_back(point.x, point.z);
    }
    paths.emplace_back(network.Stretches()[stretch].Name, std::move(path));
  }
  return paths;
}

TEST(DestinationClearance, EveryModelOnAShippedMapStandsClearOfItsRails) {
  ModelLibrary library;
  library.AddFolder(ContentFolder() / "models");
  for (const auto& [key, row] : Table("MapDefinitions")) {
    const JsonObject& mapDefinition = row.as_object();
    const std::string scene = SceneOf(mapDefinition);
    const MapDescription map = LoadMapDescription(ContentFolder() / "world" / (scene + ".json"));
    TrackNetwork network(LayTrack(map));
    const std::vector<std::pair<std::string, std::vector<glm::vec2>>> paths = RailPaths(network);
    for (const auto& [spawnName, models] : StandingOn(mapDefinition, library, map)) {
      const MapSpawn* spawn = map.FindSpawn(spawnName);
      if (spawn == nullptr || spawnName == "Depot") {
        continue;
      }
      const glm::mat4 placement = Placed({spawn->At.X, 0, spawn->At.Z}, spawn->Turn);
      for (const std::string& model : models) {
        ASSERT_TRUE(library.Contains(model)) << model;
        const Mesh& mesh = library.Get(model)->Geometry;
        if (spawn->Radius > 0) {
          float reach = 0;
          for (const Vertex& vertex : mesh.Vertices()) {
            reach = std::max(reach, glm::length(glm::vec2(vertex.Position.x, vertex.Position.z)));
          }
          EXPECT_LE(reach, spawn->Radius)
              << scene << ": " << model << " reaches " << reach << ", past the radius of " << spawnName;
        }
        const Nearest nearest = NearestRail(mesh, placement, paths);
        EXPECT_GT(nearest.Distance, BuildingClearance)
            << scene << ": " << model << " on " << spawnName << " stands " << nearest.Distance << " from "
            << nearest.Stretch << " at " << nearest.At.x << ", " << nearest.At.y;
        if (spawnName == "Warehouse") {
          EXPECT_LT(nearest.Distance, WarehouseReach)
              << scene << ": " << model << " stands " << nearest.Distance << " from the nearest rail, with no line to "
              << "its platform";
        }
      }
    }
    // A loop laid round a destination turns on dry land: where the ground under it lies low, the track would stand on
    // a bridge. A loop drawn by hand is the track's own line.
    MapDescription laid = map;
    laid.Track = LayTrack(map);
    const Terrain terrain(laid);
    for (const auto& [name, path] : paths) {
      const bool drawn =
          std::ranges::any_of(map.Track, [&](const MapTrack& line) { return name.starts_with(line.Name); });
      if (!name.ends_with("Loop") || drawn) {
        continue;
      }
      for (const glm::vec2 point : path) {
        if (terrain.HeightAt(point) < Terrain::TrackBed - 0.6f) {
          ADD_FAILURE() << scene << ": " << name << " runs over water at " << point.x << ", " << point.y;
          break;
        }
      }
    }
    for (const MapProp& prop : map.Props) {
      const Nearest nearest = NearestRail(library.Get(prop.Model)->Geometry,
                                          Placed({prop.At.X, 0, prop.At.Z}, prop.Turn, glm::vec3(prop.Scale)), paths);
      EXPECT_GT(nearest.Distance, PropClearance)
          << scene << ": the prop " << prop.Model << " at " << prop.At.X << ", " << prop.At.Z << " stands "
          << nearest.Distance << " from " << nearest.Stretch << " at " << nearest.At.x << ", " << nearest.At.y;
    }
  }
}

// A prop's ground as a turned rectangle: its middle, its half sizes and its own x axis.
struct Patch {
  glm::vec2 Middle{0};
  glm::vec2 Half{0};
  glm::vec2 Across{1, 0};
};

Patch PatchOf(const std::string& model, glm::vec2 at, float turn, float scale, ModelLibrary& library) {
  const Bounds& bounds = library.Get(model)->Geometry.GetBounds();
  const float angle = glm::radians(turn);
  // A turn takes +z towards +x, so the model's x axis goes to (cos, -sin) on the ground.
  const glm::vec2 across(std::cos(angle), -std::sin(angle));
  const glm::vec2 along(std::sin(angle), std::cos(angle));
  const glm::vec2 middle = glm::vec2(bounds.Min.x + bounds.Max.x, bounds.Min.z + bounds.Max.z) / 2.0f * scale;
  return {.Middle = at + across * middle.x + along * middle.y,
          .Half = glm::vec2(bounds.Max.x - bounds.Min.x, bounds.Max.z - bounds.Min.z) / 2.0f * scale,
          .Across = across};
}

Patch PatchOf(const MapProp& prop, ModelLibrary& library) {
  return PatchOf(prop.Model, prop.At.Ground(), prop.Turn, prop.Scale, library);
}

// Whether two turned rectangles overlap, by the axes that could part them.
bool Overlap(const Patch& first, const Patch& second) {
  const auto alongOf = [](const Patch& patch) { return glm::vec2(-patch.Across.y, patch.Across.x); };
  const auto reach = [&](const Patch& patch, glm::vec2 axis) {
    return patch.Half.x * std::abs(glm::dot(patch.Across, axis)) +
           patch.Half.y * std::abs(glm::dot(alongOf(patch), axis));
  };
  for (const glm::vec2 axis : {first.Across, alongOf(first), second.Across, alongOf(second)}) {
    if (std::abs(glm::dot(second.Middle - first.Middle, axis)) > reach(first, axis) + reach(second, axis)) {
      return false;
    }
  }
  return true;
}

float DistanceToPatch(glm::vec2 point, const Patch& patch) {
  const glm::vec2 offset = point - patch.Middle;
  const glm::vec2 local(glm::dot(offset, patch.Across), glm::dot(offset, glm::vec2(-patch.Across.y, patch.Across.x)));
  return glm::length(glm::max(glm::abs(local) - patch.Half, glm::vec2(0)));
}

// Where the ground falls away under a prop's edge by more than the prop is bedded into it, the prop floats; where it
// rises over the lower part of the prop, a field's rows sink into it.
void ExpectOnTheGround(const MapProp& prop, float base, const Patch& patch, const Terrain& terrain,
                       ModelLibrary& library, std::string_view file) {
  const Bounds& bounds = library.Get(prop.Model)->Geometry.GetBounds();
  const float bottom = bounds.Min.y * prop.Scale;
  const float height = (bounds.Max.y - bounds.Min.y) * prop.Scale;
  const glm::vec2 along(-patch.Across.y, patch.Across.x);
  float low = 0;
  float high = 0;
  for (int across = -3; across <= 3; ++across) {
    for (int ahead = -3; ahead <= 3; ++ahead) {
      const glm::vec2 point = patch.Middle + patch.Across * (patch.Half.x * static_cast<float>(across) / 3) +
                              along * (patch.Half.y * static_cast<float>(ahead) / 3);
      low = std::min(low, terrain.HeightAt(point) - base);
      high = std::max(high, terrain.HeightAt(point) - base);
    }
  }
  EXPECT_GT(low, bottom - 0.25f) << file << ": " << prop.Model << " at " << prop.At.X << ", " << prop.At.Z
                                 << " floats over ground " << -low << " below it";
  EXPECT_LT(high, std::max(0.35f, bottom + 0.4f * height)) << file << ": " << prop.Model << " at " << prop.At.X << ", "
                                                           << prop.At.Z << " sinks into ground " << high << " above it";
}

// No two props of a shipped map stand on one another, none floats or sinks, and none stands in a destination's yard or
// inside its loop.
// A prop set down on a spawn point is that destination's own look, such as a fairground.
TEST(DestinationClearance, PropsStandOnTheGroundApartFromOneAnotherAndFromDestinations) {
  // How far round a spawn without a radius of its own its destination's yard keeps props away.
  constexpr float YardWithoutRadius = 10;
  ModelLibrary library;
  library.AddFolder(ContentFolder() / "models");
  for (const std::string_view file : {"colorado.json", "california.json", "ohio.json"}) {
    MapDescription map = LoadMapDescription(ContentFolder() / "world" / file);
    map.Track = LayTrack(map);
    const Terrain terrain(map);
    // The props are set down after the woods' trees.
    const std::vector<SceneryPlacement> placements = PlaceScenery(map, terrain, library);
    ASSERT_GE(placements.size(), map.Props.size());
    const std::size_t firstProp = placements.size() - map.Props.size();
    std::vector<Patch> patches;
    for (const MapProp& prop : map.Props) {
      patches.push_back(PatchOf(prop, library));
    }
    for (std::size_t index = 0; index < map.Props.size(); ++index) {
      const MapProp& prop = map.Props[index];
      for (std::size_t other = index + 1; other < map.Props.size(); ++other) {
        EXPECT_FALSE(Overlap(patches[index], patches[other]))
            << file << ": " << prop.Model << " at " << prop.At.X << ", " << prop.At.Z << " overlaps "
            << map.Props[other].Model << " at " << map.Props[other].At.X << ", " << map.Props[other].At.Z;
      }
      ExpectOnTheGround(prop, placements[firstProp + index].Placement[3].y, patches[index], terrain, library, file);
      for (const MapSpawn& spawn : map.Spawns) {
        if (glm::distance(spawn.At.Ground(), prop.At.Ground()) < 0.01f) {
          continue;
        }
        // Outside the loop's rails, where there is a loop.
        const float keep = spawn.Radius > 0 ? spawn.Radius + 3.5f : YardWithoutRadius;
        EXPECT_GT(DistanceToPatch(spawn.At.Ground(), patches[index]), keep)
            << file << ": " << prop.Model << " at " << prop.At.X << ", " << prop.At.Z << " stands in the yard of "
            << spawn.Name;
      }
    }
  }
}

// Where the art of a map stands in the way of itself: a prop set down on a destination's building, a tree of a wood
// growing through a building or a prop, and a tunnel mouth with no tunnel behind it or standing beside another line's
// rails. `standing` names the models on each spawn point.
std::vector<std::string> ArtFaults(const MapDescription& description,
                                   const std::map<std::string, std::set<std::string>>& standing,
                                   ModelLibrary& library) {
  // A tunnel shorter than this is an arch over the rails with the track showing on both sides of it.
  constexpr float ShortestTunnel = 8;
  // From a mouth's middle to the rails of another line that has no mouth of its own beside it: half the portal's
  // width and the ballast's.
  constexpr float MouthClearance = 5;
  std::vector<std::string> faults;
  MapDescription map = description;
  map.Track = LayTrack(description);
  const Terrain terrain(map);
  std::vector<std::pair<std::string, Patch>> buildings;
  for (const auto& [spawnName, models] : standing) {
    const MapSpawn* spawn = map.FindSpawn(spawnName);
    for (const std::string& model : models) {
      if (spawn != nullptr && library.Contains(model)) {
        buildings.emplace_back(spawnName + "'s " + model, PatchOf(model, spawn->At.Ground(), spawn->Turn, 1, library));
      }
    }
  }
  std::vector<Patch> props;
  for (const MapProp& prop : map.Props) {
    props.push_back(PatchOf(prop, library));
    const bool onSpawn = std::ranges::any_of(
        map.Spawns, [&](const MapSpawn& spawn) { return glm::distance(spawn.At.Ground(), prop.At.Ground()) < 0.01f; });
    for (const auto& [name, building] : buildings) {
      if (!onSpawn && Overlap(props.back(), building)) {
        faults.push_back(fmt::format("the prop {} at {}, {} stands on {}", prop.Model, prop.At.X, prop.At.Z, name));
      }
    }
  }
  const std::vector<SceneryPlacement> placements = PlaceScenery(map, terrain, library);
  for (std::size_t index = 0; index + map.Props.size() < placements.size(); ++index) {
    const SceneryPlacement& tree = placements[index];
    const glm::vec2 trunk(tree.Placement[3].x, tree.Placement[3].z);
    // The crown's half width, as the wood scaled it.
    const float crown =
        library.Get(tree.Model)->Geometry.GetBounds().Size().x / 2 * glm::length(glm::vec3(tree.Placement[0]));
    const auto within = [&](const Patch& patch) { return DistanceToPatch(trunk, patch) < crown * 0.6f; };
    for (const auto& [name, building] : buildings) {
      if (within(building)) {
        faults.push_back(fmt::format("a {} at {}, {} grows through {}", tree.Model, trunk.x, trunk.y, name));
      }
    }
    for (std::size_t prop = 0; prop < props.size(); ++prop) {
      if (within(props[prop])) {
        faults.push_back(fmt::format("a {} at {}, {} grows through the prop {}", tree.Model, trunk.x, trunk.y,
                                     map.Props[prop].Model));
      }
    }
  }
  TrackNetwork network(map.Track);
  const std::vector<std::pair<std::string, std::vector<glm::vec2>>> paths = RailPaths(network);
  const std::vector<TunnelMouths> tunnels = FindTunnels(network, terrain);
  std::vector<glm::vec2> mouths;
  for (const TunnelMouths& tunnel : tunnels) {
    mouths.emplace_back(tunnel.Entrance.x, tunnel.Entrance.z);
    mouths.emplace_back(tunnel.Exit.x, tunnel.Exit.z);
    if (glm::distance(tunnel.Entrance, tunnel.Exit) < ShortestTunnel) {
      faults.push_back(
          fmt::format("the tunnel from {}, {} to {}, {} is too short to be one: its mouths stand on open track",
                      tunnel.Entrance.x, tunnel.Entrance.z, tunnel.Exit.x, tunnel.Exit.z));
    }
  }
  for (const glm::vec2 mouth : mouths) {
    for (const auto& [name, path] : paths) {
      const float distance = DistanceToPath(mouth, path);
      if (distance < 0.5f || distance >= MouthClearance) {
        continue;
      }
      // A line that runs into the hill beside it has its own mouth there.
      const bool twin = std::ranges::any_of(mouths, [&](glm::vec2 other) {
        return glm::distance(other, mouth) < MouthClearance * 1.6f && DistanceToPath(other, path) < 0.5f;
      });
      if (!twin) {
        faults.push_back(fmt::format("the tunnel mouth at {}, {} stands beside {}, which has no tunnel there", mouth.x,
                                     mouth.y, name));
      }
    }
  }
  return faults;
}

TEST(DestinationClearance, NoArtOfAShippedMapStandsInTheWayOfOther) {
  ModelLibrary library;
  library.AddFolder(ContentFolder() / "models");
  for (const auto& [key, row] : Table("MapDefinitions")) {
    const JsonObject& mapDefinition = row.as_object();
    const std::string scene = SceneOf(mapDefinition);
    const MapDescription map = LoadMapDescription(ContentFolder() / "world" / (scene + ".json"));
    for (const std::string& fault : ArtFaults(map, StandingOn(mapDefinition, library, map), library)) {
      ADD_FAILURE() << scene << ": " << fault;
    }
  }
}

// Each kind of fault is found where it is put on a small map: a house on the mine, a wood grown up to a depot wider
// than the yard that woods keep clear of, a line that grazes a hill's foot, so that its tunnel is an arch over open
// track, and a line that runs past the mouth of another's tunnel; taken away, the map is clear.
TEST(DestinationClearance, FindsEachKindOfArtInTheWay) {
  ModelLibrary library;
  library.AddFolder(ContentFolder() / "models");
  const std::map<std::string, std::set<std::string>> standing{{"Mine_Coal_1", {"Mine_Coal"}}, {"Depot", {"Depot"}}};
  const auto mapWith = [](std::string_view hills, std::string_view track, std::string_view woods,
                          std::string_view props) {
    return ReadMapDescription(fmt::format(R"({{
      "Name": "Test", "Width": 200, "Depth": 120, "Seed": 3, "Hills": [{}], "Track": [{}],
      "Spawns": [{{"Name": "Mine_Coal_1", "At": [-50, 0], "Radius": 9.5}}, {{"Name": "Depot", "At": [50, 0]}}],
      "Woods": [{}], "Props": [{}]
    }})",
                                          hills, track, woods, props),
                              "test.json");
  };
  constexpr std::string_view Far = R"({"Name": "Far", "Points": [[-90, -40], [90, -40]]})";
  const struct {
    std::string_view What;
    std::string Hills;
    std::string Track;
    std::string Woods;
    std::string Props;
    std::string_view Found;
  } cases[] = {
      {"a prop on a building", "", std::string(Far), "", R"({"Model": "House", "At": [-45, -4]})",
       "the prop House at -45, -4 stands on Mine_Coal_1's Mine_Coal"},
      {"a wood through a building", "", std::string(Far),
       R"({"At": [50, 0], "Radius": 20, "Count": 80, "Models": ["Pine"]})", "", "grows through Depot's Depot"},
      {"a tunnel too short to be one", R"({"At": [0, 35.2], "Radius": 14, "Height": 14})",
       fmt::format(R"({{"Name": "Line", "Points": [[-90, 30], [-10, 28], [10, 28], [90, 30]]}}, {})", Far), "", "",
       "is too short to be one"},
      {"a mouth beside another line", R"({"At": [0, 0], "Radius": 24, "Height": 16})",
       R"({"Name": "Through", "Points": [[-90, 0], [90, 0]]}, {"Name": "Past", "Points": [[18, 50], [18, -50]]})", "",
       "", "which has no tunnel there"},
  };
  for (const auto& defect : cases) {
    const std::vector<std::string> faults =
        ArtFaults(mapWith(defect.Hills, defect.Track, defect.Woods, defect.Props), standing, library);
    EXPECT_TRUE(std::ranges::any_of(
        faults, [&](const std::string& fault) { return fault.find(defect.Found) != std::string::npos; }))
        << defect.What << ": " << fmt::format("{}", fmt::join(faults, "; "));
  }
  const std::vector<std::string> clear = ArtFaults(mapWith("", std::string(Far), "", ""), standing, library);
  EXPECT_TRUE(clear.empty()) << fmt::format("{}", fmt::join(clear, "; "));
}

}  // namespace
}  // namespace Tavrin::Lumex
