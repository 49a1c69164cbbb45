// The quest station and construction client APIs over the real request road, their copies checked against the
// server's records after every step, and a finished site's destination placed on the map.
#include <gmock/gmock.h>

#include "client/construction/construction_api.h"
#include "client/factory/factory_api.h"
#include "client/refinery/refinery_api.h"
#include "client/resource_generator/resource_generator_api.h"
#include "model/quest_station/quest_station_analytics.h"
#include "model/reward/item_received_event.h"
#include "server/construction/construction_creator.h"
#include "server/quest_station/quest_station_creator.h"
#include "support/client_world.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gems;
using Testing::Gold;

// A reward with nothing left to chance: minimum and maximum are equal and the probability is 1, so
// it pays exactly 25 gold and 5 coal. Tests can then work out balances by hand.
RewardTableDefinition GoldAndCoal() {
  RewardTableDefinition reward{.Name = "Pay"};
  for (const auto& [currency, amount] : {std::pair{Gold, 25}, std::pair{Coal, 5}}) {
    RewardRowDefinition row{.Min = amount, .Max = amount, .Probability = 1};
    row.Reference.Type = CurrencyRewardType;
    row.Reference.SetDefinition(currency);
    reward.RewardRowDefinitions.push_back(row);
  }
  return reward;
}

// What the map was asked to do, in order.
class RecordedMap final : public IStageComponentLocator, public IDestinationManager, public IZoneUnlocker {
 public:
  // The one stage component of the map. It writes to the map's own list by reference, so stage
  // changes and destination changes end up in a single order.
  class Stage final : public IStageComponent {
   public:
    explicit Stage(std::vector<std::string>& calls) : calls(calls) {}
    void SetStage(std::int32_t stage) override { calls.push_back(fmt::format("stage {}", stage)); }
    const std::string& StageComponentKey() const override { return key; }
    void SetStageComponentKey(std::string value) override { key = std::move(value); }
    void RunVFX(bool /*showParticle*/) override {}
    void Initialize(std::int32_t /*stage*/) override {}

   private:
    std::vector<std::string>& calls;
    std::string key = "Shed_1";
  };

  // Knows the key Shed_1 and gives null for others. The key has to match the name of the spawn
  // from which the fixture makes its site.
  IStageComponent* GetStageComponent(std::string_view key) override { return key == "Shed_1" ? &stage : nullptr; }
  void RegisterStageComponent(const std::string& /*key*/, IStageComponent& /*component*/) override {}
  void DeregisterStageComponent(const std::string& /*key*/) override {}
  void RemoveDestination(std::string_view type, Id id, std::string_view key) override {
    Calls.push_back(fmt::format("remove {} {} {}", type, id, key));
  }
  // A coroutine with its text taken by value: the string then lives in the coroutine's frame and
  // does not depend on the caller's.
  Task<> AddDestination(std::string type, Id id) override {
    Calls.push_back(fmt::format("add {} {}", type, id));
    co_return;
  }
  Result UnlockMiniZone(std::string_view zone, std::string_view miniZone) override {
    Calls.push_back(fmt::format("unlock {} {}", zone, miniZone));
    return {};
  }

  // Declared before stage, which is built with a reference to this list. A copied map would have a
  // stage that still writes to the first map's list, so the fixture passes the map by pointer.
  std::vector<std::string> Calls;

 private:
  Stage stage{Calls};
};

