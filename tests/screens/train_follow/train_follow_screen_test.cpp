// The follow-a-train screen over a new game on the shipped content: a mine train's panel counts its trip down, turns
// to collect, and gives way to the idle panel once collected; the toggle and the tunnels switch the camera and only
// the player's own switches reach the analytics; a refused speed-up, collect or resend reports nothing as done, and a
// resend reports its battle-pass points; a delivery's panel shows no more than the task lacks or the trip carries; and
// the time followed is reported in whole seconds.
#include "screens/train_follow/train_follow_screen.h"

#include <gmock/gmock.h>

#include "../train_trips_game.h"
#include "app/screen_registry.h"
#include "client/quest_station/quest_station_api.h"
#include "client/refinery/refinery_api.h"
#include "client/train/train_dispatcher_api.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/interface_node.h"
#include "framework/host/locator_fill.h"
#include "model/mine/mine.h"
#include "model/reward/item_received_event.h"
#include "model/train/train_analytics.h"
#include "screens/train_follow/train_follow_screen_names.h"
#include "world/pins/pin_covers.h"

namespace Tavrin::Lumex {
namespace {

using Testing::ScreenGame;

// The player's gems, and coal in the warehouse when asked.
ScreenGame::SaveEdit WithGems(std::int32_t gems, std::int32_t coal) {
  return [=](const std::string& table, boost::json::object& json) {
    auto& data = json["Data"].as_object();
    if (table == "WarehousesTable" && coal > 0) {
      // The warehouse holds the room the coal takes.
      for (auto& [id, record] : data) {
        record.as_object()["ReservedCapacity"] = coal;
      }
    }
    if (table != "CurrenciesTable") {
      return;
    }
    Id userId = 0;
    for (auto& [id, record] : data) {
      auto& currency = record.as_object();
      userId = currency["UserId"].as_int64();
      if (currency["CurrencyDefinitionId"].as_int64() == Testing::Gems) {
        currency["Amount"] = gems;
      }
    }
    if (coal > 0) {
      data["9001"] = boost::json::object{
          {"Id", 9001}, {"Amount", coal}, {"CurrencyDefinitionId", Testing::Coal}, {"UserId", userId}};
      json["lastId"] = 9001;
    }
  };
}

struct FollowGame : Testing::TrainTripsGame {
  explicit FollowGame(std::int32_t gems = 50, std::int32_t coal = 0) : TrainTripsGame(WithGems(gems, coal)) {
    refineries = std::make_shared<RefineryApi>(*game.services, *game.stock, *game.trains, *game.definitions);
    EXPECT_FALSE(refineries->Load().Result().HasError());
    questStations = std::make_shared<QuestStationApi>(*game.services, *game.stock, *game.trains, *game.definitions,
                                                      *game.analytics, game.levelApi.get());
    EXPECT_FALSE(questStations->Load().Result().HasError());
    kinds->Add(*refineries);
    kinds->Add(*questStations);
    CommonLocator::Global().Register(refineries);
    camera = game.ui.loop.ActiveScene().CreateObject("Camera").AddBehaviour<CameraManager>();
    RegisterTrainFollowInfoScreen(
        *game.navigation,
        {.Follow = {.Destinations = {.Common = {.Trains = game.trains.get(),
                                                .CountSentTrain = [this] { ++counted; },
                                                .BattlePassActive = [this] { return battlePassActive; }},
                                     .Dispatchers = dispatchers.get(),
                                     .QuestStations = questStations.get()},
                    .Kinds = TrainFollowKinds()},
         .World =
             [this] {
               return TrainFollowWorld{.Camera = camera.Get(),
                                       .Tunnels = &tunnels,
                                       .ShowEnvironment = [this](bool shown) { environmentShown = shown; }};
             },
         .PinCovers = covers});
  }

  void Follow(std::size_t index) {
    game.navigation->ShowDisplayable(
        {ScreenNames::TrainFollowInfo,
         OnTrainFollowInfoData{.TrainModel = std::make_shared<const Train>(*game.trains->Find(trainIds.at(index)))}});
    game.Settle();
  }
  TrainFollowInfoState& Screen() { return game.DisplayedAs<TrainFollowInfoState>(); }
  TrainFollowInfoViewController& Controller() { return Screen().ViewController(); }
  TrainFollowInfoView& View() { return Controller().TheView(); }
  TrainFollowInfoWidget& Panel() { return *Controller().Behaviour()->Widget(); }

