/*
 * Starts the platform's SDK and uses sdkInitialized, set on the main thread, to choose between
 * queuing an event and sending it; a repeated completion is ignored.
 */
#include "sdk/analytics/facebook.h"

#include "sdk/core/threads.h"

namespace Ombrel {

void FacebookService::OnInitialize() {
  if (sdkInitialized) {
    return;
  }
  platform.Initialize([this] { ThreadUtility::ExecuteOnMainThread([this] { OnSdkInitialized(); }); });
}

void FacebookService::OnSdkInitialized() {
  if (sdkInitialized) {
    return;
  }
  sdkInitialized = true;
  // Waiting events leave before SdkInitialized is raised, so whatever its listeners log comes
  // after them.
  for (const std::string& name : std::exchange(queuedEvents, {})) {
    platform.LogEvent(name);
  }
  SdkInitialized.Raise();
}

void FacebookService::LogEvent(std::string_view name) {
  if (!sdkInitialized) {
    queuedEvents.emplace_back(name);
    return;
  }
  platform.LogEvent(name);
}

}  // namespace Ombrel
