/*
 * Holds the player's continent record and one model per map, and finds the active map anew on each
 * call from the record's active map id. Load replaces both; SelectMap and UnlockAndSelectMap leave
 * that id alone, so queries keep answering for the old map until the next Load. Zones open through
 * LevelIncreased and mini-zones through UnlockMiniZone, which change the active map's model first
 * and then tell the zone manager, if one is set.
 */
#include "client/map/continent_api.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/level/player_level_api.h"
#include "model/level/player_level.h"

namespace Tavrin::Lumex {

ContinentApi::ContinentApi(ClientServices services, const DefinitionSet* definitions, PlayerLevelApi* levels)
    : AApi(std::move(services)), definitions(definitions), levels(levels) {
  if (levels != nullptr) {
    // The handler may still be called after this object is gone, so the watch is tested before any
    // member is touched.
    levels->RegisterLevelHandler([this, watch = Watch()](std::int32_t level) {
      if (watch.IsAlive()) {
        LevelIncreased(level);
      }
    });
  }
}

Task<Result> ContinentApi::Load() {
  LoadContinentResult answer = co_await serviceFacade.Ask(ContinentActions::LoadRegionMap, {});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  continent = std::move(answer.Continent);
  // The models are built afresh, so a holder of an earlier shared model keeps the old object,
  // which later unlocks no longer reach.
  models.clear();
  for (auto& map : answer.Maps) {
    if (map) {
      Hold(std::move(map));
    }
  }
  OnLoadCompleted.Raise();
  co_return Result();
}

// The first record of an id wins. A null definition is accepted; LevelIncreased then opens no zone
// on that map.
const MapModel* ContinentApi::Hold(std::shared_ptr<Map> map) {
  if (std::ranges::any_of(models, [&](const auto& held) { return held->Map().Id == map->Id; })) {
    return nullptr;
  }
  const MapDefinition* definition = definitions ? definitions->Find(map->Definition) : nullptr;
  models.push_back(std::make_shared<MapModel>(std::move(map), definition));
  return models.back().get();
}

std::vector<std::shared_ptr<Map>> ContinentApi::Maps() const {
  std::vector<std::shared_ptr<Map>> records;
  records.reserve(models.size());
  for (const auto& model : models) {
    records.push_back(model->Record());
  }
  return records;
}

Task<Result> ContinentApi::SelectMap(Id mapId) {
  // The callers tell of a refusal; the map loading that follows a success reads the new active map.
  co_return co_await serviceFacade.Ask(ContinentActions::SelectMap, {.MapId = mapId});
}

Task<Result> ContinentApi::CompleteMap() {
  co_return co_await serviceFacade.CompleteMap();
}

// A map that is already held, or an answer without one, still counts as success but raises no
// event.
Task<Result> ContinentApi::UnlockAndSelectMap(Id mapDefinitionId) {
  UnlockedMapResult answer =
      co_await serviceFacade.Ask(ContinentActions::UnlockAndSelectMap, {.MapDefinitionId = mapDefinitionId});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  // The continent record stays as it was: the map loading that follows reads the new active map and maps.
  if (const MapModel* added = answer.Map ? Hold(answer.Map) : nullptr) {
    OnMapUnlocked.Raise(*added);
  }
  co_return Result();
}

bool ContinentApi::HasMultipleMapsAvailable() const {
  if (models.size() > 1) {
    return true;
  }
  const ContinentDefinition* definition = continent && definitions ? definitions->Find(continent->Definition) : nullptr;
  if (definition == nullptr) {
    return false;
  }
  // Without the level API the level counts as 0. With maps that need levels 1 and 10, level 9
  // reaches one and gives false, level 10 reaches both and gives true.
  const std::int64_t level = levels ? levels->Level() : 0;
  const auto reached = std::ranges::count_if(definition->MapDefinitions, [&](const Selection<MapDefinition>& each) {
    const MapDefinition* map = definitions->Find(each);
    return map != nullptr && map->RequiredLevel <= level;
  });
  return reached > 1;
}

const MiniZone* ContinentApi::GetMiniZone(std::string_view zoneName, std::string_view miniZoneName) const {
  const MapModel* map = ActiveMapEntry();
  return map != nullptr ? ZoneHelper::GetMiniZone(*map, zoneName, miniZoneName) : nullptr;
}

bool ContinentApi::IsMiniZoneUnlocked(std::string_view zoneName, std::string_view miniZoneName) const {
  const MiniZone* mini = GetMiniZone(zoneName, miniZoneName);
  return mini != nullptr && mini->IsUnlocked;
}

bool ContinentApi::IsMiniZoneUnlocked(std::string_view miniZoneName) const {
  const MapModel* map = ActiveMapEntry();
  MiniZone* const* mini = map != nullptr ? map->MiniZones().Find(std::string(miniZoneName)) : nullptr;
  return mini != nullptr && (*mini)->IsUnlocked;
}

Result ContinentApi::UnlockMiniZone(std::string_view zoneName, std::string_view miniZoneName) {
  MapModel* map = ActiveMapEntry();
  MiniZone* found = map != nullptr ? ZoneHelper::GetMiniZone(*map, zoneName, miniZoneName) : nullptr;
  if (found == nullptr) {
    return Result(fmt::format("MiniZone {} doesnt exits", miniZoneName));
  }
  // The flat entry of the name is the same object unless an earlier zone holds a mini-zone of that name.
  if (MiniZone* const* flat = map->MiniZones().Find(std::string(miniZoneName))) {
    (*flat)->IsUnlocked = true;
  }
  found->IsUnlocked = true;
  if (zoneManager != nullptr) {
    zoneManager->UnlockMiniZone(zoneName, miniZoneName);
  }
  return {};
}

const Map* ContinentApi::ActiveMap() const {
  const MapModel* map = ActiveMapEntry();
  return map != nullptr ? &map->Map() : nullptr;
}

const std::shared_ptr<MapModel>& ContinentApi::ActiveMapModel() const {
  // The result is a reference, so the empty one needs an object that outlives the call. Otherwise
  // it leads into the list of models, which Load and a newly held map change; copy the pointer to
  // keep it across either.
  static const std::shared_ptr<MapModel> none;
  if (!continent) {
    return none;
  }
  const auto found = std::ranges::find(models, continent->ActiveMap, [](const auto& map) { return map->Map().Id; });
  return found == models.end() ? none : *found;
}

MapModel* ContinentApi::ActiveMapEntry() const {
  return ActiveMapModel().get();
}

bool ContinentApi::IsZoneUnlocked(std::string_view zoneName) const {
  const MapModel* map = ActiveMapEntry();
  const ZoneModel* zone = map != nullptr ? ZoneHelper::GetZone(*map, zoneName) : nullptr;
  return zone != nullptr && zone->IsUnlocked();
}

void ContinentApi::LevelIncreased(std::int32_t level) {
  // Reported before the map is looked up, so a level counts even when no continent is loaded.
  if (analytics) {
    LevelUpAnalyticsEvent event;
    event.Level = level;
    analytics->Send(std::move(event));
    analytics->LevelUp(level);
  }
  MapModel* map = ActiveMapEntry();
  const MapDefinition* definition = map != nullptr ? map->Definition() : nullptr;
  if (definition == nullptr) {
    return;
  }
  for (auto& [name, zone] : map->Zones()) {
    const ZoneDefinition* zoneDefinition = FindZoneDefinition(*definition, name);
    // A zone that needs level 5 opens at 5 and stays shut at 4. Open zones are skipped, so the
    // zone manager is not told of them again, and a jump over several levels opens the zones
    // passed on the way.
    if (zone.IsUnlocked() || zoneDefinition == nullptr || level < zoneDefinition->LevelRequirement) {
      continue;
    }
    zone.SetUnlocked(true);
    if (zoneManager != nullptr) {
      zoneManager->UnlockZone(name);
    }
  }
}

}  // namespace Tavrin::Lumex
