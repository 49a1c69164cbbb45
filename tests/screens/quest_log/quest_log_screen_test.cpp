// The quest log without a window, over the client APIs and the in-process server: a card for the farmer's station and
// the foreman's site, the main storyline's first; the tasks done behind the toggle; a task's three rewards beside its
// button; a card that follows a train on its way within a tick; a claim that hands the reward to the reward screen and
// comes back moved on; a site's stage claimed here shown on the map at once; an event quest whose map cannot be chosen
// staying in the log; and a log opened and closed again and again that keeps nothing of its visits.
#include "screens/quest_log/quest_log_screen.h"

#include <glm/geometric.hpp>
#include <gmock/gmock.h>

#include "app/screen_registry.h"
#include "client/live_ops/live_ops_api.h"
#include "client/map/continent_api.h"
#include "engine/ui/interface_node.h"
#include "engine/world/world_stage.h"
#include "model/quest_station/delivery_task.h"
#include "screens/delivery_screen_fixture.h"
#include "server/session/session.h"
#include "widgets/events/main_screen_events.h"
#include "widgets/formatting.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gems;
using Testing::Gold;
using Testing::GoldReward;

// The site's look on the map: what it was told.
struct RecordedStage final : IStageComponent {
  const std::string& StageComponentKey() const override { return key; }
  void SetStageComponentKey(std::string value) override { key = std::move(value); }
  void SetStage(std::int32_t value) override { Stage = value; }
  void RunVFX(bool /*showParticle*/) override { ShownAt.push_back(Stage); }
  void Initialize(std::int32_t value) override { Stage = value; }
  std::string key;
  std::int32_t Stage = 0;
  // The stage recorded at each showing.
  std::vector<std::int32_t> ShownAt;
};

class RecordedStages final : public IStageComponentLocator {
 public:
  IStageComponent* GetStageComponent(std::string_view key) override { return key == "Shed_1" ? &Shed : nullptr; }
  void RegisterStageComponent(const std::string& /*key*/, IStageComponent& /*component*/) override {}
  void DeregisterStageComponent(const std::string& /*key*/) override {}
  RecordedStage Shed;
};

constexpr Id MapId = 21;
constexpr Id OtherMapId = 22;
constexpr Id OtherMapDefinition = 2;
constexpr Id FairQuest = 71;

// The player's two maps, the first chosen; choosing the other is refused, as a server that lost it would.
class RefusingMaps final : public AService<Session, ContinentActions::ServiceId> {
 public:
  RefusingMaps() {
    Register(ContinentActions::LoadRegionMap, &RefusingMaps::Load);
    Register(ContinentActions::SelectMap, &RefusingMaps::Select);
  }
  int Selects = 0;

 private:
  LoadContinentResult Load(Session& /*session*/, const LoadContinentRequest& /*request*/) {
    LoadContinentResult answer;
    answer.Continent = std::make_shared<Continent>(Continent{.Id = 1, .Maps = {MapId, OtherMapId}, .ActiveMap = MapId});
    for (const auto& [id, definition] : {std::pair{MapId, Id{1}}, std::pair{OtherMapId, OtherMapDefinition}}) {
      answer.Maps.push_back(std::make_shared<Map>(Map{.Id = id, .Definition = definition}));
    }
    return answer;
  }
  Result Select(Session& /*session*/, const SelectMapRequest& /*request*/) {
    ++Selects;
    return Result("The map could not be chosen");
  }
};

// A running fair with one quest, whose pin stands on the other map.
class FairOnTheOtherMap final : public AService<Session, LiveOpsEventActions::ServiceId> {
 public:
  FairOnTheOtherMap() { Register(LiveOpsEventActions::Load, &FairOnTheOtherMap::Load); }

 private:
  LoadLiveOpsEventsResult Load(Session& /*session*/, const LoadLiveOpsEventsRequest& /*request*/) {
    LoadLiveOpsEventsResult answer;
    answer.Event = LiveOpsEvent{.Id = 5, .UserId = 1, .ScheduleDefinition = 60, .PlayerLevel = 4};
    answer.EventQuests = std::vector{LiveOpsEventQuest{.Id = FairQuest,
                                                       .EventId = 5,
                                                       .PinKey = "A",
                                                       .ResourceDefinitionId = 1,
                                                       .Definition = 62,
                                                       .GeneratedTarget = 50}};
    return answer;
  }
};

