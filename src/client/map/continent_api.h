// The client end of the continent service: the player's continent and maps, the active map, and moving to another
// map. Loading the continent also tells the server which continent and map the player is on. A level that opens a zone
// on the server opens it in this copy too, and on the map on screen.
#pragma once

#include <string_view>

#include "base/async/event.h"
#include "base/async/lifetime.h"
#include "base/async/task.h"
#include "client/construction/construction_api.h"
#include "client/map/map_model.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "model/common/definition_set.h"
#include "model/map/continent.h"
#include "sdk/analytics/analytics_service.h"

namespace Tavrin::Lumex {

class ContinentServiceFacade final : public FeatureFacade<ContinentActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;

  // The server has no rule for it and refuses it.
  Task<Result> CompleteMap() { return Ask(ContinentActions::CompleteMap, CompleteMapRequest()); }
};

// The map on screen, which shows the destinations of a zone or mini-zone that opened.
class IZoneManager {
 public:
  virtual ~IZoneManager() = default;
  virtual void UnlockZone(std::string_view zoneName) = 0;
  virtual void UnlockMiniZone(std::string_view zoneName, std::string_view miniZoneName) = 0;
};

class PlayerLevelApi;

class ContinentApi final : public AApi<ContinentServiceFacade>, public Lifetime {
 public:
  // Without definitions, levels open no zone; with the level API, every level reached is mirrored.
  explicit ContinentApi(ClientServices services, const DefinitionSet* definitions = nullptr,
                        PlayerLevelApi* levels = nullptr);

  // Raises OnLoadCompleted once the new copy is in.
  Task<Result> Load();
  // The server's active map changes; this copy's changes with the next load.
  Task<Result> SelectMap(Id mapId);
  // Raises OnMapUnlocked when the map was not held yet. The active map changes with the next load, as for SelectMap.
  Task<Result> UnlockAndSelectMap(Id mapDefinitionId);
  Task<Result> CompleteMap();

  const std::shared_ptr<Lumex::Continent>& Continent() const { return continent; }
  // The records of the maps held, in the order of ContinentMaps.
  std::vector<std::shared_ptr<Map>> Maps() const;
  // One model per map held, in the order of the last load and then of unlocking.
  const std::vector<std::shared_ptr<MapModel>>& ContinentMaps() const { return models; }
  // Null before the continent was loaded.
  const Map* ActiveMap() const;
  // The same map's model, which the 3D map shares; null before the continent was loaded.
  const std::shared_ptr<MapModel>& ActiveMapModel() const;
  // The map unlocked last; null before the continent was loaded.
  const MapModel* HighestUnlockedMap() const { return models.empty() ? nullptr : models.back().get(); }
  // More than one map is held, or the player's level reaches more than one map of the continent.
  bool HasMultipleMapsAvailable() const;
  bool IsZoneUnlocked(std::string_view zoneName) const;
  // Of the active map; false when it has no such mini-zone.
  bool IsMiniZoneUnlocked(std::string_view zoneName, std::string_view miniZoneName) const;
  // The first mini-zone of that name in the active map, whatever its zone.
  bool IsMiniZoneUnlocked(std::string_view miniZoneName) const;
  const MiniZone* GetMiniZone(std::string_view zoneName, std::string_view miniZoneName) const;
  // A finished building site opened the mini-zone: this copy and the map on screen open it, as the server did.
  Result UnlockMiniZone(std::string_view zoneName, std::string_view miniZoneName);
  // This copy, as the building sites open mini-zones through it.
  IZoneUnlocker& ZoneUnlocker() { return zoneUnlocker; }

  Event<const MapModel&> OnMapUnlocked;
  Event<> OnLoadCompleted;

  // Tells analytics of the level, and opens every locked zone of the active map that it reaches, as the server did
  // when the level was reached.
  void LevelIncreased(std::int32_t level);
  void SetZoneManager(IZoneManager* manager) { zoneManager = manager; }
  // Where levels reached are reported; none reports nothing.
  void SetAnalytics(std::shared_ptr<Kestro::IAnalyticsService> service) { analytics = std::move(service); }

 private:
  MapModel* ActiveMapEntry() const;
  // Holds the map's model, unless a map of its id is held already. The model added, or null.
  const MapModel* Hold(std::shared_ptr<Map> map);

  const DefinitionSet* definitions;
  PlayerLevelApi* levels;
  IZoneManager* zoneManager = nullptr;
  std::shared_ptr<Kestro::IAnalyticsService> analytics;
  std::shared_ptr<Lumex::Continent> continent;
  std::vector<std::shared_ptr<MapModel>> models;

  struct Unlocker final : IZoneUnlocker {
    explicit Unlocker(ContinentApi& api) : api(api) {}
    Result UnlockMiniZone(std::string_view zoneName, std::string_view miniZoneName) override {
      return api.UnlockMiniZone(zoneName, miniZoneName);
    }
    ContinentApi& api;
  } zoneUnlocker{*this};
};

}  // namespace Tavrin::Lumex
