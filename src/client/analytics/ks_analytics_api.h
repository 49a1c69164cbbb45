// The client end of the tester's analytics check: the debug screen's test event and server exception, and the
// vendor's user id, each sent once to the game server and answered as it came. The analytics service reaches it
// through its server calls, which send and drop the answer.
#pragma once

#include <cstdint>
#include <string>

#include "base/async/task.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "model/analytics/ks_analytics_messages.h"
#include "sdk/analytics/analytics_service.h"

namespace Tavrin::Lumex {

class KsAnalyticsServiceFacade final : public FeatureFacade<KsAnalyticsActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

class KsAnalyticsApi final : public AApi<KsAnalyticsServiceFacade> {
 public:
  explicit KsAnalyticsApi(ClientServices services) : AApi(std::move(services)), serverCalls(*this) {}

  Task<SendServerSideTestEventResult> SendServerSideTestEvent(bool value) {
    return serviceFacade.Ask(KsAnalyticsActions::SendServerSideTestEvent, {value});
  }
  Task<Result> UpdateDevToDevId(std::int64_t id) {
    return serviceFacade.Ask(KsAnalyticsActions::UpdateDevToDevId, {id});
  }
  Task<Result> ThrowServerSideException(std::string message) {
    return serviceFacade.Ask(KsAnalyticsActions::ThrowServerSideException, {std::move(std::move(message))});
  }

  // What the analytics service calls; the answers are dropped.
  Kestro::IServerAnalyticsCalls& ServerCalls() { return serverCalls; }

 private:
  class Calls final : public Kestro::IServerAnalyticsCalls {
   public:
    explicit Calls(KsAnalyticsApi& api) : api(api) {}

    Task<> SendServerSideTestEvent(bool value) override;
    Task<> ThrowServerSideException(std::string message) override;
    Task<> UpdateDevToDevId(std::int64_t id) override;

   private:
    KsAnalyticsApi& api;
  };

  Calls serverCalls;
};

}  // namespace Tavrin::Lumex
