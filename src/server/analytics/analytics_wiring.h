// The tester's analytics check: a service that answers and stores nothing.
#pragma once

#include "server/analytics/dummy_ks_analytics_service.h"
#include "server/host/server_parts.h"

namespace Tavrin::Lumex {

struct AnalyticsWiring {
  explicit AnalyticsWiring(ServerParts& parts);

  DummyKsAnalyticsService Service;
};

}  // namespace Tavrin::Lumex
