/*
 * Ends a train's trip through the API of its destination, or sends the train to a mine again. Each
 * ending reads what it needs from its own copy of the train, awaits the server's answer, sends the
 * analytics of the finished trip on success, and reports the result as an `EndedTrip`. It leaves
 * the showing of the reward to the caller.
 */
#include "widgets/destination/trip_claims.h"

#include <algorithm>

#include "widgets/destination/destination_steps.h"
#include "widgets/train_list/trains_scroll_sub_view.h"

namespace Tavrin::Lumex {

namespace {

// A train without an assignee yields 0.
Id DestinationOf(const Train& train) {
  return train.AssigneeData ? train.AssigneeData->DestinationId : 0;
}

const Assignment* TripOf(const DestinationServices& common, const Train& train) {
  return train.AssigneeData && common.Assignments ? common.Assignments(*train.AssigneeData, train.Id) : nullptr;
}

// Turns the payment into the two analytics flags: none gives false and false, `Currency` gives
// true and false, `Video` gives true and true. `trip` is taken by value so that the trigger can be
// written into it.
void SendFinished(const DestinationServices& common, const Train& train, TripAnalytics trip, std::string trigger,
                  std::optional<PaidBy> speedup) {
  trip.Trigger = std::move(trigger);
  SendTrainFinishedAnalytics(common, train, trip, speedup.has_value(), speedup == PaidBy::Video);
}

// A delivery finished early at a destination of that definition, whose first rarity the analytics name.
template <typename Definition>
void SendDeliveryFinished(const DestinationServices& common, const Train& train, Id destinationId,
                          const Definition& definition, std::string trigger, bool seenVideo) {
  SendFinished(common, train,
               {.DestinationId = destinationId,
                .DestinationName = definition.Name,
                .Rarity = FirstRarityName(common, definition.RarityDefinitions)},
               std::move(trigger), SpeedupPayment(seenVideo));
}

}  // namespace

// Looks for room first, so a full or absent warehouse shows the toast even when the train has no
// mine to return to. The other failures return nothing silently.
std::optional<Id> MineToResendTo(const DestinationServices& common, const MineApi* mines, const Train& train) {
  const Warehouse* warehouse = common.Stock ? common.Stock->TheWarehouse().get() : nullptr;
  if (!warehouse || !HasCapacity(*warehouse, common.Stock->CapacityBonus())) {
    common.Toast(TrainScrollSubViewConstants::FullWarehouseKey, ToastType::Error);
    return std::nullopt;
  }
  // The present destination takes precedence; the previous one serves a train that has no assignee
  // now.
  const std::optional<AssigneeData>& last = train.AssigneeData ? train.AssigneeData : train.PreviousAssigneeData;
  if (!last || !mines) {
    return std::nullopt;
  }
  return last->DestinationId;
}

// `mines` must not be null, which `MineToResendTo` makes sure of when it returns an id.
Task<std::optional<MineResent>> ResendToMine(DestinationServices common, MineApi* mines, Id trainId, Id mineId) {
  const Result sent = co_await mines->CreateAssignment(trainId, mineId);
  if (sent.HasError()) {
    common.Toast(sent.Error, ToastType::Warning);
    co_return std::nullopt;
  }
  // Train and mine are looked up only after the await, so they show the state after the sending,
  // and are copied into the result. If either is gone, nothing is returned although the assignment
  // was made.
  const Train* train = common.Trains->Find(trainId);
  const Mine* mine = mines->Mines().Find(mineId);
  if (!train || !mine) {
    co_return std::nullopt;
  }
  co_return MineResent{.Train = *train, .Mine = *mine, .Definition = common.Definitions->Find(mine->Definition)};
}

PaidBy SpeedupPayment(bool seenVideo) {
  return seenVideo ? PaidBy::Video : PaidBy::Currency;
}

// The name is empty when the list has no entries or its first rarity has no definition.
std::string FirstRarityName(const DestinationServices& common,
                            const std::vector<Selection<TrainRarityDefinition>>& rarities) {
  const auto* rarity = rarities.empty() ? nullptr : common.Definitions->Find(rarities.front());
  return rarity ? rarity->Name : std::string();
}

Task<EndedTrip> EndMineTrip(DestinationServices common, MineApi* mines, Train train, std::optional<PaidBy> speedup,
                            std::string trigger) {
  // The reward and the mine's id are read before the claim, because the trip they come from may no
  // longer be found once it is claimed.
  Price reward = RewardCurrencies(TripOf(common, train));
  const Id mineId = DestinationOf(train);
  const Result claimed = co_await mines->ClaimAssignment(train.Id, speedup);
  if (claimed.HasError()) {
    co_return EndedTrip{.Outcome = claimed};
  }
  const Mine* mine = mines->Mines().Find(mineId);
  // A mine or definition that cannot be found leaves the name empty, and the event is still sent.
  const MineDefinition* definition = mine ? common.Definitions->Find(mine->Definition) : nullptr;
  SendFinished(common, train, {.DestinationId = mineId, .DestinationName = definition ? definition->Name : ""},
               std::move(trigger), speedup);
  co_return EndedTrip{.Outcome = claimed, .Reward = std::move(reward), .Finished = true};
}

Task<EndedTrip> EndRefineryTrip(DestinationServices common, RefineryApi* refineries, Train train,
                                std::optional<PaidBy> speedup, std::string trigger) {
  Price reward = RewardCurrencies(TripOf(common, train));
  const Id refineryId = DestinationOf(train);
  const Refinery* refinery = refineries->Refineries().Find(refineryId);
  // Whether the train fetches or sends decides which claim is called, so it must be known
  // beforehand. It depends on the train's id being among the refinery's `FetchAssignments`; a
  // refinery that is not found counts as sending.
  const bool fetching =
      refinery && std::ranges::find(refinery->FetchAssignments, train.Id) != refinery->FetchAssignments.end();
  const RefineryDefinition* definition = refinery ? common.Definitions->Find(refinery->Definition) : nullptr;
  // The name is copied before the await, so the event does not depend on the refinery still being
  // there. A definition named "Mill" is reported as "Mill_Fetch" or "Mill_Send".
  const std::string name = definition ? definition->Name : std::string();
  const Result claimed = fetching ? co_await refineries->ClaimFetchAssignment(train.Id, speedup)
                                  : co_await refineries->ClaimSendAssignment(train.Id, speedup);
  if (claimed.HasError()) {
    co_return EndedTrip{.Outcome = claimed};
  }
  SendFinished(common, train, {.DestinationId = refineryId, .DestinationName = name + (fetching ? "_Fetch" : "_Send")},
               std::move(trigger), speedup);
  // Only a fetching trip carries a reward; a sending one leaves it unset, which differs from an
  // empty price.
  co_return EndedTrip{
      .Outcome = claimed, .Reward = fetching ? std::optional(std::move(reward)) : std::nullopt, .Finished = true};
}

Task<EndedTrip> SpeedUpQuestStationTrip(DestinationServices common, QuestStationApi* stations, Train train,
                                        bool seenVideo, std::string trigger) {
  const Id stationId = DestinationOf(train);
  const QuestStationSpeedupAssignmentResult answer = co_await stations->SpeedupAssignment(train.Id, seenVideo);
  // An answer without an error is not enough: until it says to release the dispatcher, the trip
  // counts as unfinished and no analytics are sent.
  const bool finished = !answer.HasError() && answer.ShouldReleaseDispatcher;
  if (finished) {
    const QuestStation* station = stations->Stations().Find(stationId);
    if (const QuestStationDefinition* definition = station ? stations->Stations().DefinitionOf(*station) : nullptr) {
      SendDeliveryFinished(common, train, stationId, *definition, std::move(trigger), seenVideo);
    }
  }
  co_return EndedTrip{.Outcome = answer, .Finished = finished};
}

// Unlike at a quest station, any answer without an error finishes the trip. When the site or its
// definition is missing, only the analytics are skipped and `Finished` is still true.
Task<EndedTrip> SpeedUpConstructionTrip(DestinationServices common, ConstructionApi* sites, Train train, bool seenVideo,
                                        std::string trigger) {
  const Id siteId = DestinationOf(train);
  const ConstructionSpeedupAssignmentResult answer = co_await sites->SpeedupAssignment(train.Id, seenVideo);
  if (answer.HasError()) {
    co_return EndedTrip{.Outcome = answer};
  }
  const Construction* site = sites->GetConstruction(siteId);
  if (const ConstructionDefinition* definition = site ? sites->DefinitionOf(*site) : nullptr) {
    SendDeliveryFinished(common, train, siteId, *definition, std::move(trigger), seenVideo);
  }
  co_return EndedTrip{.Outcome = answer, .Finished = true};
}

}  // namespace Tavrin::Lumex
