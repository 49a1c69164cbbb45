// Live-ops events through their client API over the request road: an event that starts with its schedule, ends and
// starts again, its stage ladder, trains sent to its quests and their claims, across the event's periods and a
// restart.
#include <gmock/gmock.h>

#include "client/live_ops/live_ops_api.h"
#include "client/reward/reward_api.h"
#include "key_texts.h"
#include "server/live_ops/live_ops_service.h"
#include "support/client_world.h"
#include "widgets/quest_log/live_ops_quest_view_model.h"

namespace Tavrin::Lumex {
namespace {

// Id of the statistic the event counts. SendTrains raises it by hand, Fair names it as the event's
// statistic, and real assignments in the train test raise it too, so all three have to agree on
// this id.
constexpr Id TrainsSent = 5;
const DateTime Monday = DateTime::FromDate(2027, 1, 4);

// One occurrence covers five days from Monday: announced until day 1, active until day 4, ended
// until day 5. It repeats weekly, so days 5 to 7 have no event and day 7 starts the next one. The
// day offsets in the tests, such as 1.5 for active and 4.5 for ended, rest on these lengths.
LiveOpsEventScheduleDefinition Weekly() {
  LiveOpsEventScheduleDefinition schedule;
  schedule.Id = 1;
  schedule.Name = "Weekly";
  schedule.EventStartDate = Monday;
  schedule.LiveOpsEventDefinition = 2;
  schedule.LiveOpsEventStates = {{LiveOpsEventStatus::Announced, TimeSpan::FromDays(1)},
                                 {LiveOpsEventStatus::Active, TimeSpan::FromDays(3)},
                                 {LiveOpsEventStatus::Ended, TimeSpan::FromDays(1)}};
  schedule.RepetitionDefinition = LiveOpsEventRepetitionDefinition{1, LiveOpsRepetitionType::Week};
  return schedule;
}

// Min equals Max at probability 1, so a claim pays exactly the given gold and the tests can
// compare balances to the coin. HasVideo is what lets a claim with a video be asked for.
LiveOpsEventStageDefinition Stage(std::int32_t index, std::int32_t target, std::int32_t gold) {
  LiveOpsEventStageDefinition stage{.Index = index, .Target = target};
  RewardRowDefinition row{.Min = gold, .Max = gold, .Probability = 1};
  row.Reference.Type = CurrencyRewardType;
  row.Reference.SetDefinition(Testing::Gold);
  stage.LiveOpsEventStageRewardDefinition.RewardDefinition.RewardRowDefinitions = {row};
  stage.LiveOpsEventStageRewardDefinition.HasVideo = true;
  return stage;
}

LiveOpsEventDefinition Fair() {
  LiveOpsEventDefinition fair;
  fair.Id = 2;
  fair.Name = "Fair";
  fair.EventNameKey = "Fair/Name";
  fair.ButtonImage.Asset2DKey = "Icon_Event";
  fair.StatisticDefinition = TrainsSent;
  // The level ranges overlap on purpose: at level 0 no pin fits, from level 1 only A does, and
  // from level 5 both do. The tests get no event, one quest or two quests by setting the player's
  // level.
  fair.PinOptions = {{.Name = "A", .MinLevel = 1, .MaxLevel = 10, .Key = "A", .Spawn = "SpawnA", .MapDefinitionId = 1},
                     {.Name = "B", .MinLevel = 5, .MaxLevel = 10, .Key = "B", .Spawn = "SpawnB", .MapDefinitionId = 1}};
  fair.PinQuestChances = {{.PinKey = "A", .QuestChances = {{.Chance = 1, .QuestDefinition = 3}}},
                          {.PinKey = "B", .QuestChances = {{.Chance = 1, .QuestDefinition = 3}}}};
  // Targets add up along the ladder: 1, 1 and 2 mean the stages are reached at 1, 2 and 4 trains.
  // The gold amounts all differ, so a balance shows which stage was paid.
  fair.Stages = {Stage(0, 1, 10), Stage(1, 1, 20), Stage(2, 2, 40)};
  return fair;
}

// The target is fixed at 100 coal and the ratio of 0.5 turns it into 50 gold. TimeToComplete is
// the length of a train's trip, so advancing the clock by more than two minutes brings the trains
// in.
LiveOpsEventQuestDefinition Deliveries() {
  LiveOpsEventQuestDefinition quest{.Id = 3, .Name = "Stoves", .TimeToComplete = TimeSpan::FromMinutes(2)};
  quest.ResourceDefinitions = {{.Id = 1,
                                .TargetMin = 100,
                                .TargetMax = 100,
                                .LevelRequirement = 1,
                                .RequiredCurrency = Testing::Coal,
                                .RewardCurrency = Testing::Gold,
                                .RewardRatio = 0.5F}};
  return quest;
}

class LiveOpsRoad : public testing::Test, public Testing::ClientWorld {
 protected:
  LiveOpsRoad() {
    world.definitions.Put(Weekly());
    world.definitions.Put(Fair());
    world.definitions.Put(Deliveries());
    world.session.PlayerLevel = 1;
    Map map{.UserId = 1, .Definition = 1};
    maps.Add(std::make_shared<Map>(map));
    // The service is a member of the fixture, so the shared pointer gets a deleter that does
    // nothing; a default one would delete an object that was never allocated on its own.
    dispatcher.Add(std::shared_ptr<IService>(&service, [](IService*) {}));
    dispatcher.Add(std::make_shared<StatisticsService>(world.statistics));
    NewApi();
  }

