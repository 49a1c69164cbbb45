/*
 * Sends the module's JSON posts and tracking GETs, retrying them inside windows of time, and keeps
 * a process-wide note of whether the last retried request met a network failure. The retrying
 * calls share one shape: an inner loop of tries paced by Retries, and an outer loop that cools off
 * and opens another window. A GET that finds no connection or times out also stores its link, and
 * a later answer to a GET on the handler sends one stored link again. The single-try post uses
 * neither the windows nor the store.
 */
#include "sdk/cross_promo/network_handler.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "sdk/core/core.h"
#include "sdk/core/frame_host.h"
#include "sdk/core/log.h"
#include "sdk/cross_promo/platform.h"

namespace Ombrel::CrossPromo {

namespace {

// Shared by all handlers. The retrying calls set it on a transport failure and clear it on any
// HTTP answer, so a 404 or a 500 still counts as online.
bool offline = false;

// The module's requests take a redirect as the answer it is: a queue query answered 302 is retried, not followed.
Tavrin::HttpRequest JsonPost(std::string_view serverUrl, std::string_view apiRoute, std::string payload) {
  return {.Method = "POST",
          .Url = ReplaceUrlPath(serverUrl, apiRoute),
          .Headers = {},
          .ContentType = "application/json; charset=utf-8",
          .Body = std::move(payload),
          .Timeout = CurrentCrossPromoPlatform().RequestTimeout,
          .FollowRedirects = false};
}

// Seconds printed as the shortest text that reads back the same: 0.5, 1, 30.
std::string Seconds(double seconds) {
  return fmt::format("{}", seconds);
}

// The tries of one call: doubling pauses between tries inside a window of time, and a cool-off before each new
// window. After a server error the window is longer, and its close ends the call.
class Retries {
 public:
  explicit Retries(std::string_view logPrefix) : logPrefix(logPrefix) {}

  // Starts the next try while the window has room for one.
  bool Next() {
    // The clock starts with the first try of a window, not with construction, so time spent before
    // that try is not charged to the window.
    if (!started) {
      start = RealTimeNow();
      started = true;
    }
    // Were the window 10 seconds and the first pause 1, instant failures would put tries at 0, 1,
    // 3 and 7 seconds; the check at 15 would find the window closed.
    if (RealTimeNow() - start >= window) {
      return false;
    }
    // The longer window applies from the next check on: this one has already been made against the
    // current length, so a server error does not reopen a window that has run out.
    if (serverError) {
      window = NetworkHandler::ServerErrorWindowSeconds;
    }
    ++attempts;
    return true;
  }

  int Attempts() const { return attempts; }
  double Delay() const { return delay; }
  // Stays set for the rest of the call: even if later tries fail for another reason, the call ends
  // when its window closes.
  void ServerError() { serverError = true; }

  Tavrin::Task<> PauseBeforeNextTry() {
    co_await WaitRealtime(delay);
    // Doubled after the wait, so Delay(), read for a log line before the pause, gives the wait
    // about to happen.
    delay *= 2;
  }

  // Whether the call goes on once the window has closed: after a server error it gives up, else it cools off and
  // opens a new window.
  Tavrin::Task<bool> CoolOff() {
    if (serverError) {
      Log::Error(
          fmt::format("{} Could not retrieve data from the server after {} attempts. No further attempts will be made.",
                      logPrefix, attempts));
      co_return false;
    }
    Log::Info(
        fmt::format("{} Could not retrieve data from the server after {} attempts. Waiting {} seconds to try again.",
                    logPrefix, attempts, Seconds(NetworkHandler::CoolOffSeconds)));
    co_await WaitRealtime(NetworkHandler::CoolOffSeconds);
    // The next window begins afresh with the short pause and a count from one. Clearing started
    // makes Next() take a new start time, so the cool-off does not use up the window. The window's
    // length needs no reset, as only a server error changes it and that case has returned above.
    delay = NetworkHandler::InitialRetryDelaySeconds;
    attempts = 0;
    started = false;
    co_return true;
  }

