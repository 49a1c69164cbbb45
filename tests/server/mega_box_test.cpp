// The mega box through its client API over the request road, across the day boundary and a restart.
#include <limits>

#include <gmock/gmock.h>

#include "client/mega_box/mega_box_api.h"
#include "server/mega_box/mega_box_service.h"
#include "support/client_world.h"
#include "support/reported_errors.h"

namespace Tavrin::Lumex {
namespace {

constexpr Id TrainsSent = 5;
constexpr Id FinalTable = 910;
constexpr Id TrainTable = 911;
constexpr Id OtherMapTrain = 990;

// Builds a box with three stages and a target of 3. `order` is the day of the week on which the
// box is picked, with Sunday as 1, and `level` is the least player level for it.
MegaBoxDefinition Box(Id id, std::int32_t order, std::int32_t level = 1) {
  MegaBoxDefinition box;
  box.Id = id;
  box.Name = "Box" + std::to_string(id);
  box.Order = order;
  box.RequiredPlayerLevel = level;
  box.ExpirationInHours = 24;
  box.StageCooldownInSec = 600;
  box.StatisticDefinition = TrainsSent;
  box.StatisticTarget = 3;
  box.FinalReward.RewardTable = FinalTable;
  // The first stage has equal bounds, so its amount is known to be 5. The other two are rolled
  // between theirs, and tests can check just the range or what the answer says.
  for (const auto& [low, high] : {std::pair{5, 5}, std::pair{1, 3}, std::pair{10, 20}}) {
    box.Stages.push_back(
        {.Name = "Stage", .RewardDefinition = {.Reward = Testing::Gold, .MinAmount = low, .MaxAmount = high}});
  }
  return box;
}

// One row with probability 1 and equal bounds makes the reward certain; the type decides whether
// `definition` is read as a currency or a train.
RewardTableDefinition Table(Id id, std::string type, Id definition, std::int32_t amount) {
  RewardRowDefinition row{.Min = amount, .Max = amount, .Probability = 1};
  row.Reference.Type = std::move(type);
  row.Reference.SetDefinition(definition);
  return {.Id = id, .Name = "Final", .RewardRowDefinitions = {row}};
}

TEST(MegaBoxPick, TakesTheHighestLevelGroupReachedAndTheDayOfTheWeek) {
  DefinitionSet definitions;
  // For level 1, boxes 1 and 4 share Monday's order 2, box 2 has Sunday's and box 3 Saturday's.
  // Box 5 stands alone in the group of level 8, on Tuesday.
  for (const MegaBoxDefinition& box : {Box(1, 2), Box(2, 1), Box(3, 7), Box(4, 2), Box(5, 3, 8)}) {
    definitions.Put(box);
  }
  const DateTime monday = DateTime::FromDate(2027, 1, 4, 12);
  struct Case {
    std::int32_t Level;
    DateTime Now;
    Id Expected;
  };
  // On Monday the first of the two boxes with order 2 wins. Level 7 has not reached group 8, so it
  // keeps the level 1 boxes, while level 0 has no group at all. Level 10 belongs to group 8 and
  // gets nothing on Monday, since there is no falling back to a lower group; on Tuesday it gets
  // box 5.
  for (const Case& row :
       {Case{1, monday, 1}, Case{1, monday - TimeSpan::FromDays(1), 2}, Case{7, monday + TimeSpan::FromDays(5), 3},
        Case{0, monday, 0}, Case{10, monday, 0}, Case{10, monday + TimeSpan::FromDays(1), 5}}) {
    const MegaBoxDefinition* picked = PickMegaBoxDefinition(definitions, row.Level, row.Now);
    EXPECT_EQ(picked ? picked->Id : 0, row.Expected) << "level " << row.Level << " on " << row.Now.ToString();
  }
}

class MegaBoxRoad : public testing::Test, public Testing::ClientWorld {
 protected:
  MegaBoxRoad() {
    // Id and order are the same number here, so a stored `DefinitionId` tells the day directly: 2
    // is Monday's box and 3 is Tuesday's.
    for (std::int32_t day = 1; day <= 7; ++day) {
      world.definitions.Put(Box(day, day));
    }
    world.definitions.Put(Table(FinalTable, std::string(CurrencyRewardType), Testing::Gold, 1000));
    TrainDefinition train;
    train.Id = OtherMapTrain;
    // No test puts a map into `maps`, so a train of map 777 is a reward that this player cannot
    // use.
    train.MapDefinitionId = 777;
    world.definitions.Put(train);
    world.definitions.Put(Table(TrainTable, std::string(TrainRewardType), OtherMapTrain, 1));
    world.session.PlayerLevel = 1;
    dispatcher.Add(std::shared_ptr<IService>(&service, [](IService*) {}));
    // The client API is made last, once the definitions are in and the service is registered with
    // the dispatcher.
    boxApi.emplace(services, stock, statisticsApi, world.definitions, &levelApi);
  }

