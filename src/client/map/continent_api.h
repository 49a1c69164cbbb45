// The client end of the continent service: the player's continent and maps, the active map, and moving to another
// map. Loading the continent also tells the server which continent and map the player is on. A level that opens a zone
// on the server opens it in this copy too, and on the map on screen.
#pragma once

#include <string_view>

#include "base/async/lifetime.h"
#include "base/async/task.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "model/common/definition_set.h"
#include "model/map/continent.h"
#include "sdk/analytics/analytics_service.h"

namespace Tavrin::Lumex {

class ContinentServiceFacade final : public FeatureFacade<ContinentActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;

  Task<LoadContinentResult> LoadContinent() {
    return Ask<LoadContinentResult>(ContinentActions::LoadRegionMap, LoadContinentRequest());
  }
  Task<Result> SelectMap(SelectMapRequest request) { return Ask<Result>(ContinentActions::SelectMap, request); }
  Task<UnlockedMapResult> UnlockAndSelectMap(SelectAndUnlockMapRequest request) {
    return Ask<UnlockedMapResult>(ContinentActions::UnlockAndSelectMap, request);
  }
};

// The map on screen, which shows the destinations of a zone that opened.
class IZoneManager {
 public:
  virtual ~IZoneManager() = default;
  virtual void UnlockZone(std::string_view zoneName) = 0;
};

class PlayerLevelApi;

class ContinentApi final : public AApi<ContinentServiceFacade>, public Lifetime {
 public:
  // Without definitions, levels open no zone; with the level API, every level reached is mirrored.
  explicit ContinentApi(ClientServices services, const DefinitionSet* definitions = nullptr,
                        PlayerLevelApi* levels = nullptr);

  Task<Result> Load();
  Task<Result> SelectMap(Id mapId);
  Task<Result> UnlockAndSelectMap(Id mapDefinitionId);

  const std::shared_ptr<Lumex::Continent>& Continent() const { return continent; }
  const std::vector<std::shared_ptr<Map>>& Maps() const { return maps; }
  // Null before the continent was loaded.
  const Map* ActiveMap() const;
  bool IsZoneUnlocked(std::string_view zoneName) const;

  // Tells analytics of the level, and opens every locked zone of the active map that it reaches, as the server did
  // when the level was reached.
  void LevelIncreased(std::int32_t level);
  void SetZoneManager(IZoneManager* manager) { zoneManager = manager; }
  // Where levels reached are reported; none reports nothing.
  void SetAnalytics(std::shared_ptr<Kestro::IAnalyticsService> service) { analytics = std::move(service); }

 private:
  Map* ActiveMapEntry() const;

  const DefinitionSet* definitions;
  IZoneManager* zoneManager = nullptr;
  std::shared_ptr<Kestro::IAnalyticsService> analytics;
  std::shared_ptr<Lumex::Continent> continent;
  std::vector<std::shared_ptr<Map>> maps;
};

}  // namespace Tavrin::Lumex
