// The usual registration of a screen: a new state for each visit, over a copy of the services it was registered with
// and what of the rest the common locator holds. Services that ask whether the game has a screen, and were given no
// answer of their own, ask the manager that makes the state.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "framework/host/locator_fill.h"
#include "framework/navigation/navigation_records.h"
#include "framework/navigation/view_vortex_manager.h"

namespace Tavrin {

template <typename State, typename Services>
DisplayableDefinition MadeOverServices(std::string name, Services services, DisplayableOptions options = {}) {
  return DisplayableDefinition{
      .Name = std::move(name),
      .Options = std::move(options),
      .Make = [services = std::move(services)](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
        Services made = services;
        FillServicesFromLocator(made);
        if constexpr (requires { made.HasScreen; }) {
          if (!made.HasScreen) {
            made.HasScreen = [&manager](const std::string& screen) { return manager.IsRegistered(screen); };
          }
        }
        return std::make_unique<State>(manager, std::move(made));
      }};
}

}  // namespace Tavrin
