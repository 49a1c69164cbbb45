/*
 * Derives one state and two moments from the dispatched trains, then shows them through labels and
 * animator triggers. Refresh does the full reading; Update runs the countdown from the stored
 * moments and calls Refresh once either has passed. Use must supply the dispatchers, trains and
 * clock first, as Refresh returns early without them.
 */
#include "widgets/controls/train_dispatcher_widget.h"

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
  const DispatcherCounts counts = services.Dispatchers->GetDispatchersCount();
  occupiedDispatchersCount = counts.Occupied;
  totalDispatchersCount = counts.Total;
}

void TrainDispatcherExpandableWidget::Refresh() {
  if (!services.Dispatchers || !services.Trains || !services.Clock) {
    return;
  }
  const DateTime now = services.Clock->UtcNow();
  // MaxValue stands for no trip under way; it loses every comparison in the min below, and Update
  // takes it as nothing to count down.
  routeFinishTime = DateTime::MaxValue();
  state = DispatcherTrainState::Idle;
  for (const Id trainId : services.Dispatchers->GetDispatchedTrainIds()) {
    const Train* train = services.Trains->Find(trainId);
    if (!train || !train->HasActiveAssignment(now) || !train->AssigneeData) {
      continue;
    }
    const Assignment* assignment =
        services.Assignments ? services.Assignments(*train->AssigneeData, train->Id) : nullptr;
    if (!assignment) {
      continue;
    }
    // An ended trip never sets the finish time, so the countdown follows only trips still running.
    if (assignment->HasAssignmentEnded(now)) {
      if (assignment->IsClaimable) {
        state = DispatcherTrainState::Collect;
      }
      continue;
    }
    // Only Idle gives way to EnRoute, so Collect wins whatever the order of the trains. With one
    // claimable trip and others ending at 10:05 and 10:20, the state is Collect and the finish
    // time 10:05.
    if (state == DispatcherTrainState::Idle) {
      state = DispatcherTrainState::EnRoute;
    }
    routeFinishTime = std::min(routeFinishTime, assignment->TimerData.StopJourneyTime);
  }
  // Comes before ApplyState, which writes the counts into the labels.
  UpdateCounts();
  ApplyState();
  dispatcherExpirationTime = services.Dispatchers->GetClosestDispatcherExpiration();
}

void TrainDispatcherExpandableWidget::UpdateCounts() {
  // The old counts are kept aside because ReadCounts overwrites them; the trigger fires only when
  // one of the two differs.
  const std::int32_t occupied = occupiedDispatchersCount;
  const std::int32_t total = totalDispatchersCount;
  ReadCounts();
  if (dispatchersCountText && (occupied != occupiedDispatchersCount || total != totalDispatchersCount)) {
    animator->SetTrigger(CountChangeTrigger);
  }
}

void TrainDispatcherExpandableWidget::ApplyState() {
  const bool enRoute = state == DispatcherTrainState::EnRoute;
  // The en-route look has its own timer and count labels; the other looks share the state label,
  // so one set is hidden while the other shows.
  enRouteTimerText->Object().SetActive(enRoute);
  enRoutDispatcherCountText->Object().SetActive(enRoute);
  stateText->Object().SetActive(!enRoute);
  switch (state) {
    case DispatcherTrainState::None:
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
  if (!services.Dispatchers) {
    return;
  }
  // Reads the counts without the change trigger, so being enabled does not play as a change.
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
  // Strictly below zero, so the exact moment of arrival still shows as zero time left. The
  // remaining time was taken before the refresh and is what this frame shows; the next one uses
  // the new finish time.
  if (remaining < TimeSpan() || untilExpiry < TimeSpan()) {
    Refresh();
  }
  // Asked in every frame, while the counts change now and then and the time left once a second.
  const auto show = [](Label& label, std::string text) {
    if (label.Text() != text) {
      label.SetText(std::move(text));
    }
  };
  const std::string counts = CountsText();
  if (auto* countsText = dispatchersCountText.Get()) {
    show(*countsText, counts);
  }
  show(*enRoutDispatcherCountText, counts);
  show(*enRouteTimerText,
       services.Texts ? FormattingHelper(*services.Texts).FormatTime(remaining) : FormatTimer(remaining));
}

}  // namespace Tavrin::Lumex