  // Replaces the client API while the server's service, the preferences and the other client APIs
  // live on, so what is lost is just the state inside the API. The rewards have to be set again on
  // each new instance.
  void NewApi() {
    api.reset();
    api.emplace(services, stock, trains, statisticsApi, world.definitions, &preferences, &levelApi);
    api->SetRewards(&rewardApi);
  }
  // Reads the tables into fresh repositories and compares them with the running server's, which
  // shows that changes were saved and not merely held in memory. Then the client alone starts anew
  // and loads. That load has to succeed even in the same second as the old client's last one.
  void Restart() {
    LiveOpsEventRepository events{eventTable};
    LiveOpsEventQuestRepository stored{questTable};
    events.Load();
    stored.Load();
    ASSERT_TRUE(events.GetLiveOpsEventByUserId(1));
    // The local repository hides the member of the same name, but Stored() still reads the member,
    // so this compares the saved event with the live one.
    EXPECT_EQ(*events.GetLiveOpsEventByUserId(1), *Stored());
    EXPECT_EQ(stored.GetAll().size(), quests.GetAll().size());
    NewApi();
    ASSERT_FALSE(api->Load().Result().HasError());
  }
  std::shared_ptr<LiveOpsEvent> Stored() const { return events.GetLiveOpsEventByUserId(1); }
  // Returns the client's own copy by reference, not the server's. A write through it changes what
  // the client sees and leaves the server's quest as it was.
  LiveOpsEventQuest& OnlyQuest() {
    EXPECT_EQ(api->EventQuests().size(), 1);
    return api->EventQuests().begin()->second;
  }
  // Compares the client's state with the server's after a step: event, quests, both currencies and
  // the reserved capacity. The client has to reach the same result from the answers, so any change
  // applied on one side alone shows up here.
  void ExpectInStep() {
    ASSERT_EQ(api->LiveOpsEvent().has_value(), Stored() != nullptr);
    if (Stored()) {
      EXPECT_EQ(*api->LiveOpsEvent(), *Stored());
      // Equal sizes together with the lookup of each server quest below prove that both sides hold
      // the same set, with no stale quest left on the client.
      EXPECT_EQ(api->EventQuests().size(), quests.GetByEventId(Stored()->Id).size());
      for (const auto& quest : quests.GetByEventId(Stored()->Id)) {
        ASSERT_TRUE(api->EventQuests().contains(quest->Id));
        EXPECT_EQ(api->EventQuests().at(quest->Id), *quest);
      }
    }
    for (const Id currency : {Testing::Gold, Testing::Coal}) {
      EXPECT_EQ(currencyApi.Balances().Get(currency).Amount, world.Balance(currency)) << currency;
    }
    EXPECT_EQ(stock.TheWarehouse()->ReservedCapacity, world.TheWarehouse().ReservedCapacity);
  }
  // Raises the server's statistic without moving a train, then reloads the client's statistics,
  // since the client's stage progress would not learn of a change made directly on the server.
  void SendTrains(int count) {
    for (int index = 0; index < count; ++index) {
      world.collector.UpdateStatistic(world.session, TrainsSent, 1);
    }
    ASSERT_FALSE(statisticsApi.Load().Result().HasError());
  }

