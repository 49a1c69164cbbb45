// The quest station screen without a window, over the client APIs and the in-process server: it opens on a station,
// sends trains with the task's currency, shows them on their way and delivered, claims the task and hands the reward
// to the reward screen, and leaves for the map where there is nothing more to show.
#include "screens/quest_station/quest_station_screen.h"

#include <gmock/gmock.h>

#include "engine/ui/interface_node.h"
#include "screens/delivery_screen_fixture.h"
#include "screens/quest_station/quest_station_state.h"
#include "world/environment/destinations/quest_station_environment.h"
#include "world/pins/pin_covers.h"

namespace Tavrin::Lumex {
namespace {

using Testing::Coal;
using Testing::Gems;
using Testing::Gold;
using Testing::GoldReward;

constexpr Id StationDefinition = 820;

struct QuestStationScreenTest : Testing::DeliveryScreenTest {
  QuestStationScreenTest() {
    CurrencyDefinition gold = *client.world.definitions.Find<CurrencyDefinition>(Gold);
    gold.Asset2DKey.Asset2DKey = "Icon_Coins";
    client.world.definitions.Put(gold);
    QuestStationDefinition farmer{.Id = StationDefinition,
                                  .Name = "Farmer",
                                  .NpcNameKey = "Npc",
                                  .DestinationNameKey = "Farm",
                                  .Large2DAssetKey = "Portrait_Rosa"};
    farmer.Asset3DAnimationAddressableKey.Asset3DKey = "QuestGiver_Rosa";
    for (const std::int32_t amount : {10, 30}) {
      farmer.TaskDefinitions.push_back({.CurrencyDefinitionId = Coal,
                                        .Amount = amount,
                                        .DescriptionKey = fmt::format("Task{}", amount),
                                        .Reward = GoldReward(amount * 10),
                                        .OnRailsTime = 4,
                                        .SumTime = 10,
                                        .RvSpeedUpTime = 4});
    }
    client.world.definitions.Put(farmer);
    stations.Load();
    stationId = stationCreator.Create(SpawnDefinition{.Id = 540, .Selection = StationDefinition}, 21, 11)->Id;
    client.dispatcher.Add(std::shared_ptr<IService>(&stationService, [](IService*) {}));
    client.world.SetBalance(Coal, 60);
    client.world.SetBalance(Gems, 20);
    client.world.TheWarehouse().ReservedCapacity = 60;
    client.LoadAll();
    EXPECT_FALSE(stationApi.Load().Result().HasError());

    StartScreens(true);
    DeliveryScreenServices services;
    services.Common = CommonServices();
    services.Common.Ads = &ads;
    services.Common.Analytics = &analytics;
    services.Common.World = &world;
    services.Common.BattlePassActive = [] { return false; };
    services.Common.Assignments = [this](const AssigneeData& trip, Id trainId) -> const Assignment* {
      QuestStation* station = stationApi.Stations().Find(trip.DestinationId);
      return station ? station->Assignment.Find(trainId) : nullptr;
    };
    services.QuestStations = &stationApi;
    services.Marks = &marks;
    RegisterQuestStationScreen(navigation, services);
    ShowMap();
  }

  QuestStationState& Open() {
    return OpenState<QuestStationState>(OpeningOf(QuestStationScreenOpenEvent{.Id = stationId}));
  }
  QuestStationView& View(QuestStationState& state) const { return state.ViewController().TheView(); }
  ATrainDestinationWidget* CardOf(QuestStationState& state, int index) const { return CardIn(View(state), index); }
  QuestStation& Station() { return *stationApi.Stations().Find(stationId); }
  std::string Shown(QuestStationState& state) const {
    return View(state).questStationWidget->resourceWidget->amount->Text();
  }

