#include "client/analytics/ks_analytics_api.h"

namespace Tavrin::Lumex {

Task<> KsAnalyticsApi::Calls::SendServerSideTestEvent(bool value) {
  // The analytics service asks for no answer: the server logs what it refused.
  static_cast<void>(co_await api.SendServerSideTestEvent(value));
}

Task<> KsAnalyticsApi::Calls::ThrowServerSideException(std::string message) {
  // The analytics service asks for no answer: the server logs what it refused.
  static_cast<void>(co_await api.ThrowServerSideException(std::move(message)));
}

Task<> KsAnalyticsApi::Calls::UpdateDevToDevId(std::int64_t id) {
  // The analytics service asks for no answer: the server logs what it refused.
  static_cast<void>(co_await api.UpdateDevToDevId(id));
}

}  // namespace Tavrin::Lumex