// Shows every text as its key, all but one.
class KeyTexts final : public ITextsApi {
 public:
  std::string LanguageName() const override { return "Keys"; }
  Task<> SelectUserLanguage(std::string /*languageName*/) override { co_return; }
  // All but the trip's time, whose duration is read in its place.
  std::string GetText(std::string_view textId) const override {
    return textId == QuestLogCardTexts::TripTime ? "{0} on the rails" : std::string(textId);
  }
  std::string GetText(std::string_view textId, std::span<const TextParameter> /*parameters*/) const override {
    return std::string(textId);
  }
  std::string GetText(std::string_view textId, std::span<const std::string> /*values*/) const override {
    return std::string(textId);
  }
  // The texts' short way of writing a duration, told apart from a timer's clock.
  std::string FormatTime(TimeSpan span) const override {
    return std::to_string(static_cast<std::int64_t>(span.TotalSeconds())) + "s";
  }
  std::string FormatTimeFull(TimeSpan span) const override { return FormatTimer(span); }
  Task<> Load() override { co_return; }
};

struct QuestLogScreenTest : Testing::DeliveryScreenTest {
  QuestLogScreenTest() {
    CurrencyDefinition gold = *client.world.definitions.Find<CurrencyDefinition>(Gold);
    gold.Asset2DKey.Asset2DKey = "Icon_Coins";
    client.world.definitions.Put(gold);
    QuestStationDefinition farmer{.Id = 820, .Name = "Farmer", .NpcNameKey = "Rosa", .DestinationNameKey = "Farm"};
    farmer.AvatarPin.Asset2DKey = "Portrait_Rosa";
    for (const std::int32_t amount : {10, 30}) {
      farmer.TaskDefinitions.push_back({.CurrencyDefinitionId = Coal,
                                        .Amount = amount,
                                        .Reward = GoldReward(amount * 10),
                                        .OnRailsTime = 4,
                                        .SumTime = 10});
    }
    client.world.definitions.Put(farmer);
    ConstructionDefinition shed{
        .Id = 830, .Name = "Shed", .NpcNameKey = "Foreman", .DestinationNameKey = "Shed", .MainConstructionType = true};
    shed.CompletedDefinition = {.Type = "Zone"};
    shed.TaskDefinitions = {
        {.Amount = 10, .CurrencyDefinitionId = Coal, .Reward = GoldReward(100), .OnRailsTime = 4, .SumTime = 10},
        {.Amount = 5, .CurrencyDefinitionId = Coal, .Reward = GoldReward(40), .OnRailsTime = 4, .SumTime = 10}};
    client.world.definitions.Put(shed);
    const SpawnDefinition stationSpawn{.Id = 540, .Name = "Farm_1", .Selection = 820};
    const SpawnDefinition siteSpawn{.Id = 550, .Name = "Shed_1", .Selection = 830};
    client.world.definitions.Put(stationSpawn);
    client.world.definitions.Put(siteSpawn);
    stations.Load();
    constructions.Load();
    maps.Load();
    stationId = stationCreator.Create(stationSpawn, MapId, 11)->Id;
    siteId = constructionCreator.Create({&siteSpawn}, MapId, 11).at(0);
    client.dispatcher.Add(std::shared_ptr<IService>(&stationService, [](IService*) {}));
    client.dispatcher.Add(std::shared_ptr<IService>(&constructionService, [](IService*) {}));
    client.dispatcher.Add(std::shared_ptr<IService>(&refusingMaps, [](IService*) {}));
    client.dispatcher.Add(std::shared_ptr<IService>(&fair, [](IService*) {}));
    client.world.SetBalance(Coal, 60);
    client.world.SetBalance(Gems, 20);
    client.world.TheWarehouse().ReservedCapacity = 60;
    client.LoadAll();
    constructionApi.SetMap({.Stages = &stages});
    EXPECT_FALSE(stationApi.Load().Result().HasError());
    EXPECT_FALSE(constructionApi.Load().Result().HasError());

    StartScreens(true);
    QuestLogScreenServices services;
    services.Delivery.Common = CommonServices();
    services.Delivery.Common.Texts = &texts;
    services.Delivery.Common.WorldShown = &mapShown;
    services.Delivery.QuestStations = &stationApi;
    services.Delivery.Constructions = &constructionApi;
    services.Delivery.Marks = &marks;
    services.Delivery.Stages = &stages;
    services.Delivery.Continent = &continent;
    services.LiveOps = &liveOps;
    services.Balances = &client.currencyApi.Balances();
    services.IsSpawnAvailable = [](const SpawnDefinition& /*spawn*/) { return true; };
    services.MapId = [] { return MapId; };
    services.Memory = memory;
    services.Givers = QuestLogGivers();
    RegisterQuestLogScreen(navigation, services);
    // The givers' own screens, which the details open.
    StandIn("QuestStationState");
    StandIn("ConstructionState");
    ShowMap();
  }