// Fixture with both delivery services on the server and both client APIs over them. A station and
// a building site stand ready on map 21, and the client's copies are loaded by the time a test
// starts. The station and construction services share one DeliveryTrains, so the trains of the
// world serve either.
class DeliveryRoad : public testing::Test, public Testing::ClientWorld {
 protected:
  DeliveryRoad() {
    QuestStationDefinition farmer{.Id = 820, .Name = "Farmer"};
    // The station's tasks ask for 10 and then 30 coal. A trip lasts 10 seconds, and a video takes
    // 4 seconds off it.
    for (const std::int32_t amount : {10, 30}) {
      farmer.TaskDefinitions.push_back({.CurrencyDefinitionId = Coal,
                                        .Amount = amount,
                                        .Reward = GoldAndCoal(),
                                        .OnRailsTime = 4,
                                        .SumTime = 10,
                                        .RvSpeedUpTime = 4});
    }
    world.definitions.Put(farmer);
    ConstructionDefinition shed{.Id = 830, .Name = "Shed"};
    // When the last stage is done the shed turns into a second station of the Farmer definition,
    // which is why that definition is put first.
    shed.CompletedDefinition = {.Type = "QuestStation", .DefinitionId = 820};
    // The first stage has an ordinary reward and no video reward, the second the other way round.
    // A bonus claim can thus be tried on a stage that has nothing to give and on one that has.
    shed.TaskDefinitions = {
        {.Amount = 10, .CurrencyDefinitionId = Coal, .Reward = GoldAndCoal(), .OnRailsTime = 4, .SumTime = 10},
        {.Amount = 5, .CurrencyDefinitionId = Coal, .VideoAdReward = GoldAndCoal(), .OnRailsTime = 4, .SumTime = 10}};
    world.definitions.Put(shed);
    stations.Load();
    constructions.Load();
    factories.Load();
    stationId = stationCreator.Create(SpawnDefinition{.Id = 540, .Selection = 820}, 21, 11)->Id;
    const SpawnDefinition siteSpawn{.Id = 550, .Name = "Shed_1", .Selection = 830};
    world.definitions.Put(siteSpawn);
    // The site is created from its spawn, whose name Shed_1 is the key under which the map finds
    // the stage component.
    siteId = constructionCreator.Create({&siteSpawn}, 21, 11).at(0);
    for (IService* service : std::initializer_list<IService*>{&stationService, &constructionService}) {
      dispatcher.Add(std::shared_ptr<IService>(service, [](IService*) {}));
    }
    // Coal is a resource and takes up room, so the warehouse booking below is set to the same 60.
    // Tests that change the one change the other too.
    world.SetBalance(Coal, 60);
    world.SetBalance(Gems, 20);
    world.TheWarehouse().ReservedCapacity = 60;
    LoadAll();
    // The map is handed over before the constructions are loaded, so that it is in place for the
    // steps that the tests run.
    constructionApi.SetMap({.Stages = &map, .Destinations = &map, .Zones = &map});
    // EXPECT and not ASSERT, because ASSERT leaves the function with a return statement that a
    // constructor does not allow.
    EXPECT_FALSE(stationApi.Load().Result().HasError());
    EXPECT_FALSE(constructionApi.Load().Result().HasError());
  }

  // Compares what the client shows with what the server holds; the step's name is added to each
  // failure. Call it after steps that were refused as well, since a refusal must not leave the
  // client ahead of the server.
  void ExpectMirrored(std::string_view step) {
    SCOPED_TRACE(step);
    // Compared as JSON, so whole records are covered and a failure prints the differing text.
    EXPECT_EQ(ToJson(stationApi.Stations().All()), ToJson(stations.GetAll()));
    EXPECT_EQ(ToJson(constructionApi.All()), ToJson(constructions.GetAll()));
    for (const Id currency : {Coal, Gold, Gems, BattlePassPointsCurrencyId}) {
      EXPECT_EQ(currencyApi.Balances().Get(currency).Amount, world.Balance(currency)) << "currency " << currency;
    }
    EXPECT_EQ(stock.TheWarehouse()->ReservedCapacity, world.TheWarehouse().ReservedCapacity);
    EXPECT_EQ(ToJson(trains.Center), ToJson(*world.centers.GetAll().at(0)));
    // The assignment of each of the three trains must match too, or the client would show a train
    // as free that is still on its way.
    for (int index = 0; index < 3; ++index) {
      EXPECT_EQ(trains.Find(world.trainIds[index])->AssigneeData, world.TrainAt(index).AssigneeData);
    }
  }

