/*
 * Exercises how long bought dispatchers last, how a center lends them to trains, and how a
 * purchase changes them. Obtained dispatchers store indices that point into the center's
 * definition, so the tests pass both along with an explicit time. Slot() supplies the same three
 * purchase options to all of them.
 */
#include "model/dispatcher/dispatching_center.h"

#include <gmock/gmock.h>

namespace Tavrin::Lumex {
namespace {

const DateTime TenOClock = DateTime::FromDate(2027, 1, 4, 10);

// Purchases name these options by position: 0 lasts an hour, 1 half an hour, and 2 has no end.
TrainDispatcherDefinition Slot() {
  TrainDispatcherDefinition slot;
  slot.PurchaseOptions = {{.ExpirationType = ExpirationType::Temporary, .ExpirationTimeMinutes = 60},
                          {.ExpirationType = ExpirationType::Temporary, .ExpirationTimeMinutes = 30},
                          {.ExpirationType = ExpirationType::Permanent}};
  return slot;
}

TEST(Dispatcher, ExpiresAfterTheMinutesOfItsPurchases) {
  // The minutes add up from ObtainedAt: 60 + 30 = 90, hence half past eleven. That moment itself
  // still counts as valid; one tick later doesn't.
  TrainDispatcher dispatcher{.ObtainedAt = TenOClock, .Purchases = {{0}, {1}}};
  const DateTime halfPastEleven = TenOClock + TimeSpan::FromMinutes(90);
  EXPECT_EQ(ExpirationTime(dispatcher, Slot()), halfPastEleven);
  EXPECT_FALSE(IsExpired(dispatcher, Slot(), halfPastEleven));
  EXPECT_TRUE(IsExpired(dispatcher, Slot(), halfPastEleven + TimeSpan::FromTicks(1)));

  // One permanent purchase outweighs the temporary ones before it.
  dispatcher.Purchases.push_back({2});
  EXPECT_EQ(ExpirationTime(dispatcher, Slot()), DateTime::MaxValue());
  EXPECT_FALSE(IsExpired(dispatcher, Slot(), DateTime::MaxValue()));
}

TEST(DispatchingCenter, GivesTheFirstFreeDispatcherThatHasNotExpired) {
  TrainDispatchingCenterDefinition definition;
  definition.Dispatchers = {Slot(), Slot(), Slot()};
  TrainDispatchingCenter center;
  // At ten the first is busy with train 4 and the second is free until 10:30. An hour later the
  // second has expired and index 7 lies outside the three definitions, so the last one is found.
  center.ObtainedDispatchers = {
      {.DefinitionIndex = 0, .TrainId = 4, .ObtainedAt = TenOClock, .Purchases = {{2}}},
      {.DefinitionIndex = 1, .ObtainedAt = TenOClock, .Purchases = {{1}}},
      {.DefinitionIndex = 7, .ObtainedAt = TenOClock, .Purchases = {{2}}},
      {.DefinitionIndex = 2, .ObtainedAt = TenOClock, .Purchases = {{2}}},
  };
  EXPECT_EQ(FindFreeDispatcher(center, &definition, TenOClock), 1);
  // The answer is the DefinitionIndex 2, not the list position 3.
  EXPECT_EQ(FindFreeDispatcher(center, &definition, TenOClock + TimeSpan::FromHours(1)), 2);
  EXPECT_EQ(FindFreeDispatcher(center, nullptr, TenOClock), -1);

  // Assigning goes by definition index, releasing by train. Trains 4 and 9 make two occupied; a
  // second release finds nobody, and index 5 was never obtained.
  EXPECT_TRUE(center.AssignDispatcher({.DisptacherDefinitionIndex = 2, .TrainId = 9}));
  EXPECT_EQ(center.OccupiedDispatchers(), 2);
  EXPECT_TRUE(center.ReleaseDispatcher({.TrainId = 9}));
  EXPECT_FALSE(center.ReleaseDispatcher({.TrainId = 9}));
  EXPECT_FALSE(center.AssignDispatcher({.DisptacherDefinitionIndex = 5, .TrainId = 9}));
  EXPECT_EQ(center.OccupiedDispatchers(), 1);
}

TEST(DispatchingCenter, RefusesADispatcherIndexOutsideTheDefinition) {
  TrainDispatchingCenterDefinition definition;
  definition.Dispatchers = {Slot()};
  EXPECT_NE(definition.DispatcherDefinition(0), nullptr);
  EXPECT_EQ(definition.DispatcherDefinition(1), nullptr);
  EXPECT_EQ(definition.DispatcherDefinition(-1), nullptr);
}

TEST(DispatcherPurchase, ObtainsLengthensOrRestartsADispatcher) {
  TrainDispatchingCenterDefinition definition;
  definition.Dispatchers = {Slot()};
  TrainDispatchingCenter center;
  const TrainDispatcherPurchaseOptionReference hour{.DispatcherDefinitionIndex = 0, .PurchaseIndex = 0};

  ASSERT_FALSE(AddPurchaseToDispatcher(center, &definition, hour, TenOClock).HasError());
  ASSERT_EQ(center.ObtainedDispatchers.size(), 1);
  // Held across the later purchases, so the test counts on them changing this entry in place.
  const TrainDispatcher& dispatcher = center.ObtainedDispatchers[0];
  const DateTime eleven = TenOClock + TimeSpan::FromHours(1);
  // Eleven is the last valid moment, so the second hour is appended: ten plus two hours.
  ASSERT_FALSE(AddPurchaseToDispatcher(center, &definition, hour, eleven).HasError());
  EXPECT_EQ(ExpirationTime(dispatcher, Slot()), TenOClock + TimeSpan::FromHours(2));

  // At one the dispatcher has been expired for an hour, so the purchase starts it afresh and drops
  // the old ones.
  const DateTime one = TenOClock + TimeSpan::FromHours(3);
  ASSERT_FALSE(AddPurchaseToDispatcher(center, &definition, hour, one).HasError());
  EXPECT_EQ(dispatcher.ObtainedAt, one);
  EXPECT_EQ(dispatcher.Purchases.size(), 1);
}

TEST(DispatcherPurchase, RefusesAReferenceThatNamesNothingAndChangesNothing) {
  TrainDispatchingCenterDefinition definition;
  definition.Dispatchers = {Slot()};
  TrainDispatchingCenter center;
  struct Case {
    const TrainDispatchingCenterDefinition* definition;
    TrainDispatcherPurchaseOptionReference reference;
    std::string error;
  };
  // Ordered from the outermost lookup inwards. Indices left out are 0, and 3 is the first index
  // past the options of Slot().
  const std::vector<Case> cases{
      {nullptr, {.DefinitionId = 4}, "Dispatching center definition with id 4 doesn't exist"},
      {&definition,
       {.DefinitionId = 4, .DispatcherDefinitionIndex = 1},
       "Dispatcher definition in center with id 4 on dispatcher index 1 doesn't exist"},
      {&definition,
       {.DefinitionId = 4, .PurchaseIndex = 3},
       "Purchase option on index 3 for definition in center with id 4 on dispatcher index 0 doesn't exist"},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(AddPurchaseToDispatcher(center, each.definition, each.reference, TenOClock).Error(), each.error);
  }
  EXPECT_TRUE(center.ObtainedDispatchers.empty());
}

}  // namespace
}  // namespace Tavrin::Lumex