  void StandIn(const char* screen) {
    navigation.RegisterDisplayable(
        DisplayableDefinition{.Name = screen, .Make = [](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
                                return std::make_unique<Testing::MainState>(manager);
                              }});
  }

  QuestLogState& Open() { return OpenState<QuestLogState>(ScreenNames::QuestLog); }
  static QuestLogCardPoolable* CardOf(QuestLogState& log, std::string_view type, Id id, std::int32_t task) {
    return log.ViewController().GetQuestLogCard(type, id, task);
  }
  static std::string Giver(const QuestLogCardPoolable* card) {
    return card->questGiverComponent->questGiverName->Text();
  }
  static std::string Amount(const QuestLogCardPoolable* card) {
    return card->currentQuestComponent->resourceWidget->amount->Text();
  }
  // A train with the task's coal on its way to the station.
  void SendToStation() {
    const auto sent = stationApi.CreateAssignment(client.world.trainIds.at(0), stationId).Result();
    ASSERT_FALSE(sent.HasError()) << sent.Error;
  }
  // The task's coal delivered and its trip over.
  void DeliverToSite() {
    const auto sent = constructionApi.CreateAssignment(client.world.trainIds.at(0), siteId).Result();
    ASSERT_FALSE(sent.HasError()) << sent.Error;
    client.world.clock.Advance(TimeSpan::FromSeconds(11));
  }

  RecordedStages stages;
  // Loaded by the tests of the event's quest only.
  RefusingMaps refusingMaps;
  FairOnTheOtherMap fair;
  ContinentApi continent{client.services, &client.world.definitions};
  LiveOpsEventApi liveOps{client.services, client.stock, client.trains, client.statisticsApi, client.world.definitions};
  Id stationId = 0;
  Id siteId = 0;

  KeyTexts texts;
  UndrawnStage mapStage;
  WorldShowSwitch mapShown{mapStage};
  std::shared_ptr<QuestLogMemory> memory = std::make_shared<QuestLogMemory>();
  std::vector<std::string> loggedErrors;
  LogSubscription logged = Log::Subscribe([this](const LogMessage& message) {
    if (message.Type == LogMessageType::Error) {
      loggedErrors.push_back(message.Message);
    }
  });
};

