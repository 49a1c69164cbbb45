#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/types/id.h"
#include "engine/rail/spline.h"

namespace Tavrin {

// Splines that a train runs along one after another.
struct Route {
  std::string Name;
  std::string Key;
  std::vector<std::shared_ptr<Spline>> Splines;

  float Length() const;
  bool IsEmpty() const { return Splines.empty(); }

  // Where each spline begins, as a share of the route's length.
  std::vector<float> NormalisedPoints() const;

  // Where along the route the first appearance of the spline begins; negative when the route does not pass it.
  float StartOf(const Spline& spline) const;
};

// This route's splines followed by the next one's, under the next one's name and key.
Route JoinRoutes(const Route& first, const Route& next);

// The routes of one map, and which of them lead to each destination.
class RouteManager {
 public:
  // Returns the route's index.
  int AddRoute(Route route);
  const std::vector<Route>& Routes() const { return routes; }

  // Null when there is no route of that index.
  const Route* RouteAt(int index) const;

  // Binds a destination, named by its definition kind and id, to the routes that lead there.
  void BindDestination(const std::string& kind, Id id, std::vector<int> routeIndexes);

  // Null when the kind or the id has no binding.
  const std::vector<int>* DestinationRoutes(const std::string& kind, Id id) const;

  // Every spline of every route, in route order and then spline order: a spline in two routes comes twice.
  std::vector<Spline*> AllSplines() const;

 private:
  std::vector<Route> routes;
  std::map<std::string, std::map<Id, std::vector<int>>, std::less<>> destinations;
};

}  // namespace Tavrin
