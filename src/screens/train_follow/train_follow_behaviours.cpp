/*
 * Builds and drives the panel that shows one followed train and its trip. FollowKindOf picks a row
 * of functions for the trip's destination; TrainFollowBehaviour then reads the row's figures once,
 * spawns the pooled widget, hooks its buttons and asks the row for a state on each tick. Button
 * taps only fire events; the claims run when the screen calls Speedup or Collect. A state of None
 * marks the panel for replacement, which the screen reads through ShouldDestroy after a tick.
 * Clear must run before a behaviour is dropped, since it hands the widget back to the pool.
 */
#include "screens/train_follow/train_follow_behaviours.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "kernel/log/log.h"
#include "model/quest_station/delivery_task.h"
#include "widgets/destination/destination_steps.h"
#include "widgets/events/screen_events.h"
#include "widgets/formatting.h"
#include "world/trains/train_spawner.h"

namespace Tavrin::Lumex {

// The widget.

Task<> TrainFollowInfoWidget::SetupWidget(TrainFollowInfoWidgetData data, TrainFollowServices services) {
  // Both parameters are taken by value, so this reference and the train's stay valid in the
  // coroutine's frame across the image loads below.
  const DestinationServices& common = services.Common();
  const Train& train = *data.OwnedTrainModel;
  const TrainDefinition* definition = common.Definitions->Find(train.Definition);
  trainText->SetText(definition ? common.Text(definition->Name) : std::string());
  if (trainStarLevelDetail && services.Trains) {
    if (const std::optional<TrainModel> model = services.Trains->GetOwnedTrainModel(train.Id)) {
      trainStarLevelDetail->Load(*model);
    }
  }
  if (rewardText) {
    rewardText->SetText(fmt::format("{}", data.CurrencyAmount));
  }
  if (speedUpBtn) {
    speedUpBtn->SetLabel(data.SpeedUpLabel);
  }
  // The panel may be gone by the time the first image has loaded, so the second is asked for only
  // while this still points at it. The texts are set before either wait and show at once.
  const Ref<TrainFollowInfoWidget> self(*this);
  if (rewardImage && data.CurrencyDefinition) {
    co_await rewardImage->SetImage(data.CurrencyDefinition->Asset2DKey.Asset2DKey);
  }
  if (self && questGiverIcon && !data.QuestGiverAssetKey.empty()) {
    co_await questGiverIcon->SetImage(data.QuestGiverAssetKey);
  }
}

void TrainFollowInfoWidget::OnTimerTick(const Train& train, DateTime now, const ITextsApi* texts) {
  if (!train.AssigneeData) {
    return;
  }
  // With a trip of 200 seconds and 50 left, progress is 1 - 50/200 = 0.75; 20 seconds past the
  // arrival it is 1 + 20/200 = 1.1, which the slider shows as 1. A trip without a length counts as
  // done and avoids the division by zero.
  const AssignmentTimerData& timer = train.AssigneeData->TimerData;
  const TimeSpan remaining = timer.StopJourneyTime - now;
  const TimeSpan duration = timer.StopJourneyTime - timer.StartJourneyTime;
  const double total = duration.TotalSeconds();
  progress = total > 0 ? 1.0f - static_cast<float>(remaining.TotalSeconds() / total) : 1.0f;
  if (progressWidget) {
    progressWidget->SetValue(std::clamp(progress, 0.0f, 1.0f), Notify::No);
  }
  if (timerGroup) {
    // Past the arrival the remaining time is negative; the countdown then stays at zero.
    const TimeSpan shown = std::max(remaining, TimeSpan());
    timerGroup->SetText(texts ? FormattingHelper(*texts).FormatTime(shown) : FormatTimer(shown));
  }
}

void TrainFollowInfoWidget::SetState(DispatcherTrainState state) {
  // The behaviour sets the state on every tick; without this check the animator would get the same
  // trigger each time.
  if (state == trainState) {
    return;
  }
  trainState = state;
  UpdateState();
}

void TrainFollowInfoWidget::UpdateState() {
  // Only Collect and EnRoute have a trigger. Idle and None leave the animator as it stands, so a
  // panel about to be replaced does not change its look first.
  if (!animator) {
    return;
  }
  // A trigger towards the state the animator already stands in waits unused; it must not pull the panel back later.
  if (trainState == DispatcherTrainState::Collect) {
    animator->ResetTrigger(EnRouteTrigger);
    animator->SetTrigger(CollectTrigger);
  } else if (trainState == DispatcherTrainState::EnRoute) {
    animator->ResetTrigger(CollectTrigger);
    animator->SetTrigger(EnRouteTrigger);
  }
}

// Writes the state directly, so no trigger fires on the way to the pool, and the next SetState to
// EnRoute or Collect counts as a change. The handlers must go too: they carry the id of the train
// shown until now.
void TrainFollowInfoWidget::Clear() {
  trainState = DispatcherTrainState::Idle;
  for (UIButton* button : {collectBtn.Get(), resendBtn.Get(), speedUpBtn.Get()}) {
    if (button != nullptr) {
      button->RemoveEventTrigger();
    }
  }
}

// The kinds' shared steps.

const Assignment* FollowedTripOf(const TrainFollowServices& services, const Train& train) {
  return train.AssigneeData && services.Common().Assignments
             ? services.Common().Assignments(*train.AssigneeData, train.Id)
             : nullptr;
}

// Always gives figures, unlike DeliveryFigures: without a known trip or any reward the currency
// stays and the amount is 0.
std::optional<TrainFollowInfoWidgetData> TripFigures(const TrainFollowServices& services, const Train& train,
                                                     const CurrencyDefinition* currency) {
  const Assignment* trip = FollowedTripOf(services, train);
  TrainFollowInfoWidgetData data{.CurrencyDefinition = currency};
  if (trip && !trip->RewardTable.Rewards.empty()) {
    data.CurrencyAmount = trip->RewardTable.Rewards.front().Amount;
  }
  return data;
}

namespace {

// The train's cargo at its star level, or what the trip carries when its model is not known.
std::int32_t CargoOfTrain(const TrainFollowServices& services, const Train& train, const Assignment& trip) {
  if (services.Trains) {
    if (const std::optional<TrainModel> model = services.Trains->GetOwnedTrainModel(train.Id)) {
      if (const std::optional<StarLevelDefinition> level = model->GetStarLevelDefinition()) {
        return level->Cargo;
      }
    }
  }
  // Reached when there is no train API, no owned model or no star level definition.
  return CargoOf(trip);
}

// The row has neither Figures nor Tick, so Initialize leaves the figures blank and the behaviour's
// OnTimerTick returns early: an idle panel never asks to be replaced. It is static because a
// behaviour keeps a reference to its row.
const TrainFollowKind& IdleKind() {
  static const TrainFollowKind idle{.DestinationName = "Idle",
                                    .FirstState = DispatcherTrainState::None,
                                    .SpeedsUp = false,
                                    .Speedup = NoFollowSpeedup,
                                    .Collect = NoFollowCollect};
  return idle;
}

}  // namespace

std::optional<TrainFollowInfoWidgetData> DeliveryFigures(const TrainFollowServices& services, const Train& train,
                                                         std::string giverKey, std::int32_t taskAmount,
                                                         std::int32_t delivered, std::int32_t incoming) {
  // An unknown trip gives no figures at all, since both the currency and the load come from it.
  // Without reward rows the amount is still worked out, with a null currency.
  const Assignment* trip = FollowedTripOf(services, train);
  if (!trip) {
    return std::nullopt;
  }
  const auto& rewards = trip->RewardTable.Rewards;
  const CurrencyDefinition* currency =
      rewards.empty() ? nullptr
                      : services.Common().Definitions->Find<CurrencyDefinition>(rewards.front().Reference.DefinitionId);
  return TrainFollowInfoWidgetData{
      .CurrencyDefinition = currency,
      .CurrencyAmount = FollowedDeliveryAmount({.Cargo = CargoOfTrain(services, train, *trip),
                                                .Load = CargoOf(*trip),
                                                .TaskAmount = taskAmount,
                                                .Delivered = delivered,
                                                .Incoming = incoming}),
      .QuestGiverAssetKey = std::move(giverKey)};
}

DispatcherTrainState DeliveryTick(const TrainFollowServices& /*services*/, const Train& train, DateTime now,
                                  DispatcherTrainState /*last*/) {
  // The last state plays no part here. None, once the trip is no longer active, is what makes the
  // behaviour ask for its own replacement.
  return train.HasActiveAssignment(now) ? DispatcherTrainState::EnRoute : DispatcherTrainState::None;
}

void ToastRefusal(const TrainFollowServices& services, const Result& outcome, ToastType type) {
  if (outcome.HasError()) {
    services.Common().Toast(outcome.Error, type);
  }
}

std::function<Task<TrainFollowClaim>(TrainFollowServices, Train)> FollowCollectedBy(FollowTripClaim claim) {
  // The empty payment marks a plain collect. The lambda is no coroutine: it passes its arguments
  // on and returns the claim's own task, so nothing refers back to the closure afterwards.
  return [claim](TrainFollowServices services, Train train) {
    return claim(std::move(services), std::move(train), std::nullopt);
  };
}

namespace {

// A coroutine of its own, so that the claim lives in its frame rather than in a closure that may go first.
Task<std::optional<TrainFollowClaim>> SpeedUpBy(FollowTripClaim claim, TrainFollowServices services, Train train,
                                                bool seenVideo) {
  // The result is wrapped in an optional that always holds a claim, so a kind built on this never
  // tells the screen to stop without one.
  co_return co_await claim(std::move(services), std::move(train), SpeedupPayment(seenVideo));
}

}  // namespace

std::function<Task<std::optional<TrainFollowClaim>>(TrainFollowServices, Train, bool seenVideo)> FollowSpedUpBy(
    FollowTripClaim claim) {
  return [claim](TrainFollowServices services, Train train, bool seenVideo) {
    return SpeedUpBy(claim, std::move(services), std::move(train), seenVideo);
  };
}

Task<TrainFollowClaim> NoFollowCollect(TrainFollowServices /*services*/, Train /*train*/) {
  co_return TrainFollowClaim{};
}

Task<std::optional<TrainFollowClaim>> NoFollowSpeedup(TrainFollowServices /*services*/, Train /*train*/,
                                                      bool /*seenVideo*/) {
  // An empty claim, not an empty optional: the latter would mean that the screen is to do nothing
  // more.
  co_return TrainFollowClaim{};
}

// With a cargo of 40, a task of 100 of which 70 are delivered, 60 incoming and a load of 35, the
// least is 100 - 70 = 30. Were 110 delivered, the task's share would be -10 and the result 0.
std::int32_t FollowedDeliveryAmount(const FollowedDelivery& delivery) {
  return std::max(
      0, std::min({delivery.Cargo, delivery.TaskAmount - delivery.Delivered, delivery.Incoming, delivery.Load}));
}

const TrainFollowKind* FollowKindOf(const std::vector<const TrainFollowKind*>& kinds, const Train& train,
                                    DateTime now) {
  // Returning here also keeps AssigneeData below from being read for a train without an active
  // trip.
  if (!train.HasActiveAssignment(now)) {
    return &IdleKind();
  }
  const std::string& type = train.AssigneeData->DestinationType;
  const auto found = std::ranges::find(kinds, type, &TrainFollowKind::DestinationType);
  if (found != kinds.end()) {
    return *found;
  }
  Log::Error("Destination type " + type + " is not a valid value");
  return nullptr;
}

// The behaviour.

std::string TrainFollowBehaviour::TemplateKey(const Train& train) const {
  // A train whose definition or rarity is not found gives a key that ends in the underscore, such
  // as "Panel_MainScreen_Train_Idle_".
  const DefinitionSet& definitions = *services->Common().Definitions;
  const TrainDefinition* definition = definitions.Find(train.Definition);
  const TrainRarityDefinition* rarity = definition ? definitions.Find(definition->RarityDefinitionId) : nullptr;
  return fmt::format("Panel_MainScreen_Train_{}_{}", kind.DestinationName, rarity ? rarity->Name : "");
}

Task<> TrainFollowBehaviour::Initialize() {
  const Train* found = GetTrain();
  if (!found) {
    co_return;
  }
  // A copy, because the roster may change during the waits below and the pointer from Find is not
  // to be relied on after them.
  const Train train = *found;
  TrainFollowInfoWidgetData data;
  if (kind.Figures) {
    std::optional<TrainFollowInfoWidgetData> figures = kind.Figures(*services, train);
    if (figures) {
      data = std::move(*figures);
    }
    // Set after the figures are moved in, as that move replaces the whole struct, label included.
    // It is also set when the kind gave no figures.
    data.SpeedUpLabel = services->Common().Text(kind.SpeedUpLabel);
    if (train.AssigneeData) {
      const SpeedupResult price = GetSpeedupPrice(train.AssigneeData->TimerData, services->Now());
      data.SpeedUpCurrencyAmount = price.Amount;
      data.SpeedUpCurrencyDefinition =
          services->Common().Definitions->Find<CurrencyDefinition>(price.CurrencyDefinitionId);
      // A missing currency is only logged; the panel still opens.
      if (!data.SpeedUpCurrencyDefinition) {
        Log::Debug(fmt::format("Could not find currency definition with id: {}", price.CurrencyDefinitionId));
      }
    }
  }
  // Has to be filled for every kind, the idle one too: SetupWidget dereferences it without a
  // check.
  data.OwnedTrainModel = std::make_shared<const Train>(train);
  auto* spawned =
      co_await services->Common().Pool->SpawnUnderParentAsync<TrainFollowInfoWidget>(TemplateKey(train), container);
  widget = *spawned;
  // A panel back from the pool keeps the place it had; it stands where the container puts it.
  spawned->Object().SetLocalPosition(glm::vec3(0));
  // The state goes in before SetupWidget, so the animator need not wait for the images.
  currentState = kind.FirstState;
  spawned->SetState(currentState);
  co_await spawned->SetupWidget(std::move(data), *services);
  // The reference is empty if the panel went, or Clear ran, while the images loaded. Otherwise the
  // first tick is drawn now, so that the timer and progress do not show a former train's values
  // until the next one.
  if (widget) {
    AttachButtons();
    widget->OnTimerTick(train, services->Now(), services->Common().Texts);
  }
}

// The handlers capture the bus, the id and a checked reference instead of this behaviour, so a tap
// does not reach into its fields.
void TrainFollowBehaviour::AttachButtons() {
  TrainFollowInfoWidget& panel = *widget;
  EventBuilder* bus = events;
  const Id id = trainId;
  const Ref<TrainFollowInfoWidget> self = widget;
  const auto collectPoint = [self] {
    return self && self->collectBtn ? glm::vec2(self->collectBtn->Object().WorldPosition()) : glm::vec2(0);
  };
  if (panel.collectBtn) {
    panel.collectBtn->AddEventTrigger(
        [bus, id, collectPoint] { bus->FireEvent(CollectTrainClickEvent{.TrainId = id, .Position = collectPoint()}); });
  }
  if (panel.resendBtn) {
    // The reward of a resend flies from where the collect button stood.
    panel.resendBtn->AddEventTrigger(
        [bus, id, collectPoint] { bus->FireEvent(ResendTrainClickEvent{.TrainId = id, .Position = collectPoint()}); });
  }
  // A kind that does not speed up gets no handler, even where its template has the button.
  if (panel.speedUpBtn && kind.SpeedsUp) {
    const TrainFollowServices* shared = services;
    const SpeedupCaptions captions = kind.Captions;
    panel.speedUpBtn->AddEventTrigger([bus, id, self, shared, captions] {
      // The train is looked up at the tap, so the event carries its trip as it stands then, in a
      // copy of its own.
      const Train* now = shared->Common().Trains->Find(id);
      if (!now || !self) {
        return;
      }
      TrainWidgetSpeedupEvent event{.Train = std::make_shared<Train>(*now),
                                    .Position = glm::vec2(self->speedUpBtn->Object().WorldPosition())};
      if (captions) {
        captions(shared->Common(), event);
      }
      bus->FireEvent(std::move(event));
    });
  }
}

void TrainFollowBehaviour::OnTimerTick() {
  TrainFollowInfoWidget* panel = widget.Get();
  if (!panel || !kind.Tick) {
    return;
  }
  const Train* train = GetTrain();
  const DateTime now = services->Now();
  // A train that has left the roster counts as None. The kind gets its own last answer back, so it
  // can hold on to a state across ticks.
  currentState = train ? kind.Tick(*services, *train, now, currentState) : DispatcherTrainState::None;
  shouldDestroy = currentState == DispatcherTrainState::None;
  panel->SetState(currentState);
  if (train) {
    panel->OnTimerTick(*train, now, services->Common().Texts);
  }
}

void TrainFollowBehaviour::Clear() {
  // A second call finds no widget and does nothing. The widget is cleared before it is despawned,
  // so it enters the pool without handlers.
  if (TrainFollowInfoWidget* panel = widget.Get()) {
    panel->Clear();
    services->Common().Pool->Despawn(*panel);
  }
  widget = nullptr;
}

Task<std::optional<TrainFollowClaim>> TrainFollowBehaviour::Speedup(bool seenVideo) {
  const Train* train = GetTrain();
  if (!train) {
    co_return TrainFollowClaim{};
  }
  // The row must have this function set, since calling an empty std::function throws; the same
  // holds for Collect. The services and the train are passed by value, so the claim works on its
  // own copies.
  co_return co_await kind.Speedup(*services, *train, seenVideo);
}

Task<TrainFollowClaim> TrainFollowBehaviour::Collect() {
  const Train* train = GetTrain();
  if (!train) {
    co_return TrainFollowClaim{};
  }
  co_return co_await kind.Collect(*services, *train);
}

void TrainFollowBehaviour::ForceUpdate() {
  // Fires the trigger of the present state again, which SetState would skip as unchanged.
  if (TrainFollowInfoWidget* panel = widget.Get()) {
    panel->ForceUpdateState();
  }
}

}  // namespace Tavrin::Lumex
