/*
 * Walks the managers in one fixed order for start-up, frames, quitting and the end, with the API
 * loop beside them.
 */
#include "framework/host/scene_root.h"

namespace Tavrin {

Task<> ARoot::Start() {
  canRegisterDependency = true;
  co_await PreInitialize();
  for (ASceneObjectManager* manager : managers) {
    co_await manager->Initialize();
  }
  canRegisterApi = true;
  co_await RegisterApis();
  canRegisterApi = false;
  co_await InitializePlatformServices();
  co_await PostInitialize();
  canRegisterDependency = false;
  started = true;
}

Task<> ARoot::PostInitialize() {
  for (ASceneObjectManager* manager : managers) {
    co_await manager->PostInitialize();
  }
}

void ARoot::OnFrame(TimeSpan elapsed) {
  for (ASceneObjectManager* manager : managers) {
    manager->Frame();
  }
  // Frames may come while Start is still waiting. A manager updates once its own
  // post-initialisation is done, but the APIs wait for the whole start-up.
  if (started) {
    apiLoop.OnFrame(elapsed);
  }
}

void ARoot::OnQuit() {
  apiLoop.OnQuit();
  for (ASceneObjectManager* manager : managers) {
    manager->OnQuit();
  }
}

void ARoot::OnEnd() {
  for (ASceneObjectManager* manager : managers) {
    manager->OnEnd();
  }
}

}  // namespace Tavrin
