// The tester's analytics check over the real request road: the game server answers and stores nothing, and its
// throwing action fails with the message that was sent.
#include <gmock/gmock.h>

#include "client/analytics/ks_analytics_api.h"
#include "framework/host/communication_hub.h"
#include "server/analytics/dummy_ks_analytics_service.h"
#include "support/client_world.h"

namespace Tavrin::Lumex {
namespace {

class KsAnalyticsRoad : public testing::Test, public Testing::ClientWorld {
 protected:
  KsAnalyticsRoad() {
    dispatcher.Add(std::shared_ptr<IService>(&service, [](IService*) {}));
    LoadAll();
  }

  DummyKsAnalyticsService service;
  KsAnalyticsApi api{services};
};

TEST_F(KsAnalyticsRoad, TheTestEventComesBackWithItsValueAndTheVendorIdIsTaken) {
  for (const bool value : {false, true}) {
    const auto answer = api.SendServerSideTestEvent(value).Result();
    EXPECT_FALSE(answer.HasError());
    EXPECT_EQ(answer.Value, value);
  }
  EXPECT_FALSE(api.UpdateDevToDevId(-7'000'000'000).Result().HasError());
}

// The player is told of a server error in the game's own words; the message that was thrown stays in the log.
TEST_F(KsAnalyticsRoad, TheThrowingActionFailsOnceAsAServerError) {
  const auto answer = api.ThrowServerSideException("Server-Side Test Exception").Result();
  EXPECT_EQ(answer.Error, ErrorAnswerText(500));

  // The analytics service's calls send the same requests and drop the answers.
  auto& calls = api.ServerCalls();
  EXPECT_TRUE(calls.ThrowServerSideException("again").IsDone());
  EXPECT_TRUE(calls.SendServerSideTestEvent(true).IsDone());
  EXPECT_TRUE(calls.UpdateDevToDevId(1).IsDone());
}

}  // namespace
}  // namespace Tavrin::Lumex
