#include "client/map/continent_api.h"

#include <algorithm>

namespace Tavrin::Lumex {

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
  if (!continent) {
    return nullptr;
  }
  const auto found = std::ranges::find(maps, continent->ActiveMap, [](const auto& map) { return map->Id; });
  return found == maps.end() ? nullptr : found->get();
}

}  // namespace Tavrin::Lumex