  std::shared_ptr<Testing::MemoryTable> eventTable = std::make_shared<Testing::MemoryTable>("LiveOpsEventTable");
  std::shared_ptr<Testing::MemoryTable> questTable = std::make_shared<Testing::MemoryTable>("LiveOpsEventQuestTable");
  LiveOpsEventRepository events{eventTable};
  LiveOpsEventQuestRepository quests{questTable};
  MapRepository maps{std::make_shared<Testing::MemoryTable>("MapsTable")};
  DeliveryTrains deliveries{world.DeliveryParts()};
  Xoshiro256p dice{5};
  // The service is built from the repositories, trains and dice above, and members are constructed
  // in the order of their declaration, so it has to stay below them.
  LiveOpsEventService service{{Rewarding(), events, quests, deliveries, maps, dice}};
  Preferences preferences;
  Testing::RecordedAnalytics clientAnalytics;
  RewardApi rewardApi{{.Stock = stock,
                       .Trains = trains,
                       .Definitions = world.definitions,
                       .Analytics = clientAnalytics,
                       .Clock = world.clock,
                       .Levels = &levelApi}};
  // Declared last and therefore destroyed first, while the preferences and the reward API it was
  // given pointers to still exist.
  std::optional<LiveOpsEventApi> api;
};

TEST_F(LiveOpsRoad, AnEventStartsWithItsScheduleEndsAfterItsPeriodsAndTheNextOccurrenceStartsAfresh) {
  world.clock.Set(Monday - TimeSpan::FromHours(1));
  const auto before = api->Load().Result();
  EXPECT_FALSE(before.Event);
  EXPECT_FALSE(before.EventQuests);
  // A load that finds no occurrence must not write anything.
  EXPECT_EQ(eventTable->Saves, 0);
  EXPECT_EQ(api->GetWidgetData().EventStateData.Status, LiveOpsEventStatus::None);

  world.clock.Set(Monday + TimeSpan::FromHours(12));
  // These trains are sent before the event exists. The event records the statistic at its start,
  // here 3, so that earlier trains do not count towards its stages.
  SendTrains(3);
  ASSERT_TRUE(api->Load().Result().Event);
  const Id first = Stored()->Id;
  EXPECT_EQ(Stored()->InitialStatisticValue, 3);
  EXPECT_EQ(Stored()->Map, Selection<MapDefinition>(1));
  EXPECT_EQ(OnlyQuest().PinKey, "A");  // pin B wants level 5
  EXPECT_EQ(OnlyQuest().GeneratedTarget, 100);
  EXPECT_EQ(world.analytics.Names, (std::vector<std::string>{"CreateEvent", "CreateQuest"}));
  ExpectInStep();
  const EventWidgetData widget = api->GetWidgetData();
  EXPECT_EQ(widget.EventStateData.Status, LiveOpsEventStatus::Announced);
  // The announcement lasts 24 hours and 12 of them have passed.
  EXPECT_EQ(widget.EventStateData.TimeLeft, TimeSpan::FromHours(12));
  EXPECT_EQ(widget.Resources.LocalizationKey, "Fair/Name");

  // Loads inside the occurrence answer the same event, whichever way the clock goes (not to the second of an earlier
  // load: the same request within its second is refused).
  for (const double days : {2.0, 4.99, 0.51}) {
    // Day 2 is active, day 4.99 is just before the end, and day 0.51 goes back into the
    // announcement; all lie in the one occurrence, so the id must not change.
    world.clock.Set(Monday + TimeSpan::FromDays(days));
    ASSERT_TRUE(api->Load().Result().Event);
    EXPECT_EQ(Stored()->Id, first);
  }
  Restart();
  ExpectInStep();

  // The end of the Ended period still belongs to it, and a load at that instant removes the event and its quests.
  world.clock.Set(Monday + TimeSpan::FromDays(5) - TimeSpan::FromSeconds(1));
  ASSERT_TRUE(api->Load().Result().Event);
  world.clock.Advance(TimeSpan::FromSeconds(1));
  // The widget is asked before the load, while the client still holds the event; the load in the
  // next line drops it.
  EXPECT_EQ(api->GetWidgetData().EventStateData.Status, LiveOpsEventStatus::Ended);
  EXPECT_FALSE(api->Load().Result().Event);
  EXPECT_FALSE(Stored());
  EXPECT_TRUE(quests.GetAll().empty());
  EXPECT_FALSE(api->StatisticListener());

  // Day 7 opens the second occurrence. At level 5 both pins fit, which gives two quests and shows
  // that the new event took the present level and not the one of the first event.
  world.clock.Set(Monday + TimeSpan::FromDays(7));
  world.session.PlayerLevel = 5;
  ASSERT_TRUE(api->Load().Result().Event);
  EXPECT_NE(Stored()->Id, first);
  EXPECT_EQ(Stored()->PlayerLevel, 5);
  EXPECT_EQ(api->EventQuests().size(), 2);
  ExpectInStep();
}

TEST_F(LiveOpsRoad, APlayerWhoseLevelFitsNoPinGetsTheEventAfterALevelUp) {
  // Level 0 lies below the lowest MinLevel. The test sets no date, so it needs the world's
  // starting time to fall inside an occurrence.
  world.session.PlayerLevel = 0;
  EXPECT_FALSE(api->Load().Result().Event);
  EXPECT_FALSE(Stored());
  world.session.PlayerLevel = 1;
  // Without this second the load that follows the level up would be the same request within its
  // second and be refused.
  world.clock.Advance(TimeSpan::FromSeconds(1));
  // The test does not call Load again: the event has to arrive because the API reacts to the
  // client's level up. The server's level was raised by hand above, since the server picks the
  // pins by it.
  levelApi.IncreaseExperience(100, "test");
  ASSERT_TRUE(Stored());
  EXPECT_TRUE(api->LiveOpsEvent());
}

TEST_F(LiveOpsRoad, StagesAreClaimedOnceEachInAnyOrderAndAVideoDoublesTheReward) {
  world.clock.Set(Monday + TimeSpan::FromDays(1.5));
  ASSERT_TRUE(api->Load().Result().Event);
  const Id eventId = Stored()->Id;
  const std::int32_t gold = world.Balance(Testing::Gold);
  // Nothing has been sent yet, so the client itself refuses the claim. The analytics still hold
  // just the creation of the event and of its quest.
  EXPECT_EQ(api->ClaimStage(0, false).Result().Error,
            fmt::format("LiveOps Event {}, Stage 0 is not claimable", eventId));
  EXPECT_EQ(world.analytics.Names.size(), 2);  // nothing was sent

  SendTrains(2);
  EXPECT_EQ(api->StatisticListener()->GetUnclaimedStagesCount(), 2);
  // Progress is measured in stages, not trains: two of three stages make 2/3, whereas two of the
  // four trains would make 1/2.
  EXPECT_NEAR(api->StatisticListener()->GetCurrentProgress().Percentage, 2.0F / 3.0F, 1e-6);
  // Stage 1 is claimed before stage 0 to show that order does not matter. Its 20 gold are doubled
  // to 40 by the video, which also counts as a watched ad in the statistics.
  const auto second = api->ClaimStage(1, true).Result();
  ASSERT_FALSE(second.HasError()) << second.Error;
  EXPECT_EQ(world.Balance(Testing::Gold), gold + 40);
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, AdWatchStatisticId).Value, 1);
  // The cast to a reference throws if the last analytics event is of another kind, so it checks
  // the type as well.
  const auto& claimed = dynamic_cast<const LiveOpsEventClaimStageAnalyticsEvent&>(*world.analytics.Events.back());
  EXPECT_TRUE(claimed.IsVideo);
  EXPECT_EQ(claimed.StageIndex, 1);
  EXPECT_TRUE(api->StatisticListener()->GetStage(1).IsClaimed);
  ExpectInStep();

