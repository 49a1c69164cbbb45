#include <cmath>

#include "model/assignment/assignment.h"
#include "model/common/bounded.h"

namespace Tavrin::Lumex {

SpeedupResult GetSpeedupPrice(double secondsLeft) {
  constexpr double UnitsPerSecond = 0.0333;
  const double units = std::ceil(secondsLeft * UnitsPerSecond);
  // A finish already passed costs nothing rather than paying the player; a time beyond counting costs the most.
  return {.CurrencyDefinitionId = SpeedupCurrencyId, .Amount = units > 0 ? ClampToInt32(units) : 0};
}

SpeedupResult GetSpeedupPrice(const AssignmentTimerData& timer, DateTime now) {
  return GetSpeedupPrice((timer.StopJourneyTime - now).TotalSeconds());
}

SpeedupResult GetSpeedupPriceUntil(DateTime finish, DateTime now) {
  return GetSpeedupPrice(static_cast<float>((finish - now).TotalSeconds()));
}

Price SpeedupCost(const SpeedupResult& price) {
  return price.Amount > 0 ? Price{MakeTransaction(price.CurrencyDefinitionId, price.Amount)} : Price{};
}

}  // namespace Tavrin::Lumex
