/*
 * Decides whether a triggered offer is due, checking the player's level before the statistic.
 */
#include "model/store/offer.h"

namespace Tavrin::Lumex {

bool IsOfferTriggered(const TriggeredOfferDefinition& definition, std::int64_t statisticValue,
                      std::int32_t playerLevel) {
  if (playerLevel < definition.RequiredPlayerLevel) {
    return false;
  }
  // Without a statistic, the trigger value is ignored.
  return definition.TriggerStatistic.IsEmpty() || statisticValue >= definition.TriggerValue;
}

}  // namespace Tavrin::Lumex
