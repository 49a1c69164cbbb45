/*
 * Builds a complete game in one process: the services are registered in a dispatcher, level data
 * and a session are added, the hub logs in, and the client APIs load their copies through it. The
 * session is handed to the server before the login request is sent, and loading comes last.
 */
#include "client_world.h"

#include <gtest/gtest.h>

#include "model/common/context_types.h"

namespace Tavrin::Lumex::Testing {

namespace {

// The services are members of this object or its world, so the deleter does nothing; an owning
// shared_ptr would delete a member. The result must not be used after the service is gone.
template <typename Service>
std::shared_ptr<IService> Borrowed(Service& service) {
  return std::shared_ptr<IService>(&service, [](IService*) {});
}

}  // namespace

ClientWorld::ClientWorld() {
  RegisterContextDataTypes(TypeRegistry::Global());
  for (const auto& service : {Borrowed(world.mineService), Borrowed(world.warehouseService), Borrowed(levelService),
                              Borrowed(world.dispatchers), Borrowed(trainService)}) {
    dispatcher.Add(service);
  }
  dispatcher.Add(std::make_shared<CurrencyService>(world.currencies));
  PlayerLevelDefinition chart;
  chart.Id = 700;
  chart.Levels.insert_or_assign(1, LevelDescriptor{});
  LevelDescriptor second{.Experience = 100};
  RewardRowDefinition coal{.Min = 20, .Max = 20, .Probability = 1};
  coal.Reference.Type = CurrencyRewardType;
  coal.Reference.SetDefinition(Coal);
  second.RewardDefinition.RewardRowDefinitions = {coal};
  chart.Levels.insert_or_assign(2, second);
  world.definitions.Put(chart);
  CreatePlayerLevel(levels, world.session, 700);
  server.AddSession(std::shared_ptr<Session>(&world.session, [](Session*) {}));
  EXPECT_TRUE(hub.StartCommunication(LoginRequestModel{"player"}).Result().IsOk);
  LoadAll();
}

void ClientWorld::LoadAll() {
  // All five loads are started while this list is built, before the first result is read.
  for (Task<Result> load :
       {currencyApi.Load(), warehouseApi.Load(), levelApi.Load(), trainApi.Load(), dispatcherApi.Load()}) {
    const Result loaded = load.Result();
    EXPECT_FALSE(loaded.HasError()) << loaded.Error;
  }
  Result mines = mineApi.Load().Result();
  if (mines.Error == TooManyRequestsError) {
    // The mine facade refuses a second load within the same whole second, as it would a double tap.
    world.clock.Advance(TimeSpan::FromSeconds(1));
    mines = mineApi.Load().Result();
  }
  EXPECT_FALSE(mines.HasError()) << mines.Error;
}

}  // namespace Tavrin::Lumex::Testing
