/*
 * Answers the player's trade requests by checking the destination, train and definitions, then
 * moving goods through the stock and trips through the shared assignment helpers. Sending a train
 * takes the price and books warehouse room for the reward; claiming later grants that reward
 * without booking again, so the two halves must stay in step. Changed records are saved before
 * their analytics event is sent.
 */
#include "server/trade/trade_destination_service.h"

#include "model/level/level_helper.h"
#include "server/assignment/releasable_trips.h"

namespace Tavrin::Lumex {

// Ties each action id to its method; an action added to the service needs its own line here.
TradeDestinationService::TradeDestinationService(TradeDestinationServiceParts parts) : parts(parts) {
  Register(TradeDestinationActions::LoadTradeDestinations, &TradeDestinationService::LoadTradeDestinations);
  Register(TradeDestinationActions::CreateAssignment, &TradeDestinationService::CreateAssignment);
  Register(TradeDestinationActions::ClaimAssignment, &TradeDestinationService::ClaimAssignment);
  Register(TradeDestinationActions::ClaimAllAssignments, &TradeDestinationService::ClaimAllAssignments);
  Register(TradeDestinationActions::Unlock, &TradeDestinationService::Unlock);
}

LoadTradeDestinationsResult TradeDestinationService::LoadTradeDestinations(
    Session& session, const LoadTradeDestinationsRequest& /*request*/) {
  LoadTradeDestinationsResult result;
  result.TradeDestinations = parts.Destinations.GetByMapId(session.ActiveMapId);
  return result;
}

// A destination that exists on another map gets the same refusal as one that does not exist,
// because the lookup goes through FindOnActiveMap.
DataResult<TradeDestinationService::Located> TradeDestinationService::Locate(const Session& session,
                                                                             Id destinationId) const {
  return WithDefinition<Located>(
      FindOnActiveMap(session, destinationId), destinationId, parts.Definitions, &TradeDestination::DefinitionId,
      {.NotFound = TradeTexts::DestinationNotFound, .NoDefinition = TradeTexts::DefinitionNotFound});
}

// Works in three stages: find and test everything, build the trip on copies, then pay and store.
// Nothing of the destination, train or warehouse is written until the payment has succeeded.
TradeDestinationCreateAssignmentResult TradeDestinationService::CreateAssignment(
    Context& context, const TradeDestinationCreateAssignmentRequest& request) {
  using Answer = TradeDestinationCreateAssignmentResult;
  constexpr std::string_view Action = "CreateAssignment";
  Session& session = context.Session;
  // One reading of the clock serves both the busy test and the start of the trip, so the two
  // cannot disagree.
  const DateTime now = parts.Clock.UtcNow();
  const auto located = Locate(session, request.TradeDestinationId);
  if (located.HasError()) {
    return Refuse<Answer>(logger, Action, located.Error());
  }
  const auto& [destination, definition] = located.Data();
  const auto train = FindOwned(parts.Trains, request.TrainId, session.UserId);
  if (!train) {
    return Refuse<Answer>(logger, Action, TrainCantBeFound(request.TrainId));
  }
  // Answered directly, without passing through the logger as the refusals around it do.
  if (train->HasActiveAssignment(now)) {
    return Answer(TrainAlreadyAssigned(train->Id));
  }
  const auto warehouse = parts.Warehouses.GetWarehouse(session);
  if (warehouse.HasError()) {
    return Refuse<Answer>(logger, Action, warehouse.Error());
  }
  const StarLevelDefinition* starLevel = StarLevelOf(*train, parts.Definitions);
  const TrainDefinition* trainDefinition = parts.Definitions.Find(train->Definition);
  // The star level gives the cargo and time multiplier and the train definition names the
  // statistic to raise, so both are needed before anything is paid.
  if (starLevel == nullptr || trainDefinition == nullptr) {
    return Refuse<Answer>(logger, Action, LevelDoesNotExist(train->StarLevel));
  }
  const TradeDefinition& trade = definition->Trade;
  const CurrencyDefinition* rewardCurrency = CurrencyOf(trade.TradeReward.DefinitionId());
  if (rewardCurrency == nullptr) {
    return Refuse<Answer>(logger, Action, TradeTexts::CurrencyDefinitionMissing(trade.TradeReward.DefinitionId()));
  }
  // Null means the player has no record of that currency, which the calculation can tell apart
  // from a balance of 0.
  const auto balanceOf = [&](Id currencyId) -> const std::int32_t* {
    const auto balance = parts.Currencies.GetCurrencyByDefinition(session.UserId, currencyId);
    return balance ? &balance->Amount : nullptr;
  };
  const TradeMultiplier multiplier =
      CalculateRewardMultiplier(starLevel->Cargo, trade, rewardCurrency->Type == CurrencyType::Currency, balanceOf);
  if (multiplier.HasError()) {
    return Refuse<Answer>(logger, Action, multiplier.Error);
  }
  // Price and reward are both built from this one number, so they always scale together; the
  // answer reports it as well.
  const std::int32_t steps = multiplier.Multiplier;
  const Price price = ScaledPrice(trade, steps);
  RewardTable reward = CreateTradeReward(trade, steps);

  // The room test and the payment come before the trip is stored, so that a refused trade leaves nothing to claim.
  // Only resources take room: those paid free theirs, those the trip brings back book theirs now.
  const auto definitionOf = [&](Id id) { return CurrencyOf(id); };
  // Paying 30 units of one resource for 50 of another gives released 30 and added 50. A side that
  // holds no resources counts 0.
  const std::int64_t released = ResourceUnits(price, definitionOf);
  const std::int64_t added = ResourceUnits(CurrencyGrantOf(reward), definitionOf);
  if (!HasEnoughSpaceForTrade(*warehouse.Data(), released, added, parts.Warehouses.CapacityBonus(session))) {
    return Refuse<Answer>(logger, Action, TradeTexts::FullWarehouse(destination->MapId));
  }
  if (Result check = parts.Stock.CanPay(session, price); check.HasError()) {
    return Refuse<Answer>(logger, Action, check.Error);
  }
  const TripPace pace{.TimeMultiplier = starLevel->GetTimeMultiplier(),
                      .SpeedMultiplier = parts.Settings.GetTrainSpeedMultiplier(session)};
  // The trip is built on copies of the destination's trips and of the train, so a refusal by
  // CreateAssignment or by the payment leaves the stored ones as they were.
  Assignments trips = destination->Assignment;
  Train sent = *train;
  CreateAssignmentResult created =
      Lumex::CreateAssignment({destination->Id, TradeDestination::DestinationType, trips}, sent, definition->Times(),
                              pace, std::move(reward), true, now);
  if (created.HasError()) {
    return Refuse<Answer>(logger, Action, created.Error);
  }
  // The last step that can refuse. It follows the building of the trip, so a player never pays for
  // a trip that could not be made.
  if (Result paid = parts.Stock.Pay(context, price); paid.HasError()) {
    return Refuse<Answer>(logger, Action, paid.Error);
  }

  destination->Assignment = std::move(trips);
  *train = std::move(sent);
  // Books only the incoming units. ClaimAssignment and ClaimAllAssignments rely on this booking,
  // so it must cover the same reward that the trip carries.
  ReserveCapacity(*warehouse.Data(), added);
  parts.Destinations.Save();
  parts.Trains.Save();
  parts.Warehouses.Save();
  // Counts one departure per trade, whatever the number of steps: a trade of 5 steps still adds 1.
  parts.Statistics.UpdateStatistic(context, trainDefinition->SendTrainStatistic.DefinitionId, 1);
  CreateTradeAssignmentAnalyticsEvent event;
  event.TradeDestinationId = destination->Id;
  event.TrainId = train->Id;
  parts.Analytics.Send(std::move(event));

  Answer result;
  result.Assignment = std::move(*created.Assignment);
  result.Multiplier = steps;
  return result;
}

// Starts from the train and follows its AssigneeData to the destination, so the request needs only
// a train id. The destination is fetched by id without comparing its map to the active one, unlike
// in Locate.
TradeDestinationClaimAssignmentResult TradeDestinationService::ClaimAssignment(
    Context& context, const TradeDestinationClaimAssignmentRequest& request) {
  using Answer = TradeDestinationClaimAssignmentResult;
  constexpr std::string_view Action = "ClaimAssignment";
  const auto train = FindOwned(parts.Trains, request.TrainId, context.Session.UserId);
  if (!train) {
    return Refuse<Answer>(logger, Action, TrainCantBeFound(request.TrainId));
  }
  if (!train->AssigneeData) {
    return Refuse<Answer>(logger, Action, TradeTexts::NoAssigneeData(request.TrainId));
  }
  // DestinationId can be looked up in this table only when the type matches, since another kind of
  // destination may use the same number.
  if (train->AssigneeData->DestinationType != TradeDestination::DestinationType) {
    return Refuse<Answer>(logger, Action, TradeTexts::NoTradeTrip(request.TrainId));
  }
  const auto destination = parts.Destinations.Get(train->AssigneeData->DestinationId);
  if (!destination) {
    return Refuse<Answer>(logger, Action, TradeTexts::DestinationNotFound(train->AssigneeData->DestinationId));
  }
  const auto* definition = parts.Definitions.Find<TradeDestinationDefinition>(destination->DefinitionId);
  if (definition == nullptr) {
    return Refuse<Answer>(logger, Action, TradeTexts::ClaimDefinitionNotFound(destination->DefinitionId));
  }
  const TripDestination trips = TripsOf(*destination);
  if (Result check = PreReleaseAssignmentCheck(trips, *train, parts.Clock.UtcNow()); check.HasError()) {
    return Refuse<Answer>(logger, Action, check.Error);
  }
  // The train says where it was sent, but the reward lies in the destination's own trip, so both
  // sides must know of the trip.
  const Assignment* trip = FindTripOf(trips, *train);
  if (trip == nullptr) {
    return Refuse<Answer>(logger, Action, TradeTexts::NoTradeTrip(request.TrainId));
  }
  // A copy, because ReleaseAssignment ends the trip this comes from while the answer still needs
  // the table.
  RewardTable reward = trip->RewardTable;
  // The room of resources was booked when the train left, so the grant goes past the ledger.
  const Price grant = CurrencyGrantOf(reward, definition->Trade.TradeReward.StatisticDefinitionIds);
  // Granting comes before the release, so a refused grant leaves the trip in place to be claimed
  // again.
  if (Result granted = parts.Stock.Teller().Add(context, grant); granted.HasError()) {
    return Refuse<Answer>(logger, Action, granted.Error);
  }
  ReleaseAssignment(trips, *train);
  parts.Destinations.Save();
  parts.Trains.Save();
  ClaimTradeAssignmentAnalyticsEvent event;
  event.TradeDestinationId = destination->Id;
  event.TrainId = train->Id;
  parts.Analytics.Send(std::move(event));

  Answer result;
  result.TradeDestination = destination;
  result.Train = train;
  result.RewardTable = std::move(reward);
  result.TrainId = train->Id;
  return result;
}

// Gathers the rewards of the finished trips to one destination into a single grant, considering
// the trains of the active map, independent ones included. With no finished trip the grant is
// built from an empty table and the list of trains stays empty.
TradeDestinationClaimAllAssignmentsResult TradeDestinationService::ClaimAllAssignments(
    Context& context, const TradeDestinationClaimAllAssignmentsRequest& request) {
  using Answer = TradeDestinationClaimAllAssignmentsResult;
  constexpr std::string_view Action = "ClaimAllAssignments";
  Session& session = context.Session;
  const auto located = Locate(session, request.TradeDestinationId);
  if (located.HasError()) {
    return Refuse<Answer>(logger, Action, located.Error());
  }
  const auto& [destination, definition] = located.Data();
  const auto mapTrains =
      parts.Trains.GetTrainsByMapId(session.UserId, session.ActiveMapId, IndependentTrains::Included);
  const TripDestination trips = TripsOf(*destination);
  std::vector<std::shared_ptr<Train>> chosen;
  RewardTable total;
  // Only collects: trips ending with 40 and 60 of a currency put both rewards in one table, and no
  // trip is released while the list is being read.
  for (const ReleasableTrip& ended : ReleasableTrips(trips, mapTrains, parts.Clock.UtcNow(), logger, Action)) {
    chosen.push_back(ended.Train);
    total.AddRange(ended.Trip->RewardTable);
  }
  const Price grant = CurrencyGrantOf(total, definition->Trade.TradeReward.StatisticDefinitionIds);
  // One grant for all the trips means that a refusal releases none of them.
  if (Result granted = parts.Stock.Teller().Add(context, grant); granted.HasError()) {
    return Refuse<Answer>(logger, Action, granted.Error);
  }
  for (const auto& train : chosen) {
    ReleaseAssignment(trips, *train);
  }
  parts.Destinations.Save();
  parts.Trains.Save();
  ClaimTradeAssignmentAnalyticsEvent event;
  event.TradeDestinationId = destination->Id;
  // The event covers the whole destination, so it carries 0 in place of one train's id.
  event.TrainId = 0;
  parts.Analytics.Send(std::move(event));

  Answer result;
  result.TradeDestination = destination;
  result.Trains = std::move(chosen);
  result.RewardTable = std::move(total);
  return result;
}

// Finds the destination without Locate, so an already unlocked one is refused before its
// definition is looked up.
TradeDestinationUnlockResult TradeDestinationService::Unlock(Context& context,
                                                             const TradeDestinationUnlockRequest& request) {
  using Answer = TradeDestinationUnlockResult;
  const auto destination = FindOnActiveMap(context.Session, request.TradeDestinationId);
  if (!destination) {
    return Answer(TradeTexts::DestinationNotFound(request.TradeDestinationId));
  }
  // Tested ahead of the payment, so that repeating the request does not charge the price twice.
  if (destination->Unlocked) {
    return Answer(TradeTexts::AlreadyUnlocked(request.TradeDestinationId));
  }
  const auto* definition = parts.Definitions.Find<TradeDestinationDefinition>(destination->DefinitionId);
  if (definition == nullptr) {
    return Answer(TradeTexts::DefinitionNotFound(destination->DefinitionId));
  }
  if (Result paid = parts.Stock.Pay(context, definition->UnlockPrice); paid.HasError()) {
    return Answer(paid.Error);
  }
  // Set only once the payment has gone through; a player short of the price keeps a locked
  // destination.
  destination->Unlocked = true;
  parts.Destinations.Save();
  UnlockTradeDestinationAnalyticsEvent event;
  event.TradeDestinationId = destination->Id;
  parts.Analytics.Send(std::move(event));
  return {};
}

}  // namespace Tavrin::Lumex