 private:
  std::string logPrefix;
  double window = NetworkHandler::InitialWindowSeconds;
  double delay = NetworkHandler::InitialRetryDelaySeconds;
  int attempts = 0;
  bool serverError = false;
  bool started = false;
  double start = 0;
};

}  // namespace

void CachedRequests::AddRequest(const std::string& url) {
  // When the store is full the new link is dropped and the older ones stay; a link already waiting
  // is not stored twice.
  if (urls.size() >= Size || std::ranges::find(urls, url) != urls.end()) {
    return;
  }
  urls.push_back(url);
}

std::string CachedRequests::ConsumeRequest() {
  // An empty string means that nothing is waiting. Links leave in the order in which they came.
  if (urls.empty()) {
    return {};
  }
  std::string first = std::move(urls.front());
  urls.erase(urls.begin());
  return first;
}

std::string ReplaceUrlPath(std::string_view serverUrl, std::string_view route) {
  const std::size_t scheme = serverUrl.find("://");
  const std::size_t hostStart = scheme == std::string_view::npos ? 0 : scheme + 3;
  const std::size_t pathStart = serverUrl.find_first_of("/?#", hostStart);
  std::string url(serverUrl.substr(0, pathStart));
  if (!route.starts_with('/')) {
    url += '/';
  }
  url += route;
  return url;
}

std::shared_ptr<NetworkHandler> NetworkHandler::Create() {
  // The handler must be owned by a shared pointer from the start, because its calls use
  // shared_from_this, which throws on an object that has no such owner.
  return std::shared_ptr<NetworkHandler>(new NetworkHandler());
}

bool NetworkHandler::Offline() {
  return offline;
}

void NetworkHandler::SetOffline(bool value) {
  offline = value;
}

bool NetworkHandler::IsNetworkNotReachable() {
  const auto* reachability = CurrentCrossPromoPlatform().Reachability;
  // Without a reachability service the network counts as reachable.
  return reachability && reachability->IsNetworkNotReachable();
}

Tavrin::Task<std::optional<std::string>> NetworkHandler::SendJsonPostAsync(std::string serverUrl, std::string apiRoute,
                                                                           std::string payload, std::string logPrefix,
                                                                           bool returnEarly) {
  // Keeps the handler alive while the call is suspended, even if the caller lets go of its
  // pointer.
  const auto self = shared_from_this();
  const Tavrin::HttpRequest request = JsonPost(serverUrl, apiRoute, payload);
  Log::Info(fmt::format("{} Sent at {}, payload -> {}.", logPrefix, serverUrl, payload));
  Retries retries(logPrefix);
  do {
    // Read once per window, so a stop that comes during the tries or the cool-off takes effect
    // before the next window opens.
    if (stopDownload) {
      Log::Info(fmt::format("{} The request has been cancelled.", logPrefix));
      co_return std::nullopt;
    }
    while (retries.Next()) {
      if (retries.Attempts() > 1) {
        Log::Info(fmt::format("{} Querying {} on retry attempt {}.", logPrefix, request.Url, retries.Attempts()));
      }
      const Tavrin::HttpResponse response = co_await SendThroughPlatform(request);
      if (response.FailureKind != Tavrin::HttpFailureKind::None) {
        SetOffline(true);
        if (response.FailureKind == Tavrin::HttpFailureKind::NoConnection) {
          Log::Info(fmt::format("{} No connection to the server.", logPrefix));
        } else if (response.FailureKind == Tavrin::HttpFailureKind::TimedOut) {
          Log::Info(fmt::format("{} The request has timed out.", logPrefix));
        } else {
          Log::Warning(fmt::format("{} Unknown error: {}.", logPrefix, response.Failure));
          // An unknown transport failure ends the call with no result, whereas the other two
          // sending methods throw on it.
          co_return std::nullopt;
        }
        // Covers only a missing connection and a timeout; a 500 or a 302 is still retried with
        // returnEarly set.
        if (returnEarly) {
          co_return std::nullopt;
        }
      } else {
        SetOffline(false);
        const int status = response.StatusCode;
        if (status >= 400 && status <= 499) {
          Log::Error(fmt::format(
              "{} Request failed with status code {}. No retry attempts will be made. Request sent:{}. Response "
              "received:{}",
              logPrefix, status, request.Body, response.Body));
          co_return std::nullopt;
        }
        if (status >= 500) {
          Log::Error(fmt::format(
              "{} Request failed with status code {}. This failure is eligible for retry attempts. Request sent:{}. "
              "Response received:{}. Waiting {} seconds to retry.",
              logPrefix, status, request.Body, response.Body, Seconds(retries.Delay())));
          retries.ServerError();
        } else if (status >= 200 && status <= 299) {
          // A 204 gives no value, while a 200 with an empty body gives an empty string, so callers
          // can tell the two apart.
          if (status == 204) {
            Log::Info(fmt::format("{} Queue request was successful, but no content has been received.", logPrefix));
            co_return std::nullopt;
          }
          Log::Info(fmt::format("{} JSON RESPONSE {}", logPrefix, response.Body));
          co_return response.Body;
        } else {
          // Left here are statuses below 200 and from 300 to 399. They are retried without being
          // marked as server errors, so the call may cool off and open further windows.
          Log::Warning(fmt::format(
              "{} Could not fetch data from server on attempt {}. Http return code: {}. Waiting {} seconds to retry.",
              logPrefix, retries.Attempts(), status, Seconds(retries.Delay())));
        }
      }
      co_await retries.PauseBeforeNextTry();
    }
  } while (co_await retries.CoolOff());
  // Reached only after a server error, since CoolOff() otherwise asks for another window.
  co_return std::nullopt;
}

Tavrin::Task<std::optional<std::string>> NetworkHandler::SendJsonPostAsyncNoRetries(std::string serverUrl,
                                                                                    std::string apiRoute,
                                                                                    std::string payload,
                                                                                    std::string logPrefix) {
  const auto self = shared_from_this();
  const Tavrin::HttpResponse response = co_await SendThroughPlatform(JsonPost(serverUrl, apiRoute, std::move(payload)));
  switch (response.FailureKind) {
    case Tavrin::HttpFailureKind::None:
      break;
    case Tavrin::HttpFailureKind::NoConnection:
      Log::Info(fmt::format("{} No connection to the server.", logPrefix));
      co_return std::nullopt;
    case Tavrin::HttpFailureKind::TimedOut:
      Log::Warning(fmt::format("{} The request has timed out.", logPrefix));
      co_return std::nullopt;
    case Tavrin::HttpFailureKind::Other:
      // Only this kind of failure reaches the caller as an exception; a lost connection, a timeout
      // and any status outside 200 to 299 give no value.
      throw std::runtime_error(response.Failure);
  }
  const int status = response.StatusCode;
  if (status >= 200 && status <= 299) {
    co_return response.Body;
  }
  if (status >= 500) {
    Log::Warning(
        fmt::format("{} Request failed due to server error {} Status code {}", logPrefix, response.Body, status));
  } else if (status >= 400) {
    Log::Error(
        fmt::format("{} Request failed due to request error {} Status code {}", logPrefix, response.Body, status));
  } else {
    Log::Error(
        fmt::format("{} Request failed due to unknown error {} Status code {}", logPrefix, response.Body, status));
  }
  co_return std::nullopt;
}

Tavrin::Task<bool> NetworkHandler::SendGetAsync(std::string url, std::string logPrefix) {
  const auto self = shared_from_this();
  const Tavrin::HttpRequest request{.Method = "GET",
                                    .Url = url,
                                    .Headers = {},
                                    .ContentType = {},
                                    .Body = {},
                                    .Timeout = CurrentCrossPromoPlatform().RequestTimeout,
                                    .FollowRedirects = false};
  Retries retries(logPrefix);
  do {
    if (stopDownload) {
      co_return false;
    }
    while (retries.Next()) {
      const Tavrin::HttpResponse response = co_await SendThroughPlatform(request);
      if (response.FailureKind == Tavrin::HttpFailureKind::None) {
        SetOffline(false);
        // Any answer, an error status included, shows that the server can be reached, so one
        // stored link is sent. That resend comes back through this method, and its own answer
        // starts the next, which empties the store link by link.
        StartCachedRequestRoutine();
        // Redirects are not followed, so a 302 arrives here as it is and counts as delivered.
        if (response.StatusCode < 400) {
          co_return true;
        }
        if (response.StatusCode <= 499) {
          co_return false;
        }
        // A server error, 500 included, is worth another try: the impression is not lost.
        retries.ServerError();
      } else if (response.FailureKind == Tavrin::HttpFailureKind::NoConnection) {
        SetOffline(true);
        cachedRequests.AddRequest(url);
        Log::Info(fmt::format("{} No connection to the server.", logPrefix));
      } else if (response.FailureKind == Tavrin::HttpFailureKind::TimedOut) {
        SetOffline(true);
        cachedRequests.AddRequest(url);
        Log::Warning(fmt::format("{} The request has timed out.", logPrefix));
      } else {
        throw std::runtime_error(response.Failure);
      }
      co_await retries.PauseBeforeNextTry();
    }
  } while (co_await retries.CoolOff());
  co_return false;
}

void NetworkHandler::StartCachedRequestRoutine() {
  if (const auto host = Core::FrameHost()) {
    // Started without being awaited, so the GET that triggered it returns its result at once. The
    // captured pointer keeps the handler alive until the routine has run.
    host->StartRoutine([self = shared_from_this()](Routine) { return self->SendCachedRequest(); });
  } else {
    Tavrin::Detach(SendCachedRequest());
  }
}

Tavrin::Task<> NetworkHandler::SendCachedRequest() {
  const auto self = shared_from_this();
  // The link leaves the store before it is sent, so another resend started meanwhile cannot pick
  // the same entry. If the connection fails again, SendGetAsync stores it anew.
  const std::string url = cachedRequests.ConsumeRequest();
  if (url.empty()) {
    co_return;
  }
  co_await SendGetAsync(url, "[Cached]");
  co_await WaitRealtime(CachedResendPauseSeconds);
}

}  // namespace Ombrel::CrossPromo
