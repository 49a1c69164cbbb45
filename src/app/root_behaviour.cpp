#include "app/root_behaviour.h"

#include "engine/scene/frame_loop.h"
#include "platform/preferences.h"

namespace Tavrin::Lumex {

RootBehaviour::RootBehaviour(RootSettings settings)
    : settings(settings), root(std::make_unique<Root>(CommonLocator::Global(), std::move(settings), mainThread)) {
  if (this->settings.RunSoon) {
    mainThread.SetWake([runSoon = this->settings.RunSoon, queue = &mainThread, stands = std::weak_ptr(awake)] {
      runSoon([queue, stands] {
        if (stands.lock()) {
          queue->MainThreadUpdate();
        }
      });
    });
  }
}

RootBehaviour::~RootBehaviour() {
  // The root's server may still answer as it stops; the queue then waits for a frame that never comes.
  mainThread.SetWake({});
  awake.reset();
}

bool RootBehaviour::Started() const {
  return start && start->IsDone();
}

void RootBehaviour::Awake() {
  start.emplace(root->Start());
}

void RootBehaviour::Update() {
  mainThread.MainThreadUpdate();
  root->Quality().Update(Time().UnscaledDeltaTime);
  // The APIs' pauses are game time, which stands while the time scale is 0.
  root->OnFrame(TimeSpan::FromSeconds(Time().DeltaTime));
}

void RootBehaviour::OnPause(bool paused) {
  root->OnPause(paused);
  if (auto* audio = root->Audio()) {
    audio->OnPause(paused);
  }
  if (GameNotifications* notifications = root->Notifications()) {
    notifications->OnPause(paused);
  }
  if (paused) {
    settings.Preferences.Save();
  }
}

void RootBehaviour::OnQuit() {
  root->OnQuit();
  if (auto* audio = root->Audio()) {
    audio->SaveAudio();
  }
}

void RootBehaviour::OnDestroy() {
  root->OnEnd();
}

void EndGame(FrameLoop& loop) {
  loop.Quit();
  for (auto* root : loop.FindAll<RootBehaviour>(Inactive::Include)) {
    root->Object().Destroy();
  }
  loop.DestroyPending();
}

}  // namespace Tavrin::Lumex
