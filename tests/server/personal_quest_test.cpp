// Personal quests through their client API: collections drawn from their pools, quests that follow their statistic and
// pay once, a daily collection drawn afresh after midnight, a clock set back, and a restart.
#include <gmock/gmock.h>

#include "client/personal_quest/personal_quest_api.h"
#include "server/personal_quest/personal_quest_service.h"
#include "support/client_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Gold;
// Ids of two separate statistics, not amounts; raising one leaves quests on the other where they
// were.
constexpr Id TrainsSent = 5;
constexpr Id MinesUpgraded = 10;

// A daily collection of one quest drawn from three and a weekly one of a single quest.
class PersonalQuestRoad : public testing::Test, public Testing::ClientWorld {
 protected:
  PersonalQuestRoad() {
    // Each tuple is id, statistic, target and gold. The daily pool's targets are 2, 5 and 1, so
    // raising both statistics by 10 completes whichever quest was drawn. Quest 4 pays 0 to cover a
    // claim without a reward.
    for (const auto& [id, statistic, amount, reward] :
         {std::tuple{1, TrainsSent, 2, 15}, std::tuple{2, TrainsSent, 5, 30}, std::tuple{3, MinesUpgraded, 1, 20},
          std::tuple{4, MinesUpgraded, 3, 0}}) {
      world.definitions.Put(PersonalQuestDefinition{.Id = id,
                                                    .Name = "Quest" + std::to_string(id),
                                                    .CurrencyRewardSelection = Gold,
                                                    .RewardAmount = reward,
                                                    .StatisticDefinition = statistic,
                                                    .Amount = amount});
    }
    world.definitions.Put(
        PersonalQuestCollectionDefinition{.Id = 1, .NameKey = "Daily", .QuestCount = 1, .Quests = {1, 2, 3}});
    // Quest 99 has no definition, so the draw has to pass over it and settle on quest 4.
    world.definitions.Put(PersonalQuestCollectionDefinition{
        .Id = 2, .NameKey = "Weekly", .TabIndex = 1, .DurationInHours = 168, .Quests = {4, 99}});
    collections.Load();
    quests.Load();
    // The service is a member of the fixture, so the shared pointer must not delete it.
    dispatcher.Add(std::shared_ptr<IService>(&service, [](IService*) {}));
    // A claim that pays reports its item here, where ItemsReceived() finds it.
    api.SetRewards(&rewardApi);
  }

  // The one quest of a collection the client holds.
  PersonalQuestStatisticListener& OnlyQuestOf(Id definition) {
    // Needs a loaded api, since there are no collections before the first load. The result refers
    // to the listener the client itself holds, so a test that subscribes to it hears the later
    // updates.
    for (const auto& [id, collection] : *api.GetCollections()) {
      if (collection.Definition.DefinitionId == definition) {
        const auto held = api.GetQuestsByCollectionId(id);
        // An ASSERT would not compile here, because it returns without a value and this function
        // must return a reference.
        EXPECT_EQ(held.size(), 1U);
        return *held.begin()->second;
      }
    }
    // There is no listener to return, and the test framework reports the exception as a failure.
    throw std::logic_error("no such collection");
  }

  // Changes the counter on the server and hands the answer to the client's statistics, which the
  // quest listeners follow. Without the second half the client's progress would stand still.
  void Raise(Id statistic, std::int64_t by) {
    statisticsApi.UpdateStatistics(world.collector.UpdateStatistic(world.session, statistic, by));
  }

  // Covers collections, quests and balances in one text, so comparing it before and after a call
  // shows that nothing was drawn, claimed or paid.
  std::string ServerState() const {
    return ToJson(collections.GetAll()) + ToJson(quests.GetAll()) + ToJson(world.currencies.GetAll());
  }

  // Held apart from the repository so that a test can open another one on the same table, as a
  // restart would.
  std::shared_ptr<Testing::MemoryTable> collectionTable =
      std::make_shared<Testing::MemoryTable>("PersonalQuestCollectionTable");
  std::shared_ptr<Testing::MemoryTable> questTable = std::make_shared<Testing::MemoryTable>("PersonalQuestTable");
  PersonalQuestCollectionRepository collections{collectionTable};
  PersonalQuestRepository quests{questTable};
  // Creator and service share these references, so both work on the same records, clock and random
  // source.
  PersonalQuestParts parts{.Collections = collections,
                           .Quests = quests,
                           .Statistics = world.collector,
                           .Teller = world.teller,
                           .Definitions = world.definitions,
                           .Clock = world.clock,
                           .Random = random};
  PersonalQuestCreator creator{parts};
  PersonalQuestService service{parts, creator};
  PersonalQuestApi api{services, currencyApi.Balances(), statisticsApi, world.definitions};
};