  std::vector<std::string> Zooms() const {
    std::vector<std::string> types;
    for (const auto* zoom : Sent<TrainFollowInfoZoomEvent>()) {
      types.push_back(zoom->Type);
    }
    return types;
  }

  std::shared_ptr<PinCovers> covers = std::make_shared<PinCovers>();
  std::shared_ptr<RefineryApi> refineries;
  std::shared_ptr<QuestStationApi> questStations;
  Ref<CameraManager> camera;
  VirtualCameraTriggersManager tunnels;
  std::optional<bool> environmentShown;
  int counted = 0;
  bool battlePassActive = false;
};

TEST(TrainFollowKinds, EachDestinationKindHasItsPanelAndTheOthersNone) {
  const std::vector<const TrainFollowKind*> kinds = TrainFollowKinds();
  const DateTime now = DateTime::FromUnixSeconds(1'800'000'000);
  const auto on = [&](std::string_view type) {
    return Train{.AssigneeData = AssigneeData{.DestinationType = std::string(type),
                                              .TimerData = {.StopJourneyTime = now + TimeSpan::FromMinutes(1)}}};
  };
  struct Case {
    std::string_view Type;
    std::string_view Name;
    bool Collects;
    bool Resends;
    bool SpeedsUp;
  };
  for (const Case& each :
       {Case{"QuestStation", "Quest", false, false, true}, Case{"Mine", "Mine", true, true, true},
        Case{"Refinery", "Refinery", true, false, true}, Case{"Construction", "Construction", false, false, true},
        Case{"LiveOpsEvent", "Quest", false, false, false}}) {
    SCOPED_TRACE(each.Type);
    const TrainFollowKind* kind = FollowKindOf(kinds, on(each.Type), now);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->DestinationName, each.Name);
    EXPECT_EQ(kind->Collects, each.Collects);
    EXPECT_EQ(kind->Resends, each.Resends);
    EXPECT_EQ(kind->SpeedsUp, each.SpeedsUp);
  }
  EXPECT_EQ(FollowKindOf(kinds, Train{}, now)->DestinationName, "Idle");
  EXPECT_EQ(FollowKindOf(kinds, on("TradeDestination"), now), nullptr);
}

TEST(TrainFollowKinds, ADeliveryPanelShowsTheLeastOfCargoWhatIsLeftAndWhatIsIncomingAndNoMoreThanItsLoad) {
  struct Case {
    FollowedDelivery Delivery;
    std::int32_t Shown;
  };
  for (const Case& each : {
           // What the task lacks, what is on its way, and the cargo, each the least in turn.
           Case{{.Cargo = 50, .Load = 50, .TaskAmount = 200, .Delivered = 180, .Incoming = 40}, 20},
           Case{{.Cargo = 50, .Load = 30, .TaskAmount = 200, .Delivered = 100, .Incoming = 30}, 30},
           Case{{.Cargo = 50, .Load = 50, .TaskAmount = 200, .Delivered = 0, .Incoming = 80}, 50},
           // A second train took most of what was left: this one was loaded with the rest.
           Case{{.Cargo = 8, .Load = 4, .TaskAmount = 20, .Delivered = 8, .Incoming = 12}, 4},
           // A task lowered below what was delivered shows nothing.
           Case{{.Cargo = 50, .Load = 20, .TaskAmount = 100, .Delivered = 120, .Incoming = 20}, 0},
       }) {
    const FollowedDelivery& delivery = each.Delivery;
    SCOPED_TRACE(testing::Message() << delivery.Cargo << " " << delivery.Load << " " << delivery.TaskAmount << " "
                                    << delivery.Delivered << " " << delivery.Incoming);
    EXPECT_EQ(FollowedDeliveryAmount(delivery), each.Shown);
  }
}

TEST(TrainFollowEvents, TheHideEventFillsItsFourSlots) {
  TrainFollowInfoHideEvent hide;
  hide.TimeFollowed = 75;
  hide.TrainId = 7;
  hide.TrainName = "Trains/Sorrel";
  hide.SessionId = "session";
  const auto logged = hide.ToInternalEvent();
  ASSERT_TRUE(logged);
  EXPECT_EQ(logged->Category, "TrainFollowInfo");
  EXPECT_EQ(logged->Subcategory, "Hide");
  EXPECT_EQ(logged->Action, "TrainFollowInfoHide");
  EXPECT_EQ(logged->V1, 75);
  EXPECT_EQ(logged->V2, 7);
  EXPECT_EQ(logged->S1, "Trains/Sorrel");
  EXPECT_EQ(logged->S2, "");
  EXPECT_EQ(logged->S4, "session");
}

TEST(TrainFollowScreen, AMineTrainCountsDownTurnsToCollectAndGivesWayToTheIdlePanel) {
  FollowGame play;
  play.SendToTheMine(0);
  play.Follow(0);
  ASSERT_EQ(play.game.Displayed(), "TrainFollowInfoState") << testing::PrintToString(play.game.TakeProblems());
  ASSERT_NE(play.Controller().Behaviour(), nullptr);
  EXPECT_EQ(play.Panel().AssignedKey(), "Panel_MainScreen_Train_Mine_Common");
  EXPECT_EQ(play.Panel().rewardText->Text(), "8");
  EXPECT_EQ(play.Panel().State(), DispatcherTrainState::EnRoute);
  EXPECT_LT(play.Panel().Progress(), 0.1f);
  EXPECT_EQ(play.Sent<TrainFollowInfoShownEvent>().size(), 1u);
  // Every entry starts in the map's view, as the toggle's first state tells.
  EXPECT_THAT(play.Zooms(), testing::ElementsAre("Far"));

  // Past the arrival the bar runs over its end, and the panel offers the collect.
  play.Pass(12);
  EXPECT_EQ(play.Panel().State(), DispatcherTrainState::Collect);
  EXPECT_GT(play.Panel().Progress(), 1.0f);
  EXPECT_EQ(play.Panel().rewardText->Text(), "8") << "the figures are those of the first load";
  EXPECT_EQ(play.Panel().animator->CurrentState().Name, "Collect");
  EXPECT_TRUE(play.Panel().collectBtn->IsActiveAndEnabled());
  EXPECT_FALSE(play.Panel().speedUpBtn->IsActiveAndEnabled());
  const std::int32_t coal = play.game.stock->Balances().Get(Testing::Coal).Amount;
  play.Panel().collectBtn->Click();
  play.game.Settle();
  EXPECT_EQ(play.game.stock->Balances().Get(Testing::Coal).Amount, coal + 8);
  ASSERT_EQ(play.Sent<FinishTrainAnalyticsEvent>().size(), 1u);
  EXPECT_EQ(play.Sent<FinishTrainAnalyticsEvent>()[0]->Trigger, "TrainFollowScreen");

  // The collected train has no trip: the next tick puts the idle panel in the mine's place.
  play.Pass(0.2);
  ASSERT_NE(play.Controller().Behaviour(), nullptr);
  EXPECT_EQ(play.Panel().AssignedKey(), "Panel_MainScreen_Train_Idle_Common");

  // A train followed for 72 seconds is reported as followed for 72, not for the 12 past its minute.
  play.Pass(60);
  play.View().CloseButton->Click();
  play.game.Settle();
  EXPECT_EQ(play.game.Displayed(), "MainMapStandIn");
  ASSERT_EQ(play.Sent<TrainFollowInfoHideEvent>().size(), 1u);
  const TrainFollowInfoHideEvent& hide = *play.Sent<TrainFollowInfoHideEvent>()[0];
  EXPECT_EQ(hide.TimeFollowed, 72);
  EXPECT_EQ(hide.TrainId, play.game.trains->Find(play.trainIds[0])->Definition.DefinitionId);
  EXPECT_FALSE(hide.TrainName.empty());
  EXPECT_THAT(play.game.TakeProblems(), testing::IsEmpty());
}

// The switch, the close button and the panel stand over the map: its pins keep clear of them while the screen shows,
// and of nothing of it once it has gone. The overlay that takes the taps beside them draws nothing and covers nothing.
TEST(TrainFollowScreen, ThePinsKeepClearOfTheSwitchTheCloseButtonAndThePanel) {
  FollowGame play;
  play.SendToTheMine(0);
  play.Follow(0);
  ASSERT_EQ(play.game.Displayed(), "TrainFollowInfoState");
  SceneObject& screen = play.View().Object();
  const auto rects = play.covers->Rects(screen);
  const auto covered = [&](const SceneObject& part) {
    const glm::vec2 at = MapRect({}, part, screen).Min;
    return std::ranges::any_of(rects, [&](const InterfaceRect& rect) {
      return at.x >= rect.Min.x && at.x <= rect.Max.x && at.y >= rect.Min.y && at.y <= rect.Max.y;
    });
  };
  EXPECT_EQ(rects.size(), 3u) << "the switch, the close button and the panel";
  EXPECT_TRUE(covered(play.View().ViewToggle->Object()));
  EXPECT_TRUE(covered(play.View().CloseButton->Object()));
  EXPECT_TRUE(covered(*play.View().TrainFollowInfoContainer));
  const glm::vec2 size = dynamic_cast<const InterfaceNode&>(screen.Node()).Size();
  for (const InterfaceRect& rect : rects) {
    EXPECT_LT((rect.Max.x - rect.Min.x) * (rect.Max.y - rect.Min.y), size.x * size.y / 4)
        << "no cover fills the screen";
  }

  play.View().CloseButton->Click();
  play.game.Settle();
  EXPECT_EQ(play.game.Displayed(), "MainMapStandIn");
  SceneObject& elsewhere = play.game.ui.loop.ActiveScene().CreateObject("Elsewhere");
  EXPECT_THAT(play.covers->Rects(elsewhere), testing::IsEmpty());
}

TEST(TrainFollowScreen, AQuestTrainsPanelShowsNoMoreThanTheTaskLacksOrItsTripCarries) {
  FollowGame play(50, 40);
  Id station = -1;
  for (const QuestStation& each : play.questStations->Stations().All()) {
    if (each.DefinitionId.DefinitionId == 701) {
      station = each.Id;
    }
  }
  const auto sent = play.questStations->CreateAssignment(play.trainIds.at(0), station).Result();
  ASSERT_FALSE(sent.HasError()) << sent.Error;
  QuestStation* shown = play.questStations->Stations().Find(station);
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(shown->CurrentQuestTask);
  const QuestStationTaskDefinition* task = play.questStations->Stations().CurrentTask(*shown);
  ASSERT_NE(task, nullptr);
  const std::int32_t incoming = shown->CurrentQuestTask->IncomingAmount;
  ASSERT_GT(incoming, 3);
  // Other trains delivered all but three units while this one travelled.
  shown->CurrentQuestTask->CurrentProgress = task->Amount - 3;
  play.Follow(0);
  ASSERT_EQ(play.Controller().Behaviour()->Kind().DestinationName, "Quest")
      << testing::PrintToString(play.game.TakeProblems());
  EXPECT_EQ(play.Panel().rewardText->Text(), "3");
  play.View().CloseButton->Click();
  play.game.Settle();

  // A train loaded with less than its cargo, as when another one took the rest of the task, shows its load.
  shown->CurrentQuestTask->CurrentProgress = 0;
  Assignment* trip = shown->Assignment.Find(play.trainIds.at(0));
  ASSERT_NE(trip, nullptr);
  ASSERT_FALSE(trip->RewardTable.Rewards.empty());
  trip->RewardTable.Rewards.front().Amount = 2;
  play.Follow(0);
  EXPECT_EQ(play.Panel().rewardText->Text(), "2");
}

TEST(TrainFollowScreen, TheToggleAndTheTunnelsSwitchTheCameraAndOnlyThePlayersSwitchIsReported) {
  FollowGame play;
  play.SendToTheMine(0);
  play.Follow(0);
  TrainFollowInfoView& view = play.View();
  EXPECT_FALSE(play.camera->FppCameraEnabled());
  EXPECT_TRUE(view.ViewToggle->Interactable());
  EXPECT_FALSE(view.ToggleDisabled->ActiveSelf());

  view.ViewToggle->SetIsOn(true);
  play.game.Settle();
  EXPECT_TRUE(play.camera->FppCameraEnabled());
  EXPECT_FALSE(view.TrainFollowInfoContainer->ActiveSelf()) << "the panel gives way to the close-up";
  EXPECT_EQ(play.environmentShown, false);
  // In the close-up a tap beside the panel does nothing.
  view.CloseOverlay->Click();
  play.game.Settle();
  EXPECT_EQ(play.game.Displayed(), "TrainFollowInfoState");

  // A tunnel forces the map's view and locks the switch, then gives the close-up back; neither is the player's.
  play.tunnels.FireTrainFollowInfoZoomModeChangedEvent(false);
  play.tunnels.FireTrainFollowInfoSwitchLockChangedEvent(true);
  play.game.Settle();
  EXPECT_FALSE(play.camera->FppCameraEnabled());
  EXPECT_FALSE(view.ViewToggle->IsOn());
  EXPECT_FALSE(view.ViewToggle->Interactable());
  EXPECT_TRUE(view.ToggleDisabled->ActiveSelf());
  EXPECT_TRUE(view.TrainFollowInfoContainer->ActiveSelf());
  play.tunnels.FireTrainFollowInfoSwitchLockChangedEvent(false);
  play.tunnels.FireTrainFollowInfoZoomModeChangedEvent(true);
  play.game.Settle();
  EXPECT_TRUE(play.camera->FppCameraEnabled());
  EXPECT_TRUE(view.ViewToggle->IsOn());
  EXPECT_FALSE(view.ToggleDisabled->ActiveSelf());
  EXPECT_THAT(play.Zooms(), testing::ElementsAre("Far", "Near"));

  // Back in the map's view, a tap beside the panel closes the screen; the tunnels then reach it no more.
  view.ViewToggle->SetIsOn(false);
  play.game.Settle();
  view.CloseOverlay->Click();
  play.game.Settle();
  EXPECT_EQ(play.game.Displayed(), "MainMapStandIn");
  EXPECT_FALSE(play.camera->FppCameraEnabled());
  EXPECT_EQ(play.environmentShown, true);
  EXPECT_THAT(play.Zooms(), testing::ElementsAre("Far", "Near", "Far"));
  play.tunnels.FireTrainFollowInfoZoomModeChangedEvent(true);
  play.game.Settle();
  EXPECT_FALSE(play.camera->FppCameraEnabled());
}

TEST(TrainFollowScreen, ARefusedSpeedupOrResendIsNotReportedAsDoneAndAnArrivedTrainGoesAgain) {
  FollowGame play(0);
  play.SendToTheMine(0);
  play.Follow(0);

  // Without a gem the speed-up is refused: the refusal is toasted as text, and no trip is reported finished.
  play.Panel().speedUpBtn->Click();
  play.game.Settle();
  auto* dialog = dynamic_cast<SpeedupConfirmDialog*>(play.game.ui.dialogs.Top());
  ASSERT_NE(dialog, nullptr);
  play.game.TakeProblems();
  dialog->confirmButtonWithIcon->Click();
  play.game.Settle();
  EXPECT_TRUE(play.Sent<FinishTrainAnalyticsEvent>().empty());
  EXPECT_FALSE(play.game.LastToast().empty());
  EXPECT_EQ(play.game.LastToast().find("UI/"), std::string::npos) << play.game.LastToast();
  EXPECT_TRUE(play.game.trains->Find(play.trainIds[0])->HasActiveAssignment(play.game.clock.UtcNow()));

  // A train on its way cannot be sent: a warning, and nothing counts as sent.
  play.game.navigation->Events().FireEvent(ResendTrainClickEvent{.TrainId = play.trainIds[0]});
  play.game.Settle();
  EXPECT_FALSE(play.game.LastToast().empty());
  EXPECT_EQ(play.game.LastToast().find("UI/"), std::string::npos) << play.game.LastToast();
  EXPECT_TRUE(play.Sent<SendTrainAnalyticsEvent>().empty());
  EXPECT_EQ(play.counted, 0);

  // Arrived, it brings its load home and goes back to the mine at once, under the same panel; the running battle pass
  // hears of the points the new trip earns.
  play.battlePassActive = true;
  play.Pass(12);
  const TrainFollowBehaviour* panel = play.Controller().Behaviour();
  const std::int32_t coal = play.game.stock->Balances().Get(Testing::Coal).Amount;
  play.Panel().resendBtn->Click();
  play.game.Settle();
  EXPECT_EQ(play.game.stock->Balances().Get(Testing::Coal).Amount, coal + 8);
  EXPECT_EQ(play.Sent<FinishTrainAnalyticsEvent>().size(), 1u);
  ASSERT_EQ(play.Sent<SendTrainAnalyticsEvent>().size(), 1u);
  EXPECT_EQ(play.Sent<SendTrainAnalyticsEvent>()[0]->Trigger, "TrainFollowInfoScreen");
  EXPECT_EQ(play.counted, 1);
  const Train& again = *play.game.trains->Find(play.trainIds[0]);
  ASSERT_TRUE(again.HasActiveAssignment(play.game.clock.UtcNow()));
  EXPECT_EQ(again.AssigneeData->DestinationId, play.coalMine);
  EXPECT_EQ(play.Controller().Behaviour(), panel);
  EXPECT_EQ(play.Panel().State(), DispatcherTrainState::EnRoute);
  const auto points = play.Sent<ItemReceivedAnalyticsEvent>();
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0]->Amount, BattlePassPointsFor(8));
  EXPECT_EQ(points[0]->ItemType, "Currency");
  EXPECT_FALSE(points[0]->ItemName.empty());
  const Mine* mine = play.game.mineApi->Mines().Find(play.coalMine);
  ASSERT_NE(mine, nullptr);
  EXPECT_EQ(points[0]->Source, "TrainFollowInfoScreen_" + play.game.definitions->Find(mine->Definition)->Name);

