#include "client/analytics/ks_analytics_api.h"

namespace Tavrin::Lumex {

Task<> KsAnalyticsApi::Calls::SendServerSideTestEvent(bool value) {
  co_await api.SendServerSideTestEvent(value);
}

Task<> KsAnalyticsApi::Calls::ThrowServerSideException(std::string message) {
  co_await api.ThrowServerSideException(std::move(message));
}

Task<> KsAnalyticsApi::Calls::UpdateDevToDevId(std::int64_t id) {
  co_await api.UpdateDevToDevId(id);
}

}  // namespace Tavrin::Lumex
