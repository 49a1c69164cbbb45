// The client APIs keep copies of the player's records by id, in the order the server listed them; a successful load
// replaces every copy.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "base/types/id.h"
#include "base/types/ordered_map.h"
#include "framework/services/log_manager.h"

namespace Tavrin::Lumex {

// A record listed twice keeps its first place and takes the later copy.
template <typename Record>
void ReplaceCopies(OrderedMap<Id, Record>& copies, const std::vector<std::shared_ptr<Record>>& loaded) {
  copies.clear();
  for (const auto& record : loaded) {
    copies.insert_or_assign(record->Id, *record);
  }
}

// The copy under that id, from anything that finds by id; null, with the message logged as an error, when there is
// none. The message's one hole takes the id.
template <typename Copies>
auto FindLogged(Copies& copies, Id id, const Logger& logger, std::string_view missing) {
  auto* found = copies.Find(id);
  if (found == nullptr) {
    logger.Error(missing, id);
  }
  return found;
}

// The first copy placed on that map from that definition (a record that names it as `DefinitionId`); null when there
// is none.
template <typename Record>
Record* FindPlacedOnMap(OrderedMap<Id, Record>& copies, Id definitionId, Id mapId) {
  for (auto& [id, record] : copies) {
    if (record.DefinitionId.DefinitionId == definitionId && record.MapId == mapId) {
      return &record;
    }
  }
  return nullptr;
}

}  // namespace Tavrin::Lumex
