/*
 * Exercises quest stations on the server: sending trains, booking arrivals, claiming tasks,
 * speeding up trips, and creating or deleting the stations themselves. A send takes goods out of
 * the balance and counts them as incoming on the current task; an arrival turns them into
 * progress; a claim pays the finished task and opens the next one. One request can touch the
 * station, the train, the balances and the warehouse ledger, so the tests check these together.
 * For refusals they compare a snapshot of the whole state from before and after the request.
 */
#include "server/quest_station/quest_station_service.h"

#include <gmock/gmock.h>

#include "delivery_world.h"
#include "server/quest_station/quest_station_creator.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::FixedRow;
using Testing::Gems;
using Testing::Gold;
using Testing::RewardOf;
constexpr Id FarmerDefinition = 710;

// The times are in seconds: a trip lasts the SumTime of 10, and a watched video takes the
// RvSpeedUpTime of 6 off it. The tests on speeding up rest on both numbers.
QuestStationTaskDefinition Task(std::int32_t amount, RewardTableDefinition reward) {
  return {.Name = "Coal",
          .CurrencyDefinitionId = Coal,
          .Amount = amount,
          .Reward = std::move(reward),
          .OnRailsTime = 4,
          .SumTime = 10,
          .RvSpeedUpTime = 6};
}

// A farmer on map 21 who wants 10 coal, then 20, then 5 and pays gold for each; the player holds 60 coal.
class QuestStationServiceTest : public testing::Test, public Testing::DeliveryWorld {
 protected:
  QuestStationServiceTest() {
    QuestStationDefinition farmer;
    farmer.Id = FarmerDefinition;
    farmer.Name = "Farmer";
    farmer.TaskDefinitions = {Task(10, RewardOf({FixedRow(Gold, 30)})), Task(20, RewardOf({FixedRow(Gold, 40)})),
                              Task(5, RewardOf({FixedRow(Gold, 50)}))};
    world.definitions.Put(farmer);
    stations.Load();
    SpawnDefinition spawn;
    spawn.Id = 540;
    spawn.Selection = FarmerDefinition;
    // The creator returns null for a selection it cannot find, and the result is dereferenced
    // here, so the farmer's definition has to be put first.
    stationId = creator.Create(spawn, 21, 11)->Id;
    // Drops the events recorded during the setup, so that a name found later comes from the test's
    // own requests.
    world.analytics.Names.clear();
  }

  // Looks the station up again at each call, so a test sees the stored state after a request and
  // can also change it in place.
  QuestStation& Station() { return *stations.Get(stationId); }
  // Valid only while a task is set: the last claim of a station that does not repeat leaves the
  // optional empty.
  CurrentQuestTask& TaskState() { return *Station().CurrentQuestTask; }

  // A station of 0 stands for the fixture's own, so this helper cannot send a train to the id 0
  // itself.
  QuestStationCreateAssignmentResult Send(int train, Id station = 0) {
    Context context = world.NewContext();
    return service.CreateAssignment(context,
                                    {.TrainId = TrainId(train), .QuestStationId = station ? station : stationId});
  }
  QuestStationClaimQuestResult Claim() {
    Context context = world.NewContext();
    return service.ClaimQuest(context, {.QuestStationId = stationId});
  }
  // With video the trip is shortened by the task's video time; without it the player pays gems to
  // end the trip at once.
  QuestStationSpeedupAssignmentResult SpeedUp(int train, bool video) {
    Context context = world.NewContext();
    return service.Speedup(context, {.TrainId = TrainId(train), .SeenVideo = video});
  }
  // Fills the current task by trains that have arrived.
  void Deliver(int times) {
    for (int index = 0; index < times; ++index) {
      ASSERT_FALSE(Send(index).HasError());
    }
    Arrive();
  }

  // Joins the stored records into one string, so a single comparison catches a change in a
  // balance, a station, the warehouse, a train, a center or a statistic. Analytics events are not
  // part of it.
  std::string Snapshot() {
    std::string all;
    for (const auto& currency : world.currencies.GetAll()) {
      all += ToJson(*currency);
    }
    return all + ToJson(stations.GetAll()) + ToJson(world.TheWarehouse()) + ToJson(world.trains.GetAll()) +
           ToJson(world.centers.GetAll()) + ToJson(world.statistics.GetAll());
  }

  QuestStationRepository stations{std::make_shared<Testing::MemoryTable>("QuestStationsTable")};
  QuestStationCreator creator{stations, world.definitions};
  QuestStationService service{{stations, deliveries, rewards, experience, levels}};
  Id stationId = 0;
};

