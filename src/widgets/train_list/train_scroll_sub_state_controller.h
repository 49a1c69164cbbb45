// The side of a destination's train list that its screen's state talks to. It owns the rows, one per listed train,
// builds them from the map's trains, changes them when a train is sent, collected or upgraded and when trips end, and
// has the view controller redraw, filter and sort the cards. A screen makes one on its first entry, hands it the
// list's parameters on every entry, awaits its tick, and clears it when it leaves.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/async/lifetime.h"
#include "base/async/task.h"
#include "widgets/train_list/train_scroll_sub_view_controller.h"

namespace Tavrin::Lumex {

class TrainScrollSubStateController : public Lifetime {
 public:
  explicit TrainScrollSubStateController(TrainScrollSubViewController& viewController);
  ~TrainScrollSubStateController() override;

  // Builds the list anew; the rows must be empty, as after construction or Clear.
  Task<> CreateTrains(std::shared_ptr<TrainSubControllerData> data);
  void SetDescription(const std::string& description) { viewController.SetDescription(description); }

  Task<> OnTrainSent(Id trainId);
  Task<> OnTrainCollect(Id trainId, bool speedup);
  Task<> OnTrainUpgrade(Id trainId);
  Task<> OnTimerTick();
  Task<> UpdateWidgets();
  Task<> UpdateWidgetsTimer();
  void Clear() { rows->clear(); }

  const TrainRows& Rows() const { return *rows; }
  // Started without waiting when a trip of the list ends during a tick.
  std::function<Task<>()> OnTrainTaskCompleted;

 private:
  // The reward icon of a trip: none for long-distance trips, else the icon of its first reward's currency.
  std::optional<std::string> RewardKeyOf(const Assignment& assignment, const std::string& destinationType) const;
  const Assignment* AssignmentOf(const Train& train) const;

  TrainScrollSubViewController& viewController;
  const DestinationServices& services;
  std::shared_ptr<TrainRows> rows = std::make_shared<TrainRows>();
};

}  // namespace Tavrin::Lumex
