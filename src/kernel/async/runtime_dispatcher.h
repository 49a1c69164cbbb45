// Drains the dispatchers once a frame, on the main thread. It is the scene singleton that a game's frame loop carries,
// so that work queued for the main thread runs in the frame after it was queued.
#pragma once

#include <memory>
#include <vector>

#include "kernel/app/scene_singleton.h"
#include "kernel/async/dispatcher.h"

namespace Tavrin {

class RuntimeDispatcher final : public SceneSingleton<RuntimeDispatcher> {
 public:
  void Add(std::shared_ptr<Dispatcher> dispatcher) { dispatchers.push_back(std::move(dispatcher)); }

 protected:
  void Update() override;
  // Nothing is dispatched any more: callers still waiting for the main thread are let go.
  void OnDestroy() override;

 private:
  std::vector<std::shared_ptr<Dispatcher>> dispatchers;
};

}  // namespace Tavrin