TEST_F(QuestStationServiceTest, ASendCarriesWhatTheTaskStillMissesOutOfStockAndWarehouse) {
  // The task still misses 10 - 3 = 7, but the player holds 2 coal, so stock is the limit and the
  // train takes 2.
  TaskState().CurrentProgress = 3;
  world.SetBalance(Coal, 2);
  // Set to match the 2 coal in stock, so that the ledger should come down to 0 together with the
  // balance.
  world.TheWarehouse().ReservedCapacity = 2;
  const QuestStationCreateAssignmentResult sent = Send(0);
  ASSERT_FALSE(sent.HasError()) << sent.Error;
  EXPECT_EQ(sent.CurrencyChange, 2);
  EXPECT_EQ(sent.BattlePassReward, MakeTransaction(BattlePassPointsCurrencyId, 4));
  EXPECT_EQ(world.Balance(Coal), 0);
  EXPECT_EQ(world.Balance(BattlePassPointsCurrencyId), 4);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 0);
  EXPECT_EQ(TaskState().IncomingAmount, 2);
  ASSERT_TRUE(sent.Assignment);
  // The assignment in the answer has to equal the one stored under the train's id, or the client
  // would work with a different trip than the server.
  EXPECT_EQ(Station().Assignment.at(TrainId(0)), *sent.Assignment);
  EXPECT_EQ(world.TrainAt(0).AssigneeData->DestinationType, "QuestStation");
  EXPECT_EQ(sent.DispatcherAssignmentRequest.TrainId, TrainId(0));
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, 5).Value, 1);
  EXPECT_THAT(world.analytics.Names, testing::Contains("CreateQuestStationAssignment"));

  // 3 delivered and 2 incoming of 10: the next train takes the 5 still missing, not its cargo of 50.
  world.SetBalance(Coal, 60);
  ASSERT_FALSE(Send(1).HasError());
  // 2 + 5 = 7 incoming, which with the 3 delivered makes exactly the 10 wanted.
  EXPECT_EQ(TaskState().IncomingAmount, 7);
}

// Gold takes up no warehouse room. The task wants 10 and the player has 8, so all 8 leave the
// balance while the ledger keeps the 60 that the coal occupies.
TEST_F(QuestStationServiceTest, APlainCurrencyLeavesTheWarehouseLedgerAlone) {
  QuestStationDefinition farmer = *world.definitions.Find<QuestStationDefinition>(FarmerDefinition);
  farmer.TaskDefinitions[0].CurrencyDefinitionId = Gold;
  world.definitions.Put(farmer);
  world.SetBalance(Gold, 8);
  const QuestStationCreateAssignmentResult sent = Send(0);
  ASSERT_FALSE(sent.HasError()) << sent.Error;
  EXPECT_EQ(sent.CurrencyChange, 8);
  EXPECT_EQ(world.Balance(Gold), 0);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 60);
}

TEST_F(QuestStationServiceTest, ASendIsRefusedBeforeAnythingChanges) {
  SpawnDefinition elsewhere;
  elsewhere.Selection = FarmerDefinition;
  // This station exists, but on a different continent than the player's, and is answered with the
  // same text as an id that does not exist.
  const Id otherContinent = creator.Create(elsewhere, 31, 12)->Id;
  // Keeps train 2 on a trip for the "train out" case; the other cases use train 0, which stays
  // free because each send is refused.
  SendToMine(2);
  struct Case {
    std::string Name;
    std::function<void()> Arrange;
    int Train;
    Id Station;
    std::string Expected;
  };
  const std::vector<Case> cases = {
      {"all incoming", [&] { TaskState().IncomingAmount = 10; }, 0, 0, "Quest will be completed after train end route"},
      {"unknown station", [] {}, 0, 999, "QuestStation with id 999 was not found"},
      {"another continent's station", [] {}, 0, otherContinent,
       fmt::format("QuestStation with id {} was not found", otherContinent)},
      {"train out", [] {}, 2, 0, fmt::format("Train with id {} is already assigned", TrainId(2))},
      {"no balance", [&] { world.currencies.Remove(world.currencies.GetCurrencyByDefinition(1, Coal)->Id); }, 0, 0,
       "User does not have currency with id: 3"},
      {"completed", [&] { Station().CurrentQuestTask.reset(); }, 0, 0, "QuestStation has no current task"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.Name);
    each.Arrange();
    // Taken after the case is arranged, so the arranging itself does not count as a change.
    const std::string before = Snapshot();
    EXPECT_EQ(Send(each.Train, each.Station).Error, each.Expected);
    EXPECT_EQ(Snapshot(), before);
    // The cases share one fixture, so the task and the coal are put back after each; otherwise the
    // 10 incoming of the first case would linger into those that follow.
    Station().CurrentQuestTask = CurrentQuestTask{};
    world.SetBalance(Coal, 60);
  }
}

