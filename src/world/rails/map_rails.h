// The rails of one map as trains run on them: the rail kit's splines for its track network, a route manager with one
// route per depot rail, one to each destination that track reaches and one back to the depot, and the destinations
// bound to their routes. A destination route leaves the depot's throat, turns on the destination's loop and comes
// back round into the depot from its far side, so that the rail's route followed by it is a closed circuit.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/rail/route.h"
#include "model/construction/construction.h"
#include "model/live_ops/live_ops.h"
#include "model/map/spawn_info.h"
#include "world/rails/track_network.h"

namespace Tavrin::Lumex {

// One rail of the depot: the rail a train of that slot stands on, facing the throat.
struct DepotRail {
  int SlotIndex = 0;
  int RouteIndex = 0;
  std::shared_ptr<Spline> StartingSpline;
  // Where along the starting spline a train stands, from 0 to 1.
  float StartingPoint = 0.6f;
};

// The lengths of a destination route's parts: out from the depot's throat, round the destination's loop, and back
// into the depot.
struct TripLegs {
  float Out = 0;
  float Loop = 0;
  float Back = 0;
};

class MapRails {
 public:
  // The name under which the route from the throat back onto the depot's rails is kept.
  static constexpr std::string_view DepotRoute = "Depot";

  // Throws DescriptionError, naming the map and the destination, when the map has no depot rails, no way back into
  // them, or a destination that trains reach but cannot leave. A destination whose loop no train can reach has no
  // route.
  explicit MapRails(const MapDescription& map);
  MapRails(const MapRails&) = delete;
  MapRails& operator=(const MapRails&) = delete;

  TrackNetwork& Network() { return network; }
  RouteManager& Routes() { return routes; }
  const RouteManager& Routes() const { return routes; }
  std::span<const DepotRail> DepotRails() const { return depotRails; }

  // The route of a spawn point's destination, or of the depot under DepotRoute; -1 when it has none.
  int RouteTo(std::string_view spawn) const;
  const std::vector<std::string>& Reached() const { return reached; }
  // The parts of the route to a destination; null for one without a route, and for the depot's own.
  const TripLegs* LegsTo(std::string_view spawn) const;

  // Binds each spawn definition's destination, by its kind and definition id, to the route of the spawn point of its
  // name, and the destination that a building site there turns into once it is finished to the same route. Answers
  // the names of the definitions whose spawn point has no route.
  std::vector<std::string> BindDestinations(std::span<const SpawnDefinition> spawns,
                                            std::span<const ConstructionDefinition> sites = {});
  // Binds the quests of each live-ops event's pins, under the kind "LiveOpsEvent" and the quest definition's id, to
  // the routes of the spawn points where pins of that key show on this map. The pins' spawn points carry no spawn
  // definition of their own, so without this an event quest's train would never leave the depot. A quest that two
  // pins of the map offer is bound to both routes; one whose pins all stand on other maps stays unbound.
  void BindEventQuests(std::span<const LiveOpsEventDefinition> events);

 private:
  TrackNetwork network;
  RouteManager routes;
  std::vector<DepotRail> depotRails;
  std::vector<std::string> reached;
  std::vector<int> reachedRoutes;
  std::vector<TripLegs> legs;
};

}  // namespace Tavrin::Lumex
