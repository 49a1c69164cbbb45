// The client half of a feature: a facade that turns calls into requests, and an API (api.h) that keeps the feature's
// state and mirrors the server's changes. A facade sends the actions of its service through the hub; one whose calls
// all go to one service, as plainly as that, is a `FeatureFacade`, which the API asks through each action's descriptor:
//
//   using MineServiceFacade = FeatureFacade<MineActions::ServiceId>;
//
//   Task<MineUpgradeResult> upgraded = serviceFacade.Ask(MineActions::Upgrade, {.MineId = mineId});
//
// An answer always comes back on the main thread. One that never came is a Result whose Error is NoAnswerError.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "base/clock.h"
#include "framework/host/communication_hub.h"
#include "framework/host/dispatcher_threading.h"
#include "framework/protocol/action.h"

namespace Tavrin {

inline constexpr std::string_view TooManyRequestsError = "General/Communication/TooManyRequests";
inline constexpr std::string_view NoAnswerError = "General/Communication/NoAnswer";

// What every facade needs of the client.
struct ClientServices {
  ICommunicationHub& Hub;
  const IClock& Clock;
  DispatcherThreading& MainThread;
  // Real, unscaled time on the frame loop.
  Delay Wait;
};

// Refuses a request of a kind (service, action, request and answer types; not the contents) that was among the last
// HashCacheCapacity filtered requests of the same FilterPeriod, counted in whole periods of Unix time.
struct DuplicateFilterSettings {
  bool ForceEnable = false;
  int HashCacheCapacity = 10;
  std::optional<TimeSpan> FilterPeriod = TimeSpan::FromSeconds(2);

  bool operator==(const DuplicateFilterSettings&) const = default;
};

// Sends again, after the delay, when no answer came; an answer with an error is an answer.
struct RetrySendingSettings {
  int RetryAttempts = 0;
  std::optional<TimeSpan> RetryDelay = TimeSpan::FromSeconds(1);

  bool operator==(const RetrySendingSettings&) const = default;
};

enum class FilterDuplicates { No, Yes };

class AServiceFacade {
 public:
  explicit AServiceFacade(ClientServices services, DuplicateFilterSettings filterSettings = {},
                          RetrySendingSettings retrySettings = {});
  AServiceFacade(const AServiceFacade&) = delete;
  AServiceFacade& operator=(const AServiceFacade&) = delete;
  virtual ~AServiceFacade() = default;

  // The action runs for each record of exactly class T that an answer carries back.
  template <typename T>
  void RegisterContextDataAction(std::function<void(const T&)> action) {
    services.Hub.RegisterContextDataAction<T>(std::move(action));
  }

 protected:
  template <typename TResponse, typename TRequest>
  Task<TResponse> Send(ServiceId service, ActionId action, TRequest request,
                       CommunicationMessageFormat format = CommunicationMessageFormat::Json,
                       FilterDuplicates filter = FilterDuplicates::No) {
    if (IsFiltered(filter) && IsDuplicate(KindHash(service, action, typeid(TRequest), typeid(TResponse)))) {
      return CompletedTask(DuplicateAnswer<TResponse>(service, action));
    }
    return SendWithRetry<TResponse>(service, action, std::optional<TRequest>(std::move(request)), format);
  }

  template <typename TResponse>
  Task<TResponse> Send(ServiceId service, ActionId action,
                       CommunicationMessageFormat format = CommunicationMessageFormat::Json,
                       FilterDuplicates filter = FilterDuplicates::No) {
    if (IsFiltered(filter) && IsDuplicate(KindHash(service, action, typeid(void), typeid(TResponse)))) {
      return CompletedTask(DuplicateAnswer<TResponse>(service, action));
    }
    return SendWithRetry<TResponse>(service, action, std::optional<Result>(), format);
  }

