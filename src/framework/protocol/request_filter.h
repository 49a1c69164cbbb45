// The duplicate filter of the facades whose actions a doubled tap would take twice: a request equal in its action and
// its contents to one that went out within the same second, and was not refused, is refused unsent. The framework's own
// filter (DuplicateFilterSettings) compares a request's kind alone, which would refuse a claim of a second stage or a
// send of a second train straight after the first, and a second load of the same table as the map opens.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <type_traits>

#include "base/clock.h"
#include "base/json/json.h"
#include "framework/protocol/service_facade.h"

namespace Tavrin {

// Remembers the last ten requests that went through it, each under its action, its contents and its whole second of
// Unix time.
class RequestContentFilter {
 public:
  static constexpr std::size_t Capacity = 10;
  static constexpr TimeSpan Period = TimeSpan::FromSeconds(1);

  explicit RequestContentFilter(const IClock& clock) : clock(clock) {}

  // The request's key, now remembered, or none when it is a duplicate.
  std::optional<std::size_t> Admit(ActionId action, const std::string& request);
  // Lets the request go out again within its second: one that was refused changed nothing to double.
  void Forget(std::size_t key);

 private:
  const IClock& clock;
  std::deque<std::size_t> remembered;
};

// A facade of one service whose AskOnce goes through a RequestContentFilter: a duplicate is answered at once with
// TooManyRequestsError, as the framework's filter answers, and a request that the server refused may be sent again.
template <ServiceId Service>
class ContentFilteredFacade : public FeatureFacade<Service> {
 public:
  explicit ContentFilteredFacade(ClientServices services) : FeatureFacade<Service>(services), once(services.Clock) {}

 public:
  template <typename Request, typename Answer>
  Task<Answer> AskOnce(ServiceAction<Service, Request, Answer> action, std::type_identity_t<Request> request) {
    const std::optional<std::size_t> key = once.Admit(action, ToJson(request));
    if (!key) {
      this->Log().Warning("Detected duplicate request for service:action {0}:{1}", Service, action.Id);
      Answer refused{};
      refused.Error = TooManyRequestsError;
      co_return refused;
    }
    Answer answer = co_await this->Ask(action, std::move(request));
    if (answer.HasError()) {
      once.Forget(*key);
    }
    co_return answer;
  }

 private:
  RequestContentFilter once;
};

}  // namespace Tavrin
