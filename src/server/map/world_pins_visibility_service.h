// Answers the client the visibility configurations of every world pin type, as the content defines them.
#pragma once

#include "model/common/definition_set.h"
#include "model/map/world_pins_visibility.h"
#include "server/session/session.h"

namespace Tavrin::Lumex {

class WorldPinsVisibilityService final : public AService<Session, WorldPinsVisibilityActions::ServiceId> {
 public:
  explicit WorldPinsVisibilityService(const DefinitionSet& definitions);

  LoadWorldPinsVisibilityConfigResponse LoadWorldPinsVisibilityConfig(
      Session& session, const LoadWorldPinsVisibilityConfigRequest& request);

 private:
  const DefinitionSet& definitions;
};

}  // namespace Tavrin::Lumex
