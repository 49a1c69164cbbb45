#include "screens/train_follow/train_follow_behaviours.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/host/locator_fill.h"
#include "kernel/log/log.h"
#include "model/construction/construction.h"
#include "model/live_ops/live_ops.h"
#include "model/live_ops/live_ops_rules.h"
#include "model/mine/mine.h"
#include "model/quest_station/delivery_task.h"
#include "model/quest_station/quest_station.h"
#include "model/refinery/refinery.h"
#include "widgets/destination/destination_steps.h"
#include "widgets/destination/trip_claims.h"
#include "widgets/events/screen_events.h"
#include "widgets/formatting.h"
#include "world/trains/train_spawner.h"

namespace Tavrin::Lumex {

void TrainFollowServices::FillFromLocator() {
  Destinations.FillFromLocator();
  FillDescribedFromLocator(*this);
}

// The widget.

Task<> TrainFollowInfoWidget::SetupWidget(TrainFollowInfoWidgetData data, TrainFollowServices services) {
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
  const AssignmentTimerData& timer = train.AssigneeData->TimerData;
  const TimeSpan remaining = timer.StopJourneyTime - now;
  const TimeSpan duration = timer.StopJourneyTime - timer.StartJourneyTime;
  const double total = duration.TotalSeconds();
  progress = total > 0 ? 1.0f - static_cast<float>(remaining.TotalSeconds() / total) : 1.0f;
  if (progressWidget) {
    progressWidget->SetValue(std::clamp(progress, 0.0f, 1.0f), Notify::No);
  }
  if (timerGroup) {
    const TimeSpan shown = std::max(remaining, TimeSpan());
    timerGroup->SetText(texts ? FormattingHelper(*texts).FormatTime(shown) : FormatTimer(shown));
  }
}

void TrainFollowInfoWidget::SetState(DispatcherTrainState state) {
  if (state == trainState) {
    return;
  }
  trainState = state;
  UpdateState();
}

void TrainFollowInfoWidget::UpdateState() {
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

void TrainFollowInfoWidget::Clear() {
  trainState = DispatcherTrainState::Idle;
  for (UIButton* button : {collectBtn.Get(), resendBtn.Get(), speedUpBtn.Get()}) {
    if (button != nullptr) {
      button->RemoveEventTrigger();
    }
  }
}

// The kinds.

namespace {

const Assignment* TripOf(const TrainFollowServices& services, const Train& train) {
  return train.AssigneeData && services.Common().Assignments
             ? services.Common().Assignments(*train.AssigneeData, train.Id)
             : nullptr;
}

// The figures of a trip that brings its load home: its first reward row, in the currency the destination gives.
std::optional<TrainFollowInfoWidgetData> TripFigures(const TrainFollowServices& services, const Train& train,
                                                     const CurrencyDefinition* currency) {
  const Assignment* trip = TripOf(services, train);
  TrainFollowInfoWidgetData data{.CurrencyDefinition = currency};
  if (trip && !trip->RewardTable.Rewards.empty()) {
    data.CurrencyAmount = trip->RewardTable.Rewards.front().Amount;
  }
  return data;
}

// The train's cargo at its star level, or what the trip carries when its model is not known.
std::int32_t CargoOfTrain(const TrainFollowServices& services, const Train& train, const Assignment& trip) {
  if (services.Trains) {
    if (const std::optional<TrainModel> model = services.Trains->GetOwnedTrainModel(train.Id)) {
      if (const std::optional<StarLevelDefinition> level = model->GetStarLevelDefinition()) {
        return level->Cargo;
      }
    }
  }
  return CargoOf(trip);
}

// The figures of a delivery: what the train brings to the task in hand, in the task's currency.
std::optional<TrainFollowInfoWidgetData> DeliveryFigures(const TrainFollowServices& services, const Train& train,
                                                         std::string giverKey, std::int32_t taskAmount,
                                                         std::int32_t delivered, std::int32_t incoming) {
  const Assignment* trip = TripOf(services, train);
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

std::optional<TrainFollowInfoWidgetData> MineFigures(const TrainFollowServices& services, const Train& train) {
  const Mine* mine = services.Destinations.Mines->Mines().Find(train.AssigneeData->DestinationId);
  const MineDefinition* definition = mine ? services.Common().Definitions->Find(mine->Definition) : nullptr;
  if (!definition) {
    Log::Error(fmt::format("Could not find mine definition with id: {}", mine ? mine->Definition.DefinitionId : 0));
    return std::nullopt;
  }
  const auto* currency = services.Common().Definitions->Find(definition->CurrencyDefinitionId);
  if (!currency) {
    Log::Debug(
        fmt::format("Could not find currency definition with id: {}", definition->CurrencyDefinitionId.DefinitionId));
  }
  return TripFigures(services, train, currency);
}

std::optional<TrainFollowInfoWidgetData> RefineryFigures(const TrainFollowServices& services, const Train& train) {
  const Refinery* refinery = services.Destinations.Refineries->Refineries().Find(train.AssigneeData->DestinationId);
  const RefineryDefinition* definition = refinery ? services.Common().Definitions->Find(refinery->Definition) : nullptr;
  if (!definition) {
    Log::Error(fmt::format("Could not find refinery definition with id: {}",
                           refinery ? refinery->Definition.DefinitionId : 0));
    return std::nullopt;
  }
  return TripFigures(services, train,
                     services.Common().Definitions->Find(definition->ResultSlotDefinition.CurrencyDefinitionSelection));
}

std::optional<TrainFollowInfoWidgetData> QuestFigures(const TrainFollowServices& services, const Train& train) {
  QuestStationCache& stations = services.Destinations.QuestStations->Stations();
  const QuestStation* station = stations.Find(train.AssigneeData->DestinationId);
  const QuestStationDefinition* definition = station ? stations.DefinitionOf(*station) : nullptr;
  if (!definition) {
    return std::nullopt;
  }
  const QuestStationTaskDefinition* task = stations.CurrentTask(*station);
  const DeliveryTask progress = station->CurrentQuestTask.value_or(DeliveryTask{});
  return DeliveryFigures(services, train, definition->Large2DAssetKey.value_or(""), task ? task->Amount : 0,
                         progress.CurrentProgress, progress.IncomingAmount);
}

std::optional<TrainFollowInfoWidgetData> ConstructionFigures(const TrainFollowServices& services, const Train& train) {
  ConstructionApi& sites = *services.Destinations.Constructions;
  const Construction* site = sites.GetConstruction(train.AssigneeData->DestinationId);
  const ConstructionDefinition* definition = site ? sites.DefinitionOf(*site) : nullptr;
  if (!definition) {
    return std::nullopt;
  }
  const ConstructionTaskDefinition* task = sites.GetCurrentTaskDefinition(*site);
  const DeliveryTask& progress = site->CurrentConstructionTask;
  return DeliveryFigures(services, train, definition->Large2DAssetKey ? definition->Large2DAssetKey->Asset2DKey : "",
                         task ? task->Amount : 0, progress.CurrentProgress, progress.IncomingAmount);
}

std::optional<TrainFollowInfoWidgetData> EventQuestFigures(const TrainFollowServices& services, const Train& train) {
  const LiveOpsEventQuest* quest = services.Destinations.LiveOps->EventQuests().Find(train.AssigneeData->DestinationId);
  const auto* definition = quest ? services.Common().Definitions->Find(quest->Definition) : nullptr;
  if (!definition) {
    return std::nullopt;
  }
  const DateTime now = services.Now();
  return DeliveryFigures(services, train, definition->AvatarPin.Asset2DKey, quest->GeneratedTarget,
                         LiveOpsQuestExtension::GetCurrentTaskProgress(*quest, now),
                         LiveOpsQuestExtension::GetCurrentTaskIncoming(*quest, now));
}

DispatcherTrainState MineTick(const TrainFollowServices& services, const Train& train, DateTime now,
                              DispatcherTrainState /*last*/) {
  if (!train.AssigneeData) {
    return DispatcherTrainState::None;
  }
  const Assignment* trip = TripOf(services, train);
  const bool ended = trip ? trip->HasAssignmentEnded(now) : train.AssigneeData->HasAssignmentEnded(now);
  return ended ? DispatcherTrainState::Collect : DispatcherTrainState::EnRoute;
}

DispatcherTrainState RefineryTick(const TrainFollowServices& services, const Train& train, DateTime now,
                                  DispatcherTrainState last) {
  if (!train.AssigneeData) {
    return DispatcherTrainState::None;
  }
  const Refinery* refinery = services.Destinations.Refineries->Refineries().Find(train.AssigneeData->DestinationId);
  if (!refinery) {
    return last;
  }
  const Assignment* trip = refinery->Assignment.Find(train.Id);
  const bool ended = trip == nullptr || trip->HasAssignmentEnded(now);
  if (std::ranges::find(refinery->FetchAssignments, train.Id) != refinery->FetchAssignments.end()) {
    return ended ? DispatcherTrainState::Collect : DispatcherTrainState::EnRoute;
  }
  if (std::ranges::find(refinery->SendAssignments, train.Id) != refinery->SendAssignments.end()) {
    return ended ? DispatcherTrainState::None : DispatcherTrainState::EnRoute;
  }
  return DispatcherTrainState::None;
}

DispatcherTrainState DeliveryTick(const TrainFollowServices& /*services*/, const Train& train, DateTime now,
                                  DispatcherTrainState /*last*/) {
  return train.HasActiveAssignment(now) ? DispatcherTrainState::EnRoute : DispatcherTrainState::None;
}

void ToastRefusal(const TrainFollowServices& services, const Result& outcome, ToastType type) {
  if (outcome.HasError()) {
    services.Common().Toast(outcome.Error, type);
  }
}

// A mine's claim, a collect without a speed-up; what flies is read from the trip before it goes. Only an accepted
// claim is counted as finished.
Task<TrainFollowClaim> ClaimMine(TrainFollowServices services, Train train, std::optional<PaidBy> speedup) {
  const bool speedingUp = speedup.has_value();
  const EndedTrip ended = co_await EndMineTrip(services.Common(), services.Destinations.Mines, std::move(train),
                                               speedup, TrainFollowInfoConstants::Trigger);
  ToastRefusal(services, ended.Outcome, speedingUp ? ToastType::Error : ToastType::Warning);
  co_return TrainFollowClaim{.Outcome = ended.Outcome, .Reward = ended.Reward};
}

// A refinery's claim: a fetch train's load flies; a delivery's stays at the refinery, so nothing flies for it.
Task<TrainFollowClaim> ClaimRefinery(TrainFollowServices services, Train train, std::optional<PaidBy> speedup) {
  const EndedTrip ended = co_await EndRefineryTrip(services.Common(), services.Destinations.Refineries,
                                                   std::move(train), speedup, TrainFollowInfoConstants::Trigger);
  ToastRefusal(services, ended.Outcome, ToastType::Error);
  co_return TrainFollowClaim{.Outcome = ended.Outcome, .Reward = ended.Reward};
}

// A video that only shortened the trip leaves the train under way: nothing more happens.
Task<std::optional<TrainFollowClaim>> SpeedupQuestStation(TrainFollowServices services, Train train, bool seenVideo) {
  const EndedTrip ended =
      co_await SpeedUpQuestStationTrip(services.Common(), services.Destinations.QuestStations, std::move(train),
                                       seenVideo, TrainFollowInfoConstants::Trigger);
  ToastRefusal(services, ended.Outcome, ToastType::Error);
  if (!ended.Finished) {
    co_return std::nullopt;
  }
  co_return TrainFollowClaim{.Outcome = ended.Outcome};
}

Task<std::optional<TrainFollowClaim>> SpeedupConstruction(TrainFollowServices services, Train train, bool seenVideo) {
  const EndedTrip ended =
      co_await SpeedUpConstructionTrip(services.Common(), services.Destinations.Constructions, std::move(train),
                                       seenVideo, TrainFollowInfoConstants::Trigger);
  ToastRefusal(services, ended.Outcome, ToastType::Error);
  co_return TrainFollowClaim{.Outcome = ended.Outcome};
}

Task<TrainFollowClaim> NoCollect(TrainFollowServices /*services*/, Train /*train*/) {
  co_return TrainFollowClaim{};
}
Task<std::optional<TrainFollowClaim>> NoSpeedup(TrainFollowServices /*services*/, Train /*train*/, bool /*seenVideo*/) {
  co_return TrainFollowClaim{};
}

const TrainFollowKind& IdleKind() {
  static const TrainFollowKind idle{.DestinationName = "Idle",
                                    .FirstState = DispatcherTrainState::None,
                                    .SpeedsUp = false,
                                    .Speedup = NoSpeedup,
                                    .Collect = NoCollect};
  return idle;
}

// In the order a trip's type is matched.
const std::array<TrainFollowKind, 5>& FollowKinds() {
  static const std::array<TrainFollowKind, 5> kinds{
      TrainFollowKind{.DestinationType = QuestStation::DestinationType,
                      .DestinationName = "Quest",
                      .QuestTexts = true,
                      .Figures = QuestFigures,
                      .Tick = DeliveryTick,
                      .Speedup = SpeedupQuestStation,
                      .Collect = NoCollect},
      TrainFollowKind{
          .DestinationType = Mine::DestinationType,
          .DestinationName = "Mine",
          .FirstState = DispatcherTrainState::None,
          .Collects = true,
          .Resends = true,
          .Figures = MineFigures,
          .Tick = MineTick,
          .Speedup = [](TrainFollowServices services, Train train,
                        bool seenVideo) -> Task<std::optional<TrainFollowClaim>> {
            co_return co_await ClaimMine(std::move(services), std::move(train), SpeedupPayment(seenVideo));
          },
          .Collect = [](TrainFollowServices services,
                        Train train) { return ClaimMine(std::move(services), std::move(train), std::nullopt); }},
      TrainFollowKind{
          .DestinationType = Refinery::DestinationType,
          .DestinationName = "Refinery",
          .Collects = true,
          .Figures = RefineryFigures,
          .Tick = RefineryTick,
          .Speedup = [](TrainFollowServices services, Train train,
                        bool seenVideo) -> Task<std::optional<TrainFollowClaim>> {
            co_return co_await ClaimRefinery(std::move(services), std::move(train), SpeedupPayment(seenVideo));
          },
          .Collect = [](TrainFollowServices services,
                        Train train) { return ClaimRefinery(std::move(services), std::move(train), std::nullopt); }},
      TrainFollowKind{.DestinationType = Construction::DestinationType,
                      .DestinationName = "Construction",
                      .Figures = ConstructionFigures,
                      .Tick = DeliveryTick,
                      .Speedup = SpeedupConstruction,
                      .Collect = NoCollect},
      TrainFollowKind{.DestinationType = LiveOpsEventQuest::DestinationType,
                      .DestinationName = "Quest",
                      .SpeedUpLabel = TrainFollowInfoConstants::TrainOnRoute,
                      .SpeedsUp = false,
                      .Figures = EventQuestFigures,
                      .Tick = DeliveryTick,
                      .Speedup = NoSpeedup,
                      .Collect = NoCollect},
  };
  return kinds;
}

}  // namespace

std::int32_t FollowedDeliveryAmount(const FollowedDelivery& delivery) {
  return std::max(
      0, std::min({delivery.Cargo, delivery.TaskAmount - delivery.Delivered, delivery.Incoming, delivery.Load}));
}

const TrainFollowKind* FollowKindOf(const Train& train, DateTime now) {
  if (!train.HasActiveAssignment(now)) {
    return &IdleKind();
  }
  const std::string& type = train.AssigneeData->DestinationType;
  for (const TrainFollowKind& kind : FollowKinds()) {
    if (kind.DestinationType == type) {
      return &kind;
    }
  }
  Log::Error("Destination type " + type + " is not a valid value");
  return nullptr;
}

// The behaviour.

std::string TrainFollowBehaviour::TemplateKey(const Train& train) const {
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
  const Train train = *found;
  TrainFollowInfoWidgetData data;
  if (kind.Figures) {
    std::optional<TrainFollowInfoWidgetData> figures = kind.Figures(*services, train);
    if (figures) {
      data = std::move(*figures);
    }
    data.SpeedUpLabel = services->Common().Text(kind.SpeedUpLabel);
    if (train.AssigneeData) {
      const SpeedupResult price = GetSpeedupPrice(train.AssigneeData->TimerData, services->Now());
      data.SpeedUpCurrencyAmount = price.Amount;
      data.SpeedUpCurrencyDefinition =
          services->Common().Definitions->Find<CurrencyDefinition>(price.CurrencyDefinitionId);
      if (!data.SpeedUpCurrencyDefinition) {
        Log::Debug(fmt::format("Could not find currency definition with id: {}", price.CurrencyDefinitionId));
      }
    }
  }
  data.OwnedTrainModel = std::make_shared<const Train>(train);
  auto* spawned =
      co_await services->Common().Pool->SpawnUnderParentAsync<TrainFollowInfoWidget>(TemplateKey(train), container);
  widget = *spawned;
  // A panel back from the pool keeps the place it had; it stands where the container puts it.
  spawned->Object().SetLocalPosition(glm::vec3(0));
  currentState = kind.FirstState;
  spawned->SetState(currentState);
  co_await spawned->SetupWidget(std::move(data), *services);
  if (widget) {
    AttachButtons();
    widget->OnTimerTick(train, services->Now(), services->Common().Texts);
  }
}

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
  if (panel.speedUpBtn && kind.SpeedsUp) {
    const TrainFollowServices* shared = services;
    const bool questTexts = kind.QuestTexts;
    panel.speedUpBtn->AddEventTrigger([bus, id, self, shared, questTexts] {
      const Train* now = shared->Common().Trains->Find(id);
      if (!now || !self) {
        return;
      }
      TrainWidgetSpeedupEvent event{.Train = std::make_shared<Train>(*now),
                                    .Position = glm::vec2(self->speedUpBtn->Object().WorldPosition())};
      if (questTexts) {
        const DestinationServices& common = shared->Common();
        event.ConfirmButtonBottomText = common.Text(QuestStationConstants::TextInstantReturn);
        event.ConfirmAdsButtonBottomText = common.Text(QuestStationConstants::TextShortenTime);
        event.ConfirmAdsButtonAmountText =
            "-" + (common.Texts ? FormattingHelper(*common.Texts).FormatTime(QuestStationConstants::SpeedupTime)
                                : FormatTimer(QuestStationConstants::SpeedupTime));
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
  currentState = train ? kind.Tick(*services, *train, now, currentState) : DispatcherTrainState::None;
  shouldDestroy = currentState == DispatcherTrainState::None;
  panel->SetState(currentState);
  if (train) {
    panel->OnTimerTick(*train, now, services->Common().Texts);
  }
}

void TrainFollowBehaviour::Clear() {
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
  if (TrainFollowInfoWidget* panel = widget.Get()) {
    panel->ForceUpdateState();
  }
}

}  // namespace Tavrin::Lumex