  // Waits for the step, demands success and then compares both sides. A step that should be
  // refused cannot go through here and is checked on its error text instead.
  template <typename Answer>
  void Expect(Task<Answer> step, std::string_view name) {
    const Answer done = step.Result();
    EXPECT_FALSE(done.HasError()) << name << ": " << done.Error;
    ExpectMirrored(name);
  }
  // One second longer than the trip of 10 seconds, so trains that are under way have arrived.
  void Arrive() { world.clock.Advance(TimeSpan::FromSeconds(11)); }

  Id Train(int index) const { return world.trainIds.at(static_cast<std::size_t>(index)); }

  DeliveryTrains deliveries{world.DeliveryParts()};
  QuestStationRepository stations{std::make_shared<Testing::MemoryTable>("QuestStationsTable")};
  // Shared with the construction service below: a station made from a finished site lands in the
  // same repository as the fixture's own.
  QuestStationCreator stationCreator{stations, world.definitions};
  QuestStationService stationService{{stations, deliveries, rewards, experience, levels}};
  QuestStationApi stationApi{services, stock, trains, world.definitions, world.analytics, &levelApi};
  MapRepository maps{std::make_shared<Testing::MemoryTable>("MapTable")};
  ZoneUnlocker zones{maps, world.definitions};
  RefineryRepository refineries{std::make_shared<Testing::MemoryTable>("RefinerysTable")};
  RefineryCreator refineryCreator{refineries, world.trains, world.dispatchers, world.definitions, world.analytics};
  ResourceGeneratorRepository generators{std::make_shared<Testing::MemoryTable>("ResourceGeneratorsTable")};
  ResourceGeneratorCreator generatorCreator{generators, world.definitions, world.analytics, world.clock};
  FactoryRepository factories{std::make_shared<Testing::MemoryTable>("FactoryTable")};
  FactoryCreator factoryCreator{factories, world.definitions};
  ConstructionRepository constructions{std::make_shared<Testing::MemoryTable>("ConstructionsTable")};
  ConstructionCreator constructionCreator{constructions, world.definitions};
  ConstructionService constructionService{
      {constructions,
       deliveries,
       rewards,
       experience,
       levels,
       {world.minesCreator, refineryCreator, stationCreator, generatorCreator, factoryCreator, zones}}};
  RecordedMap map;
  // Gets a pointer to the station list of stationApi, so that a station which a finished site
  // turns into shows up there without another load. For this stationApi has to be declared earlier
  // and live longer.
  ConstructionApi constructionApi{services,          stock,           trains,
                                  world.definitions, world.analytics, {.QuestStations = &stationApi.Stations()},
                                  &levelApi};
  Id stationId = 0;
  Id siteId = 0;
};

