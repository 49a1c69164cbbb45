// The core log's form of the analytics events that have none of their own.
#pragma once

#include <optional>

#include "sdk/analytics/analytics_service.h"
#include "widgets/performance_logger.h"

namespace Tavrin::Lumex {

// None, with a warning, for an event that has no translation; the start-up event carries the time since the start.
std::optional<Kestro::InternalAnalyticsEvent> TranslateAnalyticsEvent(const Kestro::AAnalyticsEvent& event,
                                                                      const PerformanceLogger& performance);

}  // namespace Tavrin::Lumex