  Id stationId = 0;
};

TEST_F(QuestStationScreenTest, SendsTrainsShowsThemOnTheirWayAndDeliveredThenClaimsTheTask) {
  auto& state = Open();
  QuestStationView& view = View(state);
  QuestStationWidget& panel = *view.questStationWidget;
  EXPECT_EQ(panel.stationName->Text(), "Farm");
  EXPECT_EQ(panel.currentStage->Text(), "1 / 2");
  EXPECT_EQ(Shown(state), AmountFormat::DeliveredOf(0, 10));
  EXPECT_EQ(view.questGiverWidget->hintWidget->hintText->Text(), "Task10");
  ASSERT_NE(view.questGiverWidget->Figure(), nullptr) << "the giver stands over its portrait";
  EXPECT_EQ(marks.GetInt(GetVisitedKey(Station()), 0), 1);
  EXPECT_EQ(marks.GetInt("Task10", 0), 1) << "the task's hint popped up once";
  EXPECT_EQ(panel.rewardWidget->Spawned().size(), 1U);
  EXPECT_EQ(panel.rewardWidget->Spawned().at(0)->amount->Text(), "100");
  EXPECT_TRUE(view.trainScrollView->ActiveSelf());
  EXPECT_FALSE(view.claimQuestButton->Object().ActiveSelf());
  EXPECT_EQ(view.trainsScrollSubView->actionDescription->Text(),
            "UI/States/Destination/TrainsHeader/Deliver Coal UI/States/Destination/TrainsHeader/to Farm");
  EXPECT_THAT(view.currencyWidgetController->DynamicCurrencies(), testing::ElementsAre(Coal));
  // Each card offers what the task still needs, under its cargo and the balance.
  ASSERT_NE(CardOf(state, 0), nullptr);
  EXPECT_EQ(CardOf(state, 0)->currencyWidget->amount->Text(), "-10");
  EXPECT_EQ(CardOf(state, 0)->sendTrain->LabelText(), "UI/States/TradeDestination/SendTrain");

  CardOf(state, 0)->sendTrain->Click();
  Run(0.5);
  EXPECT_THAT(world.SentTo, testing::ElementsAre(testing::Pair("QuestStation", StationDefinition)));
  EXPECT_EQ(CardOf(state, 0)->CurrentState(), TrainWidgetState::Timer);
  EXPECT_EQ(Shown(state), AmountFormat::DeliveredWithComingOf(0, 10, 10)) << "the units are on their way";
  EXPECT_EQ(CardOf(state, 1)->sendTrain->LabelText(), QuestStationScreenTexts::AllNeededMaterialsWasSent);

  // Once the trip has ended the tick books the units, and the claim button takes the trains' place.
  client.world.clock.Advance(TimeSpan::FromSeconds(11));
  Run(0.5);
  EXPECT_EQ(Shown(state), AmountFormat::DeliveredOf(10, 10));
  EXPECT_TRUE(view.claimQuestButton->Object().ActiveSelf());
  EXPECT_FALSE(view.trainScrollView->ActiveSelf());

  view.claimQuestButton->Click();
  Run(1);
  ASSERT_NE(rewardOpened, nullptr);
  ASSERT_TRUE(rewardOpened->Reward);
  EXPECT_EQ(static_cast<QuestRewardScreenData&>(*rewardOpened).QuestGiverIconKey, "Portrait_Rosa");
  EXPECT_FALSE(rewardOpened->SwitchToFirstCheckpoint) << "the station has its next task to show";
  EXPECT_EQ(Station().CurrentQuestTask->DefinitionIndex, 1);
}

// On a later visit the bubble stays shut until the giver is tapped, and nothing of the card stands under the portrait:
// the giver keeps within its circle, and the task's row comes below it.
TEST_F(QuestStationScreenTest, OnALaterVisitTheTasksRowStandsClearOfTheGiversPortrait) {
  View(Open()).closeButton->Click();
  Run(1);
  auto& state = Open();
  QuestGiverWidget& giver = *View(state).questGiverWidget;
  ASSERT_NE(giver.Figure(), nullptr);
  EXPECT_TRUE(giver.hintWidget->hintIcon->ActiveSelf()) << "the bubble is shut, its mark shows";
  const SceneObject& card = View(state).questStationWidget->Object();
  const auto drawn = [&](const SceneObject& part) {
    return MapRect(dynamic_cast<const InterfaceNode&>(part.Node()).DrawnBounds(), part, card);
  };
  const auto bounds = [&](const SceneObject& part) {
    const glm::vec2 size = dynamic_cast<const InterfaceNode&>(part.Node()).Size();
    return MapRect({.Min = -size * 0.5f, .Max = size * 0.5f}, part, card);
  };
  const InterfaceRect figure = drawn(giver.Figure()->Object());
  const InterfaceRect circle = bounds(giver.Object());
  ASSERT_FALSE(figure.IsEmpty());
  EXPECT_GE(figure.Min.y, circle.Min.y - 2) << "the figure reaches below its portrait";
  EXPECT_LE(figure.Max.x, circle.Max.x + 2) << "the figure reaches past its portrait";
  const InterfaceRect row = bounds(View(state).questStationWidget->resourceWidget->Object());
  EXPECT_LT(row.Max.y, figure.Min.y) << "the task's row lies under the portrait";
}

// A giver whose bubble is shut keeps it shut as the screen opens again: it neither springs open nor closes over the
// opening's frames, which would stretch the card and draw its boxes anew in each of them. The first visit pops the
// task's hint up, which the second closes.
TEST_F(QuestStationScreenTest, OnALaterVisitTheGiversBubbleStaysShutAsTheScreenOpens) {
  auto& first = Open();
  Animator& bubble = *View(first).questGiverWidget->hintWidget->toolTipAnimator;
  View(first).closeButton->Click();
  Run(1);
  View(Open()).closeButton->Click();
  Run(1);
  ASSERT_TRUE(bubble.CurrentState().IsName("Closed"));
  std::vector<std::string> entered;
  const Subscription watched =
      bubble.StateEntered.Subscribe([&](std::size_t, const std::string& name) { entered.push_back(name); });
  auto& again = Open();
  ASSERT_EQ(&*View(again).questGiverWidget->hintWidget->toolTipAnimator, &bubble) << "the kept view's bubble";
  Run(0.5);
  EXPECT_TRUE(bubble.CurrentState().IsName("Closed"));
  EXPECT_THAT(entered, testing::Not(testing::Contains("Close")));
  EXPECT_THAT(entered, testing::Not(testing::Contains("Open")));
}

TEST_F(QuestStationScreenTest, ATrainBackFromItsDeliveryCanGoAgain) {
  client.world.SetBalance(Coal, 4);
  client.world.TheWarehouse().ReservedCapacity = 4;
  client.LoadAll();
  auto& state = Open();
  CardOf(state, 0)->sendTrain->Click();
  Run(0.5);
  EXPECT_EQ(CardOf(state, 0)->CurrentState(), TrainWidgetState::Timer);
  client.world.SetBalance(Coal, 20);
  client.world.TheWarehouse().ReservedCapacity = 20;
  client.LoadAll();
  client.world.clock.Advance(TimeSpan::FromSeconds(11));
  Run(0.5);
  EXPECT_EQ(Shown(state), AmountFormat::DeliveredOf(4, 10));
  EXPECT_EQ(CardOf(state, 0)->CurrentState(), TrainWidgetState::Default);
  EXPECT_EQ(CardOf(state, 0)->currencyWidget->amount->Text(), "-6");
  EXPECT_TRUE(CardOf(state, 0)->sendTrain->Object().ActiveInHierarchy());
  EXPECT_EQ(CardOf(state, 0)->sendTrain->LabelText(), "UI/States/TradeDestination/SendTrain");
}

TEST_F(QuestStationScreenTest, ARefusedSendGivesTheCardItsButtonBack) {
  auto& state = Open();
  // The server counts the task's units on their way already, which the client does not know, and refuses the send.
  stations.Get(stationId)->CurrentQuestTask->IncomingAmount = 10;
  ExpectRefusedSendArmedAgain([&] { return CardOf(state, 0); });
}

TEST_F(QuestStationScreenTest, AVideoOfferedAndNotWatchedLeavesTheNextSpeedupPaid) {
  auto& state = Open();
  CardOf(state, 0)->sendTrain->Click();
  Run(0.5);
  CardOf(state, 0)->speedupTrainButton->Click();
  Run(0.5);
  auto* dialog = dynamic_cast<SpeedupConfirmDialog*>(ui.dialogs.Top());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->confirmButtonBottomText->Text(), std::string(QuestStationConstants::TextInstantReturn));
  // The player closes the video before its end: no reward, and the trip runs on.
  recordingAds.Rewarded().Outcome = Tavrin::Testing::AdOutcome::Cancel;
  dialog->confirmAdsButtonWithIcon->Click();
  Run(0.3);
  EXPECT_EQ(recordingAds.Rewarded().Shows.size(), 1U);
  const std::int64_t gems = client.currencyApi.Balances().Get(Gems).Amount;
  dialog->confirmButtonWithIcon->Click();
  Run(1);
  EXPECT_LT(client.currencyApi.Balances().Get(Gems).Amount, gems) << "the paid speed-up was paid for";
  EXPECT_EQ(client.world.Balance(Gems), client.currencyApi.Balances().Get(Gems).Amount);
  EXPECT_THAT(world.Finished, testing::ElementsAre(client.world.trainIds.at(0)));
  EXPECT_TRUE(View(state).claimQuestButton->Object().ActiveSelf()) << "the units came in at once";
}

TEST_F(QuestStationScreenTest, TheLastClaimMarksTheStationOnlyOnceItIsTheirsAndSendsTheRewardToTheMap) {
  // At the last task, a claim before its units are in is refused, and the station is not marked finished.
  stations.Get(stationId)->CurrentQuestTask = CurrentQuestTask{.CurrentProgress = 20, .DefinitionIndex = 1};
  ASSERT_FALSE(stationApi.Load().Result().HasError());
  auto& state = Open();
  EXPECT_EQ(View(state).questStationWidget->currentStage->Text(), "2 / 2");
  navigation.Events().FireEvent(QuestStationClaimEvent{});
  Run(0.5);
  PlayerPrefsUtils prefs(marks);
  QuestCheckHelper checks(prefs);
  EXPECT_FALSE(checks.QuestStationFinished(stationId));
  EXPECT_EQ(rewardOpened, nullptr);

  // The last task's claim leaves the station without a task: its reward goes back to the map, not to this screen.
  stations.Get(stationId)->CurrentQuestTask = CurrentQuestTask{.CurrentProgress = 30, .DefinitionIndex = 1};
  ASSERT_FALSE(stationApi.Load().Result().HasError());
  View(state).closeButton->Click();
  Run(1);
  auto& again = Open();
  EXPECT_TRUE(View(again).claimQuestButton->Object().ActiveSelf());
  View(again).claimQuestButton->Click();
  Run(1);
  ASSERT_NE(rewardOpened, nullptr);
  EXPECT_TRUE(rewardOpened->SwitchToFirstCheckpoint);
  EXPECT_TRUE(checks.QuestStationFinished(stationId));

  // Entered again without a task, the screen leaves for the map.
  navigation.ShowDisplayable({ScreenNames::QuestStation, QuestStationScreenOpenEvent{.Id = stationId}});
  Run(1);
  EXPECT_EQ(navigation.DisplayedDisplayable()->Name(), "MainState");
}

TEST_F(QuestStationScreenTest, ReopenedTheRewardRowKeepsItsIconsUntilTheTaskAndSoItsRewardChanges) {
  auto& state = Open();
  const auto& first = View(state).questStationWidget->rewardWidget->Spawned();
  ASSERT_EQ(first.size(), 1U);
  const QuestStationRewardPoolable* shown = first.at(0).Get();
  const std::uint64_t spawn = shown->Generation();
  View(state).closeButton->Click();
  Run(1);
  auto& again = Open();
  const auto& reopened = View(again).questStationWidget->rewardWidget->Spawned();
  ASSERT_EQ(reopened.size(), 1U);
  EXPECT_EQ(reopened.at(0).Get(), shown);
  EXPECT_EQ(reopened.at(0)->Generation(), spawn) << "the same reward, not given back and spawned again";
  EXPECT_EQ(reopened.at(0)->amount->Text(), "100");

  stations.Get(stationId)->CurrentQuestTask = CurrentQuestTask{.CurrentProgress = 0, .DefinitionIndex = 1};
  ASSERT_FALSE(stationApi.Load().Result().HasError());
  View(again).closeButton->Click();
  Run(1);
  auto& next = Open();
  const auto& moved = View(next).questStationWidget->rewardWidget->Spawned();
  ASSERT_EQ(moved.size(), 1U);
  EXPECT_EQ(moved.at(0)->amount->Text(), "300") << "the next task's reward";
}

TEST_F(QuestStationScreenTest, ADeepLinkNamesTheStationByItsDefinition) {
  auto& state = Open();
  const std::any opened = state.ParseDeeplinkData(std::to_string(StationDefinition));
  ASSERT_NE(std::any_cast<QuestStationScreenOpenEvent>(&opened), nullptr);
  EXPECT_EQ(std::any_cast<QuestStationScreenOpenEvent>(opened).Id, stationId);
  EXPECT_FALSE(state.ParseDeeplinkData("farm").has_value());
  EXPECT_FALSE(state.ParseDeeplinkData("999").has_value());
}

}  // namespace
}  // namespace Tavrin::Lumex
