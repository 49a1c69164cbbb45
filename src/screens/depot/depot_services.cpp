/*
 * Finds the depot cache of a frame loop, shared through the global locator, and the environment of
 * the active map.
 */
#include "screens/depot/depot_services.h"

#include <fmt/format.h>

#include "framework/host/common_locator.h"
#include "kernel/log/log.h"

namespace Tavrin::Lumex {

DepotScenes& DepotScreenServices::DepotsOf(FrameLoop& loop) {
  if (!Depots || &Depots->Loop() != &loop) {
    auto& locator = CommonLocator::Global();
    auto kept = locator.TryGet<DepotScenes>();
    // A cache keeps a reference to its loop, so one made for another loop is replaced, not reused.
    if (!kept || &kept->Loop() != &loop) {
      kept = std::make_shared<DepotScenes>(loop, Quality);
      locator.Register<DepotScenes>(kept);
    }
    Depots = std::move(kept);
  }
  return *Depots;
}

const EnvironmentDefinition* DepotScreenServices::ActiveEnvironment() const {
  const Map* active = Continent ? Continent->ActiveMap() : nullptr;
  // A null at any step falls through to the one error below and is returned; with no active map
  // the logged id is 0.
  const auto* map = active ? Common.Definitions->Find(active->Definition) : nullptr;
  const auto* environment = map ? Common.Definitions->Find(map->EnvironmentDefinitionSelection) : nullptr;
  if (environment == nullptr) {
    Log::Error(
        fmt::format("Could not find environment definition with id: {}", active ? active->Definition.DefinitionId : 0));
  }
  return environment;
}

}  // namespace Tavrin::Lumex
