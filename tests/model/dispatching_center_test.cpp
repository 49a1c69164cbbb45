#include "model/dispatcher/dispatching_center.h"

#include <gmock/gmock.h>

namespace Tavrin::Lumex {
namespace {

const DateTime TenOClock = DateTime::FromDate(2027, 1, 4, 10);

TrainDispatcherDefinition Slot() {
  TrainDispatcherDefinition slot;
  slot.PurchaseOptions = {{.ExpirationType = ExpirationType::Temporary, .ExpirationTimeMinutes = 60},
                          {.ExpirationType = ExpirationType::Temporary, .ExpirationTimeMinutes = 30},
                          {.ExpirationType = ExpirationType::Permanent}};
  return slot;
}

TEST(Dispatcher, ExpiresAfterTheMinutesOfItsPurchases) {
  TrainDispatcher dispatcher{.ObtainedAt = TenOClock, .Purchases = {{0}, {1}}};
  const DateTime halfPastEleven = TenOClock + TimeSpan::FromMinutes(90);
  EXPECT_EQ(ExpirationTime(dispatcher, Slot()), halfPastEleven);
  EXPECT_FALSE(IsExpired(dispatcher, Slot(), halfPastEleven));
  EXPECT_TRUE(IsExpired(dispatcher, Slot(), halfPastEleven + TimeSpan::FromTicks(1)));

  dispatcher.Purchases.push_back({2});
  EXPECT_EQ(ExpirationTime(dispatcher, Slot()), DateTime::MaxValue());
  EXPECT_FALSE(IsExpired(dispatcher, Slot(), DateTime::MaxValue()));
}

TEST(DispatchingCenter, GivesTheFirstFreeDispatcherThatHasNotExpired) {
  TrainDispatchingCenterDefinition definition;
  definition.Dispatchers = {Slot(), Slot(), Slot()};
  TrainDispatchingCenter center;
  center.ObtainedDispatchers = {
      {.DefinitionIndex = 0, .TrainId = 4, .ObtainedAt = TenOClock, .Purchases = {{2}}},
      {.DefinitionIndex = 1, .ObtainedAt = TenOClock, .Purchases = {{1}}},
      {.DefinitionIndex = 7, .ObtainedAt = TenOClock, .Purchases = {{2}}},
      {.DefinitionIndex = 2, .ObtainedAt = TenOClock, .Purchases = {{2}}},
  };
  EXPECT_EQ(FindFreeDispatcher(center, &definition, TenOClock), 1);
  EXPECT_EQ(FindFreeDispatcher(center, &definition, TenOClock + TimeSpan::FromHours(1)), 2);
  EXPECT_EQ(FindFreeDispatcher(center, nullptr, TenOClock), -1);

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

}  // namespace
}  // namespace Tavrin::Lumex
