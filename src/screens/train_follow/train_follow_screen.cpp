/*
 * Runs the screen that follows one train: its panel, the near and far camera, and the speed-up,
 * collect and resend. The state handles the events and the work on map, pins and analytics, while
 * its view controller owns the view's handlers and the panel's behaviour. Buttons and the toggle
 * only fire events, which come back to the state and from there to the controller. On entering,
 * the state remembers the pin scale mode and the time, and on leaving it uses both. The controller
 * may replace the panel on a tick, so a panel can be missing for a while.
 */
#include "screens/train_follow/train_follow_screen.h"

#include <fmt/format.h>

#include "base/scope_guard.h"
#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/host/locator_fill.h"
#include "framework/navigation/screen_registration.h"
#include "framework/navigation/view_vortex_manager.h"
#include "kernel/log/log.h"
#include "model/mine/mine.h"
#include "model/quest_station/delivery_task.h"
#include "model/reward/item_received_event.h"
#include "model/warehouse/warehouse.h"
#include "screens/train_follow/train_follow_screen_names.h"
#include "world/map/map_world.h"

namespace Tavrin::Lumex {
namespace {

constexpr const char* ResendTrigger = "TrainFollowInfoScreen";
constexpr const char* SpeedupPlacement = "RV_Speed_Up";

}  // namespace

void TrainFollowScreenServices::FillFromLocator() {
  FillServicesFromLocator(Follow);
  // Only what is still empty is filled, here and for the world below, so a caller may pass in its
  // own.
  if (!PinCovers) {
    CommonLocator& locator = CommonLocator::Global();
    locator.TryRegister<Lumex::PinCovers>([] { return std::make_shared<Lumex::PinCovers>(); });
    PinCovers = locator.TryGet<Lumex::PinCovers>();
  }
  if (!World) {
    // The world is a function asked at each use, not a stored value, because the map may come or
    // go. Without a map every pointer is null and ShowEnvironment is empty, so each user has to
    // test the member it needs.
    World = [] {
      const auto map = CommonLocator::Global().TryGet<MapWorld>();
      if (!map) {
        return TrainFollowWorld{};
      }
      return TrainFollowWorld{.Trains = map->Trains(),
                              .Camera = map->Camera(),
                              .Tunnels = &map->TunnelTriggers(),
                              .Pins = map->Pins(),
                              .ShowEnvironment = [map](bool shown) {
                                if (shown) {
                                  map->ShowEnvironmentSubsystem();
                                } else {
                                  map->HideEnvironmentSubsystem();
                                }
                              }};
    };
  }
}

// The view controller.

Task<> TrainFollowInfoViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  TrainFollowInfoView& view = TheView();
  const TrainFollowWorld world = services.World();
  if (world.Camera) {
    world.Camera->ResetCameraTarget();
  }
  if (world.Tunnels) {
    world.Tunnels->AddEventTriggers(Events());
  }
  EventBuilder* events = &Events();
  view.CloseButton->AddEventTrigger([events] { events->FireEvent(ScreenCloseEvent{}); });
  // In the close-up the overlay takes the taps that would otherwise fall on the map, and does nothing with them.
  view.CloseOverlay->AddEventTrigger([events, world = services.World] {
    const CameraManager* camera = world().Camera;
    if (!camera || !camera->FppCameraEnabled()) {
      events->FireEvent(ScreenCloseEvent{});
    }
  });
  updateFollowBehaviour.reset();
  SetToggleInteractable(true);
  // The toggle is set silently and listened to only afterwards, so the reset causes no event of
  // its own. The one fired by hand next then brings container, camera and environment to the far
  // view together.
  view.ViewToggle->SetIsOn(false, Notify::No);
  ListenToToggle();
  FireTrainFollowInfoZoomEvent(view.ViewToggle->IsOn());
  if (services.PinCovers) {
    services.PinCovers->Cover(view.Object());
  }
  co_return;
}