  // The server refuses what the client lets through: a stage claimed already, and one outside the ladder.
  const LiveOpsEvent before = *Stored();
  // Calling the service directly goes around the client's own check, so the server's refusal is
  // what answers.
  Context again = world.NewContext();
  EXPECT_EQ(service.ClaimStage(again, {.EventStageIndex = 1}).Error,
            fmt::format("LiveOps Event {} ClaimStage Failed: Stage 1 was already claimed", eventId));
  // The ladder has the indexes 0 to 2, so 3 is the first past its end and -1 the first before its
  // start.
  for (const std::int32_t outside : {3, -1}) {
    Context context = world.NewContext();
    EXPECT_EQ(service.ClaimStage(context, {.EventStageIndex = outside}).Error,
              fmt::format("LiveOps Event {} ClaimStage Failed: Stage {} does not exist", eventId, outside));
  }
  EXPECT_EQ(*Stored(), before);
  EXPECT_EQ(world.Balance(Testing::Gold), gold + 40);

  ASSERT_FALSE(api->ClaimStage(0, false).Result().HasError());
  // 40 from the doubled stage 1 and 10 from stage 0 without a video.
  EXPECT_EQ(world.Balance(Testing::Gold), gold + 50);
  EXPECT_EQ(api->StatisticListener()->GetUnclaimedStagesCount(), 0);
  // The last stage counts as unclaimed once the ladder is complete.
  SendTrains(2);
  // Two and two trains make 4, the sum of the targets 1, 1 and 2.
  EXPECT_TRUE(api->StatisticListener()->IsCompleted());
  EXPECT_EQ(api->StatisticListener()->GetUnclaimedStagesCount(), 1);
  EXPECT_EQ(api->GetWidgetData().UnclaimedStagesCount, 1);
  EXPECT_EQ(api->StatisticListener()->GetCurrentProgress().Percentage, 1.0F);
  ASSERT_FALSE(api->ClaimStage(2, false).Result().HasError());
  // The claimed stages are stored in the order of their claims, 1, 0, 2, and not by index, so code
  // that looks one up has to search by its index field.
  EXPECT_EQ(Stored()->Stages, (std::vector<LiveOpsEventStage>{{1, true}, {0, true}, {2, true}}));
  ExpectInStep();
  Restart();
  EXPECT_TRUE(api->StatisticListener()->IsCompleted());
  EXPECT_EQ(api->StatisticListener()->GetUnclaimedStagesCount(), 0);
}

