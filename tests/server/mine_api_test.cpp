// The mine client API over the real request road: a second request of one kind within the same whole second is
// refused unsent, so that a double tap sends one train, and the next second sends again.
#include <gmock/gmock.h>

#include "client_world.h"

namespace Tavrin::Lumex {
namespace {

class MineApiTest : public testing::Test, public Testing::ClientWorld {};

TEST_F(MineApiTest, ASecondSendWithinItsSecondIsRefusedUnsentAndTheNextSecondSends) {
  world.clock.Advance(TimeSpan::FromSeconds(1));
  const Id first = world.trainIds[0];
  const Id second = world.trainIds[1];
  ASSERT_FALSE(mineApi.CreateAssignment(first, world.mineId).Result().HasError());
  EXPECT_EQ(mineApi.CreateAssignment(second, world.mineId).Result().Error, TooManyRequestsError)
      << "another train, the same kind of request";
  EXPECT_FALSE(world.TrainAt(1).AssigneeData.has_value()) << "nothing reached the server";
  EXPECT_FALSE(trains.Find(second)->AssigneeData.has_value());
  EXPECT_EQ(mineApi.Load().Result().Error, "") << "another kind of request";

  world.clock.Advance(TimeSpan::FromSeconds(1));
  const MineCreateAssignmentResult sent = mineApi.CreateAssignment(second, world.mineId).Result();
  ASSERT_FALSE(sent.HasError()) << sent.Error;
  EXPECT_TRUE(world.TrainAt(1).AssigneeData.has_value());
  EXPECT_GT(sent.BattlePassReward.Amount, 0) << "the answer carries the send's battle-pass points";
}

}  // namespace
}  // namespace Tavrin::Lumex
