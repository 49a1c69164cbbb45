/*
 * Builds a closed set of train routes from a map's track. The constructor first makes a route for
 * each depot rail, then searches the network's directed stretches for the shortest way home and
 * for a way out to each destination's loop and back. Names, route indices and leg lengths go into
 * parallel vectors, with the depot's own entry in front. The lookups search those vectors, and the
 * binding methods use the lookups to attach destinations and event quests to routes.
 */
#include "world/rails/map_rails.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>

#include <fmt/format.h>

#include "engine/mesh/statement.h"
#include "model/live_ops/live_ops.h"

namespace Tavrin::Lumex {
namespace {

// The sharpest turn from one stretch onto the next that a train takes: the cosine of 70 degrees.
constexpr float SharpestTurn = 0.342f;

// A stretch in the direction a train runs along it.
struct Run {
  int Stretch = 0;
  bool Backward = false;
};

// Level unit vector between two points, with height left out. Points that coincide on the ground
// give +Z, which avoids dividing by zero.
glm::vec3 Heading(glm::vec3 from, glm::vec3 to) {
  const glm::vec3 along(to.x - from.x, 0, to.z - from.z);
  const float length = glm::length(along);
  return length > 1e-6f ? along / length : glm::vec3(0, 0, 1);
}

// Views the network as a graph whose vertices are directed runs, two for each stretch. It keeps
// only a reference, so the network must outlive it.
class Runs {
 public:
  explicit Runs(const TrackNetwork& network) : network(network) {}

  int StartNode(Run run) const { return run.Backward ? Of(run).To : Of(run).From; }
  int EndNode(Run run) const { return run.Backward ? Of(run).From : Of(run).To; }

  // A backward run starts at the stretch's last point. Both heading methods need two points, which
  // holds because the network drops shorter pieces.
  glm::vec3 StartHeading(Run run) const {
    const auto& points = Of(run).Points;
    return run.Backward ? Heading(points.back(), points[points.size() - 2]) : Heading(points[0], points[1]);
  }

  glm::vec3 EndHeading(Run run) const {
    const auto& points = Of(run).Points;
    return run.Backward ? Heading(points[1], points[0]) : Heading(points[points.size() - 2], points.back());
  }

  // Sums straight chords between points. This serves as search cost only; the trip legs are
  // measured on the splines.
  float Length(Run run) const {
    const auto& points = Of(run).Points;
    float length = 0;
    for (std::size_t index = 1; index < points.size(); ++index) {
      length += glm::distance(points[index - 1], points[index]);
    }
    return length;
  }

  // Whether trains may run the stretch this way, and go on from one run onto the next: never back the way they came,
  // no sharper than they turn, and straight on over a crossing.
  bool Runnable(Run run) const { return !run.Backward || !Of(run).OneWay; }
  bool Follows(Run current, Run next) const {
    const bool reverses = next.Stretch == current.Stretch && next.Backward != current.Backward;
    // The cosine limit lets a 60 degree turn through (0.5) and refuses one of 75 degrees (about
    // 0.26).
    return !reverses && Runnable(next) && StartNode(next) == EndNode(current) &&
           glm::dot(EndHeading(current), StartHeading(next)) > SharpestTurn &&
           (!network.IsCrossing(EndNode(current)) || Of(next).Line == Of(current).Line);
  }

  int Count() const { return static_cast<int>(network.Stretches().size()) * 2; }
  // Even indices run forward and odd ones backward: 5 is stretch 2 backward, and IndexOf gives 2 *
  // 2 + 1 = 5 again.
  static Run At(int index) { return {index / 2, index % 2 == 1}; }
  static int IndexOf(Run run) { return run.Stretch * 2 + (run.Backward ? 1 : 0); }

 private:
  const TrackNetwork::Stretch& Of(Run run) const { return network.Stretches()[static_cast<std::size_t>(run.Stretch)]; }

