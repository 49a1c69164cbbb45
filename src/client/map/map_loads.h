// The client's parts whose copies come with each map: their rows in the client's table say so, and the map-loading
// screen starts every load here, in the table's order, and waits for them all before it sets the map down.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "base/async/task.h"

namespace Tavrin::Lumex {

class MapLoads {
 public:
  template <typename Part>
  void Add(std::shared_ptr<Part> part) {
    loads.push_back({typeid(Part), [part = std::move(part)]() -> Task<> { return part->Load(); }});
  }

  // Each load begun, in the order added.
  std::vector<Task<>> Start() const {
    std::vector<Task<>> started;
    started.reserve(loads.size());
    for (const Load& load : loads) {
      started.push_back(load.Start());
    }
    return started;
  }

  // Whether the part of that type loads with the map.
  bool Has(std::type_index part) const {
    return std::ranges::any_of(loads, [part](const Load& load) { return load.Part == part; });
  }

 private:
  struct Load {
    std::type_index Part;
    std::function<Task<>()> Start;
  };
  std::vector<Load> loads;
};

}  // namespace Tavrin::Lumex
