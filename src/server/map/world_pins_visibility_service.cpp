/*
 * Registers one action and answers it by copying each visibility configuration from the
 * definitions, the same for every player.
 */
#include "server/map/world_pins_visibility_service.h"

namespace Tavrin::Lumex {

WorldPinsVisibilityService::WorldPinsVisibilityService(const DefinitionSet& definitions) : definitions(definitions) {
  Register(WorldPinsVisibilityActions::LoadWorldPinsVisibilityConfig,
           &WorldPinsVisibilityService::LoadWorldPinsVisibilityConfig);
}

LoadWorldPinsVisibilityConfigResponse WorldPinsVisibilityService::LoadWorldPinsVisibilityConfig(
    Session& /*session*/, const LoadWorldPinsVisibilityConfigRequest& /*request*/) {
  LoadWorldPinsVisibilityConfigResponse response;
  // Emplaced before the loop, so content without configurations answers with an empty list and not
  // with an absent one.
  auto& configs = response.WorldPinsVisibilityConfigDefinitions.emplace();
  for (const auto& config : definitions.All<WorldPinsVisibilityConfigDefinition>()) {
    configs.push_back(*config);
  }
  return response;
}

}  // namespace Tavrin::Lumex
