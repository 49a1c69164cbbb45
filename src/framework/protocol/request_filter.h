// The duplicate filter of the facades whose actions a doubled tap would take twice: a request equal in its action and
// its contents to one that went out within the same second is refused unsent. The framework's own filter
// (DuplicateFilterSettings) compares a request's kind alone, which would refuse a claim of a second stage or a send
// of a second train straight after the first, and a second load of the same table as the map opens.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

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

  // Remembers the request, also when it was a duplicate.
  bool IsDuplicate(ActionId action, const std::string& request);

 private:
  const IClock& clock;
  std::deque<std::size_t> remembered;
};

// A facade of one service whose AskOnce goes through a RequestContentFilter: a refused request is answered at once
// with TooManyRequestsError, as the framework's filter answers.
template <ServiceId Service>
class ContentFilteredFacade : public FeatureFacade<Service> {
 public:
  explicit ContentFilteredFacade(ClientServices services) : FeatureFacade<Service>(services), once(services.Clock) {}

 protected:
  template <typename Answer, typename Request>
  Task<Answer> AskOnce(ActionId action, Request request) {
    if (once.IsDuplicate(action, ToJson(request))) {
      this->Log().Warning("Detected duplicate request for service:action {0}:{1}", Service, action);
      Answer refused{};
      refused.Error = TooManyRequestsError;
      return CompletedTask(std::move(refused));
    }
    return this->template Ask<Answer>(action, std::move(request));
  }

 private:
  RequestContentFilter once;
};

}  // namespace Tavrin
