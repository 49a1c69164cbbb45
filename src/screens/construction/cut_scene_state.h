// The cut scene of a building site's completed stage, played on the map: the site's own camera goes round it, and at
// the timeline's marker the new stage shows with its puff. When the timeline stops the screen goes back to the
// building site's screen, which shows the stage's reward. The map's pins are hidden and its taps off while it plays.
#pragma once

#include <boost/describe.hpp>

#include "engine/animation/timeline.h"
#include "screens/construction/construction_state.h"

namespace Tavrin::Lumex {

struct CutSceneFinishedEvent {};

class CutSceneView : public GameView {};
BOOST_DESCRIBE_STRUCT(CutSceneView, (), ())

// Turns a timeline's markers into stages shown: a marker names the key of the stage component to show.
class IncreaseStageSignalReceiver {
 public:
  explicit IncreaseStageSignalReceiver(IStageComponentLocator* stages) : stages(stages) {}
  void OnNotify(const TimelineMarker& marker) const;

 private:
  IStageComponentLocator* stages;
};

class CutSceneViewController final : public ViewController<CutSceneView> {
 public:
  explicit CutSceneViewController(IDestinationWorld* world) : world(world) {}
  ~CutSceneViewController() override { EndLifetime(); }

  // Binds the timeline's camera tracks to the site's camera and its markers to the receiver, and starts it; the
  // screen's bus hears CutSceneFinishedEvent when it stops.
  void RunTimeline(Timeline& timeline, SpawnInfo site, const IncreaseStageSignalReceiver& receiver);
  void OnTimerTick() override {}

 protected:
  std::string OnGetViewKey() const override { return "CutSceneView"; }
  Task<> OnTransitionIn(TransitionInfoPtr /*info*/) override { co_return; }
  Task<> OnTransitionOut(TransitionInfoPtr /*info*/) override {
    marked.Reset();
    stopped.Reset();
    co_return;
  }

 private:
  IDestinationWorld* world;
  Subscription marked;
  Subscription stopped;
};

class CutSceneState final : public Displayable {
 public:
  // How far the camera goes round the site over the scene.
  static constexpr float CircleDegrees = 50;

  CutSceneState(ViewVortexManager& manager, DeliveryScreenServices services);
  ~CutSceneState() override;

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  void OnFinished(const CutSceneFinishedEvent& /*event*/) { SwitchToPreviousCheckpoint(); }
  CutSceneViewController& View() const { return static_cast<CutSceneViewController&>(Controller()); }

  DeliveryScreenServices services;
  IncreaseStageSignalReceiver receiver;
};

}  // namespace Tavrin::Lumex
