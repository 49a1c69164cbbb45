/*
 * Shows on one panel how many train dispatchers are occupied out of those obtained, and whether
 * their trains are idle, travelling or waiting to be collected. Use supplies the services that the
 * other methods read. Refresh derives the state, the earliest arrival and the earliest dispatcher
 * expiry from the occupied dispatchers' trips, then sets the texts and animator triggers. Update
 * counts down to the stored arrival and calls Refresh again once either stored time has passed.
 */
#include "widgets/train_dispatcher_widget.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "widgets/formatting.h"

namespace Tavrin::Lumex {

void TrainDispatcherExpandableWidget::Use(DispatcherWidgetServices widgetServices) {
  services = std::move(widgetServices);
}

std::string TrainDispatcherExpandableWidget::CountsText() const {
  return fmt::format("{}/{}", occupiedDispatchersCount, totalDispatchersCount);
}

void TrainDispatcherExpandableWidget::ReadCounts() {
  const TrainDispatchingCenter& center = services.Trains->Center;
  occupiedDispatchersCount = center.OccupiedDispatchers();
  totalDispatchersCount = static_cast<std::int32_t>(center.ObtainedDispatchers.size());
}

// MaxValue stands for no known expiry: it is returned when the centre's definition cannot be
// found, when no dispatcher is obtained, and when none has a slot in the definition. The caller
// must have checked services.Trains, as Refresh does.
DateTime TrainDispatcherExpandableWidget::ClosestDispatcherExpiration() const {
  const TrainDispatchingCenter& center = services.Trains->Center;
  const auto* definition = services.Definitions ? services.Definitions->Find(center.Definition) : nullptr;
  DateTime closest = DateTime::MaxValue();
  if (!definition) {
    return closest;
  }
  for (const TrainDispatcher& dispatcher : center.ObtainedDispatchers) {
    if (const auto* slot = definition->DispatcherDefinition(dispatcher.DefinitionIndex)) {
      closest = std::min(closest, ExpirationTime(dispatcher, *slot));
    }
  }
  return closest;
}

void TrainDispatcherExpandableWidget::Refresh() {
  if (!services.Trains || !services.Clock) {
    return;
  }
  const DateTime now = services.Clock->UtcNow();
  // Both fields are rebuilt from nothing, so a trip that has ended since the last call leaves no
  // trace. MaxValue means that no trip is running, which Update takes as its sign to do nothing.
  routeFinishTime = DateTime::MaxValue();
  state = DispatcherTrainState::Idle;
  for (const TrainDispatcher& dispatcher : services.Trains->Center.ObtainedDispatchers) {
    if (dispatcher.IsAvailable()) {
      continue;
    }
    const Train* train = services.Trains->Find(dispatcher.TrainId);
    if (!train || !train->HasActiveAssignment(now) || !train->AssigneeData) {
      continue;
    }
    const Assignment* assignment =
        services.Assignments ? services.Assignments(*train->AssigneeData, train->Id) : nullptr;
    if (!assignment) {
      continue;
    }
    if (assignment->HasAssignmentEnded(now)) {
      if (assignment->IsClaimable) {
        state = DispatcherTrainState::Collect;
      }
      continue;
    }
    // Collect outranks EnRoute whatever the order of the dispatchers: a claimable trip overwrites
    // the state, while a running one raises it only from Idle. With one claimable trip and one
    // that ends in 5 minutes the state is Collect, yet routeFinishTime still holds the 5-minute
    // arrival.
    if (state == DispatcherTrainState::Idle) {
      state = DispatcherTrainState::EnRoute;
    }
    routeFinishTime = std::min(routeFinishTime, assignment->TimerData.StopJourneyTime);
  }
  UpdateCounts();
  ApplyState();
  dispatcherExpirationTime = ClosestDispatcherExpiration();
}

void TrainDispatcherExpandableWidget::UpdateCounts() {
  const std::int32_t occupied = occupiedDispatchersCount;
  const std::int32_t total = totalDispatchersCount;
  ReadCounts();
  // The old counts are kept across ReadCounts so that the change animation is triggered by a real
  // difference: 1/3 to 2/3 triggers it, 2/3 read again does not.
  if (dispatchersCountText && (occupied != occupiedDispatchersCount || total != totalDispatchersCount)) {
    animator->SetTrigger(CountChangeTrigger);
  }
}

void TrainDispatcherExpandableWidget::ApplyState() {
  const bool enRoute = state == DispatcherTrainState::EnRoute;
  enRouteTimerText->Object().SetActive(enRoute);
  enRoutDispatcherCountText->Object().SetActive(enRoute);
  stateText->Object().SetActive(!enRoute);
  switch (state) {
    case DispatcherTrainState::Idle:
      stateText->SetText(CountsText());
      animator->SetTrigger(IdleTrigger);
      break;
    case DispatcherTrainState::EnRoute:
      enRoutDispatcherCountText->SetText(CountsText());
      animator->SetTrigger(EnRouteTrigger);
      break;
    case DispatcherTrainState::Collect:
      stateText->SetText(Text(DispatcherConstants::StateCollect));
      animator->SetTrigger(CollectTrigger);
      break;
  }
}

void TrainDispatcherExpandableWidget::OnEnable() {
  if (!services.Trains) {
    return;
  }
  ReadCounts();
  if (auto* counts = dispatchersCountText.Get()) {
    counts->SetText(CountsText());
  }
}

void TrainDispatcherExpandableWidget::Update() {
  if (routeFinishTime >= DateTime::MaxValue() || !services.Clock) {
    return;
  }
  const DateTime now = services.Clock->UtcNow();
  const TimeSpan remaining = routeFinishTime - now;
  const TimeSpan untilExpiry = dispatcherExpirationTime - now;
  if (remaining < TimeSpan() || untilExpiry < TimeSpan()) {
    Refresh();
  }
  if (auto* counts = dispatchersCountText.Get()) {
    counts->SetText(CountsText());
  }
  enRoutDispatcherCountText->SetText(CountsText());
  enRouteTimerText->SetText(services.Texts ? FormattingHelper(*services.Texts).FormatTime(remaining)
                                           : FormatTimer(remaining));
}

}  // namespace Tavrin::Lumex