  // A full warehouse stops the resend before any request.
  Warehouse& warehouse = *play.game.stock->TheWarehouse();
  warehouse.ReservedCapacity = warehouse.ResourceCapacity + play.game.stock->CapacityBonus();
  play.game.navigation->Events().FireEvent(ResendTrainClickEvent{.TrainId = play.trainIds[1]});
  play.game.Settle();
  EXPECT_EQ(play.game.LastToast(), "Warehouse full");
  EXPECT_EQ(play.Sent<SendTrainAnalyticsEvent>().size(), 1u);
}

TEST(TrainFollowScreen, ARefusedRefinerySpeedupShowsItsTextAndIsNotReportedAsDone) {
  FollowGame play(0);
  TrainFollowServices services{
      .Destinations = {.Common = {.Trains = play.game.trains.get()}, .Refineries = play.refineries.get()}};
  FillServicesFromLocator(services);
  // A train out to a refinery, and no gem to finish its trip with: the refusal is a text key.
  Train& delivering = *play.game.trains->Find(play.trainIds[0]);
  delivering.AssigneeData =
      AssigneeData{.DestinationType = "Refinery",
                   .DestinationId = 601,
                   .TimerData = {.StartJourneyTime = play.game.clock.UtcNow(),
                                 .StopJourneyTime = play.game.clock.UtcNow() + TimeSpan::FromMinutes(5)}};
  const TrainFollowKind& refinery = *FollowKindOf(TrainFollowKinds(), delivering, play.game.clock.UtcNow());
  ASSERT_EQ(refinery.DestinationName, "Refinery");
  Task<std::optional<TrainFollowClaim>> asked = refinery.Speedup(services, delivering, false);
  play.game.Settle();
  ASSERT_TRUE(asked.IsDone());
  const std::optional<TrainFollowClaim> claim = asked.Result();
  ASSERT_TRUE(claim);
  ASSERT_TRUE(claim->Outcome.HasError());
  EXPECT_FALSE(claim->Reward);
  EXPECT_EQ(play.game.LastToast(), play.game.texts->GetText(claim->Outcome.Error));
  EXPECT_NE(play.game.LastToast(), claim->Outcome.Error) << "the text, not its key";
  EXPECT_TRUE(play.Sent<FinishTrainAnalyticsEvent>().empty());
}

