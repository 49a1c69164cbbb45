/*
 * Supplies the mine's entries for the dispatcher window, the panel under a followed train and the
 * lookup of resource producers. MineRows ties the functions here into one table, which the shared
 * screens call without knowing about mines. Card and panel both end a trip through EndMineTrip,
 * whether it is collected or sped up, and each turns the answer into its own result. Whether a
 * trip is over is worked out from the time passed in, not stored.
 */
#include "screens/mine/mine_rows.h"

#include <fmt/format.h>

#include "client/mine/mine_api.h"
#include "kernel/log/log.h"
#include "model/mine/mine.h"
#include "world/environment/destinations/mine_environment.h"

namespace Tavrin::Lumex {
namespace {

// The card turns to collect when the trip is over.
std::optional<TrainDispatcherCardData> ReadCard(const DispatcherScreenServices& services, const Train& train,
                                                DateTime now) {
  // No card comes back when TripCard has none for the train; otherwise its state is changed only
  // once the trip has ended.
  auto card = TripCard(services, train);
  if (card && card->Trip->HasAssignmentEnded(now)) {
    card->TrainState = DispatcherTrainState::Collect;
  }
  return card;
}

// Without a speed-up the claim collects a trip that has ended.
Task<DispatcherClaim> ClaimCard(DispatcherScreenServices services, Train train, std::optional<PaidBy> speedup) {
  co_return Claimed(services,
                    co_await EndMineTrip(services.Common, services.Mines, std::move(train), speedup, DispatcherTrigger),
                    ToastType::Warning);
}

// Needs a train with assignee data, which names the mine. A missing mine or definition gives no
// figures at all.
std::optional<TrainFollowInfoWidgetData> PanelFigures(const TrainFollowServices& services, const Train& train) {
  const Mine* mine = services.Destinations.Mines->Mines().Find(train.AssigneeData->DestinationId);
  const MineDefinition* definition = mine ? services.Common().Definitions->Find(mine->Definition) : nullptr;
  if (!definition) {
    // An id of 0 in this message means that the mine itself was not found, not just its
    // definition.
    Log::Error(fmt::format("Could not find mine definition with id: {}", mine ? mine->Definition.DefinitionId : 0));
    return std::nullopt;
  }
  const auto* currency = services.Common().Definitions->Find(definition->CurrencyDefinitionId);
  // A missing currency is only noted: the figures are still made, with a null currency passed on.
  if (!currency) {
    Log::Debug(
        fmt::format("Could not find currency definition with id: {}", definition->CurrencyDefinitionId.DefinitionId));
  }
  return TripFigures(services, train, currency);
}

DispatcherTrainState PanelTick(const TrainFollowServices& services, const Train& train, DateTime now,
                               DispatcherTrainState /*last*/) {
  // A train without an assignment has nothing to follow, and the check also guards the read of its
  // data below.
  if (!train.AssigneeData) {
    return DispatcherTrainState::None;
  }
  // The followed trip's own record decides whether it has ended; the train's assignee data stands
  // in when there is none.
  const Assignment* trip = FollowedTripOf(services, train);
  const bool ended = trip ? trip->HasAssignmentEnded(now) : train.AssigneeData->HasAssignmentEnded(now);
  return ended ? DispatcherTrainState::Collect : DispatcherTrainState::EnRoute;
}

// A collect without a speed-up; what flies is read from the trip before it goes. Only an accepted claim is counted as
// finished.
Task<TrainFollowClaim> ClaimPanel(TrainFollowServices services, Train train, std::optional<PaidBy> speedup) {
  const bool speedingUp = speedup.has_value();
  const EndedTrip ended = co_await EndMineTrip(services.Common(), services.Destinations.Mines, std::move(train),
                                               speedup, TrainFollowInfoConstants::Trigger);
  // A refused speed-up is shown as an error, a refused plain collect as a warning.
  ToastRefusal(services, ended.Outcome, speedingUp ? ToastType::Error : ToastType::Warning);
  co_return TrainFollowClaim{.Outcome = ended.Outcome, .Reward = ended.Reward};
}

}  // namespace

ProducerLookup MinesProducing(const MineCache& mines) {
  return FirstPlaceYielding<MineScreenOpenEvent>(mines);
}

const DestinationKindRows& MineRows() {
  // Built on the first call and shared by all later ones, so the returned reference stays valid.
  // ClaimCard and ClaimPanel each serve two entries, where the wrappers tell a collect from a
  // speed-up. The producer lookup asks for the mine api through the locator it is handed at the
  // time, so the table itself holds no services.
  static const DestinationKindRows rows =
      OfTheKind({.Type = Mine::DestinationType,
                 .Card = DispatcherCardKind{.Prefix = "TrainDispatcherCard_Mine_",
                                            .Collects = true,
                                            .LeavesOnTick = false,
                                            .StaysOnceHome = true,
                                            .Read = ReadCard,
                                            .Collect = CollectedBy(ClaimCard),
                                            .Speedup = SpedUpBy(ClaimCard)},
                 .Follows = TrainFollowKind{.DestinationName = "Mine",
                                            .FirstState = DispatcherTrainState::None,
                                            .Collects = true,
                                            .Resends = true,
                                            .Figures = PanelFigures,
                                            .Tick = PanelTick,
                                            .Speedup = FollowSpedUpBy(ClaimPanel),
                                            .Collect = FollowCollectedBy(ClaimPanel)},
                 .Produces = ResourceProducerKind{.Over = [](const CommonLocator& locator) {
                   return OverItsApi<MineApi>(locator, [](MineApi& api) { return MinesProducing(api.Mines()); });
                 }}});
  return rows;
}

}  // namespace Tavrin::Lumex
