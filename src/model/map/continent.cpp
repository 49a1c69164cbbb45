/*
 * Turns an environment's scene key into a scene name and finds zones and mini-zones by linear
 * search, first through the map's zones and then through the mini-zones of the one that matched.
 * The pointers returned lead into the map passed in, so they last only while its vectors are
 * neither resized nor destroyed.
 */
#include "model/map/continent.h"

#include <algorithm>

namespace Tavrin::Lumex {

std::string EnvironmentSceneKey(std::string_view asset3DKey) {
  // The first zone's diorama is drawn by the art test map's scene.
  if (asset3DKey == "ENV_Diorama_Zone1_01") {
    return "ArtTestMap_Diorama_01";
  }
  return std::string(asset3DKey);
}

const ZoneDefinition* FindZoneDefinition(const MapDefinition& map, std::string_view zone) {
  const auto found = std::ranges::find(map.ZoneDefinitions, zone, &ZoneDefinition::Name);
  return found == map.ZoneDefinitions.end() ? nullptr : &*found;
}

// The name is looked for only inside the named zone, so two zones may each have a mini-zone of the
// same name.
const MiniZoneDefinition* FindMiniZoneDefinition(const MapDefinition& map, std::string_view zone,
                                                 std::string_view miniZone) {
  const ZoneDefinition* definition = FindZoneDefinition(map, zone);
  if (definition == nullptr) {
    return nullptr;
  }
  const auto found = std::ranges::find(definition->MiniZoneDefinitions, miniZone, &MiniZoneDefinition::Name);
  return found == definition->MiniZoneDefinitions.end() ? nullptr : &*found;
}

// Searches the player's own map instead of its definition; writing through the result changes that
// map.
MiniZone* FindMiniZone(Map& map, std::string_view zone, std::string_view miniZone) {
  const auto inZone = std::ranges::find(map.Zones, zone, &Zone::Name);
  if (inZone == map.Zones.end()) {
    return nullptr;
  }
  const auto found = std::ranges::find(inZone->MiniZones, miniZone, &MiniZone::Name);
  return found == inZone->MiniZones.end() ? nullptr : &*found;
}

}  // namespace Tavrin::Lumex
