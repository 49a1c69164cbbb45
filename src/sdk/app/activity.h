// The activity marks that the application is busy with something the player must wait for. Entering is counted:
// nested users raise the count, and only the last exit ends the activity. This program has no state machine and no
// activity window, so entering and leaving finish at once, with their log lines.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sdk/app/config.h"
#include "sdk/core/core_service.h"
#include "sdk/core/exceptions.h"

namespace Ombrel {

struct ActivityConfig final : ConfigNodeOf<ActivityConfig> {
  static constexpr std::string_view ConfigKey = "activityConfig";
  static constexpr std::string_view DefaultNodeFileName = "Activity Config Node";

  std::string activityStateKey;
};
BOOST_DESCRIBE_STRUCT(ActivityConfig, (), (activityStateKey))

class IActivityService : public virtual ICoreService {
 public:
  using Callback = std::function<void(bool)>;

  virtual bool IsEntered() const = 0;
  // The callback learns whether the activity was entered.
  virtual void Enter(bool withTransition = true, Callback callback = nullptr) = 0;
  // The callback learns the result of the final exit.
  virtual void Exit(bool withTransition = true, Callback callback = nullptr) = 0;
};

class ActivityService final : public AsyncCoreService, public IActivityService {
 public:
  bool IsEntered() const override { return entered.IsLocked(); }
  void Enter(bool withTransition = true, Callback callback = nullptr) override;
  void Exit(bool withTransition = true, Callback callback = nullptr) override;

 protected:
  void OnInitialize(std::function<void(bool)> done) override;
  void OnDeinitialize(std::function<void()> done) override;

 private:
  void FinishEntering(bool result);
  void CallExitCallbacks(bool result);

  std::shared_ptr<ActivityConfig> config;
  Semaphore entered;
  bool isEntering = false;
  bool enterWithTransition = true;
  bool lastExitStateWithTransition = true;
  std::vector<Callback> enterCallback;
  std::vector<Callback> exitCallback;
};

}  // namespace Ombrel