TEST_F(QuestLogScreenTest, ShowsEachGiversTaskTheMainStorylineFirstAndTheTasksDoneBehindTheToggle) {
  DeliverToSite();
  ASSERT_FALSE(constructionApi.CompleteConstruction(siteId).Result().HasError());
  auto& log = Open();
  EXPECT_FALSE(mapStage.IsShown) << "the log fills the window";
  const auto cards = log.ViewController().Cards();
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(Giver(cards[0]), "Foreman") << "the main storyline leads";
  EXPECT_EQ(cards[0]->questGiverComponent->questStageNumber->Text(), "2/2");
  EXPECT_TRUE(cards[0]->mainQuestFrame->ActiveSelf());
  EXPECT_EQ(Giver(cards[1]), "Rosa");
  EXPECT_EQ(cards[1]->questGiverComponent->questStageNumber->Text(), "1/2");
  EXPECT_EQ(Amount(cards[1]), AmountFormat::HaveOfNeed(0, 10));
  EXPECT_EQ(cards[1]->currentQuestComponent->titleText->Text(), "QuestStation/Screen/Card/Deliver:");
  EXPECT_EQ(cards[1]->currentQuestComponent->timerGroup->Text(), "4s on the rails")
      << "a train's time on the rails, no clock";
  EXPECT_EQ(cards[1]->CardState, QuestLogCardStates::InProgress);
  EXPECT_TRUE(cards[1]->detailsBtn->Object().ActiveSelf());
  EXPECT_FALSE(cards[1]->claimQuestBtn->Object().ActiveSelf());
  ASSERT_EQ(cards[1]->questRewardsComponent->questStationRewardWidget->Spawned().size(), 1u);
  EXPECT_EQ(cards[1]->questRewardsComponent->questStationRewardWidget->Spawned()[0]->amount->Text(), "100");
  QuestLogView& view = *log.ViewController().View();
  EXPECT_EQ(view.questToggleLabel->Text(), "UI/States/QuestLogView/LogOff");
  // Two cards in a grid of more columns stand in the middle of the window, side by side.
  const float left = cards[0]->Object().WorldPosition().x;
  const float right = cards[1]->Object().WorldPosition().x;
  EXPECT_NE(left, right);
  EXPECT_NEAR((left + right) / 2, view.Object().WorldPosition().x, 1.0f);

  // The toggle adds the site's stage done, and hides it again without taking it away.
  view.questToggle->SetIsOn(true);
  Run(0.5);
  EXPECT_EQ(view.questToggleLabel->Text(), "UI/States/QuestLogView/LogOn");
  const QuestLogCardPoolable* done = CardOf(log, "Construction", siteId, 0);
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->CardState, QuestLogCardStates::Completed);
  EXPECT_TRUE(done->completedBtn->ActiveSelf());
  EXPECT_EQ(log.ViewController().Cards().size(), 3u);
  view.questToggle->SetIsOn(false);
  Run(0.5);
  EXPECT_EQ(log.ViewController().Cards().size(), 2u);
  EXPECT_EQ(log.ViewController().CardCount(), 3u);
  EXPECT_TRUE(memory->QuestsWithAssignments.empty());
}

// The left and right edges of what an object draws, in canvas units.
std::pair<float, float> Span(const SceneObject& object) {
  const auto* item = dynamic_cast<const InterfaceNode*>(&object.Node());
  const float half = (item ? item->Size().x : 0.0f) * glm::length(glm::vec3(object.WorldMatrix()[0])) / 2;
  return {object.WorldPosition().x - half, object.WorldPosition().x + half};
}

TEST_F(QuestLogScreenTest, ATaskThatPaysThreeRewardsShowsThemAllBesideTheButton) {
  QuestStationDefinition farmer = *client.world.definitions.Find<QuestStationDefinition>(820);
  auto& rows = farmer.TaskDefinitions.front().Reward.RewardRowDefinitions;
  rows.push_back(rows.front());
  rows.push_back(rows.front());
  client.world.definitions.Put(farmer);
  auto& log = Open();
  QuestLogCardPoolable* card = CardOf(log, "QuestStation", stationId, 0);
  ASSERT_NE(card, nullptr);
  const auto& rewards = card->questRewardsComponent->questStationRewardWidget->Spawned();
  ASSERT_EQ(rewards.size(), 3u);
  const auto [cardLeft, cardRight] = Span(card->Object());
  const float buttonLeft = Span(card->detailsBtn->Object()).first;
  ASSERT_LT(cardLeft, buttonLeft);
  for (const auto& reward : rewards) {
    const auto [left, right] = Span(reward->Object());
    EXPECT_GE(left, cardLeft);
    EXPECT_LE(right, buttonLeft) << "a reward stands under the details button";
  }
}