TEST_F(PersonalQuestRoad, AQuestFollowsItsStatisticFromWhenItWasDrawnAndPaysOnce) {
  EXPECT_FALSE(api.GetCollections().has_value()) << "nothing before the first load";
  // Both statistics stand at 7 before anything is drawn. A quest stores that value and counts from
  // it, so the weekly one shows 7 - 7 = 0 and not a finished target.
  Raise(TrainsSent, 7);
  Raise(MinesUpgraded, 7);
  ASSERT_FALSE(api.Load().Result().HasError());
  ASSERT_EQ(api.GetCollections()->size(), 2U);
  EXPECT_EQ(quests.GetAll().size(), 2U) << "one drawn of three, and the weekly one whose pool names a lost quest";
  PersonalQuestStatisticListener& weekly = OnlyQuestOf(2);
  EXPECT_EQ(weekly.Followed().InitialStatisticValue, 7);
  EXPECT_EQ(api.GetCollectionDefinitionByQuestId(weekly.Followed().Id)->NameKey, "Weekly");
  EXPECT_EQ(weekly.GetCurrentProgress(), 0);

  std::vector<std::string> heard;
  // Subscribed before the raises below, so that no change is missed.
  weekly.SubscribeOnUpdated([&](auto& listener) { heard.push_back(std::to_string(listener.GetCurrentProgress())); });
  weekly.SubscribeOnCompleted([&](auto&) { heard.emplace_back("done"); });
  const std::string before = ServerState();
  EXPECT_EQ(api.CollectPersonalQuest(weekly.Followed().Id).Result().Error, "Quest is not completed");
  EXPECT_EQ(ServerState(), before);
  // The raises take the counter to 9, 14 and 15. Progress is 9 - 7 = 2, then 7 capped to the
  // target of 3, which completes the quest; the last raise is not heard.
  Raise(MinesUpgraded, 2);
  Raise(MinesUpgraded, 5);
  Raise(MinesUpgraded, 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"2", "3", "done"})) << "the progress is capped and heard until complete";
  EXPECT_TRUE(api.HasClaimableQuests());

  const Id daily = OnlyQuestOf(1).Followed().Id;
  const std::int32_t gold = world.Balance(Gold);
  const ClaimPersonalQuestResult claimed = api.CollectPersonalQuest(weekly.Followed().Id).Result();
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  EXPECT_FALSE(claimed.Reward.has_value()) << "this quest pays nothing";
  EXPECT_TRUE(weekly.Followed().IsClaimed);
  EXPECT_EQ(api.CollectPersonalQuest(weekly.Followed().Id).Result().Error, "Quest is already claimed");

  // The daily quest drawn may want trains or mines; both are raised past any target.
  Raise(TrainsSent, 10);
  Raise(MinesUpgraded, 10);
  const ClaimPersonalQuestResult paid = api.CollectPersonalQuest(daily).Result();
  ASSERT_FALSE(paid.HasError()) << paid.Error;
  ASSERT_TRUE(paid.Reward.has_value());
  // The draw decides whether 15, 30 or 20 gold is due, so the amount is taken from the answer.
  EXPECT_EQ(world.Balance(Gold), gold + paid.Reward->Amount);
  EXPECT_EQ(currencyApi.Balances().Get(Gold).Amount, world.Balance(Gold));
  // One entry, although two quests were claimed: the weekly one paid nothing and so is not listed.
  EXPECT_THAT(ItemsReceived(),
              testing::ElementsAre("Currency Gold PersonalQuest_" +
                                   world.definitions.Find(OnlyQuestOf(1).Followed().Definition)->Name));
  EXPECT_FALSE(api.HasClaimableQuests());
  EXPECT_EQ(api.CollectPersonalQuest(999).Result().Error, "Quest not found");

  // Another player's quest is not found on the server either.
  Session stranger = world.session;
  // A copy of the session that differs in its user id alone, so ownership is the one reason left
  // to refuse.
  stranger.UserId = 2;
  Context context{stranger, {}};
  // Calls the service directly, past the client's own lookup of the quest.
  EXPECT_EQ(service.Collect(context, {daily}).Error, "Quest not found");
}