// Two claims of different stages go through within one second; the same claim again within it is refused unsent.
TEST_F(LiveOpsRoad, TheSameRequestWithinItsSecondIsRefusedAndAnotherIsSent) {
  world.clock.Set(Monday + TimeSpan::FromDays(1.5));
  ASSERT_TRUE(api->Load().Result().Event);
  const Id eventId = Stored()->Id;
  // Three trains reach stages 0 and 1, which are due at 1 and 2; stage 2 would need a fourth.
  SendTrains(3);
  // The facade is used without the API, whose check for claimable stages would otherwise stop the
  // repeated claim before the limit on equal requests is reached.
  LiveOpsEventServiceFacade facade{services};
  const auto claim = [&facade](std::int32_t stage) {
    return facade.AskOnce(LiveOpsEventActions::ClaimStage, {.EventStageIndex = stage}).Result();
  };
  EXPECT_FALSE(claim(0).HasError());
  EXPECT_FALSE(claim(1).HasError()) << "another stage";
  const LiveOpsEvent claimed = *Stored();
  EXPECT_EQ(claim(1).Error, TooManyRequestsError);
  EXPECT_EQ(*Stored(), claimed);
  world.clock.Advance(TimeSpan::FromSeconds(1));
  // One second later the same claim does reach the server, and the error changes from the client's
  // limit to the server's own refusal.
  EXPECT_EQ(claim(1).Error, fmt::format("LiveOps Event {} ClaimStage Failed: Stage 1 was already claimed", eventId))
      << "sent again in the next second";
}

