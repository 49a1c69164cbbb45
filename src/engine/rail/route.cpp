/*
 * Measures routes as splines laid end to end, and keeps a list of routes with the destinations
 * they serve. A route is known by its index in that list, which AddRoute returns and destinations
 * store without checking it.
 */
#include "engine/rail/route.h"

namespace Tavrin {

float Route::Length() const {
  float length = 0;
  for (const auto& spline : Splines) {
    length += spline->Length();
  }
  return length;
}

// Gives where each spline starts as a fraction of the whole: lengths 10 and 30 give 0 and 0.25.
// The end, 1, is not included.
std::vector<float> Route::NormalisedPoints() const {
  const float length = Length();
  std::vector<float> points;
  float start = 0;
  for (const auto& spline : Splines) {
    points.push_back(length > 0 ? start / length : 0);
    start += spline->Length();
  }
  return points;
}

// A spline that occurs twice gives its first start.
float Route::StartOf(const Spline& spline) const {
  float start = 0;
  for (const auto& each : Splines) {
    if (each.get() == &spline) {
      return start;
    }
    start += each->Length();
  }
  return -1;
}

// The result takes the second route's name and key and shares the splines of both.
Route JoinRoutes(const Route& first, const Route& next) {
  Route joined{next.Name, next.Key, first.Splines};
  joined.Splines.insert(joined.Splines.end(), next.Splines.begin(), next.Splines.end());
  return joined;
}

int RouteManager::AddRoute(Route route) {
  routes.push_back(std::move(route));
  return static_cast<int>(routes.size()) - 1;
}

const Route* RouteManager::RouteAt(int index) const {
  return index >= 0 && index < static_cast<int>(routes.size()) ? &routes[static_cast<std::size_t>(index)] : nullptr;
}

// Binding the same kind and id again replaces the earlier list.
void RouteManager::BindDestination(const std::string& kind, Id id, std::vector<int> routeIndexes) {
  destinations[kind][id] = std::move(routeIndexes);
}

const std::vector<int>* RouteManager::DestinationRoutes(const std::string& kind, Id id) const {
  const auto byKind = destinations.find(kind);
  if (byKind == destinations.end()) {
    return nullptr;
  }
  const auto byId = byKind->second.find(id);
  return byId == byKind->second.end() ? nullptr : &byId->second;
}

// A spline used by several routes appears once for each use.
std::vector<Spline*> RouteManager::AllSplines() const {
  std::vector<Spline*> splines;
  for (const Route& route : routes) {
    for (const auto& spline : route.Splines) {
      splines.push_back(spline.get());
    }
  }
  return splines;
}

}  // namespace Tavrin