  const TrackNetwork& network;
};

// The shortest way from a node, leaving it along a heading, to a run that `isGoal` accepts, turning no sharper than
// a train can. Stretches that `avoid` names are not used.
std::vector<Run> ShortestWay(const TrackNetwork& network, int fromNode, glm::vec3 heading,
                             const std::function<bool(Run)>& isGoal, const std::vector<bool>& avoid) {
  // Dijkstra over runs instead of nodes, because where a train may go next depends on the heading
  // it arrives with, not just on the node.
  const Runs runs(network);
  const int count = runs.Count();
  std::vector<float> cost(static_cast<std::size_t>(count), std::numeric_limits<float>::max());
  std::vector<int> previous(static_cast<std::size_t>(count), -1);
  std::vector<bool> done(static_cast<std::size_t>(count), false);
  for (int index = 0; index < count; ++index) {
    const Run run = Runs::At(index);
    // The first runs have no run before them for Follows to check, so the given heading takes its
    // place.
    if (!avoid[static_cast<std::size_t>(run.Stretch)] && runs.Runnable(run) && runs.StartNode(run) == fromNode &&
        glm::dot(heading, runs.StartHeading(run)) > SharpestTurn) {
      cost[static_cast<std::size_t>(index)] = runs.Length(run);
    }
  }
  while (true) {
    int best = -1;
    for (int index = 0; index < count; ++index) {
      const auto at = static_cast<std::size_t>(index);
      if (!done[at] && cost[at] < std::numeric_limits<float>::max() &&
          (best < 0 || cost[at] < cost[static_cast<std::size_t>(best)])) {
        best = index;
      }
    }
    // An empty way means that no goal can be reached; a way that is found holds at least the goal
    // run.
    if (best < 0) {
      return {};
    }
    done[static_cast<std::size_t>(best)] = true;
    const Run current = Runs::At(best);
    // Tested when a run is settled, not when it is first reached, since a cheaper way to it could
    // still turn up until then.
    if (isGoal(current)) {
      std::vector<Run> way;
      for (int step = best; step >= 0; step = previous[static_cast<std::size_t>(step)]) {
        way.push_back(Runs::At(step));
      }
      std::ranges::reverse(way);
      return way;
    }
    for (int index = 0; index < count; ++index) {
      const Run next = Runs::At(index);
      const auto at = static_cast<std::size_t>(index);
      if (done[at] || avoid[static_cast<std::size_t>(next.Stretch)] || !runs.Follows(current, next)) {
        continue;
      }
      // With 40 to the current run and 25 for the next, 65 replaces a stored 80 and the chain is
      // relinked through the current run.
      const float through = cost[static_cast<std::size_t>(best)] + runs.Length(next);
      if (through < cost[at]) {
        cost[at] = through;
        previous[at] = best;
      }
    }
  }
}

}  // namespace

MapRails::MapRails(const MapDescription& map) : network(LayTrack(map)) {
  const auto fail = [&](std::string_view what) { throw DescriptionError(fmt::format("{}: {}", map.Name, what)); };
  const Runs runs(network);
  std::vector<bool> depotStretches(network.Stretches().size(), false);

  for (const MapTrack& track : map.Track) {
    if (!track.Name.starts_with(DepotRailPrefix)) {
      continue;
    }
    Route route{.Name = track.Name, .Key = track.Name};
    for (const int stretch : network.StretchesOf(track.Name)) {
      // Marked so that the searches below never run through a depot rail; their ways end where the
      // rails begin.
      depotStretches[static_cast<std::size_t>(stretch)] = true;
      route.Splines.push_back(network.SplineOf(stretch, false));
    }
    // The slot counts depot tracks from 0 in the order the map lists them; the digits in the name
    // are not read.
    const auto slot = static_cast<int>(depotRails.size());
    depotRails.push_back({.SlotIndex = slot, .StartingSpline = route.Splines.back()});
    // The route is moved away only after its last spline has been read for the starting spline
    // above.
    depotRails.back().RouteIndex = routes.AddRoute(std::move(route));
  }
  if (depotRails.empty()) {
    fail("the depot has no rails: name its track \"DepotSlot1\" and on");
  }

  // The first depot rail stands for them all: every way below starts at its throat end and
  // finishes at its far end, so the other rails need to share those ends.
  const std::vector<int> firstRail = network.StretchesOf(routes.RouteAt(depotRails[0].RouteIndex)->Name);
  const Run outOfDepot{firstRail.back(), false};
  const Run intoDepot{firstRail.front(), false};
  const int throat = runs.EndNode(outOfDepot);
  const glm::vec3 leaving = runs.EndHeading(outOfDepot);
  const int farSide = runs.StartNode(intoDepot);
  const glm::vec3 entering = runs.StartHeading(intoDepot);

  const auto splinesOf = [&](const std::vector<Run>& way) {
    std::vector<std::shared_ptr<Spline>> splines;
    for (const Run run : way) {
      splines.push_back(network.SplineOf(run.Stretch, run.Backward));
    }
    return splines;
  };
  // Depot stretches are kept out of the search, so Follows never sees the final turn onto the
  // rail; it is checked here.
  const auto intoTheDepot = [&](Run run) {
    return runs.EndNode(run) == farSide && glm::dot(runs.EndHeading(run), entering) > SharpestTurn;
  };

  const std::vector<Run> home = ShortestWay(network, throat, leaving, intoTheDepot, depotStretches);
  if (home.empty()) {
    fail("no track leads from the depot's throat round into its rails from their far side");
  }
  // The depot takes index 0 with empty legs, which keeps the three vectors aligned. LegsTo relies
  // on this place.
  reached.emplace_back(DepotRoute);
  legs.emplace_back();
  reachedRoutes.push_back(
      routes.AddRoute({.Name = std::string(DepotRoute), .Key = std::string(DepotRoute), .Splines = splinesOf(home)}));

  for (const MapSpawn& spawn : map.Spawns) {
    // Matches the name that LayTrack gives a loop wrapped round a spawn.
    const std::vector<int> loop = network.StretchesOf(spawn.Name + "Loop");
    if (loop.empty()) {
      continue;
    }
    // Any stretch of the loop is a goal, so the way out ends with the first one settled and the
    // way back sets off from its end.
    const auto isLoop = [&](Run run) { return std::ranges::find(loop, run.Stretch) != loop.end(); };
    const std::vector<Run> out = ShortestWay(network, throat, leaving, isLoop, depotStretches);
    if (out.empty()) {
      // Track that a destination lays for show, such as a farm's siding, need not be reachable.
      continue;
    }
    const std::vector<Run> back =
        ShortestWay(network, runs.EndNode(out.back()), runs.EndHeading(out.back()), intoTheDepot, depotStretches);
    if (back.empty()) {
      fail(fmt::format("no track leads from \"{}\" back into the depot", spawn.Name));
    }
    Route route{.Name = spawn.Name, .Key = spawn.Name, .Splines = splinesOf(out)};
    TripLegs parts;
    // The last spline is the loop: of five, the first four count as Out. This has to be measured
    // before the way back is appended.
    for (std::size_t index = 0; index + 1 < route.Splines.size(); ++index) {
      parts.Out += route.Splines[index]->Length();
    }
    parts.Loop = route.Splines.back()->Length();
    for (auto& spline : splinesOf(back)) {
      parts.Back += spline->Length();
      route.Splines.push_back(std::move(spline));
    }
    legs.push_back(parts);
    reached.push_back(spawn.Name);
    reachedRoutes.push_back(routes.AddRoute(std::move(route)));
  }
}

int MapRails::RouteTo(std::string_view spawn) const {
  const auto found = std::ranges::find(reached, spawn);
  return found == reached.end() ? -1 : reachedRoutes[static_cast<std::size_t>(found - reached.begin())];
}

const TripLegs* MapRails::LegsTo(std::string_view spawn) const {
  const auto found = std::ranges::find(reached, spawn);
  // The first entry is the depot's, which has no legs to give.
  if (found == reached.end() || found == reached.begin()) {
    return nullptr;
  }
  return &legs[static_cast<std::size_t>(found - reached.begin())];
}

std::vector<std::string> MapRails::BindDestinations(std::span<const SpawnDefinition> spawns,
                                                    std::span<const ConstructionDefinition> sites) {
  std::vector<std::string> missing;
  for (const SpawnDefinition& spawn : spawns) {
    const int route = RouteTo(spawn.Name);
    // A name is reported once for each definition that lacks a route, so it can appear more than
    // once.
    if (route < 0) {
      missing.push_back(spawn.Name);
      continue;
    }
    routes.BindDestination(spawn.Type, spawn.Selection.DefinitionId, {route});
    if (spawn.Type != "Construction") {
      continue;
    }
    const auto site = std::ranges::find(sites, spawn.Selection.DefinitionId, &ConstructionDefinition::Id);
    // A site that is not in the list, or whose completed definition has no id, no type or the type
    // "Zone", adds no second binding and is not reported as missing.
    if (site != sites.end() && site->CompletedDefinition.DefinitionId != 0 &&
        site->CompletedDefinition.Type != "Zone" && !site->CompletedDefinition.Type.empty()) {
      routes.BindDestination(site->CompletedDefinition.Type, site->CompletedDefinition.DefinitionId, {route});
    }
  }
  return missing;
}

void MapRails::BindEventQuests(std::span<const LiveOpsEventDefinition> events) {
  // Routes are gathered over all events first, so that each quest is bound once with its whole
  // list.
  std::map<Id, std::vector<int>> questRoutes;
  for (const LiveOpsEventDefinition& event : events) {
    for (const LiveOpsEventPinQuestChance& pin : event.PinQuestChances) {
      for (const LiveOpsEventPinOptionDefinition& option : event.PinOptions) {
        // A pin option with another key and a spawn without a route both end up as -1 and are
        // skipped.
        const int route = option.Key == pin.PinKey ? RouteTo(option.Spawn) : -1;
        if (route < 0) {
          continue;
        }
        for (const QuestChance& chance : pin.QuestChances) {
          std::vector<int>& bound = questRoutes[chance.QuestDefinition.DefinitionId];
          // Several pins or events can lead a quest to the same route; it is kept once, in the
          // order found.
          if (std::ranges::find(bound, route) == bound.end()) {
            bound.push_back(route);
          }
        }
      }
    }
  }
  for (auto& [quest, bound] : questRoutes) {
    routes.BindDestination(std::string(LiveOpsEventQuest::DestinationType), quest, std::move(bound));
  }
}

}  // namespace Tavrin::Lumex