TEST_F(LiveOpsRoad, TrainsCarryWhatTheQuestStillNeedsAndItsClaimRegeneratesThePinWhileTheEventRuns) {
  world.clock.Set(Monday + TimeSpan::FromDays(1.5));
  // Coal and reserved capacity start equal because a shipment lowers both by the same amount.
  // LoadAll then brings the changed world to the client before anything is sent.
  world.SetBalance(Testing::Coal, 70);
  world.TheWarehouse().ReservedCapacity = 70;
  LoadAll();
  ASSERT_FALSE(statisticsApi.Load().Result().HasError());
  ASSERT_TRUE(api->Load().Result().Event);
  const Id questId = OnlyQuest().Id;
  std::vector<std::pair<Id, Id>> sent;
  const auto heard = api->TrainSent.Subscribe([&](Id train, Id quest) { sent.emplace_back(train, quest); });

  const auto first = api->CreateAssignment(world.trainIds[0], questId).Result();
  ASSERT_FALSE(first.HasError()) << first.Error;
  // A train carries the smallest of three amounts: what the quest lacks (100), what the player has
  // (70) and what the train holds (50).
  EXPECT_EQ(first.CurrencyChange, 50);  // the train's cargo
  EXPECT_EQ(world.Balance(Testing::Coal), 20);
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 20);
  ExpectInStep();
  const auto second = api->CreateAssignment(world.trainIds[1], questId).Result();
  ASSERT_FALSE(second.HasError()) << second.Error;
  // The quest still lacks 50 and the train could hold 50, but 20 coal remain.
  EXPECT_EQ(second.CurrencyChange, 20);  // the balance left
  EXPECT_EQ(world.collector.GetUserStatistic(world.session, TrainsSent).Value, 2);
  // The client's statistics were not reloaded after the assignments, so the listener has to follow
  // them from the client's own side.
  EXPECT_EQ(api->StatisticListener()->Progress(), 2);
  EXPECT_EQ(sent.size(), 2);
  ExpectInStep();
  EXPECT_EQ(api->CreateAssignment(world.trainIds[0], questId).Result().Error, "UI/Toasts/Train/NotAvailable");
  EXPECT_EQ(api->CreateAssignment(world.trainIds[2], 999).Result().Error, "Quest doesnt exist 999");
  // 50 and 20 are on the way, 70 of the 100 needed, so the claim is refused.
  EXPECT_EQ(api->ClaimQuest(questId).Result().Error,
            fmt::format("Quest with id {} doesnt have completed quest yet", questId));

  // Trips over are folded into the progress before the next one is added under the same train.
  world.clock.Advance(TimeSpan::FromMinutes(3));
  // Three minutes exceed the two of a trip, so both trains are back. With 100 coal the balance is
  // no longer the limit, and the quest's missing 30 is.
  world.SetBalance(Testing::Coal, 100);
  LoadAll();
  const auto third = api->CreateAssignment(world.trainIds[0], questId).Result();
  ASSERT_FALSE(third.HasError()) << third.Error;
  EXPECT_EQ(third.CurrencyChange, 30);
  // The progress holds the finished trips, 50 and 20. The 30 just sent are not in it, as they are
  // still under way.
  EXPECT_EQ(quests.Get(questId)->CurrentProgress, 70);
  ExpectInStep();
  // 70 delivered and 30 under way already make 100, so another train would have nothing to carry.
  EXPECT_EQ(api->CreateAssignment(world.trainIds[1], questId).Result().Error,
            "Quest will be completed after train end route");

  // What is still on the way counts towards the claim; the pin gets its next quest while the event runs.
  const std::int32_t gold = world.Balance(Testing::Gold);
  std::vector<std::string> removed;
  std::vector<Id> added;
  const auto gone = api->QuestRemoved.Subscribe([&](Id, std::string spawn) { removed.push_back(spawn); });
  const auto placed = api->QuestAdded.Subscribe([&](Id quest) { added.push_back(quest); });
  const auto claimed = api->ClaimQuest(questId).Result();
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  // The whole target of 100 coal at the ratio of 0.5 pays 50 gold, although the last 30 have not
  // arrived.
  EXPECT_EQ(world.Balance(Testing::Gold), gold + 50);
  ASSERT_TRUE(claimed.RegeneratedQuest);
  EXPECT_EQ(removed, std::vector<std::string>{"SpawnA"});
  EXPECT_EQ(added, std::vector<Id>{claimed.RegeneratedQuest->Id});
  EXPECT_FALSE(quests.Get(questId));
  ExpectInStep();

  // Once the event has ended a claim pays and regenerates nothing.
  LiveOpsEventQuest& next = *quests.Get(claimed.RegeneratedQuest->Id);
  // This completes the quest in the server's copy. The load below carries it to the client, whose
  // own check would otherwise refuse the claim.
  next.CurrentProgress = next.GeneratedTarget;
  world.clock.Set(Monday + TimeSpan::FromDays(4.5));
  ASSERT_TRUE(api->Load().Result().Event);
  const auto late = api->ClaimQuest(next.Id).Result();
  ASSERT_FALSE(late.HasError()) << late.Error;
  EXPECT_FALSE(late.RegeneratedQuest);
  EXPECT_TRUE(api->EventQuests().empty());
  ExpectInStep();
}

