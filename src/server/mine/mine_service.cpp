/*
 * Runs the mines of the active continent: stock builds up over time, trains carry it off, and the
 * player claims what they were sent for. CreateAssignment turns stock into a reward kept on the
 * trip; three claim handlers later grant that reward, release the train from the mine and free its
 * dispatcher. Stock is brought up to date when a handler settles or refills it, using the row of
 * the mine's current level. Handlers edit the shared records in place and write the tables with
 * Save.
 */
#include "server/mine/mine_service.h"

#include "model/currency/currency_analytics.h"
#include "model/level/level_helper.h"
#include "model/mine/mine_analytics.h"
#include "server/assignment/early_finish.h"
#include "server/assignment/releasable_trips.h"
#include "server/assignment/trip_train.h"

namespace Tavrin::Lumex {

namespace {

// The statistic "MinesUpgraded", raised by one at each upgrade: the achievements and personal quests of building
// follow it.
constexpr Id MinesUpgradedStatistic = 10;

}  // namespace

// A trip at a mine that an action is about to claim.
struct MineService::Claim {
  std::shared_ptr<Train> Train;
  std::shared_ptr<Mine> Mine;
  const MineDefinition* Definition = nullptr;
  // A copy taken from the trip before the release, so that the grant and the answer do not depend
  // on the trip record afterwards.
  RewardTable Reward;
};

// The train helper is built from the same parts, so sending a train and claiming it work on the
// same tables.
MineService::MineService(MineServiceParts parts) : parts(parts), trains(parts) {
  Register(MineActions::LoadMines, &MineService::LoadMines);
  Register(MineActions::CreateAssignment, &MineService::CreateAssignment);
  Register(MineActions::ClaimAssignment, &MineService::ClaimAssignment);
  Register(MineActions::ClaimAllAssignments, &MineService::ClaimAllAssignments);
  Register(MineActions::Unlock, &MineService::Unlock);
  Register(MineActions::ClaimAllTrainsAssignments, &MineService::ClaimAllTrainsAssignments);
  Register(MineActions::Upgrade, &MineService::Upgrade);
  Register(MineActions::Replenish, &MineService::Replenish);
}

std::shared_ptr<Mine> MineService::FindMine(const Session& session, Id mineId) const {
  return FindOnContinent(parts.Mines, mineId, session.ActiveContinentId);
}

DataResult<MineService::Located> MineService::Locate(const Session& session, Id mineId) const {
  return WithDefinition<Located>(
      FindMine(session, mineId), mineId, parts.Definitions, &Mine::Definition,
      {.NotFound = MineTexts::MineNotFound, .NoDefinition = MineTexts::MineDefinitionNotFound});
}

// Records go out as stored. No settling happens here, so LastAmount can lag behind what a mine has
// produced by now; nothing is changed, so nothing is saved.
LoadMinesResult MineService::LoadMines(Session& session, const LoadMinesRequest& /*request*/) {
  LoadMinesResult result;
  result.Mines = parts.Mines.GetByContinentId(session.ActiveContinentId);
  return result;
}

// Works in two halves. Down to the cargo, the mine, train, stock and warehouse are only tested;
// after that the train is dispatched, warehouse room is reserved and the stock drops. A new test
// belongs in the first half, since a refusal after Dispatch would leave a train under way without
// its cargo accounted for.
MineCreateAssignmentResult MineService::CreateAssignment(Context& context, const MineCreateAssignmentRequest& request) {
  using Answer = MineCreateAssignmentResult;
  constexpr std::string_view Action = "CreateAssignment";
  Session& session = context.Session;
  const auto located = Locate(session, request.MineId);
  if (located.HasError()) {
    return Refuse<Answer>(logger, Action, located.Error());
  }
  const auto& [mine, definition] = located.Data();
  auto found = trains.PrepareTrain(session, request.TrainId);
  if (found.HasError()) {
    return Refuse<Answer>(logger, Action, found.Error());
  }
  DeliverySend& send = found.Data();
  const MineLevelDefinition* level = definition->LevelRow(mine->Level);
  if (level == nullptr) {
    return Refuse<Answer>(logger, Action, LevelDoesNotExist(mine->Level));
  }
  // Settled on a copy: production up to now must be counted to know whether there is anything to
  // load, yet a refusal below must leave the stored mine as it was.
  Mine settled = *mine;
  SettleMine(settled, *level, parts.Clock.UtcNow());
  if (settled.LastAmount <= 0) {
    return Refuse<Answer>(logger, Action, std::string(MineTexts::NotEnoughResource));
  }
  const std::int32_t bonus = parts.Warehouses.CapacityBonus(session);
  if (!HasCapacity(*send.Warehouse, bonus)) {
    return Refuse<Answer>(logger, Action, MineTexts::FullWarehouse(mine->MapId));
  }
  // One number drives the rest. A mine settled at 100 with a cargo of 40 gives the trip a reward
  // of 40, reserves 40 in the warehouse and keeps 60 in LastAmount. Working it out again after the
  // reservation could give another figure.
  const std::int32_t cargo = MineCargo(settled, *send.StarLevel, *send.Warehouse, bonus);

  // Everything holds: from here on the send changes the records.
  *mine = std::move(settled);
  // The settled mine is already in place, so the journey is built from its trips and times. The
  // reward is fixed here, and a later claim pays what was loaded even if the mine is upgraded
  // meanwhile.
  DispatchedTrain dispatched =
      trains.Dispatch(context, send, TripsOf(*mine), mine->Times(),
                      MakeCurrencyReward(definition->CurrencyDefinitionId.DefinitionId, definition->Name, cargo), true,
                      BattlePassPointsFor(cargo), MakeCause("SendTrain", "Mine_" + definition->Name));
  ReserveCapacity(*send.Warehouse, cargo);
  mine->LastAmount -= cargo;
  parts.Mines.Save();
  parts.Warehouses.Save();
  CreateMineAssignmentAnalyticsEvent event;
  event.MineId = mine->Id;
  event.MineDefinitionId = definition->Id;
  event.TrainId = send.Train->Id;
  event.TrainDefinitionId = send.TrainDefinition->Id;
  parts.Analytics.Send(std::move(event));

  Answer result;
  result.Assignment = std::move(dispatched.Trip);
  result.LastAmount = mine->LastAmount;
  result.LastIncrementation = mine->LastIncrementation;
  result.DispatcherAssignmentRequest = dispatched.Dispatcher;
  result.BattlePassReward = dispatched.BattlePassReward;
  return result;
}

// Claims one train, with an optional speed-up for a trip still on its way. FindFinishedTrip cannot
// serve here, because it refuses a trip that has not ended; CheckTripClaim takes the speed-up into
// account instead.
MineClaimAssignmentResult MineService::ClaimAssignment(Context& context, const MineClaimAssignmentRequest& request) {
  using Answer = MineClaimAssignmentResult;
  constexpr std::string_view Action = "ClaimAssignment";
  Session& session = context.Session;
  const DateTime now = parts.Clock.UtcNow();

  // The helper tests the train and calls the lambda to find the mine it points to. It answers
  // either a finished refusal or the train with its mine, hence the variant taken apart below.
  auto found = FindTripTrain<Answer>(
      parts.Trains, parts.Definitions, session,
      {.TrainId = request.TrainId,
       .Kind = Mine::DestinationType,
       .Now = now,
       .Ended = MineTexts::AlreadyFinishedAssignment,
       .OtherKind = MineTexts::NotAMineTrip},
      [&](Id mineId) { return Locate(session, mineId); }, logger, Action);
  if (auto* refusal = std::get_if<Answer>(&found)) {
    return std::move(*refusal);
  }
  const auto& [train, located] = std::get<TripTrain<Located>>(found);
  const auto& [mine, definition] = located;
  // A train that names the mine is not enough: the mine must list a trip for that train too, since
  // the reward is read from that trip.
  const Assignment* trip = FindTripOf(TripsOf(*mine), *train);
  if (trip == nullptr) {
    return Refuse<Answer>(logger, Action, TrainNotAssigned(train->Id));
  }
  // Looked up before anything is paid or granted, because the dispatcher is released after the
  // save, when it is too late to refuse.
  const auto center = parts.Dispatchers.GetCurrentDispatchingCenter(session);
  if (center.HasError()) {
    return Refuse<Answer>(logger, Action, center.Error());
  }
  // Settles whether the trip may be claimed now and at what price, given the way of paying the
  // request chose. ApplyTripClaim carries out this same answer and SpeedupPrice reports it, so the
  // price shown is the one applied.
  const auto settled =
      CheckTripClaim(parts.Stock, session, TripsOf(*mine), *train, SpeedupPaidBy(request.Speedup, request.IsVideoAd),
                     definition->AdWatchStatistic.DefinitionId, now);
  if (settled.HasError()) {
    return Refuse<Answer>(logger, Action, settled.Error());
  }

  ApplyTripClaim(context, parts.Stock, parts.Statistics, settled.Data());
  Claim claim{.Train = train, .Mine = mine, .Definition = definition, .Reward = trip->RewardTable};
  // A reward the balances cannot hold refuses the claim, the speed-up paid above included: the train stays at the mine.
  if (Result granted =
          parts.Stock.Teller().Add(context, CurrencyGrantOf(claim.Reward, definition->StatisticDefinitionIds));
      granted.HasError()) {
    return Refuse<Answer>(logger, Action, granted.Error);
  }
  ReleaseAssignment(TripsOf(*claim.Mine), *claim.Train);
  parts.Mines.Save();
  parts.Trains.Save();
  // A train whose dispatcher was freed already has nothing to release.
  static_cast<void>(parts.Dispatchers.ReleaseDispatcher(*center.Data(), {.TrainId = train->Id}));
  SendClaimEvent(*mine, *train);

  Answer result;
  result.RewardTable = std::move(claim.Reward);
  result.TrainId = train->Id;
  result.Train = train;
  result.Mine = mine;
  result.SpeedupPrice = settled.Data().Price;
  result.DispatcherReleaseRequest = {.TrainId = train->Id};
  return result;
}

// Finds the claim of one train for the list action, working back from the train: its assignee data
// names the mine, and the mine's trip holds the reward. It changes nothing itself, so the caller
// can record a refusal and go on to the next train.
DataResult<MineService::Claim> MineService::FindFinishedTrip(const Session& session, Id trainId) const {
  const DateTime now = parts.Clock.UtcNow();
  const auto train = FindOwned(parts.Trains, trainId, session.UserId);
  if (!train) {
    return DataResult<Claim>::Failure(TrainCantBeFound(trainId));
  }
  if (!train->AssigneeData) {
    return DataResult<Claim>::Failure(MineTexts::NoAssigneeData(trainId));
  }
  if (train->AssigneeData->DestinationType != Mine::DestinationType) {
    return DataResult<Claim>::Failure(MineTexts::NotAMineTrip(trainId));
  }
  // A trip to a mine on another continent is refused here, because the lookup covers the active
  // continent only.
  const auto located = Locate(session, train->AssigneeData->DestinationId);
  if (located.HasError()) {
    return DataResult<Claim>::Failure(located.Error());
  }
  const auto& [mine, definition] = located.Data();
  if (Result check = PreReleaseAssignmentCheck(TripsOf(*mine), *train, now); check.HasError()) {
    return DataResult<Claim>::Failure(check.Error);
  }
  const Assignment* trip = FindTripOf(TripsOf(*mine), *train);
  if (trip == nullptr) {
    return DataResult<Claim>::Failure(TrainNotAssigned(trainId));
  }
  return DataResult<Claim>::Success(
      {.Train = train, .Mine = mine, .Definition = definition, .Reward = trip->RewardTable});
}

void MineService::SendClaimEvent(const Mine& mine, const Train& train) {
  ClaimMineAssignmentAnalyticsEvent event;
  event.MineId = mine.Id;
  event.MineDefinitionId = mine.Definition.DefinitionId;
  event.TrainId = train.Id;
  event.TrainDefinitionId = train.Definition.DefinitionId;
  parts.Analytics.Send(std::move(event));
}

// Claims the ended trips at one mine as a single grant. Trips still running stay as they are, and
// when none has ended the list of claims is empty and the loops pass over it.
MineClaimAllAssignmentsResult MineService::ClaimAllAssignments(Context& context,
                                                               const MineClaimAllAssignmentsRequest& request) {
  using Answer = MineClaimAllAssignmentsResult;
  constexpr std::string_view Action = "ClaimAllAssignments";
  Session& session = context.Session;
  const auto located = Locate(session, request.MineId);
  if (located.HasError()) {
    return Refuse<Answer>(logger, Action, located.Error());
  }
  const auto& [mine, definition] = located.Data();
  const auto center = parts.Dispatchers.GetCurrentDispatchingCenter(session);
  if (center.HasError()) {
    return Refuse<Answer>(logger, Action, center.Error());
  }
  const auto trainsHere =
      parts.Trains.GetTrainsByMapId(session.UserId, session.ActiveMapId, IndependentTrains::Included);
  std::vector<Claim> claims;
  for (const ReleasableTrip& ended :
       ReleasableTrips(TripsOf(*mine), trainsHere, parts.Clock.UtcNow(), logger, Action)) {
    claims.push_back({.Train = ended.Train, .Mine = mine, .Definition = definition, .Reward = ended.Trip->RewardTable});
  }

  Answer result;
  result.Mine = mine;
  // Merged before granting, so three ended trips make one grant: either the balances take all
  // three rewards, or the action is refused with the three trains still at the mine.
  for (const Claim& claim : claims) {
    result.RewardTable.AddRange(claim.Reward);
  }
  if (Result granted =
          parts.Stock.Teller().Add(context, CurrencyGrantOf(result.RewardTable, definition->StatisticDefinitionIds));
      granted.HasError()) {
    return Refuse<Answer>(logger, Action, granted.Error);
  }
  for (Claim& claim : claims) {
    ReleaseAssignment(TripsOf(*claim.Mine), *claim.Train);
    result.Trains.push_back(claim.Train);
    result.DispatcherReleaseRequests.push_back({.TrainId = claim.Train->Id});
  }
  parts.Mines.Save();
  parts.Trains.Save();
  for (const DispatcherReleaseRequest& release : result.DispatcherReleaseRequests) {
    // A train whose dispatcher was freed already has nothing to release.
    static_cast<void>(parts.Dispatchers.ReleaseDispatcher(*center.Data(), release));
  }
  for (const Claim& claim : claims) {
    SendClaimEvent(*mine, *claim.Train);
  }
  return result;
}

// Answers with one entry per requested id, in the order of the request, each a refusal or a claim.
// One refused train does not stop the list, but a missing dispatching center does, since no claim
// could then free its dispatcher.
MineClaimAllTrainsAssignmentResult MineService::ClaimAllTrainsAssignments(
    Context& context, const MineClaimAllTrainsAssignmentsRequest& request) {
  using Answer = MineClaimAllTrainsAssignmentResult;
  constexpr std::string_view Action = "ClaimAllTrainsAssignments";
  const auto center = parts.Dispatchers.GetCurrentDispatchingCenter(context.Session);
  if (center.HasError()) {
    return Refuse<Answer>(logger, Action, center.Error());
  }
  Answer result;
  for (const Id trainId : request.TrainIds) {
    // Looked up inside the loop, so an id listed twice is checked the second time against what the
    // first claim left behind.
    auto found = FindFinishedTrip(context.Session, trainId);
    if (found.HasError()) {
      result.TrainResults.push_back(Refuse<MineClaimAssignmentResult>(logger, Action, found.Error()));
      continue;
    }
    Claim& claim = found.Data();
    // A grant is all or nothing, so a train whose reward the balances cannot hold is refused on its own and stays at
    // its mine, while the others are claimed.
    if (Result granted =
            parts.Stock.Teller().Add(context, CurrencyGrantOf(claim.Reward, claim.Definition->StatisticDefinitionIds));
        granted.HasError()) {
      result.TrainResults.push_back(Refuse<MineClaimAssignmentResult>(logger, Action, granted.Error));
      continue;
    }
    ReleaseAssignment(TripsOf(*claim.Mine), *claim.Train);
    // A train whose dispatcher was freed already has nothing to release.
    static_cast<void>(parts.Dispatchers.ReleaseDispatcher(*center.Data(), {.TrainId = trainId}));

    MineClaimAssignmentResult claimed;
    claimed.RewardTable = claim.Reward;
    claimed.TrainId = trainId;
    claimed.Train = claim.Train;
    claimed.Mine = claim.Mine;
    claimed.DispatcherReleaseRequest = {.TrainId = trainId};
    result.TrainResults.push_back(std::move(claimed));
    SendClaimEvent(*claim.Mine, *claim.Train);
  }
  parts.Mines.Save();
  parts.Trains.Save();
  return result;
}

// Opens a locked mine for its price. NewMine has already unlocked a mine whose definition had no
// unlock price, so such a mine stops at the second test and never reaches the payment.
MineUnlockResult MineService::Unlock(Context& context, const MineUnlockRequest& request) {
  using Answer = MineUnlockResult;
  const auto mine = FindMine(context.Session, request.MineId);
  if (!mine) {
    logger.Error("Unlock Error getting mine {MineId}", request.MineId);
    return Answer(std::string(MineTexts::NotFound));
  }
  if (mine->Unlocked) {
    logger.Error("Mine {MineId} is already unlocked", request.MineId);
    return Answer(std::string(MineTexts::AlreadyUnlocked));
  }
  const MineDefinition* definition = parts.Definitions.Find(mine->Definition);
  if (definition == nullptr) {
    logger.Error("Could not find mine definition with id: {DefinitionId}", mine->Definition.DefinitionId);
    return Answer(std::string(MineTexts::DefinitionNotFound));
  }
  if (Result paid = parts.Stock.Pay(context, definition->UnlockPrice); paid.HasError()) {
    return Answer(paid.Error);
  }
  mine->Unlocked = true;
  parts.Mines.Save();
  UnlockMineAnalyticsEvent event;
  event.MineId = mine->Id;
  event.MineDefinitionId = definition->Id;
  event.MineDefinitionName = definition->Name;
  parts.Analytics.Send(std::move(event));
  return {};
}

// Sells the next level. For a mine at level 2 the price is read from the row of level 3, the stock
// is settled by the row of level 2, and the record ends at level 3.
MineUpgradeResult MineService::Upgrade(Context& context, const MineUpgradeRequest& request) {
  using Answer = MineUpgradeResult;
  constexpr std::string_view Action = "Upgrade";
  const auto mine = FindMine(context.Session, request.MineId);
  if (!mine) {
    return Refuse<Answer>(logger, Action, std::string(MineTexts::NotFound));
  }
  const MineDefinition* definition = parts.Definitions.Find(mine->Definition);
  if (definition == nullptr) {
    logger.Error("Could not find mine definition with id: {DefinitionId}", mine->Definition.DefinitionId);
    return Answer(std::string(MineTexts::DefinitionNotFound));
  }
  const MineLevelDefinition* current = definition->LevelRow(mine->Level);
  const MineLevelDefinition* next = FindNextLevel(definition->Levels, mine->Level);
  if (next == nullptr) {
    logger.Error("Mine with id {DefinitionId} already reached maximal level", definition->Id);
    return Answer(std::string(MineTexts::AlreadyUnlocked));
  }
  if (current == nullptr) {
    return Refuse<Answer>(logger, Action, LevelDoesNotExist(mine->Level));
  }
  const TransactionCauseAnalyticData cause = MakeCause("MineUpgrades", definition->Name);
  if (Result paid = parts.Stock.Pay(context, {next->BuyPrice}, &cause); paid.HasError()) {
    return Answer(paid.Error);
  }
  // Must run before the level goes up: the time until now was worked at the old level, so it is
  // counted by the old row. Settling after the increment, by the new row, would credit that time
  // on the new level's terms.
  SettleMine(*mine, *current, parts.Clock.UtcNow());
  ++mine->Level;
  parts.Mines.Save();
  parts.Statistics.UpdateStatistic(context, MinesUpgradedStatistic, 1);
  UpgradeMineAnalyticsEvent event;
  static_cast<MineEventData&>(event) = MineEventDataOf(*mine, *definition);
  parts.Analytics.Send(std::move(event));

  Answer result;
  result.Level = mine->Level;
  result.LastAmount = mine->LastAmount;
  result.LastIncrementation = mine->LastIncrementation;
  return result;
}

// Refills the mine for currency or a video ad, along the same payment path as other early
// finishes. The mine itself is touched only after the payment has been checked and applied.
MineReplenishResult MineService::Replenish(Context& context, const MineReplenishRequest& request) {
  using Answer = MineReplenishResult;
  constexpr std::string_view Action = "Replenish";
  const auto mine = FindMine(context.Session, request.MineId);
  if (!mine) {
    return Refuse<Answer>(logger, Action, std::string(MineTexts::NotFound));
  }
  const MineDefinition* definition = parts.Definitions.Find(mine->Definition);
  if (definition == nullptr) {
    return Refuse<Answer>(logger, Action, std::string(MineTexts::DefinitionNotFound));
  }
  const MineLevelDefinition* level = definition->LevelRow(mine->Level);
  if (level == nullptr) {
    return Refuse<Answer>(logger, Action, LevelDoesNotExist(mine->Level));
  }
  // Judged at the present time, not by the stored amount alone: a mine that has filled up since it
  // was last settled has nothing to gain, and the player must not be charged for it.
  if (ReplenishGain(*mine, *level, parts.Clock.UtcNow()) == 0) {
    return Refuse<Answer>(logger, Action, std::string(MineTexts::AlreadyFull));
  }
  const EarlyFinish finish{.By = request.IsVideo ? PaidBy::Video : PaidBy::Currency,
                           .Cost = definition->ReplenishPrice,
                           .AdWatchStatistic = definition->AdWatchStatistic.DefinitionId,
                           .Cause = MakeCause("MineRestock", definition->Name)};
  if (Result check = CheckEarlyFinish(parts.Stock, context.Session, finish); check.HasError()) {
    return Answer(check.Error);
  }
  ApplyEarlyFinish(context, parts.Stock, parts.Statistics, finish);
  ReplenishMine(*mine, *level, parts.Clock.UtcNow());
  parts.Mines.Save();
  ReplenishMineAnalyticsEvent event;
  static_cast<MineEventData&>(event) = MineEventDataOf(*mine, *definition);
  event.IsVideo = request.IsVideo;
  parts.Analytics.Send(std::move(event));
  Answer result;
  result.Mine = mine;
  return result;
}

// The definition decides what a step changes. A mine whose definition is missing keeps the times
// it has, and the table is written once at the end, even when no journey was retimed.
void MineService::OnStepCompleted(Session& session, Id stepId) {
  for (const auto& mine : parts.Mines.GetByContinentId(session.ActiveContinentId)) {
    if (const MineDefinition* definition = parts.Definitions.Find(mine->Definition)) {
      ApplyOnboardingTimes(*mine, *definition, stepId);
    }
  }
  parts.Mines.Save();
}

}  // namespace Tavrin::Lumex
