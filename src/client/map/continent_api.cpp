#include "client/map/continent_api.h"

#include <algorithm>

#include "client/level/player_level_api.h"
#include "model/level/player_level.h"

namespace Tavrin::Lumex {

ContinentApi::ContinentApi(ClientServices services, const DefinitionSet* definitions, PlayerLevelApi* levels)
    : AApi(std::move(services)), definitions(definitions) {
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
  maps = std::move(answer.Maps);
  co_return Result();
}

Task<Result> ContinentApi::SelectMap(Id mapId) {
  const Result answer = co_await serviceFacade.SelectMap({.MapId = mapId});
  if (!answer.HasError() && continent) {
    continent->ActiveMap = mapId;
  }
  co_return answer;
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
      maps.push_back(answer.Map);
    }
  }
  co_return Result();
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
