#include "client/map/map_model.h"

#include <gmock/gmock.h>

namespace Tavrin::Lumex {
namespace {

// Two zones that both name a mini-zone "Shore": the map's flat list holds the earlier one, and the zone lookups find
// each. Every path reaches the map record's own entries, so an unlock through one is seen through all.
TEST(MapModel, HoldsTheRecordsOwnZonesByNameAndTheFirstMiniZoneOfEachName) {
  auto map = std::make_shared<Map>();
  map->Zones = {Zone{.Name = "Bay", .MiniZones = {{.Name = "Shore"}, {.Name = "Pier"}}, .IsUnlocked = true},
                Zone{.Name = "Cliffs", .MiniZones = {{.Name = "Shore"}}, .IsUnlocked = false}};
  MapModel model(map, nullptr);
  EXPECT_EQ(model.Definition(), nullptr);
  ASSERT_EQ(model.Zones().size(), 2u);
  EXPECT_EQ(model.Zones().begin()->first, "Bay");
  EXPECT_EQ(model.MiniZones().size(), 2u);
  EXPECT_EQ(model.MiniZones().at("Shore"), &map->Zones[0].MiniZones[0]);

  ZoneModel* cliffs = ZoneHelper::GetZone(model, "Cliffs");
  ASSERT_NE(cliffs, nullptr);
  EXPECT_FALSE(cliffs->IsUnlocked());
  EXPECT_EQ(ZoneHelper::GetMiniZone(*cliffs, "Shore"), &map->Zones[1].MiniZones[0]);
  EXPECT_EQ(ZoneHelper::GetMiniZone(model, "Bay", "Pier"), &map->Zones[0].MiniZones[1]);
  for (const auto& [zone, mini] : std::vector<std::pair<std::string, std::string>>{
           {"Cliffs", "Pier"}, {"Nowhere", "Shore"}, {"bay", "Pier"}, {"Bay", "pier"}}) {
    EXPECT_EQ(ZoneHelper::GetMiniZone(model, zone, mini), nullptr) << zone << "/" << mini;
  }
  EXPECT_EQ(ZoneHelper::GetZone(model, ""), nullptr);

  model.MiniZones().at("Shore")->IsUnlocked = true;
  EXPECT_TRUE(map->Zones[0].MiniZones[0].IsUnlocked);
  EXPECT_TRUE(ZoneHelper::GetMiniZone(model, "Bay", "Shore")->IsUnlocked);
  EXPECT_FALSE(ZoneHelper::GetMiniZone(model, "Cliffs", "Shore")->IsUnlocked) << "the other zone's of that name";
  cliffs->SetUnlocked(true);
  EXPECT_TRUE(map->Zones[1].IsUnlocked);
}

}  // namespace
}  // namespace Tavrin::Lumex