void TrainFollowInfoViewController::ListenToToggle() {
  // Assigning the new subscription replaces the one held before.
  toggleChanged = TheView().ViewToggle->Changed.Subscribe([this](bool on) { FireTrainFollowInfoZoomEvent(on); });
}

void TrainFollowInfoViewController::FireTrainFollowInfoZoomEvent(bool fppCameraEnabled) {
  Events().FireEvent(TrainFollowInfoZoomModeChangedEvent{.FppCameraEnabled = fppCameraEnabled, .FromToggle = true});
}

Task<> TrainFollowInfoViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  // A replacement still loading has to finish first: LoadTrainFollowInfo stores its behaviour at
  // the very end, and clearing before that would leave a new panel behind on a closed screen.
  if (updateFollowBehaviour) {
    co_await std::move(*updateFollowBehaviour);
    updateFollowBehaviour.reset();
  }
  if (followBehaviour) {
    followBehaviour->Clear();
    followBehaviour.reset();
  }
  if (TrainFollowWorld world = services.World(); world.Tunnels) {
    world.Tunnels->RemoveEventTriggers();
  }
  toggleChanged = {};
  // The cast gives null when no such view is spawned, and then there are no handlers to remove.
  if (auto* view = dynamic_cast<TrainFollowInfoView*>(SpawnedView())) {
    if (services.PinCovers) {
      services.PinCovers->Uncover(view->Object());
    }
    view->CloseButton->RemoveEventTrigger();
    view->CloseOverlay->RemoveEventTrigger();
  }
}

void TrainFollowInfoViewController::OnTimerTick() {
  if (!followBehaviour) {
    return;
  }
  followBehaviour->OnTimerTick();
  // The tick itself still runs during a hold; only the swap is put off, and a later tick makes it
  // if it is still due.
  if (!followBehaviour->ShouldDestroy() || holdReplacement) {
    return;
  }
  // The trip ended or was claimed elsewhere: the train gets the panel of its new situation.
  const Id trainId = followBehaviour->TrainId();
  // With the behaviour gone, further ticks return at the top, so no second load starts while this
  // one runs. The task is kept in a member for OnTransitionOut to wait on.
  followBehaviour->Clear();
  followBehaviour.reset();
  updateFollowBehaviour.emplace(LoadTrainFollowInfo(trainId));
}

void TrainFollowInfoViewController::OnBackButton() {
  auto* view = dynamic_cast<TrainFollowInfoView*>(SpawnedView());
  // Goes through the close button, so that back does just what a tap does, and nothing while the
  // button is not interactable.
  if (view != nullptr && view->CloseButton && view->CloseButton->Control().Interactable()) {
    view->CloseButton->Click();
  }
}

Task<> TrainFollowInfoViewController::LoadTrainFollowInfo(Id trainId) {
  const Train* train = services.Follow.Common().Trains->Find(trainId);
  // Without a train or a kind that has a panel, whatever panel is there now stays.
  if (!train) {
    co_return;
  }
  const TrainFollowKind* kind = FollowKindOf(services.Follow.Kinds, *train, services.Follow.Now());
  if (!kind) {
    co_return;
  }
  // The behaviour keeps plain pointers to the services, the events and the container, so it must
  // not outlive them.
  auto made = std::make_unique<TrainFollowBehaviour>(*kind, trainId, &services.Follow, &Events(),
                                                     TheView().TrainFollowInfoContainer.Get());
  // The new behaviour is stored only once its panel is set up, so ticks and claims do not reach a
  // half-made one. Until then an older panel stays in place.
  co_await made->Initialize();
  if (followBehaviour) {
    followBehaviour->Clear();
  }
  followBehaviour = std::move(made);
}

void TrainFollowInfoViewController::OnZoomModeChanged(bool fppCameraEnabled) {
  auto* view = dynamic_cast<TrainFollowInfoView*>(SpawnedView());
  if (!view) {
    return;
  }
  view->TrainFollowInfoContainer->SetActive(!fppCameraEnabled);
  // The container has to be active again before the trigger is repeated. SetState would not repeat
  // it, as the state itself has not changed.
  if (!fppCameraEnabled && followBehaviour) {
    followBehaviour->ForceUpdate();
  }
  // The subscription is dropped while the toggle is brought in line, so a zoom event from
  // elsewhere does not make the toggle fire another one.
  toggleChanged = {};
  view->ViewToggle->SetIsOn(fppCameraEnabled, Notify::No);
  ListenToToggle();
}

