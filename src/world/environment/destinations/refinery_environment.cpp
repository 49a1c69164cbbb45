/*
 * Places a refinery's building and pin with the icons of its inputs, and on each update rebuilds
 * the pin's state from the record in the cache. GetMapPinState gathers the input amounts and slot
 * flags through GetPinStateData, then adds the trip to show. An available refinery gets the same
 * kind of state with or without trains; only the trip differs.
 */
#include "world/environment/destinations/refinery_environment.h"

#include <algorithm>

namespace Tavrin::Lumex {

void RefineryEnvironmentSubSystem::LoadRecord(const Refinery& refinery, const SpawnDefinition& spawn) {
  const RefineryDefinition* definition = FindDefinitionOf(definitions, refinery.Definition, "refinery");
  if (definition == nullptr) {
    return;
  }
  std::vector<std::string> icons;
  for (const RefineryCurrencyDefinition& input : definition->RecipeSlotDefinitions) {
    const CurrencyDefinition* currency = definitions.Find(input.CurrencyDefinitionSelection);
    // A currency that is not found still adds an empty key, so the icons keep the order and number
    // of the recipe slots.
    icons.push_back(currency != nullptr ? currency->Asset2DKey.Asset2DKey : std::string());
  }
  SpawnPointComponent* point =
      Place(refinery.Id, {Refinery::DestinationType, refinery.Id}, spawn, definition->Asset3DKey, definition->Name,
            {.AssetKey = std::string(AssetKey),
             .ImageKey = definition->Asset2DKeyDefinitionPinPoint.Asset2DKey,
             .Recipes = std::move(icons)});
  if (point == nullptr) {
    return;
  }
  context.Validator->AddDestination(std::string(Refinery::DestinationType), definition->Id);
  // The mark is built from the definition's id, not the record's: definition 7 gives
  // "Refinery_7_exist".
  AttachOnboardingMark(*point, fmt::format("Refinery_{}_exist", definition->Id));
}

// The caller hands in `now`, so amounts, slots and trips are judged at the same moment.
RefineryPinStateData RefineryEnvironmentSubSystem::GetPinStateData(const Refinery& refinery,
                                                                   const RefineryDefinition& definition, DateTime now) {
  // The three lists grow together, so one index means the same input in each of them.
  std::vector<std::int32_t> required;
  std::vector<std::int32_t> capacities;
  std::vector<std::int64_t> held;
  for (const RefineryCurrencyDefinition& input : definition.RecipeSlotDefinitions) {
    required.push_back(input.Amount);
    capacities.push_back(input.Capacity);
    held.push_back(GetRefineryCurrencyAmount(refinery, input.CurrencyDefinitionSelection.DefinitionId, now));
  }
  const auto& slots = refinery.ProductionSlots;
  // Both flags can be true at once, with one slot claimable and another still running. A slot that
  // is active and claimable counts as finished only.
  const bool finished = std::ranges::any_of(slots, [now](const auto& slot) { return slot.IsClaimable(now); });
  const bool producing =
      std::ranges::any_of(slots, [now](const auto& slot) { return slot.IsActive && !slot.IsClaimable(now); });
  // The values are matched by position, and the first two lists have the same type, so swapping
  // them would still compile.
  return {std::move(required), std::move(capacities), std::move(held), finished, producing};
}

std::unique_ptr<APinState> RefineryEnvironmentSubSystem::GetMapPinState(const Refinery& refinery,
                                                                        const RefineryDefinition& definition,
                                                                        bool available, const IClock& clock) {
  if (!available) {
    return std::make_unique<HidePinState>();
  }
  const DateTime now = clock.UtcNow();
  RefineryPinStateData data = GetPinStateData(refinery, definition, now);
  const auto& trips = refinery.Assignment;
  const bool underWay =
      std::ranges::any_of(trips, [now](const auto& trip) { return !trip.second.HasAssignmentEnded(now); });
  // Covers an empty table as well as one whose trains have all arrived; equal start and end times
  // stand for no trip.
  if (!underWay) {
    return std::make_unique<TimerRefineryPinState>(
        std::move(data), PinTrip{.Start = DateTime::MinValue(), .End = DateTime::MinValue(), .LastTrain = true}, clock);
  }
  // The last to arrive; of two arriving together, the later in the table.
  const Assignment* shown = nullptr;
  // A train is under way here, so the table is not empty and `shown` is set after the loop. With
  // arrivals at 10:00, 12:00 and 12:00, `>=` leaves the third.
  for (const auto& [trainId, trip] : trips) {
    if (shown == nullptr || trip.TimerData.StopJourneyTime >= shown->TimerData.StopJourneyTime) {
      shown = &trip;
    }
  }
  return std::make_unique<TimerRefineryPinState>(
      std::move(data), PinTrip{.Start = shown->TimerData.StartJourneyTime, .End = shown->TimerData.StopJourneyTime},
      clock);
}

void RefineryEnvironmentSubSystem::Update() {
  OfferPinStates([this](Id key, SpawnPointComponent& point) -> std::unique_ptr<APinState> {
    const Refinery* refinery = cache.Find(key);
    const RefineryDefinition* definition = refinery != nullptr ? definitions.Find(refinery->Definition) : nullptr;
    if (definition == nullptr) {
      return nullptr;
    }
    // Counts the whole table, including trains that have arrived but are still listed.
    point.MapPinController().UpdateAssignmentWidget(static_cast<int>(refinery->Assignment.size()));
    return GetMapPinState(*refinery, *definition, IsAvailable(point), *context.Clock);
  });
}

}  // namespace Tavrin::Lumex
