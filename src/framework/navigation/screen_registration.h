// The usual registration of a screen: a new state for each visit, over a copy of the services it was registered with
// and what of the rest the common locator holds.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "framework/navigation/navigation_records.h"

namespace Tavrin {

class ViewVortexManager;

template <typename State, typename Services>
DisplayableDefinition MadeOverServices(std::string name, Services services, DisplayableOptions options = {}) {
  return DisplayableDefinition{
      .Name = std::move(name),
      .Options = std::move(options),
      .Make = [services = std::move(services)](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
        Services made = services;
        made.FillFromLocator();
        return std::make_unique<State>(manager, std::move(made));
      }};
}

}  // namespace Tavrin
