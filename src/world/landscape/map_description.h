// What a map's landscape is made of, as its author writes it in content/world/<map>.json: the lie of the land, its
// water, the track, where the destinations stand, its zones and its scenery. Every mesh of the map is generated from
// this, so that a map is a short file to read and to change.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "base/json/json.h"
#include "engine/mesh/rgb.h"
#include "engine/mesh/statement.h"

namespace Tavrin::Lumex {

// A point on the ground, written as [x, z]. The ground is the x-z plane and y points up.
struct MapPoint {
  float X = 0;
  float Z = 0;

  glm::vec2 Ground() const { return {X, Z}; }
  void ReadJson(const JsonValue& json);
  void WriteJson(JsonValue& json) const;
};

// The colours of a landscape, as "#rrggbb".
struct MapPalette {
  std::string Grass = "#8cba5c";
  std::string Meadow = "#9cc468";
  std::string Sand = "#e3cf9a";
  std::string Rock = "#aaa396";
  std::string Water = "#4fb3d4";
  std::string Ballast = "#b8ab93";
};
BOOST_DESCRIBE_STRUCT(MapPalette, (), (Grass, Meadow, Sand, Rock, Water, Ballast))

// A rounded rise of the land; where hills overlap, the higher one wins.
struct MapHill {
  MapPoint At;
  float Radius = 20;
  float Height = 8;
};
BOOST_DESCRIBE_STRUCT(MapHill, (), (At, Radius, Height))

// A river along a line of points, or a lake round one point when it has a single point.
struct MapWater {
  std::vector<MapPoint> Points;
  float Width = 12;
};
BOOST_DESCRIBE_STRUCT(MapWater, (), (Points, Width))

// One line of track through its points. It tunnels where the land stands high above it and bridges water. Trains run
// a one-way line only in the order of its points, so that lines laid side by side, one each way, keep trains that
// go out apart from those that come home.
struct MapTrack {
  std::string Name;
  std::vector<MapPoint> Points;
  bool OneWay = false;
};
BOOST_DESCRIBE_STRUCT(MapTrack, (), (Name, Points, OneWay))

// Ground that a building site standing at a spawn opens: it lies under clouds, with a locked pin over its middle, while
// the site is below `UnlockStage`, and the clouds part as the site completes that stage.
struct MapSiteClouds {
  int UnlockStage = 1;
  std::vector<MapPoint> Outline;
};
BOOST_DESCRIBE_STRUCT(MapSiteClouds, (), (UnlockStage, Outline))

// Where a destination stands: a spawn definition of the same name places its destination here. `Turn` is in degrees;
// a destination's front looks along -z before it is turned. `Radius` is how far from `At` the models that may stand
// there reach over the ground, through every stage of a building site and what it turns into: the turning loop laid
// round the destination keeps clear of that circle, and its yard is levelled under it. Without one, a loop takes its
// size from how far the line ends short of the destination.
struct MapSpawn {
  std::string Name;
  MapPoint At;
  float Turn = 0;
  float Radius = 0;
  // The ground that a building site here opens, when one stands here.
  std::vector<MapSiteClouds> Clouds;
};
BOOST_DESCRIBE_STRUCT(MapSpawn, (), (Name, At, Turn, Radius, Clouds))

// The ground of one mini-zone within its zone, which lies under a cover of clouds while the mini-zone is locked.
struct MapMiniZone {
  // The mini-zone definition's name.
  std::string Name;
  std::vector<MapPoint> Outline;
};
BOOST_DESCRIBE_STRUCT(MapMiniZone, (), (Name, Outline))

// The ground that one zone covers, as the corners of its outline, and the ground of those of its mini-zones that have
// a cover of their own.
struct MapZone {
  std::int64_t Id = 0;
  std::vector<MapPoint> Outline;
  std::vector<MapMiniZone> MiniZones;
};
BOOST_DESCRIBE_STRUCT(MapZone, (), (Id, Outline, MiniZones))

// Trees scattered round a point, keeping clear of track, water and destinations.
struct MapWood {
  MapPoint At;
  float Radius = 15;
  int Count = 20;
  std::vector<std::string> Models;
};
BOOST_DESCRIBE_STRUCT(MapWood, (), (At, Radius, Count, Models))

// One model set down by hand, such as a house of a village.
struct MapProp {
  std::string Model;
  MapPoint At;
  float Turn = 0;
  float Scale = 1;
};
BOOST_DESCRIBE_STRUCT(MapProp, (), (Model, At, Turn, Scale))

struct MapDescription {
  std::string Name;
  // The extent of the ground in x and z, centred on the origin.
  float Width = 320;
  float Depth = 200;
  // The side of one cell of the ground's grid.
  float CellSize = 4;
  int Seed = 1;
  MapPalette Palette;
  std::vector<MapHill> Hills;
  std::vector<MapWater> Water;
  std::vector<MapTrack> Track;
  std::vector<MapSpawn> Spawns;
  std::vector<MapZone> Zones;
  std::vector<MapWood> Woods;
  std::vector<MapProp> Props;
  // Where a map chest may be set down, one of them at a time.
  std::vector<MapPoint> Chests;
  // The map's own look of buildings that every map has, such as its depot and warehouse: the model that stands in
  // place of each model a destination names.
  std::map<std::string, std::string, std::less<>> Models;
  // What the view shows when the map opens, by the names of spawns and lines of track: the depot, the line of the
  // first trip and its destination. Without any, the view opens where the map's camera settings say.
  std::vector<std::string> Opening;

  const MapSpawn* FindSpawn(std::string_view name) const;
  const MapTrack* FindTrack(std::string_view name) const;
  // The points on the ground that the opening view must show: each named line's points and the ground round each
  // named spawn: a destination's as far as the loop that its trains turn on, and a building without a Radius, such as
  // the depot, as far as the depot's shed reaches.
  std::vector<glm::vec2> OpeningGround() const;
};
BOOST_DESCRIBE_STRUCT(MapDescription, (),
                      (Name, Width, Depth, CellSize, Seed, Palette, Hills, Water, Track, Spawns, Zones, Woods, Props,
                       Chests, Models, Opening))

// Both throw DescriptionError, whose message names the file and what in it is wrong.
MapDescription ReadMapDescription(std::string_view text, const std::string& fileName);
MapDescription LoadMapDescription(const std::filesystem::path& file);

// A map's sky, named by its environment's sky key: the colour behind everything the map shows.
struct SkyDescription {
  // "#rrggbb".
  std::string Colour;
};
BOOST_DESCRIBE_STRUCT(SkyDescription, (), (Colour))

// The colour of the sky in the file; throws DescriptionError, naming the file, when it cannot be read or is no colour.
Rgb LoadSkyDescription(const std::filesystem::path& file);

}  // namespace Tavrin::Lumex