TEST_F(QuestStationServiceTest, ArrivalsAreBookedOnceAndAClaimPaysAndMovesToTheNextTask) {
  ASSERT_FALSE(Send(0).HasError());
  // All 10 coal are on their way, yet the claim is refused: incoming goods do not count until the
  // train has arrived.
  EXPECT_EQ(Claim().Error, fmt::format("QuestStation with id {} doesnt have completed quest yet", stationId));
  Arrive();
  // Read before the claim, so the check below measures what the claim itself adds.
  const std::int32_t gold = world.Balance(Gold);
  const QuestStationClaimQuestResult claimed = Claim();
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  EXPECT_EQ(claimed.NewQuestIndex, 1);
  // Comparing the whole task also shows that progress and incoming start over: nothing of the
  // first delivery is carried into, or booked again on, the second task.
  EXPECT_EQ(TaskState(), (CurrentQuestTask{.DefinitionIndex = 1}));
  EXPECT_TRUE(Station().Assignment.empty());
  EXPECT_EQ(world.Balance(Gold), gold + 30);
  ASSERT_TRUE(claimed.Reward && claimed.PlayerLevel);
  EXPECT_EQ(claimed.Reward->CurrencyTransactionDefinitions, Price{MakeTransaction(Gold, 30)});
  EXPECT_THAT(world.analytics.Names, testing::Contains("ClaimQuestStationAssignment"));
}

TEST_F(QuestStationServiceTest, TheLastClaimCompletesTheStationOrRepeatsItsLastTask) {
  // The order matters: the round that repeats runs first, and the second leaves the station
  // without a task, which the check after the loop relies on.
  for (const bool repeat : {true, false}) {
    SCOPED_TRACE(repeat);
    QuestStationDefinition farmer = *world.definitions.Find<QuestStationDefinition>(FarmerDefinition);
    farmer.RepeatLast = repeat;
    world.definitions.Put(farmer);
    // Index 2 is the last of the three tasks and wants 5, so with a progress of 5 it can be
    // claimed without sending a train.
    Station().CurrentQuestTask = CurrentQuestTask{.CurrentProgress = 5, .DefinitionIndex = 2};
    Station().IsCompleted = false;
    const QuestStationClaimQuestResult claimed = Claim();
    ASSERT_FALSE(claimed.HasError()) << claimed.Error;
    // -1 tells the client that no task follows; a repeating station stays at index 2.
    EXPECT_EQ(claimed.NewQuestIndex, repeat ? 2 : -1);
    EXPECT_EQ(Station().IsCompleted, !repeat);
    EXPECT_EQ(Station().CurrentQuestTask.has_value(), repeat);
  }
  EXPECT_EQ(Claim().Error, "QuestStation has no current task");
}

TEST_F(QuestStationServiceTest, AClaimThatTheWarehouseCannotTakeKeepsTheTask) {
  QuestStationDefinition farmer = *world.definitions.Find<QuestStationDefinition>(FarmerDefinition);
  farmer.TaskDefinitions[0].Reward = RewardOf({FixedRow(Coal, 50)});
  world.definitions.Put(farmer);
  // The task is filled by hand, so no coal leaves the stock and the ledger still stands at 60 when
  // the reward of 50 more is refused.
  TaskState().CurrentProgress = 10;
  const std::string before = Snapshot();
  EXPECT_EQ(Claim().Error, "Not enough space in warehouse");
  EXPECT_EQ(Snapshot(), before);
  // Clearing the ledger alone makes room while the balance keeps its 60 coal. The claim then ends
  // at 60 + 50 = 110 in stock, but at 50 in the ledger.
  world.TheWarehouse().ReservedCapacity = 0;
  ASSERT_FALSE(Claim().HasError());
  EXPECT_EQ(world.Balance(Coal), 110);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 50);
}

