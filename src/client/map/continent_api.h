// The client end of the continent service: the player's continent and maps, the active map, and moving to another
// map. Loading the continent also tells the server which continent and map the player is on.
#pragma once

#include "base/task.h"
#include "framework/api.h"
#include "framework/service_facade.h"
#include "model/map/continent.h"

namespace Tavrin::Lumex {

class ContinentServiceFacade final : public AServiceFacade {
 public:
  explicit ContinentServiceFacade(ClientServices services) : AServiceFacade(std::move(services)) {}

  Task<LoadContinentResult> LoadContinent() {
    return Send<LoadContinentResult>(ContinentActions::ServiceId, ContinentActions::LoadRegionMap,
                                     LoadContinentRequest());
  }
  Task<Result> SelectMap(SelectMapRequest request) {
    return Send<Result>(ContinentActions::ServiceId, ContinentActions::SelectMap, request);
  }
  Task<UnlockedMapResult> UnlockAndSelectMap(SelectAndUnlockMapRequest request) {
    return Send<UnlockedMapResult>(ContinentActions::ServiceId, ContinentActions::UnlockAndSelectMap, request);
  }
};

class ContinentApi final : public AApi<ContinentServiceFacade> {
 public:
  explicit ContinentApi(ClientServices services) : AApi(std::move(services)) {}

  Task<Result> Load();
  Task<Result> SelectMap(Id mapId);
  Task<Result> UnlockAndSelectMap(Id mapDefinitionId);

  const std::shared_ptr<Lumex::Continent>& Continent() const { return continent; }
  const std::vector<std::shared_ptr<Map>>& Maps() const { return maps; }
  // Null before the continent was loaded.
  const Map* ActiveMap() const;

 private:
  std::shared_ptr<Lumex::Continent> continent;
  std::vector<std::shared_ptr<Map>> maps;
};

}  // namespace Tavrin::Lumex
