/*
 * Fetches the pins' visibility configurations and replaces the cached list only when the answer
 * carries one, so an answer with neither an error nor a list succeeds and leaves the cache as it
 * was.
 */
#include "client/map/world_pins_visibility_api.h"

namespace Tavrin::Lumex {

Task<Result> WorldPinsVisibilityConfigApi::Load() {
  LoadWorldPinsVisibilityConfigResponse answer =
      co_await serviceFacade.Ask(WorldPinsVisibilityActions::LoadWorldPinsVisibilityConfig, {});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  if (answer.WorldPinsVisibilityConfigDefinitions) {
    configs = std::move(answer.WorldPinsVisibilityConfigDefinitions);
  }
  co_return Result();
}

}  // namespace Tavrin::Lumex