TEST(TrainFollowScreen, WithoutATrainOrAPanelTheScreenSaysWhy) {
  FollowGame play;
  // A deep link to a train the player lacks on this map closes the screen at once.
  play.game.navigation->ShowDisplayableUrl("TrainFollowInfoState=424242");
  play.game.Settle();
  EXPECT_EQ(play.game.Displayed(), "MainMapStandIn");
  ASSERT_EQ(play.Sent<TrainFollowInfoHideEvent>().size(), 1u);
  EXPECT_EQ(play.Sent<TrainFollowInfoHideEvent>()[0]->TrainId, -1);
  EXPECT_TRUE(play.Sent<TrainFollowInfoShownEvent>().empty());

  // One the player owns opens on it.
  const Train& owned = *play.game.trains->Find(play.trainIds[0]);
  play.game.navigation->ShowDisplayableUrl("TrainFollowInfoState=" + std::to_string(owned.Definition.DefinitionId));
  play.game.Settle();
  ASSERT_EQ(play.game.Displayed(), "TrainFollowInfoState");
  EXPECT_EQ(play.Panel().AssignedKey(), "Panel_MainScreen_Train_Idle_Common");
  play.View().CloseButton->Click();
  play.game.Settle();

  // A train out to a destination without a panel is followed without one.
  Train& trading = *play.game.trains->Find(play.trainIds[1]);
  trading.AssigneeData =
      AssigneeData{.DestinationType = "TradeDestination",
                   .TimerData = {.StopJourneyTime = play.game.clock.UtcNow() + TimeSpan::FromMinutes(5)}};
  play.game.TakeProblems();
  play.Follow(1);
  EXPECT_EQ(play.game.Displayed(), "TrainFollowInfoState");
  EXPECT_EQ(play.Controller().Behaviour(), nullptr);
  EXPECT_THAT(play.game.TakeProblems(), testing::Contains("Destination type TradeDestination is not a valid value"));
}

}  // namespace
}  // namespace Tavrin::Lumex
