// The mine client API over the real request road: a send's answer carries the battle-pass points it earned, and its
// facade sends a doubled request once within a second but lets the map's two loads and a refused request through.
#include <gmock/gmock.h>

#include "support/client_world.h"

namespace Tavrin::Lumex {
namespace {

class MineApiTest : public testing::Test, public Testing::ClientWorld {};

TEST_F(MineApiTest, ASendsAnswerCarriesItsBattlePassPoints) {
  const MineCreateAssignmentResult sent = mineApi.CreateAssignment(world.trainIds[0], world.mineId).Result();
  ASSERT_FALSE(sent.HasError()) << sent.Error;
  EXPECT_TRUE(world.TrainAt(0).AssigneeData.has_value());
  EXPECT_GT(sent.BattlePassReward.Amount, 0) << "the answer carries the send's battle-pass points";
}

// The map's two loads both go out, a doubled send does not, another train's send or a refused request does, and a
// second later the same send goes out again.
TEST_F(MineApiTest, TheFacadeSendsADoubledRequestOnceWithinASecondButNotTheLoadOrARefusal) {
  std::vector<ActionId> sent;
  road.EditAnswer = [&](const BinaryRequest& request, boost::json::object&) { sent.push_back(request.Action); };
  MineServiceFacade facade(services);
  const MineCreateAssignmentRequest send{.TrainId = world.trainIds[0], .MineId = world.mineId};
  EXPECT_FALSE(facade.Ask(MineActions::LoadMines, {}).Result().HasError());
  EXPECT_FALSE(facade.Ask(MineActions::LoadMines, {}).Result().HasError())
      << "the map loads the mines twice as it opens";
  EXPECT_FALSE(facade.AskOnce(MineActions::CreateAssignment, send).Result().HasError());
  EXPECT_EQ(facade.AskOnce(MineActions::CreateAssignment, send).Result().Error, TooManyRequestsError);
  const MineCreateAssignmentRequest stranger{.TrainId = 999, .MineId = world.mineId};
  for (int tries = 0; tries < 2; ++tries) {
    const std::string error = facade.AskOnce(MineActions::CreateAssignment, stranger).Result().Error;
    EXPECT_FALSE(error.empty());
    EXPECT_NE(error, TooManyRequestsError) << "a refusal changed nothing that a second one could double";
  }
  EXPECT_NE(facade.AskOnce(MineActions::CreateAssignment, {.TrainId = world.trainIds[1], .MineId = world.mineId})
                .Result()
                .Error,
            TooManyRequestsError)
      << "another train is another request";
  world.clock.Advance(TimeSpan::FromSeconds(1));
  EXPECT_NE(facade.AskOnce(MineActions::CreateAssignment, send).Result().Error, TooManyRequestsError)
      << "a second later it goes out again";
  EXPECT_THAT(sent, testing::ElementsAre(MineActions::LoadMines, MineActions::LoadMines, MineActions::CreateAssignment,
                                         MineActions::CreateAssignment, MineActions::CreateAssignment,
                                         MineActions::CreateAssignment, MineActions::CreateAssignment));
}

}  // namespace
}  // namespace Tavrin::Lumex
