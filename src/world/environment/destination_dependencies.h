// Which destinations the environment has placed, and so which spawn definitions' destinations the player can reach:
// those in an unlocked mini-zone whose every dependency stands on the map.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "base/types/id.h"
#include "model/map/spawn_info.h"

namespace Tavrin::Lumex {

class DestinationDependencyValidator {
 public:
  // Whether the active map's mini-zone of that name is unlocked; a name the map lacks is locked.
  std::function<bool(std::string_view)> IsMiniZoneUnlocked;

  bool IsDestinationAvailable(const SpawnDefinition& spawn) const;
  void Clear() { DestinationsByDefinitionId.clear(); }
  void AddDestination(const std::string& destinationType, Id definitionId) {
    DestinationsByDefinitionId[destinationType].insert(definitionId);
  }

  std::map<std::string, std::set<Id>, std::less<>> DestinationsByDefinitionId;
};

}  // namespace Tavrin::Lumex
