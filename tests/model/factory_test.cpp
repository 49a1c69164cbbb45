#include "model/factory/factory.h"

#include <gtest/gtest.h>

#include "base/json/json.h"

namespace Tavrin::Lumex {
namespace {

const DateTime Zero = DateTime::FromDate(2027, 1, 4, 12);
constexpr Id Recipe = 7;

DateTime At(double seconds) {
  return Zero + TimeSpan::FromSeconds(seconds);
}

// Recipe R takes 60 s and makes 3 tools; two queue places, storage slots 0 and 1 owned and slot 2 not.
class FactoryTimeline : public testing::Test {
 protected:
  FactoryTimeline() {
    definitions.Put(FactoryRecipeDefinition{.Id = Recipe, .ProductionTime = 60, .Reward = MakeTransaction(130, 3)});
    factory.QueueSlotsCount = 2;
    factory.StorageSlots = {{.SlotIndex = 0, .Unlocked = true}, {.SlotIndex = 1, .Unlocked = true}, {.SlotIndex = 2}};
  }

  bool Start(double seconds) {
    const FreeProductionSlot free = GetFreeProductionSlot(factory);
    if (free.Full) {
      return false;
    }
    StartProductionIn(*free.Slot, *definitions.Find<FactoryRecipeDefinition>(Recipe), free.Start, At(seconds));
    return true;
  }
  void Update(double seconds) { UpdateFactory(factory, At(seconds), definitions); }
  std::pair<DateTime, DateTime> Producing() const {
    return {factory.ProducingSlot.StartTime, factory.ProducingSlot.FinishTime};
  }
  int Stored() const {
    return static_cast<int>(std::ranges::count_if(factory.StorageSlots, &FactoryStorageSlot::HasReward));
  }

  DefinitionSet definitions;
  Factory factory;
};

TEST_F(FactoryTimeline, RunsTheWorkedExampleOfQueueFullStorageAndClaim) {
  ASSERT_TRUE(Start(0));
  ASSERT_TRUE(Start(10));
  ASSERT_TRUE(Start(20));
  EXPECT_EQ(factory.QueueSlots.at(0).StartTime, At(60));
  EXPECT_EQ(factory.QueueSlots.at(1).FinishTime, At(180));
  EXPECT_FALSE(Start(30)) << "both queue places are taken";

  Update(130);
  EXPECT_EQ(Stored(), 2);
  EXPECT_TRUE(factory.QueueSlots.empty());
  EXPECT_EQ(Producing(), std::pair(At(130), At(190))) << "the storage filled up, so the last one restarts";
  Update(200);
  EXPECT_EQ(Producing(), std::pair(At(200), At(260)));

  // A claim at 210: the update before it restarts the production; the one after finds it running.
  Update(210);
  factory.StorageSlots[0].Reward.reset();
  Update(210);
  EXPECT_EQ(Producing(), std::pair(At(210), At(270)));
  Update(275);
  EXPECT_EQ(Stored(), 2);
  EXPECT_FALSE(factory.ProducingSlot.IsActive);
  EXPECT_TRUE(factory.ProducingSlot.FactoryRecipeDefinitionId.IsEmpty());
  EXPECT_FALSE(factory.StorageSlots[2].HasReward()) << "a locked slot never takes output";
}

TEST_F(FactoryTimeline, OneLateUpdateStoresWhatFitsAndRestartsTheRest) {
  for (const bool third : {true, false}) {
    SCOPED_TRACE(third);
    factory = Factory{.QueueSlotsCount = 2,
                      .StorageSlots = {{.SlotIndex = 0, .Unlocked = true},
                                       {.SlotIndex = 1, .Unlocked = true},
                                       {.SlotIndex = 2, .Unlocked = third}}};
    ASSERT_TRUE(Start(0) && Start(10) && Start(20));
    Update(1000);
    EXPECT_EQ(Stored(), third ? 3 : 2);
    EXPECT_EQ(factory.ProducingSlot.IsActive, !third);
    if (!third) {
      EXPECT_EQ(Producing(), std::pair(At(1000), At(1060)));
    }
  }
}

TEST_F(FactoryTimeline, EdgesOfTheRules) {
  // Without a queue place nothing starts, not even in an idle factory.
  factory.QueueSlotsCount = 0;
  EXPECT_TRUE(GetFreeProductionSlot(factory).Full);

  // Without an owned storage slot nothing is ever stored, and the production restarts at every update.
  factory = Factory{.QueueSlotsCount = 1, .StorageSlots = {{.SlotIndex = 0}}};
  EXPECT_TRUE(HasAllStorageSlotsFull(factory));
  ASSERT_TRUE(Start(0));
  Update(100);
  EXPECT_EQ(Producing(), std::pair(At(100), At(160)));

  // A recipe that is no longer known stays finished and stores nothing.
  factory = Factory{.QueueSlotsCount = 1, .StorageSlots = {{.SlotIndex = 0, .Unlocked = true}}};
  factory.ProducingSlot = {.StartTime = At(0), .FinishTime = At(10), .FactoryRecipeDefinitionId = 99, .IsActive = true};
  Update(50);
  EXPECT_EQ(Stored(), 0);
  EXPECT_TRUE(factory.ProducingSlot.IsClaimable(At(50)));

  // A stored factory without a recipe field reads as an idle slot.
  const Factory read = FromJson<Factory>(R"({"Id":3,"ProducingSlot":{"IsActive":false},"QueueSlotsCount":1})");
  EXPECT_TRUE(read.ProducingSlot.FactoryRecipeDefinitionId.IsEmpty());
  EXPECT_EQ(FromJson<Factory>(ToJson(factory)), factory);
}

}  // namespace
}  // namespace Tavrin::Lumex
