/*
 * Turns the JSON of a map or a sky into checked values, and stops at the first fault with a
 * DescriptionError that names the file. A map's text is parsed first, then its extent and grid are
 * checked, then its colours, and last its names and outlines. The lookups by name serve both those
 * checks and OpeningGround, which gathers the points that the opening view must show.
 */
#include "world/landscape/map_description.h"

#include <fmt/format.h>

#include "base/file_system.h"
#include "engine/mesh/rgb.h"

namespace Tavrin::Lumex {
namespace {

// The message is built before the call even when the check holds, so it must not read anything
// that the check itself is there to prove.
void Require(bool holds, const std::string& fileName, std::string_view what) {
  if (!holds) {
    throw DescriptionError(fmt::format("{}: {}", fileName, what));
  }
}

void CheckColours(const MapPalette& palette, const std::string& fileName) {
  for (const FieldInfo& field : TypeOf<MapPalette>().Fields) {
    // The cast relies on every field of the palette being a std::string. A colour added to the
    // palette and its description is checked here without further change, but a field of another
    // type would be misread.
    const auto& text = *static_cast<const std::string*>(field.In(&palette));
    Require(ParseRgb(text).has_value(), fileName, fmt::format("Palette.{} is not a colour: \"{}\"", field.Name, text));
  }
}

void CheckNames(const MapDescription& map, const std::string& fileName) {
  for (std::size_t index = 0; index < map.Spawns.size(); ++index) {
    const MapSpawn& spawn = map.Spawns[index];
    Require(!spawn.Name.empty(), fileName, fmt::format("Spawns[{}] has no Name", index));
    // FindSpawn returns the first spawn of a name, so a later one with the same name gets another
    // spawn's address and is refused.
    Require(map.FindSpawn(spawn.Name) == &spawn, fileName,
            fmt::format("Spawns[{}]: \"{}\" is named twice", index, spawn.Name));
    Require(spawn.Radius >= 0, fileName, fmt::format("Spawns[{}]: \"{}\" has a Radius below zero", index, spawn.Name));
    for (std::size_t cloud = 0; cloud < spawn.Clouds.size(); ++cloud) {
      Require(spawn.Clouds[cloud].Outline.size() >= 3 && spawn.Clouds[cloud].UnlockStage >= 0, fileName,
              fmt::format("Spawns[{}].Clouds[{}] needs three corners or more and a stage of 0 or more", index, cloud));
    }
  }
  for (std::size_t index = 0; index < map.Track.size(); ++index) {
    // A track needs two points to have a direction, whereas water below may have one, which makes
    // it a lake.
    Require(map.Track[index].Points.size() >= 2, fileName, fmt::format("Track[{}] needs two points or more", index));
  }
  for (const std::string& name : map.Opening) {
    // Spawns and tracks share one set of names here, and either kind will do.
    Require(map.FindSpawn(name) != nullptr || map.FindTrack(name) != nullptr, fileName,
            fmt::format("Opening: \"{}\" names no spawn and no track", name));
  }
  for (std::size_t index = 0; index < map.Water.size(); ++index) {
    Require(!map.Water[index].Points.empty() && map.Water[index].Width > 0, fileName,
            fmt::format("Water[{}] needs a point and a width", index));
  }
  for (std::size_t index = 0; index < map.Zones.size(); ++index) {
    Require(map.Zones[index].Outline.size() >= 3, fileName,
            fmt::format("Zones[{}] needs three corners or more", index));
    for (std::size_t mini = 0; mini < map.Zones[index].MiniZones.size(); ++mini) {
      const MapMiniZone& miniZone = map.Zones[index].MiniZones[mini];
      Require(!miniZone.Name.empty() && miniZone.Outline.size() >= 3, fileName,
              fmt::format("Zones[{}].MiniZones[{}] needs a Name and three corners or more", index, mini));
    }
  }
}

}  // namespace

void MapPoint::ReadJson(const JsonValue& json) {
  const JsonArray* pair = json.if_array();
  if (pair == nullptr || pair->size() != 2 || !(*pair)[0].is_number() || !(*pair)[1].is_number()) {
    throw JsonError("a point is written [x, z]");
  }
  X = static_cast<float>((*pair)[0].to_number<double>());
  Z = static_cast<float>((*pair)[1].to_number<double>());
}

void MapPoint::WriteJson(JsonValue& json) const {
  json = JsonArray{X, Z};
}

// The pointer leads into Spawns, so it holds only while the description lives and that list is
// unchanged.
const MapSpawn* MapDescription::FindSpawn(std::string_view name) const {
  for (const MapSpawn& spawn : Spawns) {
    if (spawn.Name == name) {
      return &spawn;
    }
  }
  return nullptr;
}

// Track names are not checked for repeats: the first line of that name in the file's order is
// found.
const MapTrack* MapDescription::FindTrack(std::string_view name) const {
  for (const MapTrack& track : Track) {
    if (track.Name == name) {
      return &track;
    }
  }
  return nullptr;
}

std::vector<glm::vec2> MapDescription::OpeningGround() const {
  // The depot's shed, 31 long across its yard's rails, is the widest building that stands without a Radius.
  constexpr float BuildingReach = 16;
  // The loop round a destination runs this far past the ground its models cover.
  constexpr float LoopReach = 3.5f;
  std::vector<glm::vec2> ground;
  for (const std::string& name : Opening) {
    // A line of track is looked for first, so it wins over a spawn of the same name. A name that
    // fits neither adds nothing.
    if (const MapTrack* track = FindTrack(name)) {
      for (const MapPoint& point : track->Points) {
        ground.push_back(point.Ground());
      }
    } else if (const MapSpawn* spawn = FindSpawn(name)) {
      // A Radius of 10 gives a reach of 13.5, and a spawn without one gets 16, just over half the
      // shed's 31. The four points stand at that reach along the axes, whatever the spawn's Turn.
      const float reach = spawn->Radius > 0 ? spawn->Radius + LoopReach : BuildingReach;
      for (const glm::vec2 side : {glm::vec2(-1, 0), glm::vec2(1, 0), glm::vec2(0, -1), glm::vec2(0, 1)}) {
        ground.push_back(spawn->At.Ground() + side * reach);
      }
    }
  }
  return ground;
}

MapDescription ReadMapDescription(std::string_view text, const std::string& fileName) {
  MapDescription map;
  try {
    // Unknown members are refused so that a misspelt name is reported, rather than leaving its
    // default quietly in force.
    map = FromJson<MapDescription>(text, UnknownMembers::Refuse);
  } catch (const JsonError& error) {
    throw DescriptionError(fmt::format("{}: {}", fileName, error.what()));
  }
  Require(map.Width > 0 && map.Depth > 0, fileName, "Width and Depth must be above zero");
  // The lower bound is tested first, which keeps a CellSize of zero out of the divisions. The
  // default ground of 320 by 200 with cells of 4 makes 80 by 50 cells.
  Require(map.CellSize >= 0.5f && map.Width / map.CellSize <= 1024 && map.Depth / map.CellSize <= 1024, fileName,
          "CellSize must be at least 0.5 and make at most 1024 cells a side");
  CheckColours(map.Palette, fileName);
  CheckNames(map, fileName);
  return map;
}

MapDescription LoadMapDescription(const std::filesystem::path& file) {
  std::optional<std::string> text = RealFileSystem().Read(file);
  if (!text) {
    throw DescriptionError(fmt::format("{}: cannot be read", file.string()));
  }
  return ReadMapDescription(*text, file.string());
}

Rgb LoadSkyDescription(const std::filesystem::path& file) {
  const std::optional<std::string> text = RealFileSystem().Read(file);
  if (!text) {
    throw DescriptionError(fmt::format("{}: cannot be read", file.string()));
  }
  SkyDescription sky;
  try {
    sky = FromJson<SkyDescription>(*text, UnknownMembers::Refuse);
  } catch (const JsonError& error) {
    throw DescriptionError(fmt::format("{}: {}", file.string(), error.what()));
  }
  const std::optional<Rgb> colour = ParseRgb(sky.Colour);
  // This must come before the return, which reads the colour without testing that there is one.
  Require(colour.has_value(), file.string(), fmt::format("Colour is not a colour: \"{}\"", sky.Colour));
  return *colour;
}

}  // namespace Tavrin::Lumex