TEST_F(DeliveryRoad, AQuestStationRunsThroughSendsSpeedUpsAndClaimsWithTheClientInStep) {
  ExpectMirrored("load");
  // With 4 coal in stock the first train can carry just 4 of the 10 that the task asks for.
  world.SetBalance(Coal, 4);
  // The balance was changed behind the client's back, so the client has to load it again before
  // the step is compared. The same goes for the warehouse.
  ASSERT_FALSE(currencyApi.Load().Result().HasError());
  world.TheWarehouse().ReservedCapacity = 4;
  ASSERT_FALSE(warehouseApi.Load().Result().HasError());
  Expect(stationApi.CreateAssignment(Train(0), stationId), "send 4");
  // Coal for more than the task needs: the second train must take the missing 6 and leave 24, not
  // fill itself.
  world.SetBalance(Coal, 30);
  world.TheWarehouse().ReservedCapacity = 30;
  ASSERT_FALSE(currencyApi.Load().Result().HasError());
  ASSERT_FALSE(warehouseApi.Load().Result().HasError());
  Expect(stationApi.CreateAssignment(Train(1), stationId), "send the 6 missing");
  // 4 and 6 are on their way and cover the 10, so a third train has nothing to bring.
  EXPECT_EQ(stationApi.CreateAssignment(Train(2), stationId).Result().Error,
            "Quest will be completed after train end route");
  // The video shortens the trip from 10 seconds to 6 and does not end it. The paid speed-up
  // delivers the second train's 6 coal at once.
  Expect(stationApi.SpeedupAssignment(Train(0), true), "a video shortens the first trip");
  Expect(stationApi.SpeedupAssignment(Train(1), false), "paying ends the second");
  // Just 6 of 10 have arrived, because the first train is still travelling.
  EXPECT_EQ(stationApi.ClaimQuest(stationId).Result().Error,
            fmt::format("QuestStation with id {} doesnt have completed quest yet", stationId));
  Arrive();
  Expect(stationApi.ClaimQuest(stationId), "claim");
  EXPECT_EQ(stationApi.Stations().Find(stationId)->CurrentQuestTask, CurrentQuestTask{.DefinitionIndex = 1});
  Expect(stationApi.CreateAssignment(Train(2), stationId), "send for the next task");
  // All the coal left: 30, less the 6 sent, and 5 of the reward.
  EXPECT_EQ(stationApi.Stations().Find(stationId)->CurrentQuestTask->IncomingAmount, 29);
  EXPECT_THAT(world.analytics.Names, testing::Contains("quest_completed"));
}

TEST_F(DeliveryRoad, TheLastClaimCompletesTheCachedStationAndReportsTheTaskClaimed) {
  // Puts the server's station directly at its last task with all 30 delivered, which saves running
  // the trips. The load that follows brings the client's copy to the same state.
  stations.Get(stationId)->CurrentQuestTask = CurrentQuestTask{.CurrentProgress = 30, .DefinitionIndex = 1};
  ASSERT_FALSE(stationApi.Load().Result().HasError());
  // Drops the events of the setup, so the event found below belongs to this claim.
  world.analytics.Events.clear();
  Expect(stationApi.ClaimQuest(stationId), "the last claim");
  const QuestStation& cached = *stationApi.Stations().Find(stationId);
  EXPECT_TRUE(cached.IsCompleted);
  EXPECT_FALSE(cached.CurrentQuestTask);
  // Both of the two stages count as done, although there is no current task to take the stage
  // from.
  EXPECT_EQ(stationApi.Stations().GetStage(cached), std::make_pair(2, 2));
  const auto completed = std::ranges::find_if(
      world.analytics.Events, [](const auto& event) { return event->EventName() == "quest_completed"; });
  ASSERT_NE(completed, world.analytics.Events.end());
  // The event names the task that was claimed and not the one after it. The cast is not checked at
  // run time and relies on the event name matched above.
  EXPECT_EQ(static_cast<const QuestStationGroup::QuestCompletedAnalyticsEvent&>(**completed).QuestIndex, 1);
  EXPECT_EQ(stationApi.ClaimQuest(stationId).Result().Error, "QuestStation has no current task");
}

// A claim hands its reward to the reward API, whose item events name the station and the task it moved on to; a
// station that the claim completed has none, and names -1.
TEST_F(DeliveryRoad, AClaimedRewardGoesThroughTheRewardApiUnderTheStationsSource) {
  // The other station tests leave the reward API unset; here it is given, and the item events come
  // from it.
  stationApi.SetRewards(&rewardApi);
  // Claiming task 0 moves the station on to task 1, hence the ending _1. Claiming task 1 leaves no
  // task, hence _-1.
  for (const auto& [task, source] :
       {std::pair{0, "quest_station_completed_Farmer_1"}, std::pair{1, "quest_station_completed_Farmer_-1"}}) {
    SCOPED_TRACE(source);
    // Full progress for the task at hand, 10 or 30. Both rounds use one station, so the second has
    // to supply the task that the first claim opened.
    stations.Get(stationId)->CurrentQuestTask =
        CurrentQuestTask{.CurrentProgress = task == 0 ? 10 : 30, .DefinitionIndex = task};
    ASSERT_FALSE(stationApi.Load().Result().HasError());
    world.analytics.Events.clear();
    Expect(stationApi.ClaimQuest(stationId), "claim");
    std::vector<std::string> items;
    for (const auto& event : world.analytics.Events) {
      // Other events are sent by a claim as well; the cast gives null for those, and they are
      // passed over.
      if (const auto* item = dynamic_cast<const ItemReceivedAnalyticsEvent*>(event.get())) {
        items.push_back(item->ItemName + " " + item->Source);
      }
    }
    // A claim gives one event for gold and one for coal. Their order is left open.
    EXPECT_THAT(items, testing::UnorderedElementsAre(std::string("Gold ") + source, std::string("Coal ") + source));
  }
}

