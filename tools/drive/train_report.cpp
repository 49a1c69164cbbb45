/*
 * Builds the train survey from the scene's live objects, found afresh through the frame loop on
 * each call. The map's view and the camera manager are looked up once and shared by all trains,
 * while the crossroads come from the train manager that each train belongs to. Any of the three
 * may be missing; the trains are still listed, only without what depends on it.
 */
#include "train_report.h"

#include <string>

#include "engine/camera/projection.h"
#include "engine/camera/virtual_camera.h"
#include "engine/scene/scene_object.h"
#include "world/camera/camera_manager.h"
#include "world/trains/train_manager.h"

namespace Tavrin {
namespace {

JsonArray Point(glm::vec3 position) {
  return JsonArray{position.x, position.y, position.z};
}

// There is no default case, so a compiler that checks enum switches can point out a state added
// later. A value outside the enum gives an empty name.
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

// The view the map is drawn from: the brain of the world's own channel that draws to a stage.
const CameraView* MapView(const FrameLoop& loop) {
  // The first brain that meets all three conditions wins. The result points to that brain's own
  // output, so it must not be kept beyond the report.
  for (CameraBrain* brain : loop.FindAll<CameraBrain>()) {
    if (brain->Stage != nullptr && brain->Channel == 0 && brain->LiveCamera() != nullptr) {
      return &brain->Output();
    }
  }
  return nullptr;
}

// The crossroads, view and camera may each be null. Keys that depend on the view or camera are
// then left out, whereas "holds" and "waits" are present but empty.
JsonObject ReportTrain(const Lumex::TrainBinding& binding, const Lumex::Crossroads* crossroads, DateTime now,
                       const CameraView* view, glm::vec2 canvasSize, const Lumex::CameraManager* camera) {
  const Locomotive& engine = binding.Engine();
  JsonArray cars;
  for (const Wagon* wagon : engine.Wagons()) {
    cars.emplace_back(Point(wagon->Placement.Position));
  }
  JsonArray holds;
  JsonArray waits;
  if (crossroads != nullptr) {
    for (const auto& checker : crossroads->Checkers()) {
      // Assignment and waiting are tested separately, so a train may hold one crossing while it
      // waits at another.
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
  // Both keys appear only on the tracked train; on the others they are absent rather than false.
  if (camera != nullptr && binding.Models.Object && camera->TrackingTarget() == binding.Models.Object.Get()) {
    train["tracked"] = true;
    train["close_up"] = camera->FppCameraEnabled();
  }
  if (view != nullptr && binding.Models.Object) {
    const std::optional<glm::vec2> shown = WorldToScreen(*view, canvasSize, binding.Models.Object->WorldPosition());
    // The canvas edges count as inside: at a width of 1280, x = 1280 is reported and 1281 is not.
    if (shown && shown->x >= 0 && shown->y >= 0 && shown->x <= canvasSize.x && shown->y <= canvasSize.y) {
      train["point"] = JsonArray{shown->x, shown->y};
    }
  }
  if (binding.TrainModel.AssigneeData) {
    // Only trains with assignee data have this key. It goes negative once the stop time has
    // passed: five seconds late gives -5.
    train["trip_left"] = (binding.TrainModel.AssigneeData->TimerData.StopJourneyTime - now).TotalSeconds();
  }
  return train;
}

}  // namespace

JsonObject ReportTrains(const FrameLoop& loop, DateTime now, glm::vec2 canvasSize) {
  const CameraView* view = MapView(loop);
  const auto cameras = loop.FindAll<Lumex::CameraManager>();
  // With several camera managers, only the first one found decides which train is tracked.
  const Lumex::CameraManager* camera = cameras.empty() ? nullptr : cameras.front();
  JsonArray trains;
  for (Lumex::TrainManager* manager : loop.FindAll<Lumex::TrainManager>()) {
    for (const Lumex::TrainBinding* binding : manager->OnRails()) {
      trains.emplace_back(ReportTrain(*binding, manager->UsedCrossroads(), now, view, canvasSize, camera));
    }
  }
  // With no train on the rails this is still an object with an empty "trains" array.
  return {{"trains", std::move(trains)}};
}

}  // namespace Tavrin
