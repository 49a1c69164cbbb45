/*
 * Hands the analytics test service to the server parts on construction.
 */
#include "server/analytics/analytics_wiring.h"

namespace Tavrin::Lumex {

AnalyticsWiring::AnalyticsWiring(ServerParts& parts) {
  parts.Serve(Service);
}

}  // namespace Tavrin::Lumex