TEST_F(DeliveryRoad, ALevelReachedByAQuestRewardLeavesItsRewardToClaimOnTheClient) {
  // The last task's reward carries the experience of level 2.
  QuestStationDefinition farmer = *world.definitions.Find<QuestStationDefinition>(820);
  // Exactly 100 experience, a row that needs a type but no definition to refer to.
  RewardRowDefinition experience{.Min = 100, .Max = 100, .Probability = 1};
  experience.Reference.Type = ExperienceRewardType;
  farmer.TaskDefinitions[1].Reward.RewardRowDefinitions.push_back(experience);
  // The change was made to a copy, so it has to be put back under the same id before services and
  // client can see it.
  world.definitions.Put(farmer);
  stations.Get(stationId)->CurrentQuestTask = CurrentQuestTask{.CurrentProgress = 30, .DefinitionIndex = 1};
  ASSERT_FALSE(stationApi.Load().Result().HasError());
  // The flag must start as true, or finding it false after the claim would prove nothing.
  ASSERT_TRUE(levelApi.Record()->RewardReceived) << "a new player has no level-up reward";

  Expect(stationApi.ClaimQuest(stationId), "the claim that levels up");
  EXPECT_EQ(levelApi.Level(), 2);
  // Reaching the level does not pay its reward: the flag stays false until the player claims it.
  ASSERT_FALSE(levelApi.Record()->RewardReceived);
  EXPECT_EQ(*levelApi.Record(), *levels.GetPlayerLevelByUserId(world.session.UserId));

  // Read after the quest claim, which itself paid 5 coal, so that the 20 measured below come from
  // the level-up alone.
  const std::int32_t coal = world.Balance(Coal);
  Expect(levelApi.ClaimLevelUpReward(), "the level-up reward");
  EXPECT_EQ(world.Balance(Coal), coal + 20);
  EXPECT_TRUE(levelApi.Record()->RewardReceived);
}

