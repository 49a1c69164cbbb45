// The client's one model of a map: its record, its definition and its zones and mini-zones by name. The screens ask
// the continent API, and the 3D map reads the same model, so that a zone or mini-zone opened through either is open
// for both. The zone and mini-zone entries are the map record's own, not copies.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/types/ordered_map.h"
#include "model/map/continent.h"

namespace Tavrin::Lumex {

// One zone of a map and its mini-zones by name.
class ZoneModel {
 public:
  explicit ZoneModel(Zone& zone);

  const std::string& Name() const { return zone->Name; }
  bool IsUnlocked() const { return zone->IsUnlocked; }
  void SetUnlocked(bool unlocked) { zone->IsUnlocked = unlocked; }
  // The zone's own mini-zones; names are unique within a zone.
  const OrderedMap<std::string, MiniZone*>& MiniZones() const { return miniZones; }

 private:
  Zone* zone;
  OrderedMap<std::string, MiniZone*> miniZones;
};

class MapModel {
 public:
  // A map without a definition is held all the same: its definition reads as null.
  MapModel(std::shared_ptr<Lumex::Map> map, const MapDefinition* definition);
  MapModel(const MapModel&) = delete;
  MapModel& operator=(const MapModel&) = delete;

  const Lumex::Map& Map() const { return *map; }
  const std::shared_ptr<Lumex::Map>& Record() const { return map; }
  const MapDefinition* Definition() const { return definition; }
  // By zone name, in the map's order.
  const OrderedMap<std::string, ZoneModel>& Zones() const { return zones; }
  OrderedMap<std::string, ZoneModel>& Zones() { return zones; }
  // Every mini-zone of the map by name, over all its zones; of two of one name, the earlier zone's.
  const OrderedMap<std::string, MiniZone*>& MiniZones() const { return miniZones; }

 private:
  std::shared_ptr<Lumex::Map> map;
  const MapDefinition* definition;
  OrderedMap<std::string, ZoneModel> zones;
  OrderedMap<std::string, MiniZone*> miniZones;
};

// Lookups by exact name; null where nothing matches.
namespace ZoneHelper {
ZoneModel* GetZone(MapModel& map, std::string_view zoneName);
const ZoneModel* GetZone(const MapModel& map, std::string_view zoneName);
MiniZone* GetMiniZone(const ZoneModel& zone, std::string_view miniZoneName);
MiniZone* GetMiniZone(const MapModel& map, std::string_view zoneName, std::string_view miniZoneName);
}  // namespace ZoneHelper

}  // namespace Tavrin::Lumex