TEST_F(LiveOpsRoad, AnotherPlayersQuestOrTrainIsNotFound) {
  world.clock.Set(Monday + TimeSpan::FromDays(1.5));
  world.SetBalance(Testing::Coal, 70);
  ASSERT_TRUE(api->Load().Result().Event);
  const Id questId = OnlyQuest().Id;
  // Moves the quest to an event that is not the player's. The service has to answer as if the
  // quest did not exist, both for a train and for a claim.
  quests.Get(questId)->EventId = Stored()->Id + 7;
  Context context = world.NewContext();
  EXPECT_EQ(service.CreateAssignment(context, {.TrainId = world.trainIds[0], .QuestId = questId}).Error,
            fmt::format("Quest with id {} was not found", questId));
  EXPECT_EQ(service.ClaimQuest(context, {.QuestId = questId}).Error,
            fmt::format("Quest with id {} was not found", questId));
  // The quest is given back first, so that the next refusal can come only from the train's owner.
  quests.Get(questId)->EventId = Stored()->Id;
  world.TrainAt(2).UserId = 2;
  EXPECT_EQ(service.CreateAssignment(context, {.TrainId = world.trainIds[2], .QuestId = questId}).Error,
            fmt::format("Train with id {} cant be found", world.trainIds[2]));
  // The refused assignments must not have taken coal or left a train on the quest.
  EXPECT_EQ(world.Balance(Testing::Coal), 70);
  EXPECT_TRUE(quests.Get(questId)->Assignment.empty());
}

