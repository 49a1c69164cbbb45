// The dispatcher window over a new game on the shipped content: a card for each train out and an empty card for each
// free dispatcher, counted once however many fills overlap; a speed-up that the player cannot pay leaves the train on
// its way and out of the analytics, one that is paid finishes the trip on the map; collecting the last card closes the
// window. Which destinations give a card, and of what kind, is one table.
#include "screens/dispatcher/dispatcher_screen.h"

#include <gmock/gmock.h>

#include "../train_trips_game.h"
#include "app/screen_registry.h"
#include "client/refinery/refinery_api.h"
#include "client/train/train_api.h"
#include "engine/ui/interface_node.h"
#include "model/train/train_analytics.h"
#include "screens/dispatcher/dispatcher_screen_names.h"

namespace Tavrin::Lumex {
namespace {

struct RecordedWorld final : IDestinationWorld {
  void SendTrain(const Train& train, std::string_view /*type*/, Id /*definitionId*/) override {
    Sent.push_back(train.Id);
  }
  void FinishTripAtOnce(const Train& train) override { Finished.push_back(train.Id); }
  void FocusOn(const SpawnInfo& /*spawn*/, const ScreenMargins& /*covered*/) override {}
  void ReleaseFocus() override {}
  std::vector<Id> Finished;
  std::vector<Id> Sent;
};

// Spawns of the cards of free dispatchers wait while they are held, as a prefab read from disk keeps its spawn waiting.
struct HeldSpawns {
  Task<Pooling::Poolable*> Spawn(std::string key, SceneObject* parent) {
    if (holding && key == "TrainDispatcherCard_Empty") {
      const TaskSource<> released;
      waiting.push_back(released);
      co_await released.GetTask();
    }
    co_return co_await pool->SpawnUnderParentAsync<Pooling::Poolable>(std::move(key), parent);
  }
  void Release() {
    holding = false;
    for (const TaskSource<>& each : std::exchange(waiting, {})) {
      each.SetResult();
    }
  }

  Pooling::PoolManager* pool = nullptr;
  bool holding = false;
  std::vector<TaskSource<>> waiting;
};

struct DispatcherGame : Testing::TrainTripsGame {
  explicit DispatcherGame(std::int32_t gems = 50) : TrainTripsGame(gems) {
    RegisterTrainDispatcherScreen(
        *game.navigation,
        {.Common = {.Trains = game.trains.get(), .CountSentTrain = [this] { ++trainsCounted; }, .World = &world},
         .Dispatchers = dispatchers.get(),
         .Spawn = [this](std::string key, SceneObject* parent) { return spawns.Spawn(std::move(key), parent); },
         .Kinds = DispatcherCardKinds()});
  }

  void Open() {
    game.navigation->ShowDisplayable(ScreenNames::TrainDispatcher);
    game.Settle();
  }
  TrainDispatcherState& Window() { return game.DisplayedAs<TrainDispatcherState>(); }
  TrainDispatcherViewController& Controller() { return Window().ViewController(); }
  DispatcherCard& CardOf(std::size_t index) { return *Controller().Cards().at(trainIds.at(index)); }
  std::vector<const SendTrainAnalyticsEvent*> SentTrips() const { return Sent<SendTrainAnalyticsEvent>(); }
  std::size_t FinishedTripsSent() const { return Sent<FinishTrainAnalyticsEvent>().size(); }