TEST_F(DeliveryRoad, AFinishedSiteBecomesAQuestStationOnTheMapAndInItsCopies) {
  Expect(constructionApi.CreateAssignment(Train(0), siteId), "send");
  // The first train carries all 10 coal of the stage, so there is nothing left for a second one.
  EXPECT_EQ(constructionApi.CreateAssignment(Train(1), siteId).Result().Error,
            "construction will be completed after train end route");
  Expect(constructionApi.SpeedupAssignment(Train(0), false), "speed up");
  Expect(constructionApi.CompleteConstruction(siteId), "the first stage");
  // The map shows the new stage while the site stays a site; no destination is removed or added
  // yet.
  EXPECT_EQ(map.Calls, std::vector<std::string>{"stage 1"});
  // Claiming where no video reward is defined succeeds and changes no balance on one side alone.
  Expect(constructionApi.ClaimBonusRewardForConstruction(siteId, 0), "the first stage's bonus has no video reward");
  // The construction facade takes one request of a kind a second.
  world.clock.Advance(TimeSpan::FromSeconds(1));
  Expect(constructionApi.CreateAssignment(Train(1), siteId), "send for the last stage");
  // Lets the trip run out instead of paying. The 11 seconds also separate the coming completion
  // from earlier requests of its kind.
  Arrive();
  Expect(constructionApi.CompleteConstruction(siteId), "the last stage");
  const auto made = stations.GetByMapId(21);
  // The fixture's own station and the one the shed has become; the new one is expected last in the
  // list.
  ASSERT_EQ(made.size(), 2U);
  // The order matters: the last stage is shown, then the site is taken off the map, and then the
  // station is added in its place.
  EXPECT_EQ(map.Calls,
            (std::vector<std::string>{"stage 1", "stage 2", fmt::format("remove Construction {} Shed_1", siteId),
                                      fmt::format("add QuestStation {}", made.back()->Id)}));
  // The finished site stays in the client's list, marked as completed, so its last bonus can still
  // be claimed and a repeat can be refused by name.
  EXPECT_TRUE(constructionApi.GetConstruction(siteId)->IsCompleted);
  EXPECT_EQ(constructionApi.GetStage(*constructionApi.GetConstruction(siteId)), std::make_pair(2, 2));
  EXPECT_THAT(world.analytics.Names, testing::Contains("construction_stage_completed"));
  Expect(constructionApi.ClaimBonusRewardForConstruction(siteId, 1), "the last stage's bonus");
  // Without this second the repeat could meet the limit on doubled requests instead of the refusal
  // expected here.
  world.clock.Advance(TimeSpan::FromSeconds(1));
  EXPECT_EQ(constructionApi.CompleteConstruction(siteId).Result().Error,
            fmt::format("Construction with id {} is already completed", siteId));
  ExpectMirrored("refused");
}

// The construction facade sends a doubled request once within a second, but both of the map's loads and a request
// that the server refused again.
TEST_F(DeliveryRoad, TheConstructionFacadeSendsADoubledRequestOnceButNotTheLoadOrARefusal) {
  // Used directly, without the API around it, so that the checks made by the client cannot stop a
  // request first.
  ConstructionServiceFacade facade(services);
  EXPECT_FALSE(facade.Ask(ConstructionActions::LoadConstructions, {}).Result().HasError());
  EXPECT_FALSE(facade.Ask(ConstructionActions::LoadConstructions, {}).Result().HasError());
  const ConstructionCreateAssignmentRequest send{.TrainId = Train(0), .ConstructionId = siteId};
  EXPECT_FALSE(facade.AskOnce(ConstructionActions::CreateAssignment, send).Result().HasError());
  // The clock has not moved since the same send was accepted, so the repeat is held back by the
  // facade.
  EXPECT_EQ(facade.AskOnce(ConstructionActions::CreateAssignment, send).Result().Error, TooManyRequestsError);
  const ConstructionCompleteRequest early{.ConstructionId = siteId};
  // Nothing was delivered to the site, so the server refuses. The second try must bring that
  // refusal again and not the limit's error, or a player would have to wait after a failed
  // request.
  for (int tries = 0; tries < 2; ++tries) {
    const std::string error = facade.AskOnce(ConstructionActions::CompleteConstruction, early).Result().Error;
    EXPECT_FALSE(error.empty()) << "the stage is not supplied yet";
    EXPECT_NE(error, TooManyRequestsError);
  }
}

