#include "client/map/continent_api.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/level/player_level_api.h"
#include "model/level/player_level.h"

namespace Tavrin::Lumex {

ContinentApi::ContinentApi(ClientServices services, const DefinitionSet* definitions, PlayerLevelApi* levels)
    : AApi(std::move(services)), definitions(definitions), levels(levels) {
  if (levels != nullptr) {
    levels->RegisterLevelHandler([this, watch = Watch()](std::int32_t level) {
      if (watch.IsAlive()) {
        LevelIncreased(level);
      }
    });
  }
}

Task<Result> ContinentApi::Load() {
  LoadContinentResult answer = co_await serviceFacade.LoadContinent();
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  continent = std::move(answer.Continent);
  maps.clear();
  for (auto& map : answer.Maps) {
    if (map && std::ranges::none_of(maps, [&](const auto& held) { return held->Id == map->Id; })) {
      maps.push_back(std::move(map));
    }
  }
  OnLoadCompleted.Raise();
  co_return Result();
}

Task<Result> ContinentApi::SelectMap(Id mapId) {
  // The callers tell of a refusal; the map loading that follows a success reads the new active map.
  co_return co_await serviceFacade.SelectMap({.MapId = mapId});
}

Task<Result> ContinentApi::CompleteMap() {
  co_return co_await serviceFacade.CompleteMap();
}

Task<Result> ContinentApi::UnlockAndSelectMap(Id mapDefinitionId) {
  UnlockedMapResult answer = co_await serviceFacade.UnlockAndSelectMap({.MapDefinitionId = mapDefinitionId});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  if (continent && answer.Map) {
    continent->ActiveMap = answer.Map->Id;
    if (std::ranges::find(continent->Maps, answer.Map->Id) == continent->Maps.end()) {
      continent->Maps.push_back(answer.Map->Id);
    }
    if (std::ranges::none_of(maps, [&](const auto& held) { return held->Id == answer.Map->Id; })) {
      maps.push_back(answer.Map);
      OnMapUnlocked.Raise(*answer.Map);
    }
  }
  co_return Result();
}

bool ContinentApi::HasMultipleMapsAvailable() const {
  if (maps.size() > 1) {
    return true;
  }
  const ContinentDefinition* definition = continent && definitions ? definitions->Find(continent->Definition) : nullptr;
  if (definition == nullptr) {
    return false;
  }
  const std::int64_t level = levels ? levels->Level() : 0;
  const auto reached = std::ranges::count_if(definition->MapDefinitions, [&](const Selection<MapDefinition>& each) {
    const MapDefinition* map = definitions->Find(each);
    return map != nullptr && map->RequiredLevel <= level;
  });
  return reached > 1;
}

const MiniZone* ContinentApi::GetMiniZone(std::string_view zoneName, std::string_view miniZoneName) const {
  return MiniZoneEntry(zoneName, miniZoneName);
}

MiniZone* ContinentApi::MiniZoneEntry(std::string_view zoneName, std::string_view miniZoneName) const {
  Map* map = ActiveMapEntry();
  if (map == nullptr) {
    return nullptr;
  }
  const auto zone = std::ranges::find(map->Zones, zoneName, &Zone::Name);
  if (zone == map->Zones.end()) {
    return nullptr;
  }
  const auto mini = std::ranges::find(zone->MiniZones, miniZoneName, &MiniZone::Name);
  return mini == zone->MiniZones.end() ? nullptr : &*mini;
}

bool ContinentApi::IsMiniZoneUnlocked(std::string_view zoneName, std::string_view miniZoneName) const {
  const MiniZone* mini = GetMiniZone(zoneName, miniZoneName);
  return mini != nullptr && mini->IsUnlocked;
}

bool ContinentApi::IsMiniZoneUnlocked(std::string_view miniZoneName) const {
  const Map* map = ActiveMap();
  if (map == nullptr) {
    return false;
  }
  for (const Zone& zone : map->Zones) {
    const auto mini = std::ranges::find(zone.MiniZones, miniZoneName, &MiniZone::Name);
    if (mini != zone.MiniZones.end()) {
      return mini->IsUnlocked;
    }
  }
  return false;
}

Result ContinentApi::UnlockMiniZone(std::string_view zoneName, std::string_view miniZoneName) {
  MiniZone* found = MiniZoneEntry(zoneName, miniZoneName);
  if (found == nullptr) {
    return Result(fmt::format("MiniZone {} doesnt exits", miniZoneName));
  }
  found->IsUnlocked = true;
  if (zoneManager != nullptr) {
    zoneManager->UnlockMiniZone(zoneName, miniZoneName);
  }
  return {};
}

const Map* ContinentApi::ActiveMap() const {
  return ActiveMapEntry();
}

Map* ContinentApi::ActiveMapEntry() const {
  if (!continent) {
    return nullptr;
  }
  const auto found = std::ranges::find(maps, continent->ActiveMap, [](const auto& map) { return map->Id; });
  return found == maps.end() ? nullptr : found->get();
}

bool ContinentApi::IsZoneUnlocked(std::string_view zoneName) const {
  const Map* map = ActiveMap();
  if (map == nullptr) {
    return false;
  }
  const auto zone = std::ranges::find(map->Zones, zoneName, &Zone::Name);
  return zone != map->Zones.end() && zone->IsUnlocked;
}

void ContinentApi::LevelIncreased(std::int32_t level) {
  if (analytics) {
    analytics->Send(LevelUpAnalyticsEvent(level));
    analytics->LevelUp(level);
  }
  Map* map = ActiveMapEntry();
  const MapDefinition* definition = map && definitions ? definitions->Find(map->Definition) : nullptr;
  if (definition == nullptr) {
    return;
  }
  for (Zone& zone : map->Zones) {
    const ZoneDefinition* zoneDefinition = FindZoneDefinition(*definition, zone.Name);
    if (zone.IsUnlocked || zoneDefinition == nullptr || level < zoneDefinition->LevelRequirement) {
      continue;
    }
    zone.IsUnlocked = true;
    if (zoneManager != nullptr) {
      zoneManager->UnlockZone(zone.Name);
    }
  }
}

}  // namespace Tavrin::Lumex
