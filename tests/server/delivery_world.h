// ServerWorld with what the delivery destinations need beside it: their trains, the player's level record, the reward
// roller and distributor, and reward tables of gold and of coal.
#pragma once

#include <gtest/gtest.h>

#include "server/assignment/delivery_trains.h"
#include "server/reward/reward_distributor.h"
#include "support/server_world.h"

namespace Tavrin::Lumex::Testing {

inline RewardRowDefinition FixedRow(Id currency, std::int32_t amount) {
  RewardRowDefinition row{.Min = amount, .Max = amount, .Probability = 1};
  row.Reference.Type = CurrencyRewardType;
  row.Reference.SetDefinition(currency);
  return row;
}

inline RewardTableDefinition RewardOf(std::vector<RewardRowDefinition> rows) {
  return RewardTableDefinition{.Name = "Reward", .RewardRowDefinitions = std::move(rows)};
}

struct DeliveryWorld {
  DeliveryWorld() {
    PlayerLevelDefinition chart;
    chart.Id = 700;
    chart.Levels.insert_or_assign(1, LevelDescriptor{});
    world.definitions.Put(chart);
    CreatePlayerLevel(levels, world.session, 700);
    world.SetBalance(Coal, 60);
    world.SetBalance(Gems, 10);
    world.TheWarehouse().ReservedCapacity = 60;
  }

  Id TrainId(int index) const { return world.trainIds.at(static_cast<std::size_t>(index)); }
  void Arrive() { world.clock.Advance(TimeSpan::FromSeconds(30)); }
  // Sends one train to the mine, so that it is out on another kind of trip.
  void SendToMine(int train) {
    Context context = world.NewContext();
    ASSERT_FALSE(
        world.mineService.CreateAssignment(context, {.TrainId = TrainId(train), .MineId = world.mineId}).HasError());
  }

  ServerWorld world;
  PlayerLevelRepository levels{std::make_shared<MemoryTable>("PlayerLevelTable")};
  Xoshiro256p random{5};
  ExperienceDistributor experience{levels, world.trains, world.definitions, random};
  RewardDistributor rewards{world.teller, world.keeper, experience, world.definitions};
  DeliveryTrains deliveries{world.DeliveryParts()};
};

}  // namespace Tavrin::Lumex::Testing