TEST_F(DeliveryRoad, TheClientsRefusalsSendNothing) {
  // Holds the number of train records, which is compared again at the end.
  const int saves = static_cast<int>(world.trains.GetAll().size());
  EXPECT_EQ(stationApi.CreateAssignment(Train(0), 999).Result().Error, "Quest station doesnt exist");
  EXPECT_EQ(stationApi.ClaimQuest(999).Result().Error, "questStation with id 999 was not found on api level");
  EXPECT_EQ(constructionApi.CreateAssignment(777, siteId).Result().Error, "This train doesn't exist");
  EXPECT_EQ(constructionApi.CompleteConstruction(999).Result().Error,
            "construction with id 999 was not found on api level");
  // An idle train has no assignment to name a site, so the id looked up is 0.
  EXPECT_EQ(constructionApi.SpeedupAssignment(Train(0), false).Result().Error,
            "construction with id 0 was not found on api level");
  // The train needs a trip of its own first, or the speed-up would fail for the lack of one and
  // never get to the price.
  ASSERT_FALSE(stationApi.CreateAssignment(Train(0), stationId).Result().HasError());
  world.SetBalance(Gems, 0);
  // The client refuses by its own copy of the balance, so the empty gem balance has to reach it
  // before the call.
  ASSERT_FALSE(currencyApi.Load().Result().HasError());
  EXPECT_EQ(stationApi.SpeedupAssignment(Train(0), false).Result().Error, "UI/Toasts/Currency/NotEnough");
  EXPECT_EQ(static_cast<int>(world.trains.GetAll().size()), saves);
  ExpectMirrored("refusals");
}

}  // namespace
}  // namespace Tavrin::Lumex

namespace Tavrin::Lumex {
namespace {

// The factory client API over the request road: each answer taken whole, balances and warehouse moved alike.
class FactoryRoad : public testing::Test, public Testing::ClientWorld {
 protected:
  FactoryRoad() {
    CurrencyDefinition tools;
    tools.Id = 8;
    tools.Name = "Tools";
    // A resource, so the finished tools take up warehouse room like coal does, while gold and gems
    // do not.
    tools.Type = CurrencyType::Resource;
    world.definitions.Put(tools);
    // One run takes 600 seconds and turns 10 coal and 5 gold into 4 tools.
    world.definitions.Put(FactoryRecipeDefinition{.Id = 840,
                                                  .ProductionTime = 600,
                                                  .Price = {MakeTransaction(Coal, 10), MakeTransaction(Gold, 5)},
                                                  .Reward = MakeTransaction(8, 4)});
    FactoryDefinition works{.Id = 850, .Name = "Works"};
    // One queue place and one storage slot are open from the start. The second of each costs 20
    // gold or 3 gems, so tests can run into the limit and then buy past it.
    works.FactoryQueueSlotPriceDefinitions = {{.Unlocked = true}, {.Price = MakeTransaction(Gold, 20)}};
    works.FactoryStorageSlotPriceDefinitions = {{.Unlocked = true}, {.Price = MakeTransaction(Gems, 3)}};
    world.definitions.Put(works);
    factories.Load();
    // The factory is created after its definition is put and its repository loaded, and before the
    // client loads its copy.
    creator.Create(SpawnDefinition{.Id = 560, .Selection = 850}, 11);
    dispatcher.Add(std::shared_ptr<IService>(&service, [](IService*) {}));
    world.SetBalance(Coal, 60);
    world.SetBalance(Gold, 100);
    world.SetBalance(Gems, 20);
    world.TheWarehouse().ReservedCapacity = 60;
    LoadAll();
    EXPECT_FALSE(api.Load().Result().HasError());
  }

  // Demands success, then compares the whole factory, the four balances and the booked room. It
  // dereferences the client's factory, so the load in the constructor must have worked.
  template <typename Answer>
  void Expect(Task<Answer> step, std::string_view name) {
    SCOPED_TRACE(name);
    const Answer done = step.Result();
    EXPECT_FALSE(done.HasError()) << done.Error;
    EXPECT_EQ(ToJson(*api.CurrentFactory()), ToJson(*factories.GetAll().at(0)));
    for (const Id currency : {Coal, Gold, Gems, Id{8}}) {
      EXPECT_EQ(currencyApi.Balances().Get(currency).Amount, world.Balance(currency)) << "currency " << currency;
    }
    EXPECT_EQ(stock.TheWarehouse()->ReservedCapacity, world.TheWarehouse().ReservedCapacity);
  }

