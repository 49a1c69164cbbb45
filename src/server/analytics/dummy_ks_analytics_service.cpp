/*
 * The constructor binds each test action to its handler. The handlers neither read the session nor
 * keep state, so one call has no effect on the next.
 */
#include "server/analytics/dummy_ks_analytics_service.h"

#include <stdexcept>

namespace Tavrin::Lumex {

DummyKsAnalyticsService::DummyKsAnalyticsService() {
  Register(KsAnalyticsActions::SendServerSideTestEvent, &DummyKsAnalyticsService::SendServerSideTestEvent);
  Register(KsAnalyticsActions::UpdateDevToDevId, &DummyKsAnalyticsService::UpdateDevToDevId);
  Register(KsAnalyticsActions::ThrowServerSideException, &DummyKsAnalyticsService::ThrowServerSideException);
}

SendServerSideTestEventResult DummyKsAnalyticsService::SendServerSideTestEvent(
    Session&, const SendServerSideTestEventRequest& request) {
  SendServerSideTestEventResult result;
  result.Value = request.Value;
  return result;
}

// An empty result means success.
Result DummyKsAnalyticsService::UpdateDevToDevId(Session&, const UpdateDevToDevIdRequest&) {
  return {};
}

// The message leaves as an exception, not as a returned error, so this handler never produces a
// `Result`.
Result DummyKsAnalyticsService::ThrowServerSideException(Session&, const ThrowServerSideExceptionRequest& request) {
  throw std::runtime_error(request.Message);
}

}  // namespace Tavrin::Lumex