void TrainFollowInfoViewController::SetToggleInteractable(bool interactable) {
  TrainFollowInfoView& view = TheView();
  view.ToggleDisabled->SetActive(!interactable);
  view.ViewToggle->SetInteractable(interactable);
}

Task<std::optional<TrainFollowClaim>> TrainFollowInfoViewController::OnConfirmSpeedupHandler(bool seenVideo) {
  // There may be no panel while a replacement loads, or for a destination that has none; the
  // answer is then an empty claim without a reward.
  if (!followBehaviour) {
    co_return TrainFollowClaim{};
  }
  co_return co_await followBehaviour->Speedup(seenVideo);
}

Task<TrainFollowClaim> TrainFollowInfoViewController::OnCollectTrainHandler() {
  if (!followBehaviour) {
    co_return TrainFollowClaim{};
  }
  co_return co_await followBehaviour->Collect();
}

// The state.

TrainFollowInfoState::TrainFollowInfoState(ViewVortexManager& manager, TrainFollowScreenServices screenServices)
    : TrainFollowInfoState(manager, std::make_unique<TrainFollowScreenServices>(std::move(screenServices))) {}

// The base is built before the services member, so the box is still held here when the controller
// is made from it. Moving the unique_ptr afterwards leaves the services at the same address.
TrainFollowInfoState::TrainFollowInfoState(ViewVortexManager& manager, std::unique_ptr<TrainFollowScreenServices> boxed)
    : DisplayableOf(manager, std::make_unique<TrainFollowInfoViewController>(*boxed)), services(std::move(boxed)) {}

TrainFollowInfoState::~TrainFollowInfoState() {
  EndLifetime();
}

// The text names a train definition, not an owned train, so the player's train of that kind is
// looked up on the active map. If any step fails the data still goes out with a null train, and
// OnPostTransitionIn then leaves the screen.
std::any TrainFollowInfoState::ParseDeeplinkData(std::string text) {
  const std::int64_t definitionId = ParseDeeplinkDefinitionId(text, "Could not parse trainDefinitionId from args: ");
  const ContinentApi* continent = services->Follow.Destinations.Continent;
  const Map* active = continent ? continent->ActiveMap() : nullptr;
  OnTrainFollowInfoData data;
  if (services->Follow.Trains && active) {
    if (const auto model = services->Follow.Trains->GetOwnedTrainModelByDefinitionId(definitionId, active->Id)) {
      if (const Train* train = model->Train()) {
        data.TrainModel = std::make_shared<const Train>(*train);
      }
    }
  }
  return data;
}

void TrainFollowInfoState::OnEventRegister(EventBuilder& events) {
  events.AddListeners(*this, &TrainFollowInfoState::OnScreenClose, &TrainFollowInfoState::OnResendTrainClick,
                      &TrainFollowInfoState::OnCollectTrainClick, &TrainFollowInfoState::OnTrainWidgetSpeedup,
                      &TrainFollowInfoState::OnZoomModeChanged, &TrainFollowInfoState::OnSwitchLockChanged);
}

Task<> TrainFollowInfoState::OnTransitionIn(TransitionInfoPtr info) {
  const TrainFollowWorld world = services->World();
  if (world.Pins) {
    // Kept to be put back in OnTransitionOut.
    cachedOnTransitionInPinScaleMode = world.Pins->GetPinScaleMode();
    world.Pins->SetPinScaleMode(PinScaleMode::OnlyVisible);
  }
  const DestinationServices& common = services->Follow.Common();
  if (common.WorldShown) {
    common.WorldShown->SetRenderState(RenderState::WorldAndUI);
  }
  // The start of the time followed that OnTransitionOut reports.
  cachedTicksOnTransitionIn = common.Clock->UtcNow().Ticks();
  const auto* data = info->Opened(ScreenNames::TrainFollowInfo);
  // Opened without data, the screen has no train to follow and neither counts as shown nor loads a
  // panel.
  followed = data ? data->TrainModel : nullptr;
  if (!followed) {
    co_return;
  }
  if (common.Analytics) {
    common.Analytics->Send(TrainFollowInfoShownEvent{});
  }
  // Waited for, so the panel is set up before this step of the transition ends.
  co_await ViewController().LoadTrainFollowInfo(followed->Id);
}