  FactoryRepository factories{std::make_shared<Testing::MemoryTable>("FactoryTable")};
  FactoryCreator creator{factories, world.definitions};
  FactoryService service{
      {factories, world.definitions, world.stock, world.keeper, world.collector, world.analytics, world.clock}};
  FactoryApi api{services, stock, world.definitions};
};

TEST_F(FactoryRoad, AFactoryRunsFromStartToClaimWithTheClientInStep) {
  Expect(api.StartProduction(840), "start");
  EXPECT_EQ(world.TheWarehouse().ReservedCapacity, 50) << "the coal's room is freed, the gold had none";
  Expect(api.BuyQueueSlot(), "buy a queue place");
  Expect(api.StartProduction(840), "queue a second");
  // 590 of 600 seconds pass, and the 10 that remain cost a single gem: 20 - 1 = 19.
  world.clock.Advance(TimeSpan::FromSeconds(590));
  Expect(api.SpeedUpProduction(), "finish the first for a gem");
  EXPECT_EQ(world.Balance(Gems), 19);
  // The first product lies in the only open storage slot, so the second could not be put away and
  // may not be hurried.
  EXPECT_EQ(api.SpeedUpForAds().Result().Error, "All storage slots are occupied");
  // Called without Expect because the reward in the answer is checked as well.
  const FactoryClaimStorageSlotResult claimed = api.FinishProduction(0).Result();
  ASSERT_FALSE(claimed.HasError()) << claimed.Error;
  EXPECT_EQ(claimed.Reward, MakeTransaction(8, 4));
  EXPECT_EQ(world.Balance(8), 4);
  EXPECT_EQ(stock.TheWarehouse()->ReservedCapacity, world.TheWarehouse().ReservedCapacity);
  // Ten minutes are a whole run of 600 seconds, so the second product is finished at once. It
  // needs the storage slot that the claim above emptied.
  Expect(api.SpeedUpForAds(), "take ten minutes off the second");
  Expect(api.BuyStorageSlot(1), "buy a storage slot");
  // The slot just bought is open but empty, which is refused in another way than a full one.
  EXPECT_EQ(api.FinishProduction(1).Result().Error, "Factory storage slot with index 1 have no reward");
  // Takes away the coal on the server and loads it again, so that the client can tell by itself
  // that the recipe's 10 coal are missing.
  world.SetBalance(Coal, 0);
  ASSERT_FALSE(currencyApi.Load().Result().HasError());
  EXPECT_EQ(api.StartProduction(840).Result().Error, "Not enough resources to start production");
}

// Settling a factory twice is not settling it once: a refusal found on the client must leave its copy as the server's.
TEST_F(FactoryRoad, ASpeedUpRefusedOnTheClientLeavesItsCopyAsTheServerKeepsIt) {
  Expect(api.BuyQueueSlot(), "buy a queue place");
  // Three starts are accepted with two queue places: one run is under way and two wait. They cost
  // 30 coal and 15 gold, which the balances cover.
  for (const char* name : {"start", "queue a second", "queue a third"}) {
    Expect(api.StartProduction(840), name);
  }
  // All three are done, but the one storage slot takes only the first.
  world.clock.Advance(TimeSpan::FromSeconds(2000));
  // Three runs of 600 seconds end after 1800, so at 2000 all are due while one slot is open. The
  // client has to settle the factory to find that out, and must not keep that work when it
  // refuses.
  EXPECT_EQ(api.SpeedUpForAds().Result().Error, "All storage slots are occupied");
  EXPECT_EQ(api.SpeedUpProduction().Result().Error, "All storage slots are occupied");
  // Compared by hand, as Expect accepts successful steps only.
  EXPECT_EQ(ToJson(*api.CurrentFactory()), ToJson(*factories.GetAll().at(0)));
  Expect(api.FinishProduction(0), "claim the first");
  // Back to second 1000, before the time at which the factory was last settled. The load must
  // still leave client and server with the same factory.
  world.clock.Advance(TimeSpan::FromSeconds(-1000));
  Expect(api.Load(), "load after the clock went back");
}

}  // namespace
}  // namespace Tavrin::Lumex
