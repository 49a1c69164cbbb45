// The kinds that a map places, each as a row that makes its environment subsystem over the client's copy of the
// kind's destinations. The game hands the map world one row per placed kind; a kind without a row is not placed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/common/definition_set.h"
#include "model/map/continent.h"
#include "world/environment/destinations/long_distance_environment.h"
#include "world/environment/environment_subsystem.h"

namespace Tavrin {
class CommonLocator;
class Preferences;
}  // namespace Tavrin

namespace Tavrin::Lumex {

class MineCache;

// What the map world gives a kind's subsystem while a map is set down.
struct EnvironmentInputs {
  const EnvironmentContext& Context;
  const DefinitionSet& Definitions;
  const MapDefinition& Definition;
  // Sets a building site's models to the stage under way.
  std::function<void(const std::string& key, int stage)> InitializeStage;
  // The long-distance line's stations that stand on the map.
  const std::vector<const SpawnDefinition*>* LongDistanceStations = nullptr;
};

struct EnvironmentKind {
  // The type text that the kind's spawn points carry.
  std::string_view Type;
  using Maker = std::function<std::unique_ptr<IEnvironmentSubSystem>(const EnvironmentInputs&)>;
  Maker Make;
};

// The rows of two kinds, for maps set down without the client's locator.
EnvironmentKind MineEnvironment(MineCache& mines);
EnvironmentKind LongDistanceEnvironment(LongDistanceEnvironmentSubSystem::LineOfMap lines);

// The rows of the kinds that the maps place: one for each placed kind that has an environment, in the placed kinds'
// order, which is the order in which the map sets them down. Each is made over the client's copy of its kind, found in
// `client` by type; `marks` are the device's marks of the stations and sites the player has opened, and without them
// every one counts as opened. A placed kind without a maker here, a maker of a kind that the model does not place
// with an environment, or a client part missing, throws.
std::vector<EnvironmentKind> MapEnvironmentKinds(const CommonLocator& client, const Preferences* marks);

// The type texts of the rows, in their order.
std::vector<std::string_view> TypesOf(const std::vector<EnvironmentKind>& kinds);

}  // namespace Tavrin::Lumex