Task<> TrainFollowInfoState::OnPostTransitionIn() {
  const std::shared_ptr<const Train> train = followed;
  if (!train) {
    // Nothing to follow, such as after a deep link to a train the player lacks on this map.
    SwitchToPreviousCheckpoint();
    co_return;
  }
  try {
    const TrainFollowWorld world = services->World();
    // A train may have no binding or no model on the map; the screen then stays open without the
    // camera following.
    TrainBinding* binding = world.Trains ? world.Trains->GetBinding(train->Id) : nullptr;
    SceneObject* locomotive = binding && binding->Models.Object ? binding->Models.Object.Get() : nullptr;
    Log::Debug(fmt::format("TRAIN FOLLOW: found train: {}, transform: {}, doesCameraManagerExist: {}",
                           binding != nullptr, locomotive ? locomotive->Name() : std::string("null"),
                           world.Camera != nullptr));
    if (world.Camera && locomotive) {
      world.Camera->SetTrackingTarget(*locomotive);
    }
  } catch (const std::exception& error) {
    // Logged here to name the step, then passed on to whoever awaits the transition.
    Log::Error(fmt::format("TrainFollowInfoState.OnPostTransitionIn: {}", error.what()));
    throw;
  }
}

Task<> TrainFollowInfoState::OnTransitionOut(TransitionInfoPtr /*info*/) {
  const TrainFollowWorld world = services->World();
  // The screen may be left from the close-up, so environment, pins, panel and camera are all
  // brought back whatever the mode was.
  if (world.ShowEnvironment) {
    world.ShowEnvironment(true);
  }
  if (world.Pins) {
    world.Pins->SetPinScaleMode(cachedOnTransitionInPinScaleMode);
  }
  ViewController().OnZoomModeChanged(false);
  if (world.Camera) {
    world.Camera->EnableFppCamera(false);
  }
  const DestinationServices& common = services->Follow.Common();
  TrainFollowInfoHideEvent hide;
  // The whole time followed, in seconds, not the seconds' part of it.
  hide.TimeFollowed = (common.Clock->UtcNow().Ticks() - cachedTicksOnTransitionIn) / TimeSpan::TicksPerSecond;
  if (const std::shared_ptr<const Train> train = followed) {
    // This is the id of the train's definition, not the id of the owned train that the rest of the
    // screen works with.
    hide.TrainId = train->Definition.DefinitionId;
    if (const TrainDefinition* definition = common.Definitions->Find(train->Definition)) {
      hide.TrainName = definition->Name;
    }
  }
  if (common.Analytics) {
    common.Analytics->Send(std::move(hide));
  }
  co_return;
}

void TrainFollowInfoState::OnScreenClose(const ScreenCloseEvent& /*event*/) {
  // The camera lets go of the train before the switch, since OnTransitionOut does not remove the
  // target.
  if (CameraManager* camera = services->World().Camera) {
    camera->RemoveTrackingTarget();
  }
  SwitchToPreviousCheckpoint();
}

void TrainFollowInfoState::OnZoomModeChanged(const TrainFollowInfoZoomModeChangedEvent& event) {
  const bool fpp = event.FppCameraEnabled;
  // Only a change that came from the toggle is sent to analytics; the view, the camera and the
  // environment follow every event.
  if (event.FromToggle && services->Follow.Common().Analytics) {
    TrainFollowInfoZoomEvent zoom;
    zoom.Type = fpp ? "Near" : "Far";
    services->Follow.Common().Analytics->Send(std::move(zoom));
  }
  ViewController().OnZoomModeChanged(fpp);
  const TrainFollowWorld world = services->World();
  if (world.Camera) {
    world.Camera->EnableFppCamera(fpp);
  }
  if (world.ShowEnvironment) {
    // The environment is hidden in the close-up and shown in the far view.
    world.ShowEnvironment(!fpp);
  }
}

