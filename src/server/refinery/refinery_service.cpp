/*
 * Runs the refinery actions: trains bring inputs and fetch the product, slots turn inputs into
 * product, and slots and levels are bought. Sends go through PrepareSend and end in FinishSend;
 * claims go through FindClaim and end in EndClaim, so the two directions differ mainly in how the
 * load is booked. Handlers look up and test first, then change records and save; where arrivals
 * must be settled before the tests, that happens on a copy which replaces the stored refinery once
 * nothing can refuse any more. Located records are shared with the repository, so writing through
 * them changes the stored data.
 */
#include "server/refinery/refinery_service.h"

#include "model/common/bounded.h"
#include "model/level/level_helper.h"
#include "model/mine/mine.h"
#include "model/mine/mine_messages.h"
#include "model/refinery/refinery_analytics.h"
#include "model/warehouse/warehouse.h"
#include "server/assignment/early_finish.h"
#include "server/assignment/output_claim.h"
#include "server/assignment/trip_train.h"

namespace Tavrin::Lumex {

// A train's trip at a refinery that a claim is about to finish, with the early finish it pays, if any.
struct RefineryService::Claim {
  std::shared_ptr<Lumex::Train> Train;
  std::shared_ptr<Lumex::Refinery> Refinery;
  const RefineryDefinition* Definition = nullptr;
  // A copy, because EndClaim takes the trip off the refinery and ClaimFetchAssignment still reads
  // its rewards afterwards.
  Lumex::Assignment Trip;
  std::shared_ptr<TrainDispatchingCenter> Center;
  TripClaim Settlement;
};

// What both sends have found before they differ: the train's side, and the refinery.
struct RefineryService::Send : DeliverySend {
  std::shared_ptr<Lumex::Refinery> Refinery;
  const RefineryDefinition* Definition = nullptr;
};

RefineryService::RefineryService(RefineryServiceParts parts) : parts(parts), trains(parts) {
  Register(RefineryActions::LoadRefineries, &RefineryService::LoadRefineries);
  Register(RefineryActions::CreateSendAssignment, &RefineryService::CreateSendAssignment);
  Register(RefineryActions::CreateFetchAssignment, &RefineryService::CreateFetchAssignment);
  Register(RefineryActions::StartProduction, &RefineryService::StartProduction);
  Register(RefineryActions::FinishProduction, &RefineryService::FinishProduction);
  Register(RefineryActions::ClaimFetchAssignment, &RefineryService::ClaimFetchAssignment);
  Register(RefineryActions::BuyProductionSlot, &RefineryService::BuyProductionSlot);
  Register(RefineryActions::Upgrade, &RefineryService::UpgradeRefinery);
  Register(RefineryActions::ClaimSendAssignment, &RefineryService::ClaimSendAssignment);
  Register(RefineryActions::SpeedUpProductionAds, &RefineryService::SpeedUpProduction);
}

LoadRefineriesResult RefineryService::LoadRefineries(Session& session, const LoadRefineriesRequest& /*request*/) {
  LoadRefineriesResult result;
  result.Refineries = parts.Refineries.GetByContinentId(session.ActiveContinentId);
  return result;
}

DataResult<RefineryService::Located> RefineryService::Locate(const Session& session, Id refineryId) const {
  return WithDefinition<Located>(
      FindOnContinent(parts.Refineries, refineryId, session.ActiveContinentId), refineryId, parts.Definitions,
      &Refinery::Definition,
      {.NotFound = RefineryTexts::RefineryNotFound, .NoDefinition = RefineryTexts::RefineryDefinitionNotFound});
}

DataResult<RefineryService::LocatedSlot> RefineryService::LocateSlot(const Session& session, Id refineryId,
                                                                     std::int64_t slotIndex) const {
  using Found = DataResult<LocatedSlot>;
  auto located = Locate(session, refineryId);
  if (located.HasError()) {
    return Found::Failure(located.Error());
  }
  auto& [refinery, definition] = located.Data();
  // Slot points into the refinery's own list: writing through it changes the stored refinery, and
  // it stays valid only while that list is neither resized nor replaced.
  LocatedSlot found{.Refinery = refinery, .Definition = definition, .Slot = refinery->Slot(slotIndex)};
  if (found.Slot == nullptr) {
    return Found::Failure(RefineryTexts::SlotNotFound(slotIndex));
  }
  return Found::Success(std::move(found));
}

// Gathers what both directions need, for either request type that has a RefineryId and a TrainId.
// The callers have changed nothing by then, so they can pass its refusals straight on.
template <typename Request>
DataResult<RefineryService::Send> RefineryService::PrepareSend(const Session& session, const Request& request) const {
  using Found = DataResult<Send>;
  Send send;
  send.Refinery = FindOnContinent(parts.Refineries, request.RefineryId, session.ActiveContinentId);
  if (!send.Refinery) {
    return Found::Failure(RefineryTexts::RefineryNotFound(request.RefineryId));
  }
  auto train = trains.PrepareTrain(session, request.TrainId);
  if (train.HasError()) {
    return Found::Failure(train.Error());
  }
  // Assigns the base part alone, so the Refinery found above survives; assigning a whole Send
  // would clear it.
  static_cast<DeliverySend&>(send) = std::move(train.Data());
  send.Definition = parts.Definitions.Find(send.Refinery->Definition);
  if (send.Definition == nullptr) {
    return Found::Failure(RefineryTexts::PickUpDefinitionNotFound(send.Refinery->Definition.DefinitionId));
  }
  return Found::Success(std::move(send));
}

// Expects the caller to have booked the load on the refinery and the warehouse already, and saves
// both tables for it. Currencies are not saved here, so CreateSendAssignment, which lowers a
// balance, saves them itself.
RefineryCreateAssignmentResult RefineryService::FinishSend(Context& context, Send& send, RewardTable load,
                                                           TrainKind kind, std::int32_t battlePassPoints) {
  const TransactionCauseAnalyticData cause = MakeCause("SendTrain", "Refinery_" + send.Definition->Name);
  // Dispatch is given the refinery's trips to book this one in, and the train id then joins the
  // list of its direction. A claim needs both: FindTripOf for the trip, IsDelivery or IsPickUp for
  // the direction.
  DispatchedTrain dispatched = trains.Dispatch(context, send, TripsOf(*send.Refinery), send.Definition->Times(),
                                               std::move(load), kind == TrainKind::PickUp, battlePassPoints, cause);
  (kind == TrainKind::Delivery ? send.Refinery->SendAssignments : send.Refinery->FetchAssignments)
      .push_back(send.Train->Id);
  parts.Refineries.Save();
  parts.Warehouses.Save();
  CreateRefineryAssignmentAnalyticsEvent event;
  event.RefineryId = send.Refinery->Id;
  event.RefineryDefinitionId = send.Definition->Id;
  event.TrainId = send.Train->Id;
  event.TrainDefinitionId = send.TrainDefinition->Id;
  parts.Analytics.Send(std::move(event));

  RefineryCreateAssignmentResult result;
  result.Refinery = send.Refinery;
  result.Train = send.Train;
  result.DispatcherAssignmentRequest = dispatched.Dispatcher;
  result.BattlePassReward = dispatched.BattlePassReward;
  return result;
}

// Sends an input from the player's stock to the refinery. The load leaves the balance and the
// warehouse at once, while the refinery's store grows when the delivery is settled or claimed.
RefineryCreateAssignmentResult RefineryService::CreateSendAssignment(
    Context& context, const RefineryCreateSendAssignmentRequest& request) {
  using Answer = RefineryCreateAssignmentResult;
  constexpr std::string_view Action = "CreateSendAssignment";
  auto found = PrepareSend(context.Session, request);
  if (found.HasError()) {
    return Refuse<Answer>(logger, Action, found.Error());
  }
  Send& send = found.Data();
  const Id currencyId = request.CurrencyDefinitionId;
  const RefineryCurrencyDefinition* row = send.Definition->RecipeRow(currencyId);
  if (row == nullptr) {
    return Refuse<Answer>(logger, Action, RefineryTexts::RecipeSlotNotFound(currencyId));
  }
  // Arrived deliveries change how much the store holds, so they are settled before the load is
  // sized. The copy keeps the stored refinery as it was if the tests below refuse.
  Refinery settled = *send.Refinery;
  SettleDeliveries(settled, parts.Clock.UtcNow());
  if (!settled.CurrencyAmounts.contains(currencyId)) {
    return Refuse<Answer>(logger, Action, RefineryTexts::RecipeSlotNotFound(currencyId));
  }
  const auto balance = parts.Currencies.GetCurrencyByDefinition(context.Session.UserId, currencyId);
  if (!balance) {
    return Refuse<Answer>(logger, Action, RefineryTexts::NoBalance(currencyId));
  }
  const std::int32_t fill = DeliveryLoad(settled, *row, send.StarLevel->Cargo, balance->Amount);

  // Everything holds: from here on the send changes the records.
  *send.Refinery = std::move(settled);
  // If the load is 40 of a balance of 100, the balance falls to 60, the warehouse releases 40 and
  // the trip carries 40; the three must use the same number.
  SubtractAmount(*balance, fill);
  const auto definitionOf = [&](Id id) { return parts.Definitions.Find<CurrencyDefinition>(id); };
  ReleaseResources(*send.Warehouse, {MakeTransaction(currencyId, fill)}, definitionOf);
  parts.Currencies.Save();
  return FinishSend(context, send, MakeCurrencyReward(currencyId, send.Definition->Name, fill), TrainKind::Delivery,
                    BattlePassPointsFor(fill));
}

// Sends a train for the product. What it will bring back is taken from the refinery and booked in
// the warehouse at departure, and the player is credited in ClaimFetchAssignment.
RefineryCreateAssignmentResult RefineryService::CreateFetchAssignment(
    Context& context, const RefineryCreateFetchAssignmentRequest& request) {
  using Answer = RefineryCreateAssignmentResult;
  constexpr std::string_view Action = "CreateFetchAssignment";
  auto found = PrepareSend(context.Session, request);
  if (found.HasError()) {
    return Refuse<Answer>(logger, Action, found.Error());
  }
  Send& send = found.Data();
  const std::int32_t bonus = parts.Warehouses.CapacityBonus(context.Session);
  if (!HasCapacity(*send.Warehouse, bonus)) {
    return Refuse<Answer>(logger, Action, MineTexts::FullWarehouse(send.Refinery->MapId));
  }
  Refinery settled = *send.Refinery;
  SettleDeliveries(settled, parts.Clock.UtcNow());
  const Id product = send.Definition->ResultSlotDefinition.CurrencyDefinitionSelection.DefinitionId;
  const std::int32_t reserve =
      PickUpLoad(settled, *send.Definition, send.StarLevel->Cargo, CapacityLeft(*send.Warehouse, bonus));

  *send.Refinery = std::move(settled);
  // Taking the units out at departure keeps a second train from being promised the same ones. With
  // 500 stored and a reserve of 150, 350 stay for the next pick-up.
  if (std::int32_t* stored = send.Refinery->CurrencyAmounts.Find(product)) {
    *stored -= reserve;
  }
  const auto definitionOf = [&](Id id) { return parts.Definitions.Find<CurrencyDefinition>(id); };
  // This booking holds the room until the train returns; without it the claim, which tests no
  // room, could overfill the warehouse.
  ReserveResources(*send.Warehouse, {MakeTransaction(product, reserve)}, definitionOf);
  return FinishSend(context, send, MakeCurrencyReward(product, send.Definition->Name, reserve), TrainKind::PickUp,
                    reserve);
}

// Finds the trip that a claim is about and tests what both directions share, leaving the changes
// to its callers. The train must be on a trip to a refinery of the active continent, listed there,
// and sent in the direction that the action asks for.
template <typename Request>
DataResult<RefineryService::Claim> RefineryService::FindClaim(const Session& session, const Request& request,
                                                              TrainKind kind) const {
  using Found = DataResult<Claim>;
  // Read once, so that the lookup and the price of an early finish judge the trip at the same
  // moment.
  const DateTime now = parts.Clock.UtcNow();
  auto found = LookUpTripTrain(parts.Trains, parts.Definitions, session,
                               {.TrainId = request.TrainId,
                                .Kind = Refinery::DestinationType,
                                .Now = now,
                                .Ended = MineTexts::AlreadyFinishedAssignment,
                                .OtherKind = RefineryTexts::NotARefineryTrip},
                               [&](Id refineryId) { return Locate(session, refineryId); });
  if (auto* refusal = std::get_if<TripTrainRefusal>(&found)) {
    return Found::Failure(std::move(refusal->Error));
  }
  auto& [train, located] = std::get<TripTrain<Located>>(found);
  Claim claim;
  claim.Train = std::move(train);
  claim.Refinery = std::move(located.Refinery);
  claim.Definition = located.Definition;
  const Assignment* trip = FindTripOf(TripsOf(*claim.Refinery), *claim.Train);
  if (trip == nullptr) {
    return Found::Failure(TrainNotAssigned(claim.Train->Id));
  }
  // The directions are paid in different places: a delivery into the refinery's store, a pick-up
  // to the player. Claiming one through the other's action would credit the load to the wrong
  // side.
  if (kind == TrainKind::Delivery && !claim.Refinery->IsDelivery(claim.Train->Id)) {
    return Found::Failure(RefineryTexts::NotADelivery(claim.Train->Id));
  }
  if (kind == TrainKind::PickUp && !claim.Refinery->IsPickUp(claim.Train->Id)) {
    return Found::Failure(RefineryTexts::NotAPickUp(claim.Train->Id));
  }
  claim.Trip = *trip;
  auto center = parts.Dispatchers.GetCurrentDispatchingCenter(session);
  if (center.HasError()) {
    return Found::Failure(center.Error());
  }
  claim.Center = center.Data();
  // Tests the early finish and keeps it in Settlement. It isn't applied yet, because
  // ClaimFetchAssignment can still be refused by its grant.
  auto settled = CheckTripClaim(parts.Stock, session, TripsOf(*claim.Refinery), *claim.Train,
                                SpeedupPaidBy(request.Speedup, request.SeenVideo),
                                claim.Definition->AdWatchStatistic.DefinitionId, now);
  if (settled.HasError()) {
    return Found::Failure(settled.Error());
  }
  claim.Settlement = std::move(settled.Data());
  return Found::Success(std::move(claim));
}

// Closes a claim after the load has been credited and the train id taken off its direction's list.
// Saves the refineries and trains for both callers, frees the dispatcher and builds the part of
// the answer they share.
template <typename Answer>
Answer RefineryService::EndClaim(const Claim& claim) {
  ReleaseAssignment(TripsOf(*claim.Refinery), *claim.Train);
  parts.Refineries.Save();
  parts.Trains.Save();
  // A train whose dispatcher was freed already has nothing to release.
  static_cast<void>(parts.Dispatchers.ReleaseDispatcher(*claim.Center, {.TrainId = claim.Train->Id}));
  ClaimRefineryAssignmentAnalyticsEvent event;
  event.RefineryId = claim.Refinery->Id;
  event.RefineryDefinitionId = claim.Refinery->Definition.DefinitionId;
  event.TrainId = claim.Train->Id;
  event.TrainDefinitionId = claim.Train->Definition.DefinitionId;
  parts.Analytics.Send(std::move(event));

  Answer result;
  result.Train = claim.Train;
  result.Refinery = claim.Refinery;
  result.SpeedupPrice = claim.Settlement.Price;
  result.DispatcherReleaseRequest = {.TrainId = claim.Train->Id};
  return result;
}

RefineryClaimSendAssignmentResult RefineryService::ClaimSendAssignment(
    Context& context, const RefineryClaimSendAssignmentRequest& request) {
  using Answer = RefineryClaimSendAssignmentResult;
  constexpr std::string_view Action = "ClaimSendAssignment";
  auto found = FindClaim(context.Session, request, TrainKind::Delivery);
  if (found.HasError()) {
    return Refuse<Answer>(logger, Action, found.Error());
  }
  Claim& claim = found.Data();
  ApplyTripClaim(context, parts.Stock, parts.Statistics, claim.Settlement);
  Refinery& refinery = *claim.Refinery;
  std::erase(refinery.SendAssignments, claim.Train->Id);
  if (const std::optional<Load> load = LoadOf(claim.Trip)) {
    std::int32_t& stored = refinery.CurrencyAmounts[load->CurrencyId];
    // Two large 32-bit amounts could overflow in a plain sum, which is undefined for signed
    // integers, hence BoundedAdd.
    stored = BoundedAdd(stored, load->Amount);
  }
  return EndClaim<Answer>(claim);
}

RefineryClaimFetchAssignmentResult RefineryService::ClaimFetchAssignment(
    Context& context, const RefineryClaimFetchAssignmentRequest& request) {
  using Answer = RefineryClaimFetchAssignmentResult;
  constexpr std::string_view Action = "ClaimFetchAssignment";
  auto found = FindClaim(context.Session, request, TrainKind::PickUp);
  if (found.HasError()) {
    return Refuse<Answer>(logger, Action, found.Error());
  }
  Claim& claim = found.Data();
  // The load's room was booked when the train left, so the grant leaves the warehouse alone.
  if (Result granted = parts.Stock.Teller().Add(
          context, CurrencyGrantOf(claim.Trip.RewardTable, claim.Definition->StatisticDefinitionIds));
      granted.HasError()) {
    return Refuse<Answer>(logger, Action, granted.Error);
  }
  // Paid after the grant, which may refuse: in the other order a refused claim would already have
  // cost the player the speedup.
  ApplyTripClaim(context, parts.Stock, parts.Statistics, claim.Settlement);
  std::erase(claim.Refinery->FetchAssignments, claim.Train->Id);
  Answer result = EndClaim<Answer>(claim);
  result.TrainId = claim.Train->Id;
  // EndClaim has removed the trip from the refinery by now, so the rewards come from the claim's
  // copy.
  result.RewardTable = claim.Trip.RewardTable;
  return result;
}

// Starts a run in one slot by testing the inputs, the slot and the level row on a settled copy,
// then letting StartSlot change that copy. The stored refinery is replaced as a whole after the
// last test.
RefineryStartProductionResult RefineryService::StartProduction(Context& context,
                                                               const RefineryStartProductionRequest& request) {
  using Answer = RefineryStartProductionResult;
  constexpr std::string_view Action = "StartProduction";
  const auto located = Locate(context.Session, request.RefineryId);
  if (located.HasError()) {
    return Refuse<Answer>(logger, Action, located.Error());
  }
  const auto& [refinery, definition] = located.Data();
  const DateTime now = parts.Clock.UtcNow();
  Refinery settled = *refinery;
  SettleDeliveries(settled, now);
  // Each input is tested before anything is taken. For a row Amount of 30, a store of 30 passes
  // and 29 is refused; a currency without an entry gets its own message.
  for (const RefineryCurrencyDefinition& row : definition->RecipeSlotDefinitions) {
    const Id currencyId = row.CurrencyDefinitionSelection.DefinitionId;
    const std::int32_t* stored = settled.CurrencyAmounts.Find(currencyId);
    if (stored == nullptr) {
      return Refuse<Answer>(logger, Action, RefineryTexts::MissingInput(request.RefineryId, currencyId));
    }
    if (*stored < row.Amount) {
      return Refuse<Answer>(logger, Action, RefineryTexts::NotEnoughInput(request.RefineryId, currencyId));
    }
  }
  // Points into the copy, not into the stored refinery, so it must not be used once settled has
  // been moved.
  RefineryProductionSlot* slot = settled.Slot(request.RefinerySlotIndex);
  if (slot == nullptr) {
    return Refuse<Answer>(logger, Action, RefineryTexts::NoSuchSlot(request.RefineryId, request.RefinerySlotIndex));
  }
  // Starting a locked slot, or restarting a running one, would burn the inputs and any output not yet claimed.
  if (!slot->Unlocked) {
    return Refuse<Answer>(logger, Action, RefineryTexts::SlotLocked(request.RefinerySlotIndex));
  }
  if (slot->IsActive) {
    return Refuse<Answer>(logger, Action, RefineryTexts::SlotRunning(request.RefinerySlotIndex));
  }
  const RefineryLevelDefinition* level = definition->LevelRow(settled.Level);
  if (level == nullptr) {
    return Refuse<Answer>(logger, Action, LevelDoesNotExist(settled.Level));
  }
  StartSlot(settled, *slot, *definition, *level, now);
  *refinery = std::move(settled);
  parts.Refineries.Save();

  Answer result;
  // Looked up afresh in the stored refinery, since slot belonged to the copy. The same index was
  // found above, so the result isn't null.
  result.Production = *refinery->Slot(request.RefinerySlotIndex);
  return result;
}

// Claims a finished run: the output goes into the warehouse and the slot becomes free for the next
// one. A refusal leaves the slot active, so the player can claim again, for example after making
// room.
RefineryFinishProductionResult RefineryService::FinishProduction(Context& context,
                                                                 const RefineryFinishProductionRequest& request) {
  using Answer = RefineryFinishProductionResult;
  constexpr std::string_view Action = "FinishProduction";
  auto opened = OpenOutputClaim<Answer>(
      parts.Warehouses, context.Session, WarehouseTexts::NotFound,
      [&] { return LocateSlot(context.Session, request.RefineryId, request.SlotIndex); }, logger, Action);
  if (auto* refusal = std::get_if<Answer>(&opened)) {
    return std::move(*refusal);
  }
  const auto& [warehouse, located] = std::get<OutputClaim<LocatedSlot>>(opened);
  const RefineryDefinition* definition = located.Definition;
  RefineryProductionSlot* slot = located.Slot;
  if (!slot->IsClaimable(parts.Clock.UtcNow())) {
    return Refuse<Answer>(logger, Action, RefineryTexts::SlotNotClaimable(request.SlotIndex));
  }
  CurrencyTransactionDefinition reward = MakeTransaction(
      definition->ResultSlotDefinition.CurrencyDefinitionSelection.DefinitionId, ProductionOutput(*definition, *slot));
  reward.Cause = MakeCause("refinery_production", definition->Name);
  if (Result granted = parts.Stock.Receive(context, *warehouse, {reward}, WarehouseTexts::NotEnoughCapacity);
      granted.HasError()) {
    return Refuse<Answer>(logger, Action, granted.Error);
  }
  // The slot is cleared only once the warehouse has taken the output; earlier, a full warehouse
  // would lose it. The extra production belongs to the finished run and must not carry into the
  // next.
  slot->IsActive = false;
  slot->AdditionalProdution = 0;
  parts.Refineries.Save();

  Answer result;
  result.RefineryProductionSlot = *slot;
  result.ProductionReward = std::move(reward);
  return result;
}

// Ends a running slot's wait for currency or a video. It grants no output: the slot stays active
// and FinishProduction still has to claim it.
RefineryFinishProductionResult RefineryService::SpeedUpProduction(Context& context,
                                                                  const RefineryProductionSpeedupRequest& request) {
  using Answer = RefineryFinishProductionResult;
  constexpr std::string_view Action = "SpeedUpProduction";
  const auto located = LocateSlot(context.Session, request.RefineryId, request.SlotIndex);
  if (located.HasError()) {
    return Refuse<Answer>(logger, Action, located.Error());
  }
  const auto& [refinery, definition, slot] = located.Data();
  if (!slot->Unlocked || !slot->IsActive) {
    return Refuse<Answer>(logger, Action, RefineryTexts::SlotNotRunning(request.SlotIndex));
  }
  // Taken before the speedup, since the price, the shift of the slots and the answer's TimeSpeedUp
  // use this one value.
  const double timeLeft = slot->GetTimeLeft(parts.Clock.UtcNow());
  const auto [price, finish] =
      PriceSpeedup(request.IsVideo ? PaidBy::Video : PaidBy::Currency, timeLeft,
                   definition->AdWatchStatistic.DefinitionId, MakeCause("RefinerySlotSpeedups", definition->Name));
  // CheckEarlyFinish refuses while nothing is charged yet; ApplyEarlyFinish reports no failure
  // here, so it must follow a passed check.
  if (Result check = CheckEarlyFinish(parts.Stock, context.Session, finish); check.HasError()) {
    return Refuse<Answer>(logger, Action, check.Error);
  }
  ApplyEarlyFinish(context, parts.Stock, parts.Statistics, finish);
  // Moves the schedule by the time that was left. With 90 left, 90 is passed on here and is also
  // the TimeSpeedUp in the answer.
  OffsetAwaitingProductionSlots(*refinery, timeLeft, request.SlotIndex);
  parts.Refineries.Save();

  Answer result;
  result.RefineryProductionSlot = *slot;
  result.TimeSpeedUp = timeLeft;
  if (!request.IsVideo) {
    result.SpeedupPrice = price;
  }
  return result;
}

// Unlocks the first locked slot in list order; no slot is read from the request, and the answer
// tells which one it was in UnlockedSlotId.
RefineryBuyProductionSlotResult RefineryService::BuyProductionSlot(Context& context,
                                                                   const RefineryBuyProductionSlotRequest& request) {
  using Answer = RefineryBuyProductionSlotResult;
  constexpr std::string_view Action = "BuyProductionSlot";
  const auto located = Locate(context.Session, request.RefineryId);
  if (located.HasError()) {
    return Refuse<Answer>(logger, Action, located.Error());
  }
  const auto& [refinery, definition] = located.Data();
  const auto slot = std::ranges::find(refinery->ProductionSlots, false, &RefineryProductionSlot::Unlocked);
  if (slot == refinery->ProductionSlots.end()) {
    return Refuse<Answer>(logger, Action, RefineryTexts::NoFreeSlots(refinery->Id));
  }
  const auto& rows = definition->ProductionSlotBuyDefinitions;
  // Matched by SlotIndex and not by position, so the buy rows may stand in another order than the
  // slots.
  const auto row = std::ranges::find(rows, slot->SlotIndex, &ProductionSlotBuyDefinition::SlotIndex);
  if (row == rows.end()) {
    return Refuse<Answer>(logger, Action, RefineryTexts::NoSlotPrice(definition->Id, slot->SlotIndex));
  }
  const TransactionCauseAnalyticData cause = MakeCause("RefinerySlotPurchase", definition->Name);
  // Payment is the last step that can refuse, so the slot is unlocked only after it.
  if (Result paid = parts.Stock.Pay(context, row->PriceDefinitions, &cause); paid.HasError()) {
    return Refuse<Answer>(logger, Action, paid.Error);
  }
  slot->Unlocked = true;
  parts.Refineries.Save();

  Answer result;
  result.UnlockedSlotId = slot->SlotIndex;
  if (!row->PriceDefinitions.empty()) {
    result.UnlockPrice = row->PriceDefinitions.front();
  }
  return result;
}

RefineryUpgradeResult RefineryService::UpgradeRefinery(Context& context, const RefineryUpgradeRequest& request) {
  using Answer = RefineryUpgradeResult;
  constexpr std::string_view Action = "UpgradeRefinery";
  const auto located = Locate(context.Session, request.RefineryId);
  if (located.HasError()) {
    return Refuse<Answer>(logger, Action, located.Error());
  }
  const auto& [refinery, definition] = located.Data();
  // Levels go up one at a time: a refinery at level 3 needs a row for level 4, and without one the
  // upgrade is refused before any payment.
  const RefineryLevelDefinition* next = FindNextLevel(definition->LevelDefinitions, refinery->Level);
  if (next == nullptr) {
    logger.Error("{Action}: Could not find Level: {Level}", Action, refinery->Level + 1);
    return Answer(std::string(NextLevelDoesNotExist));
  }
  if (Result paid = parts.Stock.Pay(context, next->CurrencyTransactionDefinitions); paid.HasError()) {
    return Refuse<Answer>(logger, Action, paid.Error);
  }
  // Raised only after payment, so a refused upgrade leaves the level alone. Slots and store are
  // untouched; the new level's row is read when a later production starts.
  ++refinery->Level;
  parts.Refineries.Save();
  return {};
}

}  // namespace Tavrin::Lumex
