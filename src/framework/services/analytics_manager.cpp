#include "framework/services/analytics_manager.h"

#include "base/report.h"

namespace Tavrin {

std::optional<AnalyticsConfiguration> AnalyticsProfileFactory::GetConfiguration() const {
  const AnalyticsProfileSetup& setup = PickProfile(profiles, serverType);
  if (!setup.AnalyticsProfile) {
    ReportError("Error obtaining analytics profile!");
    return std::nullopt;
  }
  return AnalyticsConfiguration{.Dataset = setup.AnalyticsProfile->Dataset,
                                .ServerRootUrl = setup.AnalyticsProfile->ServerUrl};
}

AnalyticsManager::AnalyticsManager(CommonLocator& locator, const IAnalyticsProfileFactory& factory,
                                   AnalyticsCollectorEnvironment environment, const IClock& clock)
    : locator(locator), analyticsProfileFactory(factory), environment(std::move(environment)), clock(clock) {}

Task<> AnalyticsManager::Initialize() {
  // Without a profile no collector is built: there is no address to post to and no data set to file under.
  if (const auto configuration = analyticsProfileFactory.GetConfiguration()) {
    service = AnalyticsServiceFactory::Create(*configuration, environment, clock);
    locator.TryRegister<Kestro::IAnalyticsService>([this] { return service; });
  }
  return CompletedTask();
}

}  // namespace Tavrin
