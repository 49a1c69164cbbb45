/*
 * Wires the server's services to the client APIs and brings both to a loaded state. The
 * constructor registers the services, seeds a level chart and adds the session before it logs in
 * through the hub, since the loads that follow are answered by those services. Answers come back
 * through the editing layer, where a test may alter them before the hub sees them.
 */
#include "support/client_world.h"

#include <gtest/gtest.h>

#include "model/common/context_types.h"
#include "model/reward/item_received_event.h"

namespace Tavrin::Lumex::Testing {

namespace {

template <typename Service>
std::shared_ptr<IService> Borrowed(Service& service) {
  // The pointer does not own the service, so the service must outlive its use by the dispatcher.
  return std::shared_ptr<IService>(&service, [](IService*) {});
}

}  // namespace

void EditingCommunicationLayer::OnMessage(BinaryResponse response) {
  // Failed answers, and those without a format or a known request, go on unedited.
  if (EditAnswer && response.OriginalRequest && response.IsOkResponse() &&
      response.Format != CommunicationMessageFormat::None) {
    boost::json::value json = boost::json::parse(DecodeJsonPayload(response.Body()));
    if (json.is_object()) {
      EditAnswer(*response.OriginalRequest, json.as_object());
      // Encoded again in the answer's own format, so the hub decodes it as it would the original;
      // only the message is replaced.
      response.Message = EncodeJsonPayload(boost::json::serialize(json), response.Format).Message;
    }
  }
  listener->OnMessage(std::move(response));
}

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
  // Equal bounds and a probability of 1 leave nothing to chance: reaching level 2 at 100
  // experience grants exactly 20 coal.
  RewardRowDefinition coal{.Min = 20, .Max = 20, .Probability = 1};
  coal.Reference.Type = CurrencyRewardType;
  coal.Reference.SetDefinition(Coal);
  second.RewardDefinition.RewardRowDefinitions = {coal};
  chart.Levels.insert_or_assign(2, second);
  world.definitions.Put(chart);
  CreatePlayerLevel(levels, world.session, 700);
  server.AddSession(std::shared_ptr<Session>(&world.session, [](Session*) {}));
  // An ASSERT cannot be used in a constructor, so a failed login is recorded and the loads still
  // run.
  EXPECT_TRUE(hub.StartCommunication(LoginRequestModel{"player"}).Result().IsOk);
  LoadAll();
}

void ClientWorld::LoadAll() {
  for (Task<Result> load : {currencyApi.Load(), warehouseApi.Load(), mineApi.Load(), levelApi.Load(), trainApi.Load(),
                            dispatcherApi.Load()}) {
    const Result loaded = load.Result();
    EXPECT_FALSE(loaded.HasError()) << loaded.Error;
  }
}

std::vector<std::string> ClientWorld::ItemsReceived() const {
  std::vector<std::string> items;
  for (const auto& event : world.analytics.Events) {
    // Events of other types give null here and are left out; the rest keep the order they were
    // recorded in.
    if (const auto* item = dynamic_cast<const ItemReceivedAnalyticsEvent*>(event.get())) {
      items.push_back(item->ItemType + " " + item->ItemName + " " + item->Source);
    }
  }
  return items;
}

}  // namespace Tavrin::Lumex::Testing