void TrainFollowInfoState::OnSwitchLockChanged(const TrainFollowInfoSwitchLockChangedEvent& event) {
  ViewController().SetToggleInteractable(!event.ShouldLockSwitching);
}

void TrainFollowInfoState::OnTrainWidgetSpeedup(const TrainWidgetSpeedupEvent& event) {
  const DestinationServices& common = services->Follow.Common();
  // A plain listener cannot wait for the dialog, so its task is detached. Confirming starts a task
  // of its own, and until then nothing is claimed.
  Detach(speedup.Show(
      common, common.Dialogs, event,
      [this](const TrainWidgetSpeedupEvent& confirmed, bool seenVideo) {
        Detach(ProtectedTask(ConfirmSpeedup(confirmed, seenVideo)));
      },
      DestinationSpeedup::Texts::FromCard, SpeedupPlacement));
}

// The event is taken by value, because the dialog's callback passes only a reference and the
// position and train are needed after the waits.
Task<> TrainFollowInfoState::ConfirmSpeedup(TrainWidgetSpeedupEvent event, bool seenVideo) {
  const DestinationServices& common = services->Follow.Common();
  speedup.Hide(common.Dialogs);
  const std::optional<TrainFollowClaim> claim = co_await ViewController().OnConfirmSpeedupHandler(seenVideo);
  // An empty claim object means that the kind wants nothing more done, and an error that it was
  // refused; in both cases the top bar and the train on the map stay as they are.
  if (!claim || claim->Outcome.HasError()) {
    co_return;
  }
  if (claim->Reward) {
    co_await AnimateCollect(event.Position, *claim->Reward);
  }
  co_await common.RefreshTopBar();
  if (TrainManager* trains = services->World().Trains; trains && event.Train) {
    // The claim may have changed the train, so it is looked up again; the event's copy serves only
    // when it is no longer in the roster.
    const Train* now = common.Trains->Find(event.Train->Id);
    trains->TeleportTrainV2(now ? *now : *event.Train);
  }
}

Task<> TrainFollowInfoState::OnCollectTrainClick(CollectTrainClickEvent event) {
  const TrainFollowClaim claim = co_await ViewController().OnCollectTrainHandler();
  // Without a reward there is nothing to fly out, and the top bar is not refreshed. With one, the
  // refresh waits until the flight is over.
  if (!claim.Reward) {
    co_return;
  }
  co_await AnimateCollect(event.Position, *claim.Reward);
  co_await services->Follow.Common().RefreshTopBar();
}

Task<> TrainFollowInfoState::AnimateCollect(glm::vec2 from, Price reward) {
  co_await FlyOutReward(services->Follow.Common(), std::move(reward), from);
}

void TrainFollowInfoState::OnResendTrainClick(const ResendTrainClickEvent& event) {
  Detach(ResendTrain(event));
}