TEST_F(QuestLogScreenTest, ACardFollowsItsTrainWithinATickAndItsClaimComesBackMovedOn) {
  SendToStation();
  auto& log = Open();
  QuestLogCardPoolable* card = CardOf(log, "QuestStation", stationId, 0);
  ASSERT_NE(card, nullptr);
  const std::int32_t coming =
      GetTaskAssignmentProgress(stationApi.Stations().Find(stationId)->Assignment, client.world.clock.UtcNow());
  ASSERT_GT(coming, 0);
  EXPECT_EQ(Amount(card), AmountFormat::DeliveredWithComingOf(0, coming, 10));
  EXPECT_TRUE(card->currentQuestComponent->progressAnimationObject->ActiveSelf());
  ASSERT_EQ(memory->QuestsWithAssignments.size(), 1u);

  // The train arrives while the log is open: the next tick shows the task delivered, ready to claim.
  client.world.clock.Advance(TimeSpan::FromSeconds(11));
  Run(0.15);
  EXPECT_EQ(card->CardState, QuestLogCardStates::ClaimQuest);
  EXPECT_TRUE(card->claimQuestBtn->Object().ActiveSelf());
  EXPECT_FALSE(card->detailsBtn->Object().ActiveSelf());
  EXPECT_EQ(card->currentQuestComponent->titleText->Text(), "QuestLog/Screen/CurrenQuest/Delivered:");
  EXPECT_FALSE(card->currentQuestComponent->progressAnimationObject->ActiveSelf());

  card->claimQuestBtn->Click();
  Run(1);
  ASSERT_NE(rewardOpened, nullptr);
  EXPECT_EQ(navigation.DisplayedDisplayable()->Name(), "QuestRewardScreenState");
  ASSERT_TRUE(rewardOpened->Reward);
  EXPECT_FALSE(rewardOpened->SwitchToFirstCheckpoint);
  EXPECT_TRUE(rewardOpened->AdPlacement.empty()) << "a claim from the log offers no video";

  // Back from the reward, the log shows the station's next task.
  navigation.ReturnToLastCheckpoint({});
  Run(1);
  ASSERT_EQ(navigation.DisplayedDisplayable()->Name(), "QuestLogState");
  auto& again = static_cast<QuestLogState&>(*navigation.DisplayedDisplayable());
  const QuestLogCardPoolable* moved = CardOf(again, "QuestStation", stationId, 1);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->questGiverComponent->questStageNumber->Text(), "2/2");
  EXPECT_EQ(Amount(moved), AmountFormat::HaveOfNeed(0, 30));
  EXPECT_EQ(CardOf(again, "QuestStation", stationId, 0), nullptr);
  EXPECT_THAT(loggedErrors, testing::IsEmpty());
  EXPECT_THAT(ui.problems.Take(), testing::Not(testing::Contains(testing::HasSubstr("Could not find"))));
}

TEST_F(QuestLogScreenTest, ASiteStageClaimedFromTheLogShowsOnTheMapAtOnce) {
  DeliverToSite();
  auto& log = Open();
  QuestLogCardPoolable* card = CardOf(log, "Construction", siteId, 0);
  ASSERT_NE(card, nullptr);
  ASSERT_EQ(card->CardState, QuestLogCardStates::ClaimQuest);
  card->claimQuestBtn->Click();
  Run(1);
  EXPECT_EQ(stages.Shed.Stage, 1);
  EXPECT_THAT(stages.Shed.ShownAt, testing::ElementsAre(1)) << "the new stage rises on the map";
  ASSERT_NE(rewardOpened, nullptr);
}

TEST_F(QuestLogScreenTest, AnEventQuestOnAMapThatCannotBeChosenStaysInTheLog) {
  // Running for an hour now.
  const LiveOpsEventScheduleDefinition running{
      .Id = 60,
      .Name = "Weekly",
      .EventStartDate = client.world.clock.UtcNow() - TimeSpan::FromHours(2),
      .LiveOpsEventDefinition = 61,
      .LiveOpsEventStates = {{.Key = LiveOpsEventStatus::Announced, .Duration = TimeSpan::FromHours(1)},
                             {.Key = LiveOpsEventStatus::Active, .Duration = TimeSpan::FromDays(3)},
                             {.Key = LiveOpsEventStatus::Ended, .Duration = TimeSpan::FromDays(1)}}};
  client.world.definitions.Put(running);
  LiveOpsEventDefinition event{.Id = 61, .Name = "Fair", .EventNameKey = "UI/LiveOps/Fair/Name"};
  event.PinOptions = {{.Name = "A", .MinLevel = 1, .MaxLevel = 10, .Key = "A", .MapDefinitionId = OtherMapDefinition}};
  client.world.definitions.Put(event);
  LiveOpsEventQuestDefinition stoves{.Id = 62, .Name = "Stoves", .TimeToComplete = TimeSpan::FromMinutes(2)};
  stoves.ResourceDefinitions = {{.Id = 1,
                                 .TargetMin = 50,
                                 .TargetMax = 50,
                                 .LevelRequirement = 1,
                                 .RequiredCurrency = Coal,
                                 .RewardCurrency = Gold,
                                 .RewardRatio = 0.5F}};
  client.world.definitions.Put(stoves);
  ASSERT_FALSE(continent.Load().Result().HasError());
  ASSERT_FALSE(liveOps.Load().Result().HasError());
  ASSERT_TRUE(liveOps.EventQuests().contains(FairQuest));
  StandIn("MapLoadingState");

  QuestLogState& log = Open();
  // The game has no screen of the fair's quests: its card offers no details.
  const QuestLogCardPoolable* card = CardOf(log, "LiveOpsEvent", FairQuest, 0);
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->detailsBtn->Object().ActiveSelf());
  navigation.Events().FireEvent(DetailsQuestEvent{.DestinationId = FairQuest, .DestinationType = "LiveOpsEvent"});
  Run(1);
  EXPECT_EQ(refusingMaps.Selects, 1);
  EXPECT_EQ(navigation.DisplayedDisplayable()->Name(), "QuestLogState") << "no map is loaded for the quest";
  EXPECT_EQ(continent.ActiveMap()->Id, MapId);
  EXPECT_THAT(ui.problems.Take(), testing::Contains(testing::HasSubstr("The map could not be chosen")));
  EXPECT_THAT(loggedErrors, testing::IsEmpty());

  // Among the map's quests the fair's names the fair; opened from the fair, the log lists it first.
  EXPECT_THAT(Giver(CardOf(log, "LiveOpsEvent", FairQuest, 0)), testing::EndsWith("UI/LiveOps/Fair/Name"));
  const auto first = [](QuestLogState& shown) {
    const auto cards = shown.ViewController().Cards();
    return cards.empty() ? nullptr : cards.front();
  };
  EXPECT_NE(first(log), CardOf(log, "LiveOpsEvent", FairQuest, 0)) << "the map's own quests come first";
  ShowMap();
  QuestLogState& fromTheFair =
      OpenState<QuestLogState>({ScreenNames::QuestLog, OpenQuestScreenEvent{.SectionKey = "LiveOpsEvent"}});
  EXPECT_EQ(first(fromTheFair), CardOf(fromTheFair, "LiveOpsEvent", FairQuest, 0));
}