  RecordedWorld world;
  HeldSpawns spawns{.pool = &game.ui.pool};
  int trainsCounted = 0;
};

struct DispatcherScreen : testing::Test {};

TEST(DispatcherCardKinds, EachDestinationKindHasItsCardAndTheOthersNone) {
  const std::vector<const DispatcherCardKind*> kinds = DispatcherCardKinds();
  struct Case {
    std::string_view Type;
    const char* Prefix;
    bool Collects;
    bool SpeedsUp;
    bool LabelOnly;
  };
  for (const Case& each : {Case{"Mine", "TrainDispatcherCard_Mine_", true, true, false},
                           Case{"QuestStation", "TrainDispatcherCard_Quest_", false, true, false},
                           Case{"Refinery", "TrainDispatcherCard_Refinery_", true, true, false},
                           Case{"Construction", "TrainDispatcherCard_Construction_", false, true, false},
                           Case{"LiveOpsEvent", "TrainDispatcherCard_Quest_", false, false, true}}) {
    SCOPED_TRACE(each.Type);
    const DispatcherCardKind* kind = FindCardKind(kinds, each.Type);
    ASSERT_NE(kind, nullptr);
    EXPECT_STREQ(kind->Prefix, each.Prefix);
    EXPECT_EQ(kind->Collects, each.Collects);
    EXPECT_EQ(kind->SpeedsUp, each.SpeedsUp);
    EXPECT_EQ(kind->LabelOnly, each.LabelOnly);
  }
  for (const std::string_view type : {"TradeDestination", "LongDistanceDestination", "Factory", "ResourceGenerator"}) {
    EXPECT_EQ(FindCardKind(kinds, type), nullptr) << type;
  }

  // A train back from a mine still gets the mine's card; one back from elsewhere, or never sent, none.
  const DateTime now = DateTime::FromUnixSeconds(1'800'000'000);
  const AssigneeData over{.DestinationType = "QuestStation", .TimerData = {.StopJourneyTime = now}};
  EXPECT_EQ(CardKindOf(kinds, Train{.PreviousAssigneeData = AssigneeData{.DestinationType = "Mine"}}, now),
            FindCardKind(kinds, "Mine"));
  EXPECT_EQ(CardKindOf(kinds, Train{.AssigneeData = over, .PreviousAssigneeData = over}, now), nullptr);
  EXPECT_EQ(CardKindOf(kinds, Train{}, now), nullptr);
}

TEST_F(DispatcherScreen, ShowsATrainOutAndAnEmptyCardForTheFreeDispatcher) {
  DispatcherGame play;
  play.SendToTheMine(0);
  play.Open();
  ASSERT_EQ(play.game.Displayed(), "TrainDispatcherState") << testing::PrintToString(play.game.TakeProblems());
  ASSERT_EQ(play.Controller().Cards().size(), 1u);
  EXPECT_EQ(play.Controller().EmptyCards(), 1u);
  const TrainDispatcherCardWidget& card = *play.CardOf(0).Widget();
  EXPECT_EQ(card.resourceAmount->Text(), "+8");
  EXPECT_EQ(card.mapText->Text(), "1");
  EXPECT_TRUE(card.speedUpButton->Object().ActiveSelf());
  EXPECT_FALSE(card.collectBtn->Object().ActiveSelf());
  // Each card, the free dispatcher's too, has its separator right after it in the row.
  SceneObject& row = *play.CardOf(0).Widget()->Object().Parent();
  const SceneObject* empty = nullptr;
  for (const auto& child : row.Children()) {
    if (child->Get<TrainDispatcherEmptyWidget>()) {
      empty = child.get();
    }
  }
  ASSERT_NE(empty, nullptr);
  for (const SceneObject* each : std::array<const SceneObject*, 2>{&card.Object(), empty}) {
    const std::size_t after = each->SiblingIndex() + 1;
    ASSERT_LT(after, row.Children().size());
    EXPECT_NE(row.Children()[after]->Get<TrainDispatcherWidgetSeparator>(), nullptr) << each->Name();
  }

  // The tooltip fills its placeholders by name.
  auto& view = dynamic_cast<TrainDispatcherView&>(*play.Controller().SpawnedView());
  view.uiTooltipButtonWidget->Click();
  play.game.Settle();
  ASSERT_NE(view.uiTooltipButtonWidget->Tooltip(), nullptr);
  EXPECT_THAT(view.uiTooltipButtonWidget->Tooltip()->tooltipTxt->Text(), testing::StartsWith("1 of 2 dispatchers"));
  EXPECT_THAT(play.game.TakeProblems(), testing::IsEmpty());
}

TEST_F(DispatcherScreen, AfterACollectFillsThatFollowCountTheFreeDispatchersOnce) {
  DispatcherGame play;
  play.SendToTheMine(0);
  play.SendToTheMine(1);
  play.Open();
  ASSERT_EQ(play.Controller().Cards().size(), 2u);
  EXPECT_EQ(play.Controller().EmptyCards(), 0u);
  play.Pass(12);

  // The collect frees a dispatcher, and its fill waits on the free dispatcher's card.
  play.spawns.holding = true;
  play.CardOf(0).Widget()->collectBtn->Click();
  play.game.Settle();
  ASSERT_EQ(play.spawns.waiting.size(), 1u);
  // The freed train goes out again, and a tick's fill comes while the collect's still waits: it must not count the
  // dispatchers before the collect's fill is done, nor leave that fill to add its stale count after.
  play.SendToTheMine(0);
  Detach(play.Controller().ShowAllTrains());
  play.spawns.Release();
  play.game.Settle();
  EXPECT_EQ(play.Controller().Cards().size(), 2u);
  EXPECT_EQ(play.Controller().EmptyCards(), 0u) << "both dispatchers are out";
  EXPECT_THAT(play.game.TakeProblems(), testing::IsEmpty());
}

TEST_F(DispatcherScreen, ARefusedSpeedupLeavesTheTrainOnItsWayAndOutOfTheAnalytics) {
  DispatcherGame play(0);
  play.SendToTheMine(0);
  play.SendToTheMine(1);
  play.Open();
  ASSERT_EQ(play.Controller().Cards().size(), 2u);

  // Without a gem the speed-up is refused: the train stays on its way on the map, and nothing is reported finished.
  play.CardOf(0).Widget()->speedUpButton->Click();
  play.game.Settle();
  auto* dialog = dynamic_cast<SpeedupConfirmDialog*>(play.game.ui.dialogs.Top());
  ASSERT_NE(dialog, nullptr);
  dialog->confirmButtonWithIcon->Click();
  play.game.Settle();
  EXPECT_THAT(play.world.Finished, testing::IsEmpty());
  EXPECT_EQ(play.FinishedTripsSent(), 0u);
  EXPECT_EQ(play.game.Displayed(), "TrainDispatcherState");
  EXPECT_TRUE(play.game.trains->Find(play.trainIds[0])->HasActiveAssignment(play.game.clock.UtcNow()));
}

TEST_F(DispatcherScreen, APaidSpeedupFinishesTheTripOnTheMapAndItsCardGoes) {
  DispatcherGame play;
  play.SendToTheMine(0);
  play.SendToTheMine(1);
  play.Open();
  ASSERT_EQ(play.Controller().Cards().size(), 2u);
  play.CardOf(0).Widget()->speedUpButton->Click();
  play.game.Settle();
  auto* dialog = dynamic_cast<SpeedupConfirmDialog*>(play.game.ui.dialogs.Top());
  ASSERT_NE(dialog, nullptr);
  // The price's icon is the game's content's, which this game does not hand the dialog.
  play.game.TakeProblems();
  dialog->confirmButtonWithIcon->Click();
  play.game.Settle();
  EXPECT_THAT(play.world.Finished, testing::ElementsAre(play.trainIds[0]));
  EXPECT_EQ(play.FinishedTripsSent(), 1u);
  EXPECT_EQ(play.Controller().Cards().size(), 1u) << "the collected card went";
  EXPECT_EQ(play.Controller().EmptyCards(), 1u);
  EXPECT_THAT(play.game.TakeProblems(), testing::IsEmpty());
}

// A card that goes plays its hide, and hides its separator, before both go back to the pool.
TEST_F(DispatcherScreen, ACardThatGoesHidesBeforeItGoesBackToThePool) {
  DispatcherGame play;
  play.SendToTheMine(0);
  play.SendToTheMine(1);
  play.Open();
  ASSERT_EQ(play.Controller().Cards().size(), 2u);
  TrainDispatcherCardWidget& going = *play.CardOf(0).Widget();
  TrainDispatcherWidgetSeparator& line = *play.CardOf(0).Separator();
  going.speedUpButton->Click();
  play.game.Settle();
  auto* dialog = dynamic_cast<SpeedupConfirmDialog*>(play.game.ui.dialogs.Top());
  ASSERT_NE(dialog, nullptr);
  play.game.TakeProblems();
  dialog->confirmButtonWithIcon->Click();
  for (int frame = 0; frame < 120 && play.Controller().Cards().size() == 2; ++frame) {
    play.game.Settle(1);
  }
  ASSERT_EQ(play.Controller().Cards().size(), 1u);
  play.game.Settle(2);
  EXPECT_TRUE(going.IsSpawned()) << "the card hides first";
  EXPECT_EQ(going.animator->CurrentState(1).Name, "Hiding");
  EXPECT_EQ(line.animator->CurrentState().Name, "Hidden");
  const auto opacity = [&] { return dynamic_cast<const InterfaceNode&>(going.Object().Node()).Number("opacity"); };
  play.game.Settle(6);
  ASSERT_TRUE(going.IsSpawned());
  EXPECT_LT(opacity(), 0.6) << "the player sees it fade while it hides, not vanish when it has";
  play.game.Settle(30);
  EXPECT_FALSE(going.IsSpawned()) << "hidden, it went back";
  EXPECT_FALSE(line.IsSpawned());
  EXPECT_EQ(play.Controller().EmptyCards(), 1u);
  EXPECT_THAT(play.game.TakeProblems(), testing::IsEmpty());
}

TEST_F(DispatcherScreen, ATripThatEndsTurnsItsCardToCollectAndTheLastCollectClosesTheWindow) {
  DispatcherGame play;
  play.SendToTheMine(0);
  play.SendToTheMine(1);
  play.Open();
  ASSERT_EQ(play.Controller().Cards().size(), 2u);
  play.Pass(12);
  for (const std::size_t index : {0u, 1u}) {
    EXPECT_EQ(play.CardOf(index).Data()->TrainState, DispatcherTrainState::Collect);
    EXPECT_TRUE(play.CardOf(index).Widget()->collectBtn->Object().ActiveSelf());
  }
  // The window's own panel tells that a trip waits, which only the cards collect: it opens nothing here, so it is
  // drawn as a plate rather than as a button, neither usable nor refused, and a press on it says where to collect.
  auto& view = dynamic_cast<TrainDispatcherView&>(*play.Controller().SpawnedView());
  UIButton& panel = view.trainDispatcherWidget->OpenButton();
  EXPECT_EQ(view.trainDispatcherWidget->State(), DispatcherTrainState::Collect);
  EXPECT_TRUE(panel.Control().Item().Flag("flat")) << "a plate that tells, not a button";
  panel.Click();
  play.game.Settle();
  EXPECT_EQ(play.game.LastToast(), "Collect each train with the button on its card.");
  EXPECT_EQ(play.Controller().Cards().size(), 2u) << "the press collected nothing";

  // While the goods fly to the map's top bar, the window keeps its close and info buttons.
  play.CardOf(0).Widget()->collectBtn->Click();
  play.game.Settle(4);
  EXPECT_TRUE(view.closeScreenBtn->Object().ActiveInHierarchy());
  EXPECT_TRUE(view.uiTooltipButtonWidget->Object().ActiveInHierarchy());
  play.Pass(1);
  EXPECT_EQ(play.Controller().Cards().size(), 1u);
  EXPECT_EQ(play.Controller().EmptyCards(), 1u);

  play.CardOf(1).Widget()->collectBtn->Click();
  play.game.Settle();
  EXPECT_EQ(play.game.Displayed(), "MainMapStandIn");
  EXPECT_EQ(play.FinishedTripsSent(), 2u);

  // Opened again, the window comes in whole: its card and an empty card for each free dispatcher.
  play.Open();
  ASSERT_EQ(play.game.Displayed(), "TrainDispatcherState");
  play.game.Settle(30);
  auto& again = dynamic_cast<TrainDispatcherView&>(*play.Controller().SpawnedView());
  EXPECT_EQ(again.transitionAnimator->CurrentState().Name, "Shown");
  EXPECT_EQ(play.Controller().EmptyCards(), 2u);
  EXPECT_THAT(play.game.TakeProblems(), testing::IsEmpty());
}

TEST_F(DispatcherScreen, ARefusedRefineryDeliveryClaimAnswersItsRefusalAndNothingFlies) {
  DispatcherGame play(0);
  RefineryApi refineries(*play.game.services, *play.game.stock, *play.game.trains, *play.game.definitions);
  ASSERT_FALSE(refineries.Load().Result().HasError());
  DispatcherScreenServices services{.Common = {.Trains = play.game.trains.get(), .World = &play.world},
                                    .Dispatchers = play.dispatchers.get(),
                                    .Refineries = &refineries};
  services.FillFromLocator();
  // A train that the server holds on no delivery: its claim, paid or not, is refused.
  Train delivering = *play.game.trains->Find(play.trainIds[0]);
  delivering.AssigneeData = AssigneeData{.DestinationType = "Refinery", .DestinationId = 601};
  const DispatcherCardKind& refinery = *FindCardKind(DispatcherCardKinds(), "Refinery");
  for (const bool speedUp : {false, true}) {
    SCOPED_TRACE(speedUp ? "speed-up" : "collect");
    Task<DispatcherClaim> asked =
        speedUp ? refinery.Speedup(services, delivering, false) : refinery.Collect(services, delivering);
    play.game.Settle();
    ASSERT_TRUE(asked.IsDone());
    const DispatcherClaim claim = asked.Result();
    EXPECT_TRUE(claim.Outcome.HasError());
    EXPECT_FALSE(claim.Finished) << "the train stays on the map";
    EXPECT_TRUE(claim.Reward.empty());
    EXPECT_EQ(play.game.LastToast(), play.game.texts->GetText(claim.Outcome.Error));
  }
  EXPECT_EQ(play.FinishedTripsSent(), 0u);
}

TEST_F(DispatcherScreen, AResendGoesBackToTheLastMineAndOnlyASentTrainReachesTheAnalytics) {
  DispatcherGame play;
  play.SendToTheMine(0);
  play.SendToTheMine(1);
  play.Pass(12);
  ASSERT_FALSE(play.game.mineApi->ClaimAssignment(play.trainIds[0]).Result().HasError());
  play.game.Settle();
  play.Open();
  const auto resend = [&](Id trainId) {
    play.game.navigation->Events().FireEvent(ResendTrainClickEvent{.TrainId = trainId});
    play.game.Settle();
  };

  // The collected train goes back to the mine it came from.
  resend(play.trainIds[0]);
  const Train& again = *play.game.trains->Find(play.trainIds[0]);
  ASSERT_TRUE(again.HasActiveAssignment(play.game.clock.UtcNow()));
  EXPECT_EQ(again.AssigneeData->DestinationId, play.coalMine);
  EXPECT_THAT(play.world.Sent, testing::ElementsAre(play.trainIds[0])) << "its model runs out on the map";
  ASSERT_EQ(play.SentTrips().size(), 1u);
  EXPECT_EQ(play.SentTrips()[0]->TrainId, play.trainIds[0]);
  EXPECT_EQ(play.SentTrips()[0]->DestinationId, play.coalMine);
  EXPECT_EQ(play.SentTrips()[0]->Trigger, "TrainDispatcherScreen");
  EXPECT_EQ(play.trainsCounted, 1);

  // A train still waiting at the mine is refused: the refusal is a warning, and nothing counts as sent.
  resend(play.trainIds[1]);
  EXPECT_FALSE(play.game.LastToast().empty());
  EXPECT_EQ(play.SentTrips().size(), 1u);
  EXPECT_EQ(play.trainsCounted, 1);
  EXPECT_EQ(play.world.Sent.size(), 1u);
  play.game.TakeProblems();

  // A full warehouse stops the resend before any request.
  play.Pass(12);
  ASSERT_FALSE(play.game.mineApi->ClaimAssignment(play.trainIds[1]).Result().HasError());
  play.game.Settle();
  Warehouse& warehouse = *play.game.stock->TheWarehouse();
  const Warehouse before = warehouse;
  warehouse.ReservedCapacity = warehouse.ResourceCapacity + play.game.stock->CapacityBonus();
  resend(play.trainIds[1]);
  EXPECT_EQ(play.game.LastToast(), "Warehouse full");
  EXPECT_FALSE(play.game.trains->Find(play.trainIds[1])->HasActiveAssignment(play.game.clock.UtcNow()));
  EXPECT_EQ(play.SentTrips().size(), 1u);
  warehouse = before;

  // An unknown train is logged under the handler's name.
  resend(424242);
  EXPECT_THAT(play.game.TakeProblems(),
              testing::ElementsAre(testing::StartsWith("TrainDispatcherState.OnResendTrainClick: ")));
}

TEST_F(DispatcherScreen, ACardStateWithoutAFaceIsLoggedAndTheCardKeepsItsLook) {
  DispatcherGame play;
  play.SendToTheMine(0);
  play.Open();
  TrainDispatcherCardWidget& card = *play.CardOf(0).Widget();
  ASSERT_TRUE(card.deliveryIndicator->ActiveSelf());
  EXPECT_FALSE(card.UpdateState(DispatcherTrainState::None));
  EXPECT_TRUE(card.deliveryIndicator->ActiveSelf());
  EXPECT_FALSE(card.finishedIndicator->ActiveSelf());
  EXPECT_THAT(play.game.TakeProblems(), testing::ElementsAre("Unknown state [None]"));
  EXPECT_TRUE(card.UpdateState(DispatcherTrainState::Collect));
  EXPECT_TRUE(card.finishedIndicator->ActiveSelf());
  EXPECT_FALSE(card.deliveryIndicator->ActiveSelf());
}

}  // namespace
}  // namespace Tavrin::Lumex
