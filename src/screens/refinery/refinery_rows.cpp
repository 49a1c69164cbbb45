/*
 * Supplies the refinery's entries for the shared dispatcher, train-follow and resource-producer
 * screens. RefineryRows binds the local functions into one table: ReadCard, PanelFigures and
 * PanelTick read the cached refinery that a train is assigned to, while ClaimCard and ClaimPanel
 * end a trip through EndRefineryTrip. A train counts as fetching when its id is in the refinery's
 * FetchAssignments, and that decides whether an ended trip waits to be collected.
 */
#include "screens/refinery/refinery_rows.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/refinery/refinery_api.h"
#include "kernel/log/log.h"
#include "model/refinery/refinery.h"
#include "world/environment/destinations/refinery_environment.h"

namespace Tavrin::Lumex {
namespace {

// Returns nothing when the refinery is not in the cache, its definition is not found, or TripCard
// yields no card. The train must have AssigneeData, since its DestinationId is the key of the
// lookup.
std::optional<TrainDispatcherCardData> ReadCard(const DispatcherScreenServices& services, const Train& train,
                                                DateTime now) {
  RefineryCache& refineries = services.Refineries->Refineries();
  const Refinery* refinery = refineries.Find(train.AssigneeData->DestinationId);
  const RefineryDefinition* definition = refinery ? services.Common.Definitions->Find(refinery->Definition) : nullptr;
  auto card = definition ? TripCard(services, train) : std::nullopt;
  if (!card) {
    return card;
  }
  const bool fetching = std::ranges::find(refinery->FetchAssignments, train.Id) != refinery->FetchAssignments.end();
  card->Route = fetching ? RouteType::Fetching : RouteType::Sending;
  // Only an ended fetch trip is turned to Collect here; an ended delivery keeps the state that
  // TripCard gave it.
  if (fetching && card->Trip->HasAssignmentEnded(now)) {
    card->TrainState = DispatcherTrainState::Collect;
  }
  card->Product = services.Common.Definitions->Find(definition->ResultSlotDefinition.CurrencyDefinitionSelection);
  return card;
}

// Serves both the Collect and the Speedup entry of the card, with speedup saying how an early
// finish was paid for. Services and train are taken by value so that they live in the coroutine
// while the request runs.
Task<DispatcherClaim> ClaimCard(DispatcherScreenServices services, Train train, std::optional<PaidBy> speedup) {
  co_return Claimed(
      services,
      co_await EndRefineryTrip(services.Common, services.Refineries, std::move(train), speedup, DispatcherTrigger),
      ToastType::Error);
}

std::optional<TrainFollowInfoWidgetData> PanelFigures(const TrainFollowServices& services, const Train& train) {
  const Refinery* refinery = services.Destinations.Refineries->Refineries().Find(train.AssigneeData->DestinationId);
  const RefineryDefinition* definition = refinery ? services.Common().Definitions->Find(refinery->Definition) : nullptr;
  if (!definition) {
    // The logged id tells the two failures apart: 0 when the refinery itself is not in the cache,
    // otherwise the definition id that could not be resolved.
    Log::Error(fmt::format("Could not find refinery definition with id: {}",
                           refinery ? refinery->Definition.DefinitionId : 0));
    return std::nullopt;
  }
  return TripFigures(services, train,
                     services.Common().Definitions->Find(definition->ResultSlotDefinition.CurrencyDefinitionSelection));
}

// Works out the panel's state afresh on each call. An unassigned train gives None, and a refinery
// missing from the cache keeps the last state, so the panel does not change on a gap in the data.
// For a trip still running both directions give EnRoute; once it has ended, a fetch gives Collect
// and a delivery gives None.
DispatcherTrainState PanelTick(const TrainFollowServices& services, const Train& train, DateTime now,
                               DispatcherTrainState last) {
  if (!train.AssigneeData) {
    return DispatcherTrainState::None;
  }
  const Refinery* refinery = services.Destinations.Refineries->Refineries().Find(train.AssigneeData->DestinationId);
  if (!refinery) {
    return last;
  }
  const Assignment* trip = refinery->Assignment.Find(train.Id);
  // A train with no trip record counts as ended, so a train still listed in FetchAssignments
  // without one shows as ready to collect.
  const bool ended = trip == nullptr || trip->HasAssignmentEnded(now);
  if (std::ranges::find(refinery->FetchAssignments, train.Id) != refinery->FetchAssignments.end()) {
    return ended ? DispatcherTrainState::Collect : DispatcherTrainState::EnRoute;
  }
  if (std::ranges::find(refinery->SendAssignments, train.Id) != refinery->SendAssignments.end()) {
    return ended ? DispatcherTrainState::None : DispatcherTrainState::EnRoute;
  }
  return DispatcherTrainState::None;
}

// A fetch train's load flies; a delivery's stays at the refinery, so nothing flies for it.
Task<TrainFollowClaim> ClaimPanel(TrainFollowServices services, Train train, std::optional<PaidBy> speedup) {
  const EndedTrip ended = co_await EndRefineryTrip(services.Common(), services.Destinations.Refineries,
                                                   std::move(train), speedup, TrainFollowInfoConstants::Trigger);
  // The outcome is returned to the panel after this call as well, so a refusal reaches both the
  // toast and the caller.
  ToastRefusal(services, ended.Outcome, ToastType::Error);
  co_return TrainFollowClaim{.Outcome = ended.Outcome, .Reward = ended.Reward};
}

}  // namespace

ProducerLookup RefineriesProducing(const RefineryCache& refineries) {
  return FirstPlaceYielding<RefineryScreenOpenEvent>(refineries);
}

// The table is built on the first call and kept for the rest of the program, so callers may hold
// the reference. ClaimCard and ClaimPanel each fill two entries, which keeps collecting and
// speeding up on one path per screen.
const DestinationKindRows& RefineryRows() {
  static const DestinationKindRows rows =
      OfTheKind({.Type = Refinery::DestinationType,
                 .Card = DispatcherCardKind{.Prefix = "TrainDispatcherCard_Refinery_",
                                            .Collects = true,
                                            .Read = ReadCard,
                                            .Collect = CollectedBy(ClaimCard),
                                            .Speedup = SpedUpBy(ClaimCard)},
                 .Follows = TrainFollowKind{.DestinationName = "Refinery",
                                            .Collects = true,
                                            .Figures = PanelFigures,
                                            .Tick = PanelTick,
                                            .Speedup = FollowSpedUpBy(ClaimPanel),
                                            .Collect = FollowCollectedBy(ClaimPanel)},
                 .Produces = ResourceProducerKind{.Over = [](const CommonLocator& locator) {
                   return OverItsApi<RefineryApi>(
                       locator, [](RefineryApi& api) { return RefineriesProducing(api.Refineries()); });
                 }}});
  return rows;
}

}  // namespace Tavrin::Lumex
