/*
 * Reduces each train to flat points, one per car plus one for the engine, and compares the points
 * of every pair of trains until two are too close.
 */
#include "trains_apart.h"

#include <cmath>
#include <utility>
#include <vector>

#include <boost/json/serialize.hpp>
#include <gmock/gmock.h>

namespace Tavrin::Testing {
namespace {

// Where the train's cars and engine stand, seen from above.
std::vector<std::pair<double, double>> CarsOf(const JsonObject& train) {
  std::vector<std::pair<double, double>> at;
  for (const JsonValue& car : train.at("cars").as_array()) {
    // Element 1 is left out, so trains crossing at different heights still count as touching.
    at.emplace_back(car.as_array()[0].to_number<double>(), car.as_array()[2].to_number<double>());
  }
  const JsonArray& engine = train.at("at").as_array();
  at.emplace_back(engine[0].to_number<double>(), engine[2].to_number<double>());
  return at;
}

}  // namespace

void ExpectTrainsApart(const JsonArray& trains) {
  for (std::size_t one = 0; one < trains.size(); ++one) {
    // Starting after `one` takes each pair once and never a train against itself.
    for (std::size_t other = one + 1; other < trains.size(); ++other) {
      for (const auto& [x, z] : CarsOf(trains[one].as_object())) {
        for (const auto& [otherX, otherZ] : CarsOf(trains[other].as_object())) {
          // Exactly 2.5 counts too: points at (0, 0) and (1.5, 2) fail.
          if (std::hypot(x - otherX, z - otherZ) <= CarWidth) {
            ADD_FAILURE() << "two trains touch, " << std::hypot(x - otherX, z - otherZ) << " apart:\n"
                          << boost::json::serialize(trains[one]) << "\n"
                          << boost::json::serialize(trains[other]);
            // ADD_FAILURE does not leave the function, so this return ends all four loops after
            // one report.
            return;
          }
        }
      }
    }
  }
}

}  // namespace Tavrin::Testing