  // Gives the live row, not a copy, so tests can change it in place and see what a claim did to
  // it. There must have been a load that stored a box, as the result is dereferenced unchecked.
  MegaBox& Stored() { return *boxes.GetMegaBoxByUserId(1); }
  void ExpectInStep() {
    ASSERT_TRUE(boxApi->MegaBox());
    EXPECT_EQ(*boxApi->MegaBox(), Stored());
    EXPECT_EQ(currencyApi.Balances().Get(Testing::Gold).Amount, world.Balance(Testing::Gold));
  }

  std::shared_ptr<Testing::MemoryTable> table = std::make_shared<Testing::MemoryTable>("MegaBoxTable");
  MegaBoxRepository boxes{table};
  MapRepository maps{std::make_shared<Testing::MemoryTable>("MapsTable")};
  // The fixed seed makes the rolled amounts the same on each run.
  Xoshiro256p dice{11};
  MegaBoxService service{{Rewarding(), boxes, maps, dice}};
  std::optional<MegaBoxApi> boxApi;
};

TEST_F(MegaBoxRoad, StagesPayTheirRolledAmountsOnceEachAndTheFinalRewardOpensAtTheTarget) {
  ASSERT_FALSE(boxApi->Load().Result().HasError());
  const MegaBox& box = Stored();
  EXPECT_EQ(box.Definition.DefinitionId, 2);  // a Monday
  EXPECT_EQ(box.Created, DateTime::FromDate(2027, 1, 4));
  // A new box has its last claim set one full cooldown of 600 seconds back, so the first stage can
  // be claimed at once.
  EXPECT_EQ(box.LastStageClaimed, world.clock.UtcNow() - TimeSpan::FromSeconds(600));
  ASSERT_EQ(box.Stages.size(), 3);
  EXPECT_EQ(box.Stages[0].RewardAmount, 5);
  EXPECT_THAT(box.Stages[1].RewardAmount, testing::AllOf(testing::Ge(1), testing::Le(3)));
  ExpectInStep();

  const std::int32_t gold = world.Balance(Testing::Gold);
  std::int32_t paid = 0;
  for (int stage = 0; stage < 3; ++stage) {
    const auto claimed = boxApi->CollectMegaBoxStage(box.Id, "token").Result();
    ASSERT_FALSE(claimed.HasError()) << claimed.Error;
    EXPECT_EQ(claimed.NextStage, stage + 1);
    // The amounts are rolled, so the expected balance is added up from the answers. `NextStage`
    // goes 1, 2, 3, and 3 is past the last index, which is why a fourth claim finds no stage.
    paid += claimed.Reward.Amount;
    ExpectInStep();
  }
  EXPECT_EQ(world.Balance(Testing::Gold), gold + paid);
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, 17).Value, 3);
  // This is a copy on purpose: `box` refers to the live row and would change along with it.
  const MegaBox before = Stored();
  EXPECT_EQ(boxApi->CollectMegaBoxStage(box.Id, "token").Result().Error, "No more stages available");
  EXPECT_EQ(Stored(), before);
  ExpectInStep();

