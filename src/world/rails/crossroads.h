// Where three or more spline ends and starts meet, trains cross one at a time: the first to come near holds the
// crossroad, those that come after stop short of it and wait in the order they came, and the holder hands it on once
// it has left it behind.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/rail/locomotive.h"
#include "engine/rail/route.h"

namespace Tavrin::Lumex {

class CrossroadChecker {
 public:
  CrossroadChecker(std::string name, glm::vec3 position) : Name(std::move(name)), Position(position) {}

  std::string Name;
  glm::vec3 Position;
  // How many further spline ends or starts were merged into this crossroad.
  int Count = 0;
  // The splines that end here.
  std::vector<Spline*> Splines;

  // No train holds the crossroad, or this one does.
  bool HaveGreenLight(const Locomotive& train) const { return !holder || holder == &train; }
  bool IsThisTrainAssigned(const Locomotive& train) const { return holder == &train; }
  const Locomotive* Holder() const { return holder; }
  const std::deque<Locomotive*>& Waiting() const { return waiting; }

  // The train holds the crossroad when it is free; otherwise it joins the queue, once.
  void AssignTrain(Locomotive& train);
  // A holder hands the crossroad to the first train waiting; a waiting train leaves the queue.
  void UnAssignTrain(const Locomotive& train);

  float GetDistanceToCrossroad(glm::vec3 position) const { return glm::distance(position, Position); }
  bool IsTrainInDistance(glm::vec3 position, float distance) const {
    return GetDistanceToCrossroad(position) < distance;
  }

  // Once a frame: the holder that has left the crossroad at least ReleaseDistance behind it hands it on.
  void Update();

  static constexpr float ReleaseDistance = 10;

 private:
  void HandOn();

  Locomotive* holder = nullptr;
  std::deque<Locomotive*> waiting;
};

// The crossroads of one map's route manager and the rule by which its trains keep to them. Trains that leave the
// rails must be released, as a checker holds plain pointers to the trains it lets through.
class Crossroads {
 public:
  // Spline ends and starts closer than this are one point of the track.
  static constexpr float MergeDistance = 2;
  // A train heeds the crossroad at the end of its spline within this, and the one after within NextRange.
  static constexpr float Range = 20;
  static constexpr float NextRange = 30;

  explicit Crossroads(const RouteManager& routes);
  Crossroads(const Crossroads&) = delete;
  Crossroads& operator=(const Crossroads&) = delete;

  const std::vector<std::unique_ptr<CrossroadChecker>>& Checkers() const { return checkers; }

  // The crossroad at the end of a spline; null when it ends at none.
  CrossroadChecker* At(const Spline& spline) const;

  // The locomotive's side, run each frame while its engines are on; set as its line rule. True while a crossroad is
  // near, when the locomotive's own check for a train ahead stands aside.
  bool Rule(Locomotive& train) const;

  // Takes the train out of every crossroad's holder and queue, and lets it go.
  void Release(Locomotive& train);

  // The train stands behind another and cannot reach the crossroads before it: it lets go of those it holds or waits
  // for there, so that the train in front may cross, and asks again once it moves.
  void GiveUpAhead(const Locomotive& train);

  // Once a frame, after the trains have moved.
  void Update();

 private:
  std::vector<std::unique_ptr<CrossroadChecker>> checkers;
  std::map<const Spline*, CrossroadChecker*> ends;
};

// Holds a train short of a crossroad, or lets it go on.
void WaitOnCrossroad(Locomotive& train, bool wait);

}  // namespace Tavrin::Lumex
