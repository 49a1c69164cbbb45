/*
 * Counts how often the activity has been entered and reports to the callers' callbacks, with no
 * window of its own to show or hide. The first Enter completes at once and later ones only raise
 * the count. Each Exit lowers it, and the callbacks of the exits wait until it reaches zero: after
 * two Enters the first Exit reports nothing, and the second calls both exit callbacks with true.
 */
#include "sdk/app/activity.h"

#include "sdk/core/core.h"
#include "sdk/core/log.h"

namespace Ombrel {

namespace {

// As the library's logs have always written flags.
const char* Flag(bool value) {
  return value ? "True" : "False";
}

}  // namespace

void ActivityService::OnInitialize(std::function<void(bool)> done) {
  const auto loaded = Core::Config();
  config = loaded ? loaded->GetConfigNode<ActivityConfig>() : nullptr;
  if (!config) {
    // Default settings stand in for missing ones, because Exit reads config without checking it.
    config = std::make_shared<ActivityConfig>();
  }
  done(true);
}

void ActivityService::OnDeinitialize(std::function<void()> done) {
  done();
}

void ActivityService::Enter(bool withTransition, Callback callback) {
  Log::Info("Activity Enter");
  enterWithTransition = withTransition;
  // Has to be read before Raise, after which the activity counts as entered for every caller.
  const bool first = !entered.IsLocked();
  entered.Raise();
  if (first) {
    isEntering = true;
    enterCallback.push_back(std::move(callback));
    // Without an activity window there is nothing to show.
    Log::Info("Activity cannot show ActivityWindow. Reporting successful show anyways.");
    FinishEntering(true);
    return;
  }
  Log::InfoFormat("Activity was already entered. Raising entered state to '{0}'", entered.Value());
  if (isEntering) {
    enterCallback.push_back(std::move(callback));
  } else if (callback) {
    callback(true);
  }
}

void ActivityService::Exit(bool withTransition, Callback callback) {
  Log::Info("Activity Exit");
  // Stored before the check, so an Exit without an Enter also gets its answer, which is false.
  exitCallback.push_back(std::move(callback));
  if (!entered.IsLocked()) {
    CallExitCallbacks(false);
    Log::ErrorFormat("Trying to exit Activity when it was not entered.\n {0}",
                     "Semaphore exception: Value is 0 when trying to release");
    return;
  }
  entered.Release();
  if (entered.IsLocked()) {
    Log::InfoFormat("Activity entered state released. Current entered state is '{0}'", entered.Value());
    return;
  }
  lastExitStateWithTransition = withTransition;
  Log::Info("Activity cannot hide ActivityWindow. Reporting successful hide anyways.");
  Log::InfoFormat("Hide Activity Window Success. Leaving ActivityState '{0}'", config->activityStateKey);
  CallExitCallbacks(true);
}

void ActivityService::FinishEntering(bool result) {
  Log::InfoFormat("Activity finish entering with result '{0}'", Flag(result));
  isEntering = false;
  // The list is emptied before the callbacks run, so one that calls Enter or Exit again cannot
  // change the list being walked. Empty callbacks are stored too and skipped here.
  for (const auto& callback : std::exchange(enterCallback, {})) {
    if (callback) {
      callback(result);
    }
  }
}

void ActivityService::CallExitCallbacks(bool result) {
  Log::InfoFormat("Activity call exit callback with result '{0}'", Flag(result));
  for (const auto& callback : std::exchange(exitCallback, {})) {
    if (callback) {
      callback(result);
    }
  }
}

}  // namespace Ombrel
