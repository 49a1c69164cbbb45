// The trip helper over the client's copies: a train's destination map and trip entry, and a claim sent to the
// destination that pays for the trip.
#include "client/destination/assignment_helper.h"

#include <gmock/gmock.h>

#include "support/client_world.h"

namespace Tavrin::Lumex {
namespace {

// Exercises the helper against a mine trip and against trains that it has to turn away. The
// fixture registers just the mine API in the destination map and builds the helper over that map.
// The tests then compare the helper's answers with the client's own train and mine copies.
class AssignmentHelperTest : public testing::Test, public Testing::ClientWorld {
 protected:
  // Members are initialised in the order they are declared, so the map is filled before the helper
  // takes it; swapping the two would hand over an unbuilt map.
  DestinationKinds kinds = [this] {
    DestinationKinds mines;
    mines.Add(mineApi);
    return mines;
  }();
  AssignmentHelper helper{kinds};
};

TEST_F(AssignmentHelperTest, FindsAMineTripsMapAndEntryAndClaimsItAtTheMine) {
  const Id trainId = world.trainIds[0];
  ASSERT_FALSE(mineApi.CreateAssignment(trainId, world.mineId).Result().HasError());
  const Train& train = *trains.Find(trainId);
  EXPECT_EQ(helper.GetAssignmentMapId(&train), 21);
  const Assignment* entry = helper.GetAssignment(&train);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(*entry, *mineApi.Mines().Find(world.mineId)->Assignment.Find(trainId));

  world.clock.Advance(TimeSpan::FromHours(2));
  const Result claimed = helper.ClaimAssignment(train).Result();
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  // A claim has to clear both sides of the trip, the train's assignee data and the mine's entry
  // for the train.
  EXPECT_FALSE(trains.Find(trainId)->AssigneeData);
  EXPECT_TRUE(mineApi.Mines().Find(world.mineId)->Assignment.empty());
}

TEST_F(AssignmentHelperTest, ATrainWithoutTripOrWithAnUnknownDestinationAnswersNone) {
  Train idle = *trains.Find(world.trainIds[0]);
  EXPECT_EQ(helper.GetAssignmentMapId(&idle), -1);
  EXPECT_EQ(helper.GetAssignment(&idle), nullptr);
  EXPECT_EQ(helper.GetAssignmentMapId(nullptr), -1);
  EXPECT_EQ(helper.ClaimAssignment(idle).Result().Error, MissingAssigneeData);

  struct Case {
    std::string Type;
    Id DestinationId;
    std::string ClaimError;
  };
  // The first three types are not registered, so the claim's error names the type. Mine is
  // registered but has no 999; its empty ClaimError means that just the presence of an error is
  // checked.
  for (const Case& each : {Case{"Warehouse", 1, "Unknown destination type: Warehouse"},
                           Case{"QuestStation", 1, "Unknown destination type: QuestStation"},
                           Case{"Construction", 1, "Unknown destination type: Construction"}, Case{"Mine", 999, ""}}) {
    SCOPED_TRACE(each.Type);
    Train away = idle;
    away.AssigneeData = AssigneeData{.DestinationType = each.Type, .DestinationId = each.DestinationId};
    EXPECT_EQ(helper.GetAssignmentMapId(&away), -1);
    EXPECT_EQ(helper.GetAssignment(&away), nullptr);
    const Result claimed = helper.ClaimAssignment(away).Result();
    EXPECT_TRUE(claimed.HasError());
    if (!each.ClaimError.empty()) {
      EXPECT_EQ(claimed.Error, each.ClaimError);
    }
  }
}

}  // namespace
}  // namespace Tavrin::Lumex