  EXPECT_EQ(boxApi->CollectMegaBox(box.Id, "token").Result().Error, "Megabox/NotCompleted");
  int completions = 0;
  boxApi->StatisticListener()->SubscribeOnCompleted([&](MegaBoxStatisticListener&) { ++completions; });
  // The server counts the three sends and its answer is handed to the client, so both sides reach
  // the target of 3. The server needs that to open the box, and the client's listener to report
  // completion once.
  statisticsApi.UpdateStatistics(world.collector.UpdateStatistic(world.session, TrainsSent, 3));
  EXPECT_EQ(completions, 1);
  const auto opened = boxApi->CollectMegaBox(box.Id, "token").Result();
  ASSERT_FALSE(opened.HasError()) << opened.Error;
  EXPECT_TRUE(Stored().IsClaimed);
  EXPECT_EQ(world.Balance(Testing::Gold), gold + paid + 1000);
  ExpectInStep();
  EXPECT_EQ(boxApi->StatisticListener()->State(), MegaBoxState::Completed);
  EXPECT_EQ(boxApi->CollectMegaBox(box.Id, "token").Result().Error, "Megabox/AlreadyClaimed");
}

TEST_F(MegaBoxRoad, AStageWhoseRewardTheBalanceCannotHoldStaysToBeClaimed) {
  ASSERT_FALSE(boxApi->Load().Result().HasError());
  world.SetBalance(Testing::Gold, std::numeric_limits<std::int32_t>::max());
  // The balance was changed on the server alone, so the client loads it again; otherwise
  // `ExpectInStep` would compare with an old sum.
  EXPECT_FALSE(currencyApi.Load().Result().HasError());
  const MegaBox before = Stored();
  const Tavrin::Testing::ReportedErrors errors;

  EXPECT_EQ(boxApi->CollectMegaBoxStage(before.Id, "token").Result().Error, "UI/Toasts/Currency/BalanceFull");

  EXPECT_EQ(Stored(), before) << "the stage did not advance";
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, 17).Value, 0);
  ExpectInStep();
}

TEST_F(MegaBoxRoad, AnotherPlayersOrAnUnknownBoxIsNotClaimed) {
  ASSERT_FALSE(boxApi->Load().Result().HasError());
  // The box now belongs to user 2 while the session stays the same. The answer is the one given
  // for an unknown id, so it does not tell that the box exists.
  Stored().UserId = 2;
  EXPECT_EQ(boxApi->CollectMegaBoxStage(Stored().Id, "token").Result().Error, "Megabox/NotFound");
  EXPECT_EQ(boxApi->CollectMegaBox(Stored().Id + 5, "token").Result().Error, "Megabox/NotFound");
}

TEST_F(MegaBoxRoad, AFinalRewardOfTrainsForAMapThePlayerLacksFallsBackToAnEarlierBox) {
  auto monday = Box(2, 2);
  monday.FinalReward.RewardTable = TrainTable;
  // With a target of 0 the box can be opened without any statistics. Its own table holds just the
  // unusable train, so the 1000 gold has to come from the earlier box 1.
  monday.StatisticTarget = 0;
  world.definitions.Put(monday);
  ASSERT_FALSE(boxApi->Load().Result().HasError());
  const std::int32_t gold = world.Balance(Testing::Gold);
  const auto opened = boxApi->CollectMegaBox(Stored().Id, "token").Result();
  ASSERT_FALSE(opened.HasError()) << opened.Error;
  EXPECT_EQ(world.Balance(Testing::Gold), gold + 1000);

  auto sunday = Box(1, 1);
  sunday.FinalReward.RewardTable = TrainTable;
  world.definitions.Put(sunday);
  // The mark from the first opening has to go, or the claim would stop at "already claimed" before
  // it looks for a reward. Now box 1 pays the train as well, and there is no earlier one to turn
  // to.
  Stored().IsClaimed = false;
  EXPECT_EQ(boxApi->CollectMegaBox(Stored().Id, "token").Result().Error, "Megabox/NoValidRewards");
  EXPECT_FALSE(Stored().IsClaimed);
}