TEST_F(QuestLogScreenTest, AQuestFollowedOnAnEarlierVisitWithoutACardNowIsDroppedQuietly) {
  // A site followed on an earlier visit that has been built since, and a station followed that the map no longer has.
  memory->QuestsWithAssignments = {{"Construction", siteId, 2}, {"QuestStation", 999, 1}};
  constructions.Get(siteId)->IsCompleted = true;
  ASSERT_FALSE(constructionApi.Load().Result().HasError());
  Open();
  Run(0.5);
  EXPECT_TRUE(memory->QuestsWithAssignments.empty());
  EXPECT_THAT(loggedErrors, testing::IsEmpty());
  EXPECT_THAT(ui.problems.Take(), testing::Not(testing::Contains(testing::HasSubstr("Could not find"))));
}

// Every object under the scene's roots, the idle ones of the pool included.
std::size_t ObjectsUnder(const SceneObject& object) {
  std::size_t count = 1;
  for (const auto& child : object.Children()) {
    count += ObjectsUnder(*child);
  }
  return count;
}

TEST_F(QuestLogScreenTest, OpeningTheLogAgainAndAgainKeepsNothingOnceItIsClosed) {
  DeliverToSite();
  ASSERT_FALSE(constructionApi.CompleteConstruction(siteId).Result().HasError());
  const auto openAndClose = [this] {
    QuestLogView& view = *Open().ViewController().View();
    view.questToggle->SetIsOn(true);
    Run(0.3);
    view.questToggle->SetIsOn(false);
    Run(0.3);
    view.closeScreenBtn->Click();
    Run(1);
  };
  const auto objects = [this] {
    std::size_t count = 0;
    for (const auto& root : ui.loop.ActiveScene().Roots()) {
      count += ObjectsUnder(*root);
    }
    return count;
  };
  // The first openings fill the pool with the cards, their labels and rewards; later ones take them from it.
  openAndClose();
  openAndClose();
  const std::size_t settled = objects();
  for (int opening = 0; opening < 20; ++opening) {
    openAndClose();
  }
  EXPECT_EQ(navigation.DisplayedDisplayable()->Name(), "MainState");
  EXPECT_EQ(objects(), settled);
  EXPECT_EQ(ui.pool.IdleCount(QuestLogCardPoolable::AssetKey), 3u) << "the three cards went back to the pool";
  EXPECT_THAT(loggedErrors, testing::IsEmpty());
}

}  // namespace
}  // namespace Tavrin::Lumex
