/*
 * Turns a caught exception into a start issue, and reports it to analytics and the log.
 */
#include "widgets/events/start_issue.h"

#include "kernel/log/exception_text.h"

namespace Tavrin::Lumex {

namespace {

std::string MessageOf(const std::exception_ptr& failure) {
  try {
    // Rethrowing is how the exception's type and text are reached; the pointer must hold an
    // exception, as rethrowing a null one is undefined.
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "Unknown failure";
  }
}

}  // namespace

AppStartIssueEvent StartIssue(std::string state, std::string subState, const std::exception_ptr& failure) {
  return {std::move(state), std::move(subState), MessageOf(failure), ExceptionTrace(failure)};
}

void ReportTransitionInIssue(Kestro::IAnalyticsService* analytics, const Logger& logger, std::string_view state,
                             std::string_view message, const std::exception_ptr& failure) {
  // Without analytics the failure still reaches the log below.
  if (analytics) {
    analytics->Send(StartIssue(std::string(state), "OnTransitionIn", failure));
  }
  logger.Error(message, failure);
}

}  // namespace Tavrin::Lumex
