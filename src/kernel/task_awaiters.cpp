/*
 * Settles where continuations run: a request for Main becomes Whatever on the web outside the
 * editor, and every other request passes unchanged.
 */
#include "kernel/task_awaiters.h"

#include "kernel/application_manager.h"
#include "kernel/instance_provider.h"

namespace Tavrin {

ContinueOn EffectiveContinueOn(ContinueOn on) {
  if (on == ContinueOn::Main && ApplicationManager::IsWeb() && !ApplicationManager::IsEditor()) {
    return ContinueOn::Whatever;
  }
  return on;
}

std::shared_ptr<IDispatcher> MainDispatcher() {
  return InstanceProvider::TryGet<IDispatcher>();
}

}  // namespace Tavrin
