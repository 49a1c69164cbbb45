// Which collector the studio's analytics posts to: one profile per server type, a setting of the build shipped in
// content/config/analytics_profiles.json. The manager builds the collector's service when the scene starts; that
// starts its retention timer, and the service takes the analytics slot only where nothing holds it yet.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "framework/host/common_locator.h"
#include "framework/host/scene_root.h"
#include "framework/host/server_profiles.h"
#include "framework/services/analytics_collector.h"

namespace Tavrin {

struct AnalyticsProfile {
  // Blank for none: nothing is posted.
  std::string ServerUrl;
  std::string Dataset;
};
BOOST_DESCRIBE_STRUCT(AnalyticsProfile, (), (ServerUrl, Dataset))

struct AnalyticsProfileSetup {
  std::string EnvironmentId;
  std::optional<Tavrin::AnalyticsProfile> AnalyticsProfile;
};
BOOST_DESCRIBE_STRUCT(AnalyticsProfileSetup, (), (EnvironmentId, AnalyticsProfile))

using AnalyticsProfiles = ProfilesOf<AnalyticsProfileSetup>;
BOOST_DESCRIBE_STRUCT(AnalyticsProfiles, (),
                      (offlineProfile, localServerProfile, developmentProfile, stagingProfile, preproductionProfile,
                       productionProfile))

class IAnalyticsProfileFactory {
 public:
  virtual ~IAnalyticsProfileFactory() = default;

  // None, with an error logged, when the current server type has no profile.
  virtual std::optional<AnalyticsConfiguration> GetConfiguration() const = 0;
};

class AnalyticsProfileFactory final : public IAnalyticsProfileFactory {
 public:
  AnalyticsProfileFactory(AnalyticsProfiles profiles, std::string serverType)
      : profiles(std::move(profiles)), serverType(std::move(serverType)) {}

  std::optional<AnalyticsConfiguration> GetConfiguration() const override;

 private:
  AnalyticsProfiles profiles;
  std::string serverType;
};

class AnalyticsManager final : public ASceneObjectManager {
 public:
  AnalyticsManager(CommonLocator& locator, const IAnalyticsProfileFactory& analyticsProfileFactory,
                   AnalyticsCollectorEnvironment environment, const IClock& clock);

  Task<> Initialize() override;

  // The collector's service, registered or not; none before Initialize, or without a profile.
  const std::shared_ptr<Kestro::IAnalyticsService>& Service() const { return service; }

 private:
  CommonLocator& locator;
  const IAnalyticsProfileFactory& analyticsProfileFactory;
  AnalyticsCollectorEnvironment environment;
  const IClock& clock;
  std::shared_ptr<Kestro::IAnalyticsService> service;
};

}  // namespace Tavrin
