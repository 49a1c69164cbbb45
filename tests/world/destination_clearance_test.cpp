// Every model that can stand on a shipped map's destination anchor, through every stage of a building site and what
// it turns into, keeps clear of the rails laid round and past it, loops included; so do the props.
#include <gtest/gtest.h>

#include "base/file_system.h"
#include "base/json.h"
#include "base/paths.h"
#include "engine/mesh/model_library.h"
#include "world/landscape/map_description.h"
#include "world/landscape/track_mesh.h"
#include "world/rails/track_network.h"

namespace Tavrin::Lumex {
namespace {

// From a rail's middle: the ballast's foot lies 2.3 out, and a building keeps a little more than that.
constexpr float BuildingClearance = 3.2f;
constexpr float PropClearance = 2.6f;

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
// works model, and the destination it turns into.
std::map<std::string, std::set<std::string>> StandingOn(const JsonObject& mapDefinition, ModelLibrary& library) {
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

TEST(DestinationClearance, EveryModelOnAShippedMapStandsClearOfItsRails) {
  ModelLibrary library;
  library.AddFolder(ContentFolder() / "models");
  for (const auto& [key, row] : Table("MapDefinitions")) {
    const JsonObject& mapDefinition = row.as_object();
    const auto environmentId =
        mapDefinition.at("EnvironmentDefinitionSelection").as_object().at("DefinitionId").to_number<std::int64_t>();
    const std::string scene(Row("EnvironmentDefinitions", environmentId)->at("Asset3DKey").as_string());
    const MapDescription map = LoadMapDescription(ContentFolder() / "world" / (scene + ".json"));
    TrackNetwork network(LayTrack(map));
    std::vector<std::pair<std::string, std::vector<glm::vec2>>> paths;
    for (std::size_t stretch = 0; stretch < network.Stretches().size(); ++stretch) {
      std::vector<glm::vec2> path;
      for (const glm::vec3 point : SampleSpline(*network.SplineOf(static_cast<int>(stretch), false))) {
        path.emplace_back(point.x, point.z);
      }
      paths.emplace_back(network.Stretches()[stretch].Name, std::move(path));
    }
    for (const auto& [spawnName, models] : StandingOn(mapDefinition, library)) {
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
          EXPECT_LE(reach, spawn->Radius) << scene << ": " << model << " reaches past the radius of " << spawnName;
        }
        const Nearest nearest = NearestRail(mesh, placement, paths);
        EXPECT_GT(nearest.Distance, BuildingClearance)
            << scene << ": " << model << " on " << spawnName << " stands " << nearest.Distance << " from "
            << nearest.Stretch << " at " << nearest.At.x << ", " << nearest.At.y;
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

}  // namespace
}  // namespace Tavrin::Lumex
