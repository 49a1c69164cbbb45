#include "app/root_behaviour.h"

#include "app/screen_registry.h"
#include "engine/scene/frame_loop.h"
#include "platform/preferences.h"
#include "screens/main_map/main_state.h"
#include "screens/mine/mine_screen.h"
#include "widgets/widget_types.h"
#include "world/pins/pin_types.h"

namespace Tavrin::Lumex {

RootBehaviour::RootBehaviour(RootSettings settings)
    : settings(settings), root(std::make_unique<Root>(CommonLocator::Global(), std::move(settings), mainThread)) {}

RootBehaviour::~RootBehaviour() = default;

bool RootBehaviour::Started() const {
  return start && start->IsDone();
}

void RootBehaviour::Awake() {
  start.emplace(root->Start());
}

void RootBehaviour::Update() {
  mainThread.MainThreadUpdate();
  root->Quality().Update(Time().UnscaledDeltaTime);
  root->OnFrame(TimeSpan::FromSeconds(Time().UnscaledDeltaTime));
}

void RootBehaviour::OnPause(bool paused) {
  root->OnPause(paused);
  if (auto* audio = root->Audio()) {
    audio->OnPause(paused);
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

BehaviourTypes GameBehaviours() {
  BehaviourTypes types;
  AddInterfaceBehaviours(types);
  AddPinBehaviours(types);
  AddMainMapBehaviours(types);
  AddMineScreenBehaviours(types);
  AddScreenBehaviours(types);
  return types;
}

}  // namespace Tavrin::Lumex