Task<> TrainFollowInfoState::ResendTrain(ResendTrainClickEvent event) {
  const TrainFollowServices& follow = services->Follow;
  const DestinationServices& common = follow.Common();
  const Train* train = common.Trains->Find(event.TrainId);
  if (!train) {
    Log::Error(std::string(TrainDoesNotExist));
    co_return;
  }
  const std::optional<Id> found = MineToResendTo(common, follow.Destinations.Mines, *train);
  if (!found) {
    co_return;
  }
  // The ids are copied now, since the pointer to the train is not used again once the first wait
  // has begun.
  const Id mineId = *found;
  const Id trainId = train->Id;
  TrainFollowInfoViewController& controller = ViewController();
  // Collecting ends the trip, and a tick in between would swap in the idle panel although the
  // train is about to leave again. The guard lifts the hold on every way out, the early returns
  // and exceptions included.
  controller.HoldReplacement(true);
  const ScopeGuard release([&controller] { controller.HoldReplacement(false); });
  // An arrived train still holds its load: it is collected first, or the mine would refuse to take it again.
  if (train->HasActiveAssignment(follow.Now()) && train->AssigneeData->HasAssignmentEnded(follow.Now())) {
    const TrainFollowClaim collected = co_await controller.OnCollectTrainHandler();
    // A refused collect ends the resend, because the train still has its load.
    if (collected.Outcome.HasError()) {
      co_return;
    }
    if (collected.Reward) {
      // Detached, so the send does not wait for the reward to land.
      Detach(AnimateCollect(event.Position, *collected.Reward));
    }
  }
  // Nothing went out on a refusal: the analytics and the count of sent trains hear of sends only.
  const std::optional<MineResent> sent = co_await ResendToMine(common, follow.Destinations.Mines, trainId, mineId);
  if (!sent) {
    co_return;
  }
  // Both point into the answer kept in this coroutine's frame, so they stay valid to the end and
  // show the train and the mine as they are after the send.
  const Train* resent = &sent->Train;
  const Mine* mine = &sent->Mine;
  // The mine answers no more than whether it took the train: the battle-pass points of the send follow from what the
  // new trip carries, as the server counts them.
  const Assignment* trip = mine->Assignment.Find(trainId);
  // A trip that the mine does not list gives 0 points, and then neither the flight nor the item
  // event below takes place.
  const CurrencyTransactionDefinition points =
      MakeTransaction(BattlePassPointsCurrencyId, trip ? BattlePassPointsFor(CargoOf(*trip)) : 0);
  if (points.Amount > 0) {
    Detach(AnimateCollect(event.Position, {points}));
  }
  if (const MineDefinition* definition = sent->Definition) {
    SendTrainSentAnalytics(common, *resent,
                           {.DestinationId = mineId, .DestinationName = definition->Name, .Trigger = ResendTrigger});
    // The item event needs points, an active battle pass and an analytics service;
    // BattlePassActive may be unset and is tested before it is called.
    if (points.Amount > 0 && common.BattlePassActive && common.BattlePassActive() && common.Analytics) {
      const auto* currency = common.Definitions->Find(points.CurrencyDefinitionId);
      ItemReceivedAnalyticsEvent item;
      item.Amount = points.Amount;
      item.ItemName = currency ? currency->Name : std::string();
      // For a mine whose definition is named "Copper" this reads "TrainFollowInfoScreen_Copper".
      item.Source = std::string(ResendTrigger) + "_" + definition->Name;
      item.ItemType = "Currency";
      common.Analytics->Send(std::move(item));
    }
  }
  if (TrainManager* trains = services->World().Trains) {
    // The map's routes lead to a destination's definition, which every mine of that kind shares.
    trains->SendTrainToDestination(*resent, std::string(Mine::DestinationType), mine->Definition.DefinitionId);
  }
  // Comes after the send, so a single refresh covers both the collected reward and the new trip.
  co_await common.RefreshTopBar();
}

void RegisterTrainFollowInfoScreen(ViewVortexManager& navigation, TrainFollowScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<TrainFollowInfoState>(
      ScreenNames::TrainFollowInfo, services, DisplayableOptions{.DisplayableType = DisplayableType::Screen}));
}

void AddTrainFollowInfoBehaviours(BehaviourTypes& types) {
  types.Add<TrainFollowInfoView>("TrainFollowInfoView");
  // The list holds every described part but trainText, the one part SetupWidget uses without a
  // null check. The code tests each listed part before use, and a part added to the list needs the
  // same.
  types.Add<TrainFollowInfoWidget>("TrainFollowInfoWidget",
                                   {"trainStarLevelDetail", "animator", "rewardImage", "rewardText", "timerGroup",
                                    "progressWidget", "collectBtn", "resendBtn", "speedUpBtn", "questGiverIcon"});
}

}  // namespace Tavrin::Lumex