TEST_F(QuestStationServiceTest, ASpeedUpPaysOrShortensByTheTasksVideoTime) {
  // With 5 coal in stock each train carries 5, so the task of 10 is split over two trips that can
  // be sped up apart. The first send empties the stock, hence the second call below.
  world.SetBalance(Coal, 5);
  ASSERT_FALSE(Send(0).HasError());
  world.SetBalance(Coal, 5);
  ASSERT_FALSE(Send(1).HasError());
  const DateTime stop = world.TrainAt(1).AssigneeData->TimerData.StopJourneyTime;

  // A video takes the task's 6 seconds off a 10 second trip: the train is still out.
  const QuestStationSpeedupAssignmentResult shortened = SpeedUp(1, true);
  ASSERT_FALSE(shortened.HasError()) << shortened.Error;
  EXPECT_FALSE(shortened.ShouldReleaseDispatcher);
  EXPECT_EQ(shortened.SpeedupPrice, SpeedupResult());
  // The stop time is held twice, by the train and by the station's assignment. Both must move by
  // the same 6 seconds, or the two would disagree on when the train arrives.
  EXPECT_EQ(world.TrainAt(1).AssigneeData->TimerData.StopJourneyTime, stop - TimeSpan::FromSeconds(6));
  EXPECT_EQ(Station().Assignment.at(TrainId(1)).TimerData.StopJourneyTime, stop - TimeSpan::FromSeconds(6));
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, AdWatchStatisticId).Value, 1);

  // Paying 1 gem for 10 seconds left ends the trip now and frees the dispatcher.
  const QuestStationSpeedupAssignmentResult paid = SpeedUp(0, false);
  ASSERT_FALSE(paid.HasError()) << paid.Error;
  EXPECT_TRUE(paid.ShouldReleaseDispatcher);
  EXPECT_EQ(paid.SpeedupPrice, (SpeedupResult{.CurrencyDefinitionId = Gems, .Amount = 1}));
  EXPECT_EQ(world.Balance(Gems), 9);
  EXPECT_FALSE(world.TrainAt(0).HasActiveAssignment(world.clock.UtcNow()));
  // The paid trip's 5 coal are booked, while those of the shortened trip, with 4 of its 10 seconds
  // left, are not.
  EXPECT_EQ(GetCurrentTaskProgress(Station(), world.clock.UtcNow()), 5);

  EXPECT_EQ(SpeedUp(0, false).Error, "Train already completed its task");
}

TEST_F(QuestStationServiceTest, ASpeedUpIsRefusedForOtherTripsAndWithoutThePrice) {
  ASSERT_FALSE(Send(0).HasError());
  SendToMine(1);
  world.SetBalance(Gems, 0);
  const std::string before = Snapshot();
  EXPECT_EQ(SpeedUp(0, false).Error, "UI/Toasts/Currency/NotEnough");
  // The trip to the mine is refused even with a video, which costs no gems, so the kind of
  // destination decides here and not the price.
  EXPECT_EQ(SpeedUp(1, true).Error, fmt::format("Train with id {} is not assigned to a quest station", TrainId(1)));
  // Train 2 was never sent: a train without a trip gets the same answer as one whose trip is over.
  EXPECT_EQ(SpeedUp(2, true).Error, "Train already completed its task");
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(QuestStationServiceTest, TheCreatorSkipsUnknownDefinitionsAndDeletesAMapsStations) {
  SpawnDefinition known;
  known.Id = 541;
  known.Selection = FarmerDefinition;
  SpawnDefinition unknown;
  unknown.Selection = 999;
  EXPECT_EQ(creator.Create(unknown, 21, 11), nullptr);
  // A spawn listed twice gives two stations, and the unknown one between them is left out without
  // stopping the rest, so three spawns give two ids.
  const std::vector<Id> made = creator.Create({&known, &unknown, &known}, 22, 11);
  ASSERT_EQ(made.size(), 2U);
  const QuestStation& made0 = *stations.Get(made[0]);
  EXPECT_EQ(made0.CurrentQuestTask, CurrentQuestTask{});
  // The station remembers the spawn it came from, 541, and not the id 710 of the farmer's
  // definition.
  EXPECT_EQ(made0.SpawnInfo.SpawnDefinitionSelection.DefinitionId, 541);
  EXPECT_FALSE(made0.IsCompleted);

  // Deletion goes by map: the two stations on map 22 disappear while the fixture's own on map 21
  // stays. A second call finds nothing left and answers with an error.
  EXPECT_FALSE(creator.Delete(22).HasError());
  EXPECT_TRUE(stations.GetByMapId(22).empty());
  EXPECT_EQ(stations.GetByMapId(21).size(), 1U);
  EXPECT_EQ(creator.Delete(22).Error, "Quest Stations under map Id 22 was not found");
}

}  // namespace
}  // namespace Tavrin::Lumex