// The quest log's view of the event's quests: none while it is announced, every quest while it runs, and once it has
// ended only those finished or still under way; each view follows the client's copy of its quest.
TEST_F(LiveOpsRoad, TheQuestLogShowsTheQuestsWhileTheEventRunsAndThoseStillToClaimAfterIt) {
  const Testing::KeyTexts texts;
  const QuestLogServices questServices{.Clock = world.clock,
                                       .Texts = texts,
                                       .Definitions = world.definitions,
                                       .IsSpawnAvailable = [](const SpawnDefinition&) { return true; }};
  // Builds a new list at each call, because which quests belong in it depends on the clock at that
  // moment; a list built earlier keeps its views.
  const auto gathered = [&] {
    QuestLogList quests;
    AddLiveOpsEventQuests(quests, *api, questServices);
    return quests;
  };
  world.clock.Set(Monday + TimeSpan::FromHours(12));
  ASSERT_TRUE(api->Load().Result().Event);
  EXPECT_TRUE(gathered().empty()) << "announced";

  world.clock.Set(Monday + TimeSpan::FromDays(1.5));
  ASSERT_TRUE(api->Load().Result().Event);
  const QuestLogList running = gathered();
  ASSERT_EQ(running.size(), 1U);
  const auto& view = dynamic_cast<const QuestLogLiveOpsEventQuestViewModel&>(*running.at(0));
  // A reference to the client's copy, which the test changes below to steer the view. No load
  // follows, as that could replace the copy.
  LiveOpsEventQuest& quest = OnlyQuest();
  EXPECT_EQ(view.Destination().DestinationType, "LiveOpsEvent");
  EXPECT_EQ(view.Destination().DestinationId, quest.Id);
  EXPECT_EQ(view.GetCurrentTaskIndex(), 0);
  EXPECT_EQ(view.GetQuestCount(), 1);
  EXPECT_FALSE(view.IsTaskCompleted(0));
  // The quest has a single task at index 0, and an index before the current task counts as
  // completed.
  EXPECT_TRUE(view.IsTaskCompleted(-1));
  EXPECT_TRUE(view.IsStationMiniZoneAvailable());
  EXPECT_FALSE(view.GetSpawnInfo().has_value());
  EXPECT_EQ(view.GetCurrentTaskAmountNeeded(), quest.GeneratedTarget);
  EXPECT_EQ(view.GetCurrentTaskCurrencyId(0), Testing::Coal);
  // The quest's two minutes, given in seconds.
  EXPECT_FLOAT_EQ(view.GetCurrentTaskOnRailTime(3), 120);
  ASSERT_EQ(view.GetCurrentTaskRewards().size(), 1U);
  // The reward shown is the target times the ratio: 100 coal give 50 gold.
  EXPECT_EQ(view.GetCurrentTaskRewards().at(0).Min, quest.GeneratedTarget / 2);
  EXPECT_EQ(view.GetDescriptionKey(), "");
  EXPECT_FALSE(view.IsCurrentTaskFinished(Monday));
  quest.CurrentProgress = quest.GeneratedTarget;
  EXPECT_EQ(view.GetCurrentTaskProgress(), quest.GeneratedTarget) << "it reads the client's copy at each call";
  EXPECT_TRUE(view.IsCurrentTaskFinished(Monday)) << "whatever time it is asked for";

  // After the event, only the finished quest stays.
  world.clock.Set(Monday + TimeSpan::FromDays(4.5));
  EXPECT_EQ(gathered().size(), 1U);
  // With no progress and no train on the way there is nothing left to claim, so the quest leaves
  // the list.
  quest.CurrentProgress = 0;
  EXPECT_TRUE(gathered().empty());
}

TEST_F(LiveOpsRoad, AFailedLoadKeepsTheEventAndEachStatusIsVisitedOnItsOwn) {
  world.clock.Set(Monday + TimeSpan::FromHours(12));
  ASSERT_TRUE(api->Load().Result().Event);
  auto* firstListener = api->StatisticListener();
  ASSERT_TRUE(firstListener);
  // A second load replaces the listener; the statistics reach only the new one.
  world.clock.Advance(TimeSpan::FromSeconds(1));
  ASSERT_TRUE(api->Load().Result().Event);
  SendTrains(1);
  EXPECT_EQ(api->StatisticListener()->Progress(), 1);

  world.definitions.Put(LiveOpsEventScheduleDefinition{.Id = 1});  // a schedule without its periods fails the load
  const auto failed = api->Load().Result();
  EXPECT_TRUE(failed.HasError());
  // A load that answers with an error must leave the client's event and quests as they were.
  EXPECT_TRUE(api->LiveOpsEvent());
  EXPECT_EQ(api->EventQuests().size(), 1);
  // The schedule goes back under the same id, since the statuses checked below are worked out from
  // its periods.
  world.definitions.Put(Weekly());

  const Id eventId = Stored()->Id;
  EXPECT_FALSE(api->GetWidgetData().Visited);
  api->MarkStatusVisited();
  EXPECT_TRUE(api->GetWidgetData().Visited);
  EXPECT_EQ(preferences.GetInt(LiveOpsEventApi::VisitedKey(eventId, LiveOpsEventStatus::Announced)), 1);
  // From 12 hours and one second to a day later lies in the active period. Visits are kept per
  // event and status, so the mark set for the announcement does not cover it.
  world.clock.Advance(TimeSpan::FromDays(1));
  EXPECT_EQ(api->GetWidgetData().EventStateData.Status, LiveOpsEventStatus::Active);
  EXPECT_FALSE(api->GetWidgetData().Visited);
  // Pins the exact text of the key: visits are saved in the preferences under it, and another
  // spelling would make marks already saved unfindable.
  EXPECT_EQ(LiveOpsEventApi::VisitedKey(7, LiveOpsEventStatus::Active), "LiveOpsEvent_7_Active");
}

}  // namespace
}  // namespace Tavrin::Lumex
