// The social network's side of the library: the business logic tells it of purchases, clicks and revenue
// milestones. Events that come before its SDK has started wait, in order, and go out once it has.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/async/event.h"
#include "platform/services/facebook_platform.h"
#include "sdk/core/core_service.h"

namespace Ombrel {

class IFacebookService : public virtual ICoreService {
 public:
  Tavrin::Event<> SdkInitialized;

  virtual bool IsSdkInitialized() const = 0;
  virtual void LogEvent(std::string_view name) = 0;
};

class FacebookService final : public CoreService, public IFacebookService {
 public:
  static constexpr std::string_view ClassName = "Ombrel.Facebook.FacebookService";

  explicit FacebookService(Tavrin::IFacebookPlatform& platform) : platform(platform) {}

  std::string ServiceTypeName() const override { return std::string(ClassName); }
  bool IsSdkInitialized() const override { return sdkInitialized; }
  void LogEvent(std::string_view name) override;

 protected:
  void OnInitialize() override;

 private:
  void OnSdkInitialized();

  Tavrin::IFacebookPlatform& platform;
  bool sdkInitialized = false;
  std::vector<std::string> queuedEvents;
};

}  // namespace Ombrel
