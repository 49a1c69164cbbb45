#include "train_report.h"

#include <string>

#include "world/trains/train_manager.h"

namespace Tavrin {
namespace {

JsonArray Point(glm::vec3 position) {
  return JsonArray{position.x, position.y, position.z};
}

const char* StateName(Lumex::TrainState state) {
  switch (state) {
    case Lumex::TrainState::Spawning:
      return "Spawning";
    case Lumex::TrainState::StandingInStationFirstTime:
      return "StandingInStationFirstTime";
    case Lumex::TrainState::StandingInStation:
      return "StandingInStation";
    case Lumex::TrainState::EnRoute:
      return "EnRoute";
  }
  return "";
}

JsonObject ReportTrain(const Lumex::TrainBinding& binding, const Lumex::Crossroads* crossroads, DateTime now) {
  const Locomotive& engine = binding.Engine();
  JsonArray cars;
  for (const Wagon* wagon : engine.Wagons()) {
    cars.emplace_back(Point(wagon->Placement.Position));
  }
  JsonArray holds;
  JsonArray waits;
  if (crossroads != nullptr) {
    for (const auto& checker : crossroads->Checkers()) {
      if (checker->IsThisTrainAssigned(engine)) {
        holds.emplace_back(checker->Name);
      }
      if (std::ranges::find(checker->Waiting(), &engine) != checker->Waiting().end()) {
        waits.emplace_back(checker->Name);
      }
    }
  }
  JsonObject train{{"id", binding.TrainModel.Id},
                   {"state", StateName(binding.State)},
                   {"rail", binding.StartingRoute != nullptr ? binding.StartingRoute->RailId : -1},
                   {"home", binding.EndingRoute != nullptr ? binding.EndingRoute->RailId : -1},
                   {"at", Point(engine.Placement().Position)},
                   {"speed", engine.CurrentSpeed()},
                   {"top_speed", engine.TopSpeed},
                   {"engines_on", engine.EnginesOn},
                   {"route", engine.CurrentRoute().Name},
                   {"distance", engine.DistanceOnRoute()},
                   {"route_length", engine.CurrentRoute().Length()},
                   {"stopped_at_stop", engine.StoppedAt() != nullptr},
                   {"holds", std::move(holds)},
                   {"waits", std::move(waits)},
                   {"cars", std::move(cars)}};
  if (binding.TrainModel.AssigneeData) {
    train["trip_left"] = (binding.TrainModel.AssigneeData->TimerData.StopJourneyTime - now).TotalSeconds();
  }
  return train;
}

}  // namespace

JsonObject ReportTrains(const FrameLoop& loop, DateTime now) {
  JsonArray trains;
  for (Lumex::TrainManager* manager : loop.FindAll<Lumex::TrainManager>()) {
    for (const Lumex::TrainBinding* binding : manager->OnRails()) {
      trains.emplace_back(ReportTrain(*binding, manager->UsedCrossroads(), now));
    }
  }
  return {{"trains", std::move(trains)}};
}

}  // namespace Tavrin
