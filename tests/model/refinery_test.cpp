/*
 * Checks a refinery's store, the train loads that go in and out, its production slots, its stored
 * record and its analytics events. Trips live in Assignment keyed by train id, while
 * SendAssignments and FetchAssignments say which of them deliver and which pick up. Deliveries
 * count towards the store from their stop time, even before SettleDeliveries moves them into
 * CurrencyAmounts. Slots take ingredients out of that same store when they start.
 */
#include "model/refinery/refinery.h"

#include <stdexcept>

#include <gmock/gmock.h>

#include "base/json/json.h"
#include "model/refinery/refinery_analytics.h"

namespace Tavrin::Lumex {
namespace {

const DateTime Noon = DateTime::FromDate(2027, 1, 4, 12);
constexpr Id Ore = 3;
constexpr Id Iron = 5;
constexpr Id Steel = 7;

// The stop time serves as the arrival time: from then on a delivery counts as part of the store.
Assignment Trip(Id trainId, Id currency, std::int32_t amount, DateTime stop) {
  Assignment trip;
  trip.TrainId = trainId;
  trip.RewardTable = MakeCurrencyReward(currency, "Smelter", amount);
  trip.TimerData.StopJourneyTime = stop;
  return trip;
}

// A store of 3 ore; trains 1 and 2 deliver ore, 1 arriving at noon and 2 a moment later; train 3 picks up.
Refinery WithTrips() {
  Refinery refinery;
  refinery.Id = 8;
  // Iron and steel are listed with 0 because a currency missing from this map is an error for the
  // amount lookups, while a zero is a valid answer.
  refinery.CurrencyAmounts = {{Ore, 3}, {Iron, 0}, {Steel, 0}};
  refinery.Assignment.insert_or_assign(1, Trip(1, Ore, 4, Noon));
  refinery.Assignment.insert_or_assign(2, Trip(2, Ore, 4, Noon + TimeSpan::FromMilliseconds(1)));
  // This trip has stopped before noon and also carries ore, so counting pick-ups by mistake would
  // change the totals checked below.
  refinery.Assignment.insert_or_assign(3, Trip(3, Ore, 9, Noon - TimeSpan::FromSeconds(5)));
  refinery.SendAssignments = {1, 2};
  refinery.FetchAssignments = {3};
  return refinery;
}

// One production takes 2 ore and 1 iron, lasts 3600 seconds and gives 10 steel; at most 100 steel
// fit.
RefineryDefinition Smelter() {
  RefineryDefinition definition;
  definition.RecipeSlotDefinitions = {{.CurrencyDefinitionSelection = Ore, .Amount = 2, .Capacity = 20},
                                      {.CurrencyDefinitionSelection = Iron, .Amount = 1, .Capacity = 10}};
  definition.ResultSlotDefinition = {.CurrencyDefinitionSelection = Steel, .Amount = 10, .Capacity = 100};
  definition.LevelDefinitions = {{.Level = 1, .ProductionTime = 3600}};
  return definition;
}

TEST(RefineryStore, CountsArrivedDeliveriesAndWithReserveAllOfThemButNeverPickUps) {
  const Refinery refinery = WithTrips();
  // 3 stored + 4 from train 1, whose arrival at exactly noon counts. Train 2 is a millisecond too
  // late.
  EXPECT_EQ(GetRefineryCurrencyAmount(refinery, Ore, Noon), 7);
  // Train 3 has already stopped by this time, yet its 9 ore are left out because it is a pick-up.
  EXPECT_EQ(GetRefineryCurrencyAmount(refinery, Ore, Noon - TimeSpan::FromSeconds(1)), 3);
  // The reserve ignores arrival times: 3 + 4 + 4 = 11. Loads are measured against this figure, so
  // trains on the way can't overfill the store.
  EXPECT_EQ(GetRefineryCurrencyAmountWithReserve(refinery, Ore), 11);
  EXPECT_EQ(GetRefineryCurrencyAmountWithReserve(refinery, Iron), 0);
  EXPECT_THAT([&] { GetRefineryCurrencyAmount(refinery, 99, Noon); },
              testing::ThrowsMessage<std::out_of_range>("Could not find currency 99 in refinery 8"));
  EXPECT_THAT([&] { GetRefineryCurrencyAmountWithReserve(refinery, 99); },
              testing::ThrowsMessage<std::out_of_range>("Currency 99 not found in refinery 8"));
}

TEST(RefineryStore, SettlingLandsArrivedDeliveriesOnce) {
  Refinery refinery = WithTrips();
  SettleDeliveries(refinery, Noon);
  // The second call must change nothing. Landing a delivery therefore also removes its trip from
  // Assignment and SendAssignments; otherwise the same 4 ore would be added again.
  SettleDeliveries(refinery, Noon);
  EXPECT_EQ(refinery.CurrencyAmounts.at(Ore), 7);
  EXPECT_EQ(refinery.SendAssignments, std::vector<Id>{2});
  EXPECT_FALSE(refinery.Assignment.contains(1));
  EXPECT_TRUE(refinery.Assignment.contains(3));
  // Settling moves ore from the way into the store without changing the reserve: 7 stored + 4
  // still coming is 11, as before.
  EXPECT_EQ(GetRefineryCurrencyAmountWithReserve(refinery, Ore), 11);
}

TEST(RefineryStore, StorageIsFullWhenOneMoreProductionWouldNotFit) {
  const RefineryDefinition definition = Smelter();
  Refinery refinery;
  // A production gives 10: 90 + 10 just fits in 100, while 91 + 10 doesn't.
  for (const auto& [stored, full] : {std::pair{90, false}, {91, true}}) {
    refinery.CurrencyAmounts = {{Steel, stored}};
    EXPECT_EQ(HasStorageFull(refinery, definition), full) << stored;
  }
  // A missing result currency counts as an empty store here, whereas the amount lookups throw.
  refinery.CurrencyAmounts = {};
  EXPECT_FALSE(HasStorageFull(refinery, definition));
}

TEST(RefineryLoads, AreTheLeastOfCargoRoomAndStockAndNeverNegative) {
  const RefineryDefinition definition = Smelter();
  const RefineryCurrencyDefinition& ore = definition.RecipeSlotDefinitions[0];
  Refinery refinery = WithTrips();  // 3 stored and 8 coming: room for 9 under a capacity of 20
  struct Case {
    std::int32_t cargo;
    std::int64_t balance;
    std::int32_t load;
  };
  // The load is the least of the cargo, the free room of 20 - 11 = 9 and the player's balance, so
  // each of the three is the limit in turn.
  for (const Case& c : {Case{50, 100, 9}, Case{5, 100, 5}, Case{50, 2, 2}, Case{50, 0, 0}}) {
    EXPECT_EQ(DeliveryLoad(refinery, ore, c.cargo, c.balance), c.load) << c.cargo << " " << c.balance;
  }
  refinery.CurrencyAmounts.at(Ore) = 30;  // above a capacity lowered since
  // With 30 stored and 8 coming the room is 20 - 38 = -18, which must become an empty load and not
  // a negative one.
  EXPECT_EQ(DeliveryLoad(refinery, ore, 50, 100), 0);

  refinery.CurrencyAmounts.at(Steel) = 12;
  // The limits are the 12 steel stored, the cargo and the last argument. That argument may be
  // negative, and the load then stops at 0.
  EXPECT_EQ(PickUpLoad(refinery, definition, 50, 100), 12);
  EXPECT_EQ(PickUpLoad(refinery, definition, 5, 100), 5);
  EXPECT_EQ(PickUpLoad(refinery, definition, 50, 4), 4);
  EXPECT_EQ(PickUpLoad(refinery, definition, 50, -3), 0);
}

TEST(RefinerySlots, RunFromStartToClaimableAtTheirFinish) {
  const RefineryDefinition definition = Smelter();
  Refinery refinery;
  refinery.CurrencyAmounts = {{Ore, 2}, {Iron, 1}, {Steel, 0}};
  refinery.ProductionSlots = {{.SlotIndex = 4, .Unlocked = true}};
  // Slot looks up by SlotIndex and not by position: index 4 is found although the vector holds one
  // slot.
  RefineryProductionSlot& slot = *refinery.Slot(4);
  // The store holds exactly one recipe's worth, so starting uses it up. The finish is the given
  // start plus the level's production time of 3600 s.
  StartSlot(refinery, slot, definition, definition.LevelDefinitions[0], Noon);
  EXPECT_EQ(refinery.CurrencyAmounts.at(Ore), 0);
  EXPECT_EQ(refinery.CurrencyAmounts.at(Iron), 0);
  EXPECT_FALSE(slot.IsClaimable(Noon + TimeSpan::FromSeconds(3599)));
  EXPECT_TRUE(slot.IsClaimable(Noon + TimeSpan::FromSeconds(3600)));
  // The time left is in seconds and doesn't go below zero, even 400 s after the finish.
  EXPECT_EQ(slot.GetTimeLeft(Noon + TimeSpan::FromSeconds(3600)), 0);
  EXPECT_EQ(slot.GetTimeLeft(Noon + TimeSpan::FromSeconds(4000)), 0);
  EXPECT_EQ(slot.GetTimeLeft(Noon + TimeSpan::FromSeconds(3500)), 100);
  EXPECT_TRUE(slot.IsAwaiting(Noon - TimeSpan::FromSeconds(1)));
  slot.AdditionalProdution = 2;
  // The slot's own bonus is added to the recipe's result: 10 + 2 = 12.
  EXPECT_EQ(ProductionOutput(definition, slot), 12);
}

TEST(RefinerySlots, OffsetMovesOnlyAnUnlockedRunningSlotInWholeMilliseconds) {
  Refinery refinery;
  // Only slot 2 is both unlocked and active. Slot 0 lacks the one and slot 1 the other, so each
  // condition is tested alone.
  refinery.ProductionSlots = {{.SlotIndex = 0, .Unlocked = true},
                              {.SlotIndex = 1, .Unlocked = false, .IsActive = true},
                              {.SlotIndex = 2, .Unlocked = true, .IsActive = true}};
  for (RefineryProductionSlot& slot : refinery.ProductionSlots) {
    slot.StartTime = Noon;
    slot.FinishTime = Noon + TimeSpan::FromSeconds(10);
  }
  const Refinery before = refinery;
  OffsetAwaitingProductionSlots(refinery, 5, 0);
  OffsetAwaitingProductionSlots(refinery, 5, 1);
  // No slot has index 9, and asking for it changes nothing rather than failing.
  OffsetAwaitingProductionSlots(refinery, 5, 9);
  EXPECT_EQ(refinery, before);

  // Offsets are rounded to whole milliseconds: 1.0004 s moves the start back by 1000 ms. The next
  // call, with 1.0005 s, adds 1001 ms, for 2001 in total. Start and finish move together, so the
  // length stays 10 s.
  OffsetAwaitingProductionSlots(refinery, 1.0004, 2);
  EXPECT_EQ(refinery.Slot(2)->StartTime, Noon - TimeSpan::FromMilliseconds(1000));
  OffsetAwaitingProductionSlots(refinery, 1.0005, 2);
  EXPECT_EQ(refinery.Slot(2)->StartTime, Noon - TimeSpan::FromMilliseconds(2001));
  EXPECT_EQ(refinery.Slot(2)->FinishTime - refinery.Slot(2)->StartTime, TimeSpan::FromSeconds(10));
}

TEST(RefinerySlots, TheFreeSlotIsTheLastFreeOneBesideTheLatestFinish) {
  Refinery refinery;
  refinery.ProductionSlots = {{.SlotIndex = 0, .Unlocked = true},
                              {.SlotIndex = 1, .Unlocked = true},
                              {.SlotIndex = 2, .Unlocked = true, .FinishTime = Noon, .IsActive = true}};
  // Slots 0 and 1 are both free and the later one is returned. The second value comes from the
  // busy slot 2.
  const auto [free, latest] = GetFreeProductionSlot(refinery);
  EXPECT_EQ(free, &refinery.ProductionSlots[1]);
  EXPECT_EQ(latest, Noon);
  for (RefineryProductionSlot& slot : refinery.ProductionSlots) {
    // Slot 2 still has its finish at noon, but once locked it no longer counts, so the result
    // falls back to null and the minimum date.
    slot.Unlocked = false;
  }
  EXPECT_EQ(GetFreeProductionSlot(refinery),
            std::make_pair(static_cast<const RefineryProductionSlot*>(nullptr), DateTime::MinValue()));
}

TEST(RefineryRecord, KeepsItsStoreKeysAndSlotOrderThroughJson) {
  Refinery refinery = WithTrips();
  // Index 2 stands before index 0, so the equality after the round trip fails if reading or
  // writing sorts the slots.
  refinery.ProductionSlots = {{.SlotIndex = 2}, {.SlotIndex = 0, .Unlocked = true}};
  const std::string json = ToJson(refinery);
  // The numeric currency ids become string keys in the JSON, and entries with 0 are written too.
  EXPECT_THAT(json, testing::HasSubstr(R"("CurrencyAmounts":{"3":3,"5":0,"7":0})"));
  // DestinationType belongs to the class and not to each record, so it stays out of the stored
  // text.
  EXPECT_THAT(json, testing::Not(testing::HasSubstr("DestinationType")));
  EXPECT_EQ(FromJson<Refinery>(json), refinery);
  EXPECT_EQ(Refinery::DestinationType, "Refinery");
}

TEST(RefineryAnalytics, ADeleteFillsOnlyItsFirstNumber) {
  DeleteRefineryAnalyticsEvent deleted;
  deleted.RefineryId = 8;
  const auto logged = deleted.ToInternalEvent();
  ASSERT_TRUE(logged);
  EXPECT_EQ(logged->Subcategory, "RefineryGroup");
  EXPECT_EQ(logged->Action, "DeleteRefinery");
  EXPECT_EQ(logged->V1, 8);
  EXPECT_EQ(logged->V2 + logged->V3 + logged->V4, 0);
  EXPECT_EQ(logged->S1, "");
}

TEST(RefineryAnalytics, AMadeRefineryHoldsItsMapThirdAndItsNameAsText) {
  CreateRefineryAnalyticsEvent made;
  made.RefineryId = 1;
  made.RefineryDefinitionId = 2;
  made.RefineryName = "Smelter";
  made.MapId = 3;
  const auto created = made.ToInternalEvent();
  ASSERT_TRUE(created);
  EXPECT_EQ(created->Action, "CreateRefinery");
  // The map id takes the third number, after the refinery and its definition; the fourth stays 0.
  EXPECT_EQ(std::tuple(created->V1, created->V2, created->V3, created->V4), std::tuple(1, 2, 3, 0));
  EXPECT_EQ(created->S1, "Smelter");

  UnlockRefineryAnalyticsEvent unlocked;
  unlocked.RefineryId = 4;
  unlocked.RefineryDefinitionId = 5;
  const auto opened = unlocked.ToInternalEvent();
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->Subcategory, "RefineryGroup");
  EXPECT_EQ(opened->Action, "UnlockRefinery");
  EXPECT_EQ(std::tuple(opened->V1, opened->V2, opened->V3, opened->V4), std::tuple(4, 5, 0, 0));
  EXPECT_EQ(opened->S1, "");
}

TEST(RefineryAnalytics, TrainEventsHoldTheirIdsInOrderUnderTheirOwnNames) {
  CreateRefineryAssignmentAnalyticsEvent sent;
  sent.TrainId = 3;
  ClaimRefineryAssignmentAnalyticsEvent claimed;
  claimed.TrainDefinitionId = 8;
  EXPECT_EQ(sent.ToInternalEvent()->Action, "CreateRefineryAssignment");
  EXPECT_EQ(claimed.ToInternalEvent()->Action, "ClaimRefineryAssignment");
  // The train's definition id goes into the fourth number, as in the mine's claim event.
  EXPECT_EQ(claimed.ToInternalEvent()->V4, 8);

  const Kestro::AnalyticsParameters parameters = Kestro::ToParameters(sent);
  std::vector<std::string> names;
  for (const auto& [name, value] : parameters) {
    names.push_back(name);
  }
  // Extra parameters are allowed; only these names have to be there.
  EXPECT_THAT(names, testing::IsSupersetOf(
                         {"SessionId", "RefineryId", "RefineryDefinitionId", "TrainId", "TrainDefinitionId"}));
  // The order of the parameters matters too: the session comes ahead of the event's own ids. The
  // check above is needed beside this one, because a missing RefineryId would give the end
  // iterator and still pass the comparison.
  EXPECT_LT(std::find(names.begin(), names.end(), "SessionId"), std::find(names.begin(), names.end(), "RefineryId"));
  EXPECT_THAT(ToJson(sent), testing::HasSubstr(R"("TrainId":3)"));
}

}  // namespace
}  // namespace Tavrin::Lumex
