// Spawn points of a map: where a destination stands, and the link from a placed destination back to its spawn point.
#pragma once

#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/id.h"
#include "model/common/selection.h"

namespace Tavrin::Lumex {

struct SpawnDefinition;
// Any definition of a destination that can stand at a spawn point.
struct SpawnDestination;

struct SpawnDestinationDefinition {
  std::string Type;
  Selection<SpawnDestination> Selection;
};
BOOST_DESCRIBE_STRUCT(SpawnDestinationDefinition, (), (Type, Selection))

struct SpawnDefinition {
  Tavrin::Id Id = 0;
  // The key of the spawn point's anchor in the scene.
  std::string Name;
  // The destination kind, such as "Mine".
  std::string Type;
  // The definition of the destination that stands here, in the table of its kind.
  Lumex::Selection<SpawnDestination> Selection;
  std::string MiniZoneName;
  // Destinations that must exist before this one is available.
  std::vector<SpawnDestinationDefinition> SpawnDependencies;
};
BOOST_DESCRIBE_STRUCT(SpawnDefinition, (), (Id, Name, Type, Selection, MiniZoneName, SpawnDependencies))

struct SpawnInfo {
  Lumex::Selection<SpawnDefinition> SpawnDefinitionSelection;

  friend bool operator==(const SpawnInfo&, const SpawnInfo&) = default;
};
BOOST_DESCRIBE_STRUCT(SpawnInfo, (), (SpawnDefinitionSelection))

}  // namespace Tavrin::Lumex
