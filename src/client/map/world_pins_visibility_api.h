// The client's copy of the world pins' visibility configurations, loaded with the game's other configuration and read
// by the pins layer when it starts.
#pragma once

#include <optional>
#include <vector>

#include "base/async/task.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "model/map/world_pins_visibility.h"

namespace Tavrin::Lumex {

class WorldPinsVisibilityConfigServiceFacade final : public FeatureFacade<WorldPinsVisibilityActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

class WorldPinsVisibilityConfigApi final : public AApi<WorldPinsVisibilityConfigServiceFacade> {
 public:
  explicit WorldPinsVisibilityConfigApi(ClientServices services) : AApi(std::move(services)) {}

  // A failed load answers the server's error and keeps what an earlier load cached.
  Task<Result> Load();
  // None before the first successful load.
  const std::optional<std::vector<WorldPinsVisibilityConfigDefinition>>& GetConfigDefinitions() const {
    return configs;
  }

 private:
  std::optional<std::vector<WorldPinsVisibilityConfigDefinition>> configs;
};

}  // namespace Tavrin::Lumex
