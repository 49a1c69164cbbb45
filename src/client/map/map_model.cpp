/*
 * Indexes a map record's zones and mini-zones by name once, at construction, and answers the
 * lookups from those indexes. They point at the entries inside the record, so an entry must stay
 * where it is in the record for as long as the model lives.
 */
#include "client/map/map_model.h"

namespace Tavrin::Lumex {

ZoneModel::ZoneModel(Zone& zone) : zone(&zone) {
  for (MiniZone& mini : zone.MiniZones) {
    miniZones.try_emplace(mini.Name, &mini);
  }
}

MapModel::MapModel(std::shared_ptr<Lumex::Map> record, const MapDefinition* definition)
    : map(std::move(record)), definition(definition) {
  for (Zone& zone : map->Zones) {
    zones.try_emplace(zone.Name, zone);
    for (MiniZone& mini : zone.MiniZones) {
      // An existing name is left alone, which is how the earlier zone wins. A later zone's
      // namesake is still reached through its own ZoneModel.
      miniZones.try_emplace(mini.Name, &mini);
    }
  }
}

namespace ZoneHelper {

ZoneModel* GetZone(MapModel& map, std::string_view zoneName) {
  return map.Zones().Find(std::string(zoneName));
}

const ZoneModel* GetZone(const MapModel& map, std::string_view zoneName) {
  return map.Zones().Find(std::string(zoneName));
}

MiniZone* GetMiniZone(const ZoneModel& zone, std::string_view miniZoneName) {
  MiniZone* const* found = zone.MiniZones().Find(std::string(miniZoneName));
  return found != nullptr ? *found : nullptr;
}

MiniZone* GetMiniZone(const MapModel& map, std::string_view zoneName, std::string_view miniZoneName) {
  const ZoneModel* zone = GetZone(map, zoneName);
  return zone != nullptr ? GetMiniZone(*zone, miniZoneName) : nullptr;
}

}  // namespace ZoneHelper

}  // namespace Tavrin::Lumex
