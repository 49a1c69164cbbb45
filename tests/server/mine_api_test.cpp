// The mine client API over the real request road: a send's answer carries the battle-pass points it earned.
#include <gmock/gmock.h>

#include "client_world.h"

namespace Tavrin::Lumex {
namespace {

class MineApiTest : public testing::Test, public Testing::ClientWorld {};

TEST_F(MineApiTest, ASendsAnswerCarriesItsBattlePassPoints) {
  const MineCreateAssignmentResult sent = mineApi.CreateAssignment(world.trainIds[0], world.mineId).Result();
  ASSERT_FALSE(sent.HasError()) << sent.Error;
  EXPECT_TRUE(world.TrainAt(0).AssigneeData.has_value());
  EXPECT_GT(sent.BattlePassReward.Amount, 0) << "the answer carries the send's battle-pass points";
}

}  // namespace
}  // namespace Tavrin::Lumex