  // Sends once, without retries, and hands the answer to the callback where it arrives; a duplicate is refused there
  // and then.
  template <typename TResponse, typename TRequest>
  void SendThen(ServiceId service, ActionId action, TRequest request, std::function<void(TResponse)> callback,
                CommunicationMessageFormat format = CommunicationMessageFormat::Json,
                FilterDuplicates filter = FilterDuplicates::No) {
    if (IsFiltered(filter) && IsDuplicate(KindHash(service, action, typeid(TRequest), typeid(TResponse)))) {
      callback(DuplicateAnswer<TResponse>(service, action));
      return;
    }
    Detach(SendMessageThen<TResponse>(services.Hub, service, action, request,
                                      std::function<void(std::optional<TResponse>)>(
                                          [callback = std::move(callback)](std::optional<TResponse> answer) {
                                            callback(answer ? std::move(*answer) : WithError<TResponse>(NoAnswerError));
                                          }),
                                      format));
  }

  // Under the concrete facade's name.
  Logger Log() const { return LogManager::GetLogger(ShortTypeName(typeid(*this))); }

 private:
  template <typename TResponse, typename TRequest>
  Task<TResponse> SendWithRetry(ServiceId service, ActionId action, std::optional<TRequest> request,
                                CommunicationMessageFormat format) {
    static_assert(std::is_base_of_v<Result, TResponse>, "An answer derives from Result");
    // Encoded once: every attempt sends the same bytes.
    std::optional<Payload> payload;
    if constexpr (!std::is_same_v<TRequest, Result>) {
      payload = EncodeModel(*request, format);
    }
    int remaining = retrySettings.RetryAttempts;
    while (true) {
      // The last attempt hands over the bytes themselves; one that may be followed by another sends a copy.
      const auto response = co_await services.Hub.Exchange(
          service, action, remaining > 0 ? payload : std::exchange(payload, std::nullopt), format);
      std::optional<TResponse> answer = response ? services.Hub.Decode<TResponse>(*response) : std::nullopt;
      if (answer || remaining < 1) {
        co_await EnterMainThread(services.MainThread);
        co_return answer ? std::move(*answer) : WithError<TResponse>(NoAnswerError);
      }
      if (retrySettings.RetryDelay && retrySettings.RetryDelay->Ticks() != 0) {
        co_await services.Wait(*retrySettings.RetryDelay, CancellationToken());
      }
      Log().Warning("Retrying failed/cancelled message request {RetryAttempts}", remaining);
      --remaining;
    }
  }

  template <typename TResponse>
  TResponse DuplicateAnswer(ServiceId service, ActionId action) const {
    Log().Warning("Detected duplicate request for service:action {0}:{1}", service, action);
    return WithError<TResponse>(TooManyRequestsError);
  }

  template <typename TResponse>
  static TResponse WithError(std::string_view error) {
    TResponse answer{};
    answer.Error = error;
    return answer;
  }

  bool IsFiltered(FilterDuplicates filter) const {
    return filterSettings.ForceEnable || filter == FilterDuplicates::Yes;
  }
  static std::int32_t KindHash(ServiceId service, ActionId action, const std::type_info& request,
                               const std::type_info& response);
  bool IsDuplicate(std::int32_t kind);

  ClientServices services;
  DuplicateFilterSettings filterSettings;
  RetrySendingSettings retrySettings;
  std::deque<std::int32_t> filterHashCache;
};

// A facade whose calls all go to one service. The API asks through the action's descriptor, which names the request it
// takes and the answer it waits for: `Ask(MineActions::Upgrade, {.MineId = id})` is a Task<MineUpgradeResult>. Only
// the actions of the facade's own service can be asked.
template <ServiceId Service>
class FeatureFacade : public AServiceFacade {
 public:
  explicit FeatureFacade(ClientServices services) : AServiceFacade(std::move(services)) {}

  template <typename Request, typename Answer>
    requires(!std::is_void_v<Request>)
  Task<Answer> Ask(ServiceAction<Service, Request, Answer> action, std::type_identity_t<Request> request) {
    return this->template Send<Answer>(Service, action, std::move(request), action.Format);
  }
  template <typename Answer>
  Task<Answer> Ask(ServiceAction<Service, void, Answer> action) {
    return this->template Send<Answer>(Service, action, action.Format);
  }
};

}  // namespace Tavrin
