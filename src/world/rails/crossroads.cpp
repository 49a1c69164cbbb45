/*
 * Builds a map's crossroads from the points where its splines end and start, then lets one train
 * at a time through each. Rule runs for each train: it looks up the crossroads at the ends of the
 * train's current and next spline, takes or queues for them, and sets the train's throttle and
 * brake to match. Rule, Update, Release and GiveUpAhead all work on the same holder and queue kept
 * in each checker. A train that gets a crossroad from the queue is not told so; it finds the green
 * light the next time Rule runs for it.
 */
#include "world/rails/crossroads.h"

#include <algorithm>

namespace Tavrin::Lumex {
namespace {

// A vector too short to have a direction gives zero, so its dot product with anything is 0: a
// train standing right on a crossroad counts as before it in Rule and as not yet past it in
// Update.
glm::vec3 NormalisedOrZero(glm::vec3 vector) {
  const float length = glm::length(vector);
  return length < 0.00001f ? glm::vec3(0) : vector / length;
}

}  // namespace

void CrossroadChecker::AssignTrain(Locomotive& train) {
  if (!holder) {
    holder = &train;
  } else if (holder != &train && std::ranges::find(waiting, &train) == waiting.end()) {
    waiting.push_back(&train);
  }
}

void CrossroadChecker::UnAssignTrain(const Locomotive& train) {
  if (holder == &train) {
    HandOn();
  }
  std::erase(waiting, &train);
}

void CrossroadChecker::HandOn() {
  holder = nullptr;
  if (!waiting.empty()) {
    holder = waiting.front();
    waiting.pop_front();
  }
}

void CrossroadChecker::Update() {
  if (!holder) {
    return;
  }
  const Pose placement = holder->Placement();
  const glm::vec3 towards = NormalisedOrZero(Position - placement.Position);
  const glm::vec3 forward = NormalisedOrZero(placement.Forward());
  // Both tests are needed: distance alone would also release a holder still 15 units short of the
  // crossroad, and direction alone one that is just 3 units past it.
  if (glm::dot(towards, forward) < 0 && GetDistanceToCrossroad(placement.Position) >= ReleaseDistance) {
    HandOn();
  }
}

Crossroads::Crossroads(const RouteManager& routes) {
  // A spline that several routes share is one piece of track and meets the others once.
  std::vector<Spline*> splines;
  for (Spline* spline : routes.AllSplines()) {
    // A repeat would merge with itself: a spline listed three times would bring Count to 2 at its
    // own end and make a crossroad of a plain joint.
    if (spline && std::ranges::find(splines, spline) == splines.end()) {
      splines.push_back(spline);
    }
  }
  std::vector<CrossroadChecker*> known;
  const auto nearby = [&](glm::vec3 point) -> CrossroadChecker* {
    const auto found = std::ranges::find_if(
        known, [&](const CrossroadChecker* checker) { return checker->IsTrainInDistance(point, MergeDistance); });
    return found == known.end() ? nullptr : *found;
  };

  std::vector<std::unique_ptr<CrossroadChecker>> endCheckers;
  // Ends go before starts, so a start near an end finds that end's checker first and adds to its
  // Count.
  for (Spline* spline : splines) {
    if (CrossroadChecker* merged = nearby(spline->End())) {
      merged->Splines.push_back(spline);
      ++merged->Count;
      continue;
    }
    auto checker = std::make_unique<CrossroadChecker>(spline->Name() + "_CrossroadCheckerEnd", spline->End());
    checker->Splines.push_back(spline);
    known.push_back(checker.get());
    endCheckers.push_back(std::move(checker));
  }
  std::vector<std::unique_ptr<CrossroadChecker>> startCheckers;
  for (Spline* spline : splines) {
    if (CrossroadChecker* merged = nearby(spline->Start())) {
      ++merged->Count;
      continue;
    }
    // Points where only starts meet are dropped with this list, as no spline leads a train up to
    // them.
    startCheckers.push_back(
        std::make_unique<CrossroadChecker>(spline->Name() + "_CrossroadCheckerStart", spline->Start()));
    known.push_back(startCheckers.back().get());
  }

  for (auto& checker : endCheckers) {
    // Count leaves out the point that made the checker, so 2 means three points: two ends and one
    // start are kept, while one end and one start, a plain joint, are not.
    if (checker->Count < 2) {
      continue;
    }
    for (const Spline* spline : checker->Splines) {
      // Taken before the move below, which leaves this pointer null; the checker itself stays at
      // its address.
      ends[spline] = checker.get();
    }
    checkers.push_back(std::move(checker));
  }
}

CrossroadChecker* Crossroads::At(const Spline& spline) const {
  const auto found = ends.find(&spline);
  return found == ends.end() ? nullptr : found->second;
}

bool Crossroads::Rule(Locomotive& train) const {
  const glm::vec3 position = train.Placement().Position;
  const Spline* current = train.CurrentSpline();
  const Spline* next = train.NextSpline();
  // A crossroad counts only before the train: a destination's loop ends at the points it leaves from, which are
  // near, but behind a train that has just come through them.
  const glm::vec3 forward = NormalisedOrZero(train.Placement().Forward());
  const auto ahead = [&](const CrossroadChecker* checker) {
    return checker != nullptr && glm::dot(NormalisedOrZero(checker->Position - position), forward) >= 0;
  };
  CrossroadChecker* closest = current ? At(*current) : nullptr;
  CrossroadChecker* after = next ? At(*next) : nullptr;
  if (!ahead(closest)) {
    closest = nullptr;
  }
  if (!ahead(after)) {
    after = nullptr;
  }
  if (!closest || !closest->IsTrainInDistance(position, Range)) {
    // No crossroad near: a train that was held short of one it has since run past goes on.
    WaitOnCrossroad(train, false);
    return false;
  }

  // Queues the train and brakes it the harder the nearer it is to the crossroad it may not cross.
  const auto stopBefore = [&](CrossroadChecker& crossroad, float range) {
    crossroad.AssignTrain(train);
    const float ratio = crossroad.GetDistanceToCrossroad(position) / range;
    // Braking runs from 20 at the edge of the range to 150 at the crossroad: 10 units away with a
    // range of 20 gives a ratio of 0.5 and 150 - 65 = 85.
    train.BrakingDeceleration = ratio < 0 ? 150 : 150 - 130 * std::min(ratio, 1.0f);
    WaitOnCrossroad(train, true);
  };
  if (!closest->HaveGreenLight(train)) {
    stopBefore(*closest, Range);
    // Leaving here keeps a train that is still waiting for the closest crossroad from taking the
    // one after it.
    return true;
  }
  if (!closest->IsThisTrainAssigned(train)) {
    closest->AssignTrain(train);
  }
  if (after && after != closest && after->IsTrainInDistance(position, NextRange)) {
    if (!after->HaveGreenLight(train)) {
      // The train keeps the closest crossroad while it queues for this one.
      stopBefore(*after, NextRange);
      return true;
    }
    if (!after->IsThisTrainAssigned(train)) {
      after->AssignTrain(train);
    }
  }
  WaitOnCrossroad(train, false);
  return true;
}

void Crossroads::Release(Locomotive& train) {
  for (const auto& checker : checkers) {
    checker->UnAssignTrain(train);
  }
  WaitOnCrossroad(train, false);
}

void Crossroads::GiveUpAhead(const Locomotive& train) {
  const Pose placement = train.Placement();
  const glm::vec3 forward = NormalisedOrZero(placement.Forward());
  // Measured from the nose, so a crossroad already under the train stays held: with a length of 12
  // the nose is 6 ahead of the position, a crossroad 5 ahead is kept and one 8 ahead is given up.
  const glm::vec3 front = placement.Position + forward * (train.Length() / 2);
  for (const auto& checker : checkers) {
    if (glm::dot(checker->Position - front, forward) > 0) {
      checker->UnAssignTrain(train);
    }
  }
}

void Crossroads::Update() {
  for (const auto& checker : checkers) {
    checker->Update();
  }
}

void WaitOnCrossroad(Locomotive& train, bool wait) {
  train.Acceleration = wait ? 0.0f : 1.0f;
  train.Brake = wait ? 1.0f : 0.0f;
}

}  // namespace Tavrin::Lumex
