/*
 * Keeps the rows behind a destination's train list and drives the view controller that draws them.
 * CreateTrains fills the rows and shares them with the view controller, so later changes made here
 * are seen there without being passed again. Sending, collecting, upgrading and the end of a trip
 * follow one pattern: change the row first, then redraw, filter and reorder the cards. The work is
 * spread over awaited tasks, so a row may vanish between steps and is looked up again where it is
 * needed afterwards.
 */
#include "widgets/train_list/train_scroll_sub_state_controller.h"

#include <fmt/format.h>

#include "kernel/log/log.h"
#include "model/long_distance/long_distance.h"

namespace Tavrin::Lumex {

TrainScrollSubStateController::TrainScrollSubStateController(TrainScrollSubViewController& viewController)
    : viewController(viewController), services(viewController.Services()) {}

TrainScrollSubStateController::~TrainScrollSubStateController() {
  EndLifetime();
}

const Assignment* TrainScrollSubStateController::AssignmentOf(const Train& train) const {
  if (!train.AssigneeData || !services.Assignments) {
    return nullptr;
  }
  return services.Assignments(*train.AssigneeData, train.Id);
}

// The two kinds of nothing differ: an empty string is a valid answer for a long-distance trip,
// while nullopt means that the reward's currency has no definition. An empty reward table is
// looked up as id 0.
std::optional<std::string> TrainScrollSubStateController::RewardKeyOf(const Assignment& assignment,
                                                                      const std::string& destinationType) const {
  if (destinationType == LongDistanceDestinationSlot::DestinationType) {
    return std::string();
  }
  const Id currencyId =
      assignment.RewardTable.Rewards.empty() ? 0 : assignment.RewardTable.Rewards.front().Reference.DefinitionId;
  const auto* currency = services.Definitions->Find<CurrencyDefinition>(currencyId);
  if (!currency) {
    Log::Error(fmt::format("Could not find currency definition with id: {}", currencyId));
    return std::nullopt;
  }
  return currency->Asset2DKey.Asset2DKey;
}

Task<> TrainScrollSubStateController::CreateTrains(std::shared_ptr<TrainSubControllerData> data) {
  // Initialize comes first because later calls on the view controller, such as TripSeconds, read
  // the list's parameters. The two hints are then switched off so that nothing from an earlier
  // visit stays visible.
  viewController.Initialize(data);
  viewController.SetAvailableTrainsText(false);
  viewController.EnableVisitShopSection(false);
  const DateTime now = services.Clock->UtcNow();
  std::vector<const Train*> ofMap;
  for (const auto& [trainId, train] : services.Trains->Trains) {
    if (train.MapId == data->MapId || train.IsIndependent()) {
      ofMap.push_back(&train);
    }
  }
  const AvailableTrains available =
      viewController.GetDestinationsAvailableTrains(ofMap, now, data->DestinationType, data->DestinationId);
  // With no train to list, the method ends before any card is made and adds no rows. The reason
  // picks the hint, and a reason other than these two shows neither.
  if (available.TrainIds.empty()) {
    if (available.EmptyReason == TrainScrollSubViewConstants::AllEnRoute) {
      viewController.SetAvailableTrainsText(true);
    } else if (available.EmptyReason == TrainScrollSubViewConstants::MissingRarity) {
      viewController.EnableVisitShopSection(true);
    }
    co_return;
  }
  for (const Id trainId : available.TrainIds) {
    const Train* train = services.Trains->Find(trainId);
    if (!train) {
      continue;
    }
    TrainViewDataModel row{.TrainId = trainId, .Data = data};
    if (train->HasActiveAssignment(now)) {
      if (const Assignment* assignment = AssignmentOf(*train)) {
        row.Assignment = *assignment;
        row.TrainWidgetState =
            assignment->HasAssignmentEnded(now) ? TrainWidgetState::CollectStatic : TrainWidgetState::TimerStatic;
        const auto key = RewardKeyOf(*assignment, train->AssigneeData->DestinationType);
        if (!key) {
          // This skips the insertion below too, so a train whose reward currency is unknown is
          // left out of the list altogether.
          continue;
        }
        row.AssignmentRewardKey = *key;
      }
    }
    row.ResourceCapacity = viewController.CargoOf(*train);
    rows->insert_or_assign(trainId, std::move(row));
  }
  co_await viewController.CreateBuyDispatcherCard();
  co_await viewController.CreateGetResourceCard();
  // The view controller gets these same rows by shared pointer. The cards must exist before the
  // filter, which hides some of them, and the reordering, which passes over the hidden ones.
  co_await viewController.CreateTrainWidgets(rows);
  // A list made anew has no card under the pointer to keep in place: a screen that comes back under a pointer left
  // over its row, as from the shop that its offer card opened, shows that card at once.
  using enum TrainScrollSubViewController::Arrangement;
  co_await viewController.FilterTrainWidgets(AtOnce);
  co_await viewController.ReorderTrainWidgets(AtOnce);
}

Task<> TrainScrollSubStateController::OnTrainSent(Id trainId) {
  TrainViewDataModel* row = rows->Find(trainId);
  const Train* train = services.Trains->Find(trainId);
  if (!row || !train) {
    Log::Error(fmt::format("[TrainScrollSubStateController] OnTrainSent - couldn't find train with trainId {}, skip!",
                           trainId));
    co_return;
  }
  const Assignment* assignment = AssignmentOf(*train);
  if (!assignment) {
    // The trip was over before the send's last steps were: a fly-out outlasted it, or the game was put away. A
    // timer face without its trip would never be ticked back, so the card offers the train again.
    row->Assignment.reset();
    row->TrainWidgetState = TrainWidgetState::Default;
    co_await UpdateWidgets();
    co_return;
  }
  row->Assignment = *assignment;
  row->TrainWidgetState = TrainWidgetState::Timer;
  // Unlike in CreateTrains, a missing icon key does not drop the row: the previous key stays and
  // the card goes on to its timer face.
  if (const auto key = RewardKeyOf(*assignment, train->AssigneeData->DestinationType)) {
    row->AssignmentRewardKey = *key;
  }
  co_await WhenAll(viewController.SetTrainWidgetState(trainId), viewController.SetTrainWidgetCollectState(trainId));
  co_await UpdateWidgets();
}

Task<> TrainScrollSubStateController::OnTrainCollect(Id trainId, bool speedup) {
  TrainViewDataModel* row = rows->Find(trainId);
  if (!row) {
    co_return;
  }
  row->Assignment.reset();
  row->TrainWidgetState = speedup ? TrainWidgetState::SpeedupToDefault : TrainWidgetState::CollectToDefault;
  co_await UpdateWidgets();
  // UpdateWidgets has drawn the transition face, which a later redraw must not play again, so the
  // row falls back to Default. The row is found anew because Clear may have emptied the list
  // during the wait.
  if (TrainViewDataModel* after = rows->Find(trainId)) {
    after->TrainWidgetState = TrainWidgetState::Default;
  }
}

Task<> TrainScrollSubStateController::OnTrainUpgrade(Id trainId) {
  TrainViewDataModel* row = rows->Find(trainId);
  const Train* train = services.Trains->Find(trainId);
  if (!row || !train) {
    co_return;
  }
  row->ResourceCapacity = viewController.CargoOf(*train);
  co_await UpdateWidgets();
}

Task<> TrainScrollSubStateController::UpdateWidgets() {
  std::vector<Task<>> updates;
  for (const auto& [trainId, row] : *rows) {
    updates.push_back(viewController.OnUpdate(trainId));
    updates.push_back(viewController.SetTrainWidgetState(trainId));
    // A row with a trip shows its reward, which a redraw of the cargo would replace.
    if (!row.Assignment) {
      updates.push_back(viewController.OnValueChange(trainId));
    }
  }
  co_await WhenAll(std::move(updates));
  co_await viewController.FilterTrainWidgets();
  co_await viewController.ReorderTrainWidgets();
}

Task<> TrainScrollSubStateController::UpdateWidgetsTimer() {
  std::vector<Task<>> updates;
  for (auto& [trainId, row] : *rows) {
    if (const Train* train = services.Trains->Find(trainId)) {
      row.TimeOnRails = viewController.TripSeconds(*train);
    }
    updates.push_back(viewController.OnUpdate(trainId));
  }
  co_await WhenAll(std::move(updates));
}

Task<> TrainScrollSubStateController::OnTimerTick() {
  // The ids are copied because the loop awaits and the rows may change meanwhile. Rows 3, 7 and 9
  // are visited as 9, 7, 3, and each is looked up again.
  std::vector<Id> order;
  for (const auto& [trainId, row] : *rows) {
    order.push_back(trainId);
  }
  for (auto id = order.rbegin(); id != order.rend(); ++id) {
    TrainViewDataModel* row = rows->Find(*id);
    if (!row || !row->Assignment) {
      continue;
    }
    using enum TrainWidgetState;
    const auto state = row->TrainWidgetState;
    // An ended trip is handled once: its row leaves these three states for Collect or Default, so
    // the next tick passes over it. SpeedupStatic is included so that a speed-up question still
    // open when the trip ends gives way too.
    if (!row->Assignment->HasAssignmentEnded(services.Clock->UtcNow()) ||
        (state != Timer && state != TimerStatic && state != SpeedupStatic)) {
      continue;
    }
    const Id trainId = *id;
    if (row->Assignment->IsClaimable) {
      row->TrainWidgetState = Collect;
    } else {
      // The trip needs no claim: the train is home and idle, and what it would carry next is worked out again with
      // every later change of the stock, as for any idle train.
      row->Assignment.reset();
      row->TrainWidgetState = Default;
      co_await viewController.OnUpdate(trainId);
      Detach(viewController.OnValueChange(trainId));
    }
    if (OnTrainTaskCompleted) {
      Detach(OnTrainTaskCompleted());
    }
    co_await viewController.SetTrainWidgetState(trainId);
    co_await viewController.FilterTrainWidgets();
    co_await viewController.ReorderTrainWidgets();
  }
  // This comes last, so that progress bars are moved for the trips still on a timer face after the
  // ended ones have changed.
  co_await viewController.TimerTick();
}

}  // namespace Tavrin::Lumex