TEST_F(MegaBoxRoad, TheNextDaysBoxReplacesTheOldAtMidnightAndOutlivesARestart) {
  std::vector<std::string> heard;
  const auto started = boxApi->MegaBoxLoadStarted.Subscribe([&] { heard.emplace_back("started"); });
  const auto finished = boxApi->MegaBoxLoadFinished.Subscribe([&] { heard.emplace_back("finished"); });
  boxApi->Update();  // nothing before the first load
  EXPECT_TRUE(heard.empty());
  ASSERT_FALSE(boxApi->Load().Result().HasError());
  const Id monday = Stored().Id;
  // The claim moves Monday's box on to its second stage, so `Stage` 0 further down shows that
  // Tuesday's box is a new one.
  EXPECT_FALSE(boxApi->CollectMegaBoxStage(monday, "token").Result().HasError());

  world.clock.Set(DateTime::FromDate(2027, 1, 5));
  boxApi->Update();
  // At the very expiry the server still answers Monday's box; the next try comes a pause later, not every frame.
  EXPECT_EQ(boxApi->MegaBox()->Id, monday);
  // Monday's box was asked for a second ago, at the expiry. This update falls within the pause and
  // must send nothing.
  world.clock.Advance(TimeSpan::FromSeconds(1));
  boxApi->Update();
  EXPECT_EQ(boxApi->MegaBox()->Id, monday);
  world.clock.Advance(MegaBoxApi::RetryPause);
  boxApi->Update();
  EXPECT_NE(boxApi->MegaBox()->Id, monday);
  EXPECT_EQ(Stored().Definition.DefinitionId, 3);
  EXPECT_EQ(Stored().Stage, 0);
  EXPECT_EQ(boxes.GetAll().size(), 1);
  ExpectInStep();
  // Three pairs stand for three loads: the first one, the one at midnight and the one after the
  // pause. The update a second after midnight adds no pair.
  EXPECT_EQ(heard, (std::vector<std::string>{"started", "finished", "started", "finished", "started", "finished"}));

  // A clock set back leaves the box of the day.
  world.clock.Set(DateTime::FromDate(2027, 1, 4, 20));
  EXPECT_FALSE(boxApi->Load().Result().HasError());
  EXPECT_EQ(Stored().Definition.DefinitionId, 3);

  // A second repository on the same table stands in for the restart: it sees just what was saved,
  // and that must equal the box in memory.
  MegaBoxRepository reloaded{table};
  reloaded.Load();
  ASSERT_TRUE(reloaded.GetMegaBoxByUserId(1));
  EXPECT_EQ(*reloaded.GetMegaBoxByUserId(1), Stored());
}

TEST_F(MegaBoxRoad, ADayWithoutABoxIsAskedForAgainAfterAPauseAndEveryLoadFinishes) {
  // Each box asks for level 1, so level 0 leaves none to pick.
  world.session.PlayerLevel = 0;
  int finishedLoads = 0;
  const auto finished = boxApi->MegaBoxLoadFinished.Subscribe([&] { ++finishedLoads; });
  EXPECT_EQ(boxApi->Load().Result().Error, "Missing valid megabox definitions");
  // The event comes after a failed load too, and `IsLoading` is reset, so the client is free to
  // ask again.
  EXPECT_EQ(finishedLoads, 1);
  EXPECT_FALSE(boxApi->IsLoading());
  boxApi->Update();
  EXPECT_EQ(finishedLoads, 1);
  world.session.PlayerLevel = 1;
  world.clock.Advance(MegaBoxApi::RetryPause);
  boxApi->Update();
  EXPECT_EQ(finishedLoads, 2);
  EXPECT_TRUE(boxApi->MegaBox());
}

}  // namespace
}  // namespace Tavrin::Lumex
