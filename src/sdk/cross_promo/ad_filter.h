// The installed-app filter: the cross-promotion ads must not promote a game that the player already has. It asks the
// package manager whether the promoted app can be launched.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

namespace Ombrel::CrossPromo {

struct AdFilterArgs {
  std::string bundleId;
  std::string numericId;
  std::string advertisingIdentifier;
  std::string idfv;
  std::string name;

  // Only the package name and the numeric id count.
  bool operator==(const AdFilterArgs& other) const {
    return bundleId == other.bundleId && numericId == other.numericId;
  }
};
BOOST_DESCRIBE_STRUCT(AdFilterArgs, (), (bundleId, numericId, advertisingIdentifier, idfv, name))

struct AdFilterArgsHash {
  std::size_t operator()(const AdFilterArgs& args) const;
};

class IAdFilter {
 public:
  virtual ~IAdFilter() = default;

  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual bool CanShowAd(const AdFilterArgs& args) = 0;
  virtual std::string GetIosSchema(const AdFilterArgs& args) = 0;
  // True when the app may be promoted.
  virtual bool IsTargetAppNotInstalled(const AdFilterArgs& args) = 0;
  virtual void AddToFilter(const AdFilterArgs& args) = 0;
};

class AdFilterAndroid final : public IAdFilter {
 public:
  void Initialize() override {}
  void Deinitialize() override {}
  // The service asks IsTargetAppNotInstalled instead.
  bool CanShowAd(const AdFilterArgs&) override { return false; }
  std::string GetIosSchema(const AdFilterArgs&) override { return {}; }
  bool IsTargetAppNotInstalled(const AdFilterArgs& args) override;
  void AddToFilter(const AdFilterArgs& args) override;

 private:
  // Apps to treat as installed even when the package manager does not find them.
  std::vector<AdFilterArgs> additionalFilter;
};

struct AdFilterType {
  std::string Name;
  std::function<std::unique_ptr<IAdFilter>()> Create;
};

// The concrete filters of this build, in the order the service looks at them.
const std::vector<AdFilterType>& AdFilterTypes();

}  // namespace Ombrel::CrossPromo
