// The client APIs keep copies of the player's records by id, in the order the server listed them; a successful load
// replaces every copy.
#pragma once

#include <memory>
#include <vector>

#include "base/id.h"
#include "base/ordered_map.h"

namespace Tavrin::Lumex {

// A record listed twice keeps its first place and takes the later copy.
template <typename Record>
void ReplaceCopies(OrderedMap<Id, Record>& copies, const std::vector<std::shared_ptr<Record>>& loaded) {
  copies.clear();
  for (const auto& record : loaded) {
    copies.insert_or_assign(record->Id, *record);
  }
}

}  // namespace Tavrin::Lumex
