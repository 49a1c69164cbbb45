// Whether the device may reach the internet now, as the platform reports it. A desktop always says it may.
#pragma once

namespace Tavrin {

class INetworkReachability {
 public:
  virtual ~INetworkReachability() = default;

  virtual bool IsNetworkNotReachable() const = 0;
};

class DesktopNetworkReachability final : public INetworkReachability {
 public:
  bool IsNetworkNotReachable() const override { return false; }
};

}  // namespace Tavrin
