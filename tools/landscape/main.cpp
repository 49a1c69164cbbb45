// lumex-landscape MAP.json MODELS-FOLDER PICTURE.png [WIDTH]
// Generates a map's landscape from its description, sets the model whose name begins its spawn's name on each spawn
// point, and draws the whole from above the map's near edge. It needs no display.
#include <span>
#include <string>

#include <fmt/format.h>

#include "engine/mesh/model_library.h"
#include "engine/mesh/model_picture.h"
#include "engine/qt/contact_sheet.h"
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

int Draw(std::span<const std::string> arguments) {
  if (arguments.size() < 3) {
    fmt::print(stderr, "Usage: lumex-landscape MAP.json MODELS-FOLDER PICTURE.png [WIDTH]\n");
    return 2;
  }
  try {
    const MapDescription map = LoadMapDescription(arguments[0]);
    ModelLibrary library;
    library.AddFolder(arguments[1]);
    Landscape landscape = BuildLandscape(map, library);

    Mesh whole = std::move(landscape.Ground);
    whole.Append(landscape.Water);
    whole.Append(landscape.Track);
    whole.Append(landscape.Scenery);
    int standIns = 0;
    for (const MapSpawn& spawn : map.Spawns) {
      const std::string model = StandInFor(spawn.Name, library);
      if (!model.empty()) {
        const glm::vec3 position(spawn.At.X, 0, spawn.At.Z);
        whole.Append(library.Get(model)->Geometry, Placed(position, spawn.Turn));
        ++standIns;
      }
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
