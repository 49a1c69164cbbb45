// A new game on the shipped content whose trains go out to the coal mine: the train, dispatcher and continent APIs
// loaded and registered as the program registers them, the mine among the destination kinds, the map's trains in
// their order, and the analytics events that the screens send, by type.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

#include "client/destination/destination_kind.h"
#include "client/map/continent_api.h"
#include "client/train/train_api.h"
#include "client/train/train_dispatcher_api.h"
#include "screens/screen_game.h"

namespace Tavrin::Lumex::Testing {

struct TrainTripsGame {
  explicit TrainTripsGame(std::int32_t gems) : TrainTripsGame(WithGems(gems)) {}
  explicit TrainTripsGame(ScreenGame::SaveEdit edit) : game(std::move(edit)) {
    trainApi = std::make_shared<TrainApi>(*game.services, *game.trains, *game.stock, *game.definitions);
    EXPECT_FALSE(trainApi->Load().Result().HasError());
    dispatchers = std::make_shared<TrainDispatcherApi>(*game.services, *game.trains, *game.definitions);
    EXPECT_FALSE(dispatchers->Load().Result().HasError());
    continent = std::make_shared<ContinentApi>(*game.services, game.definitions.get());
    EXPECT_FALSE(continent->Load().Result().HasError());
    kinds->Add(*game.mineApi);
    auto& locator = CommonLocator::Global();
    locator.Register(trainApi);
    locator.Register(continent);
    locator.Register(kinds);
    if (const Mine* mine = game.mineApi->Mines().ForResource(Coal)) {
      coalMine = mine->Id;
    }
    for (const auto& [id, train] : game.trains->Trains) {
      trainIds.push_back(id);
    }
  }

  // The mine facade takes one send a second, so a send refused as a second one goes again a second later.
  void SendToTheMine(std::size_t index) {
    Result sent = game.mineApi->CreateAssignment(trainIds.at(index), coalMine).Result();
    if (sent.Error == TooManyRequestsError) {
      game.clock.Advance(TimeSpan::FromSeconds(1));
      sent = game.mineApi->CreateAssignment(trainIds.at(index), coalMine).Result();
    }
    ASSERT_FALSE(sent.HasError()) << sent.Error;
  }
  void Pass(double seconds) {
    game.clock.Advance(TimeSpan::FromSeconds(seconds));
    game.Settle();
  }
  template <typename Event>
  std::vector<const Event*> Sent() const {
    std::vector<const Event*> sent;
    for (const auto& event : game.analytics->Sent) {
      if (const auto* each = dynamic_cast<const Event*>(event.get())) {
        sent.push_back(each);
      }
    }
    return sent;
  }

  ScreenGame game;
  std::shared_ptr<TrainApi> trainApi;
  std::shared_ptr<TrainDispatcherApi> dispatchers;
  std::shared_ptr<ContinentApi> continent;
  std::shared_ptr<DestinationKinds> kinds = std::make_shared<DestinationKinds>();
  Id coalMine = 0;
  std::vector<Id> trainIds;
};

}  // namespace Tavrin::Lumex::Testing
