// The start-up's report of a failed step made from the failure itself: its message, and its trace as the kernel tells
// it. The game's own failures carry the stack they were raised on; those of the standard library keep none, so they
// give their kind alone.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "framework/services/log_manager.h"
#include "sdk/analytics/analytics_service.h"
#include "widgets/events/start_events.h"

namespace Tavrin::Lumex {

AppStartIssueEvent StartIssue(std::string state, std::string subState, const std::exception_ptr& failure);

// A start-up screen whose coming in failed: the failure goes out as the screen's start issue, when analytics runs, and
// into the screen's log.
void ReportTransitionInIssue(Kestro::IAnalyticsService* analytics, const Logger& logger, std::string_view state,
                             std::string_view message, const std::exception_ptr& failure);

}  // namespace Tavrin::Lumex
