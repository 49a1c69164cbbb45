#include "kernel/async/runtime_dispatcher.h"

namespace Tavrin {

void RuntimeDispatcher::Update() {
  for (const auto& dispatcher : dispatchers) {
    dispatcher->Dispatch();
  }
}

void RuntimeDispatcher::OnDestroy() {
  SceneSingleton::OnDestroy();
  for (const auto& dispatcher : std::exchange(dispatchers, {})) {
    dispatcher->Shutdown();
  }
}

}  // namespace Tavrin