TEST_F(PersonalQuestRoad, TheDailyCollectionIsDrawnAfreshAfterMidnightAndKeptAcrossARestart) {
  ASSERT_FALSE(api.Load().Result().HasError());
  // A copy, because the loads below replace what the api holds.
  const auto drawn = *api.GetCollections();
  const Id daily = OnlyQuestOf(1).Followed().Id;
  for (const auto& [id, collection] : drawn) {
    // The clock stands at noon and durations count from the start of the day: the daily collection
    // ends at midnight, 12 hours on, and the weekly one has 168 - 12 = 156 left.
    EXPECT_EQ(PersonalQuestRules::GetTimeLeft(collection, world.clock.UtcNow()),
              TimeSpan::FromHours(collection.Definition.DefinitionId == 1 ? 12 : 156));
  }
  // Loading again before anything ended does not ask the server.
  const std::string before = ServerState();
  // Put here as a probe: a load that reached the server would draw this new collection, and the
  // count would be 3.
  world.definitions.Put(PersonalQuestCollectionDefinition{.Id = 3, .NameKey = "Later", .Quests = {1}});
  ASSERT_FALSE(api.Load().Result().HasError());
  EXPECT_EQ(api.GetCollections()->size(), 2U);
  EXPECT_EQ(ServerState(), before);

  // A restart reads the same collections and quests back.
  PersonalQuestCollectionRepository reloadedCollections{collectionTable};
  PersonalQuestRepository reloadedQuests{questTable};
  reloadedCollections.Load();
  reloadedQuests.Load();
  EXPECT_EQ(ToJson(reloadedCollections.GetAll()), ToJson(collections.GetAll()));
  EXPECT_EQ(ToJson(reloadedQuests.GetAll()), ToJson(quests.GetAll()));

  // One second after the daily collection ended.
  world.clock.Set(DateTime::FromDate(2027, 1, 5, 0, 0, 1));
  // Raised after the end but before the new draw, so the new quest has to start from 3.
  Raise(TrainsSent, 3);
  Context context = world.NewContext();
  EXPECT_EQ(service.Collect(context, {daily}).Error, "Quest has expired") << "before a load draws it afresh";
  PersonalQuestApi nextRun{services, currencyApi.Balances(), statisticsApi, world.definitions};
  // This client's load makes the server draw; the load after it must receive the same quests and
  // not cause another draw.
  ASSERT_FALSE(nextRun.Load().Result().HasError());
  ASSERT_FALSE(api.Load().Result().HasError());
  EXPECT_EQ(api.GetCollections()->size(), 3U) << "the new kind is drawn too";
  EXPECT_EQ(ToJson(*api.GetCollections()), ToJson(*nextRun.GetCollections()));
  EXPECT_FALSE(quests.Get(daily)) << "the old day's quest is gone";
  // This holds while the seeded draw picks quest 1 or 2, which follow trains. Quest 3 follows
  // mines, which were not raised here, so a change to the pool or to the number of draws can upset
  // it.
  EXPECT_EQ(OnlyQuestOf(1).Followed().InitialStatisticValue, 3) << "counted from the statistic's value now";
  // The collection is found under its old id with a new end, so it was renewed in place while its
  // quests were replaced.
  EXPECT_EQ(api.GetCollections()->at(drawn.begin()->first).ExpirationDate, DateTime::FromDate(2027, 1, 6));

  // A clock set back a day leaves the collection drawn today as it is.
  world.clock.Set(DateTime::FromDate(2027, 1, 4, 20));
  // At 20:00 on the 4th the daily collection still has 28 hours to run until midnight on the 6th.
  // It has not ended, so the load must leave it alone even though it was drawn on a later day.
  const std::string today = ServerState();
  ASSERT_FALSE(api.Load().Result().HasError());
  EXPECT_EQ(ServerState(), today);
}

}  // namespace
}  // namespace Tavrin::Lumex
