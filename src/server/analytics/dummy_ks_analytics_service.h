// The game server's end of the tester's analytics check. It stores nothing: the test event comes back with its value,
// the vendor's user id is taken and dropped, and the throwing action fails with the message it was sent.
#pragma once

#include "framework/protocol/service.h"
#include "model/analytics/ks_analytics_messages.h"
#include "server/session/session.h"

namespace Tavrin::Lumex {

class DummyKsAnalyticsService final : public AService<Session, KsAnalyticsActions::ServiceId> {
 public:
  DummyKsAnalyticsService();

  SendServerSideTestEventResult SendServerSideTestEvent(Session& session,
                                                        const SendServerSideTestEventRequest& request);
  Result UpdateDevToDevId(Session& session, const UpdateDevToDevIdRequest& request);
  Result ThrowServerSideException(Session& session, const ThrowServerSideExceptionRequest& request);
};

}  // namespace Tavrin::Lumex
