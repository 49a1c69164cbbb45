#include "kernel/async/task_awaiters.h"

#include "kernel/app/application_manager.h"
#include "kernel/registry/instance_provider.h"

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
