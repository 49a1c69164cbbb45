/*
 * Keeps the stock and sale window of store items and picks the cyclic offers of a day.
 * NewAvailability builds an item's state from its definition, Restock replaces that state once a
 * period has passed, CheckPurchase only reads it, and Purchased takes one unit off. The current
 * time is passed in by the caller.
 */
#include "model/store/store.h"

#include <fmt/format.h>

#include "model/store/cyclic_offer.h"

namespace Tavrin::Lumex {

std::string StoreTexts::StoreNotFound(std::string_view key) {
  return fmt::format("Store {} not found in the loaded database.", key);
}

namespace StoreRules {

bool IsLimited(const StoreItemDefinition& definition) {
  return definition.AvailabilityDefinition.LimitedCount > 0;
}

StoreItemAvailability NewAvailability(const StoreItemDefinition& definition, DateTime now) {
  const StoreAvailabilityDefinition& availability = definition.AvailabilityDefinition;
  // An unlimited item also starts at 0 remaining, so the count means something only together with
  // IsLimited.
  StoreItemAvailability result{.RemainingCount = std::max(availability.LimitedCount, 0), .WindowStart = now};
  if (availability.DurationInSeconds > 0) {
    result.EndTime = now + TimeSpan::FromSeconds(availability.DurationInSeconds);
  }
  return result;
}

bool Restock(StoreItem& item, const StoreItemDefinition& definition, DateTime now) {
  const std::int32_t restock = definition.AvailabilityDefinition.RestockInSeconds;
  if (restock <= 0) {
    return false;
  }
  const std::int64_t period = TimeSpan::FromSeconds(restock).Ticks();
  const std::int64_t elapsed = (now - item.Availability.WindowStart).Ticks();
  // A clock set back keeps the window it had.
  if (elapsed < period) {
    return false;
  }
  // The new start stays on the grid of whole periods instead of moving to now: with a period of
  // 3600 s and 9000 s elapsed, the window starts 7200 s after the old one. Dividing before
  // multiplying drops the partial period.
  const DateTime start = item.Availability.WindowStart + TimeSpan::FromTicks(elapsed / period * period);
  item.Availability = NewAvailability(definition, start);
  return true;
}

bool IsClaimed(const StoreItem& item, const StoreItemDefinition& definition) {
  return IsLimited(definition) && item.Availability.RemainingCount <= 0;
}

bool IsExpired(const StoreItem& item, DateTime now) {
  // The end itself is still on sale, although TryGetTimeLeft already gives zero then.
  return item.Availability.EndTime && now > *item.Availability.EndTime;
}

std::optional<TimeSpan> TryGetTimeLeft(const StoreItem& item, DateTime now) {
  if (!item.Availability.EndTime) {
    return std::nullopt;
  }
  return std::max(*item.Availability.EndTime - now, TimeSpan::Zero());
}

// The first failed check decides the message. Nothing is restocked here, so a due Restock must run
// beforehand to count.
std::optional<std::string> CheckPurchase(const StoreItem& item, const StoreItemDefinition& definition,
                                         StoreItemPriceType way, DateTime now) {
  if (definition.PriceType != way) {
    return std::string(StoreTexts::WrongWayToPay);
  }
  if (IsExpired(item, now)) {
    return std::string(StoreTexts::Expired);
  }
  if (IsClaimed(item, definition)) {
    return std::string(StoreTexts::SoldOut);
  }
  return std::nullopt;
}

void Purchased(StoreItem& item, const StoreItemDefinition& definition) {
  // Counts unlimited items too, and Restock does not reset it.
  ++item.PurchaseCount;
  if (IsLimited(definition)) {
    item.Availability.RemainingCount = std::max(item.Availability.RemainingCount - 1, 0);
  }
}

}  // namespace StoreRules

std::vector<const CyclicOfferDefinition*> CyclicOffersOfTheDay(
    const std::vector<std::shared_ptr<CyclicOfferDefinition>>& all, std::int32_t playerLevel, DateTime now) {
  // Shifts a weekday counted from Sunday as 0 to the authored 1 to 7, so Wednesday is 3 + 1 = 4.
  const auto today = static_cast<std::int32_t>(now.DayOfWeek()) + 1;
  std::vector<const CyclicOfferDefinition*> picked;
  for (const auto& definition : all) {
    if (definition->Order == today && definition->RequiredPlayerLevel <= playerLevel) {
      // The pointers are borrowed from the shared definitions and must not outlive them.
      picked.push_back(definition.get());
    }
  }
  return picked;
}

}  // namespace Tavrin::Lumex
