// What ties the scene root to the frame loop: it starts the root when its object wakes, drains the main-thread queue
// and gives the root its frame every update, and tells it of pauses, the quit and the end of the program. A pause also
// saves the preferences, as a paused game may be closed without warning.
#pragma once

#include <memory>
#include <optional>

#include "app/game_behaviours.h"
#include "app/root.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/behaviour_types.h"

namespace Tavrin::Lumex {

class RootBehaviour final : public Behaviour {
 public:
  explicit RootBehaviour(RootSettings settings);
  ~RootBehaviour() override;

  Root& GameRoot() { return *root; }
  DispatcherThreading& MainThread() { return mainThread; }
  // Done once the start-up has run all its phases.
  bool Started() const;

 protected:
  void Awake() override;
  void Update() override;
  void OnPause(bool paused) override;
  void OnQuit() override;
  // The root goes only with the program.
  void OnDestroy() override;

 private:
  RootSettings settings;
  DispatcherThreading mainThread;
  // Stands while the queue may be run: work that the wake asked for and that comes after the behaviour is dropped.
  std::shared_ptr<bool> awake = std::make_shared<bool>(true);
  std::unique_ptr<Root> root;
  std::optional<Task<>> start;
};

// Ends the game that the loop runs: the loop quits, and every root goes while the window, the clock and the platform's
// services it was given still stand. Whoever made them calls this before letting any of them go, since closing the
// window pauses the game, and a paused game schedules its notifications and saves through them.
void EndGame(FrameLoop& loop);

}  // namespace Tavrin::Lumex
