// lumex-landscape MAP.json MODELS-FOLDER PICTURE.png [WIDTH]
// lumex-landscape MAP.json MODELS-FOLDER PICTURE.png --view X Z DISTANCE [low|medium|high]
// Generates a map's landscape from its description and sets the model whose name begins its spawn's name on each
// spawn point. The first form draws the whole from above the map's near edge and needs no display; the second draws
// it in 3D as the map camera would see it, looking at X, Z from DISTANCE away, at a quality level (high unless
// given), and needs one (run it under Xvfb).
#include <span>
#include <string>

#include <fmt/format.h>

#include "engine/mesh/model_library.h"
#include "engine/mesh/model_picture.h"
#include "engine/qt/contact_sheet.h"
#include "engine/qt/world_window.h"
#include "world/landscape/landscape.h"

namespace Tavrin::Lumex {
namespace {

// The model that stands in for a destination: the longest model name that begins the spawn's name.
std::string StandInFor(const std::string& spawnName, const ModelLibrary& library) {
  std::string best;
  for (const std::string& name : library.Names()) {
    if (spawnName.starts_with(name) && name.size() > best.size()) {
      best = name;
    }
  }
  return best;
}

// The landscape and its stand-ins as one mesh.
Mesh BuildWhole(const MapDescription& map, ModelLibrary& library, int& standIns) {
  Landscape landscape = BuildLandscape(map, library);
  Mesh whole = std::move(landscape.Ground);
  whole.Append(landscape.Water);
  whole.Append(landscape.Track);
  for (const Mesh& rail : landscape.DepotRails) {
    whole.Append(rail);
  }
  whole.Append(landscape.Scenery);
  for (const MapSpawn& spawn : map.Spawns) {
    const std::string model = StandInFor(spawn.Name, library);
    if (!model.empty()) {
      const glm::vec3 position(spawn.At.X, 0, spawn.At.Z);
      whole.Append(library.Get(model)->Geometry, Placed(position, spawn.Turn));
      ++standIns;
    }
  }
  return whole;
}

// As the map camera sees it: from the near side, 52 degrees down.
int DrawInWorld(Mesh whole, std::span<const std::string> view, const std::string& file) {
  auto window = WorldWindow::Open({1280, 720});
  if (!window) {
    fmt::print(stderr, "No display: run it under Xvfb\n");
    return 1;
  }
  const glm::vec3 target(std::stof(view[0]), 0, std::stof(view[1]));
  const float distance = std::stof(view[2]);
  const float down = glm::radians(52.0f);
  const glm::vec3 eye = target + glm::vec3(0, std::sin(down), -std::cos(down)) * distance;
  IWorldStage& stage = window->Stage();
  const std::string quality = view.size() > 3 ? view[3] : "high";
  stage.SetQuality(quality == "low"      ? QualityLevel::Low
                   : quality == "medium" ? QualityLevel::Medium
                                         : QualityLevel::High);
  stage.SetCamera({.Placement = Pose::Facing(eye, target - eye), .FieldOfView = 38});
  const auto model = stage.MakeModel(std::make_shared<const Mesh>(std::move(whole)));
  if (!window->SavePicture(file)) {
    fmt::print(stderr, "No picture was written to {}\n", file);
    return 1;
  }
  return 0;
}

int Draw(std::span<const std::string> arguments) {
  if (arguments.size() < 3 ||
      (arguments.size() > 3 && arguments[3] == "--view" && arguments.size() != 7 && arguments.size() != 8)) {
    fmt::print(stderr,
               "Usage: lumex-landscape MAP.json MODELS-FOLDER PICTURE.png [WIDTH]\n"
               "       lumex-landscape MAP.json MODELS-FOLDER PICTURE.png --view X Z DISTANCE [low|medium|high]\n");
    return 2;
  }
  try {
    const MapDescription map = LoadMapDescription(arguments[0]);
    ModelLibrary library;
    library.AddFolder(arguments[1]);
    int standIns = 0;
    Mesh whole = BuildWhole(map, library, standIns);
    if (arguments.size() > 3 && arguments[3] == "--view") {
      return DrawInWorld(std::move(whole), arguments.subspan(4), arguments[2]);
    }

    const int width = arguments.size() > 3 ? std::stoi(arguments[3]) : 1600;
    const Picture picture = DrawModelPicture(whole, {width, width * 5 / 8}, {.Round = 0, .Down = 52});
    const std::string caption =
        fmt::format("{}: {} triangles, {} destinations", map.Name, whole.TriangleCount(), standIns);
    if (!SaveContactSheet({{picture, caption}}, arguments[2])) {
      fmt::print(stderr, "No picture was written to {}\n", arguments[2]);
      return 1;
    }
    return 0;
  } catch (const DescriptionError& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 1;
  }
}

}  // namespace
}  // namespace Tavrin::Lumex

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return Tavrin::Lumex::Draw(arguments);
}
