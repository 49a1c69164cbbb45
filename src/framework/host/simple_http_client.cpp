/*
 * Resolves the address against the base, sends one request through the shared HTTP client and
 * folds each outcome into an answer. The public overloads meet in Send, which differs between them
 * only in whether a JSON body is given. A request that never got an answer comes back with an
 * empty body, while an unsuccessful status keeps the server's body for the caller.
 */
#include "framework/host/simple_http_client.h"

#include <string_view>

#include <fmt/format.h>

namespace Tavrin {
namespace {

// The length of "http://" or "https://" at the start, or 0.
std::size_t SchemeLength(std::string_view address) {
  for (const std::string_view scheme : {"http://", "https://"}) {
    if (address.size() > scheme.size() && address.starts_with(scheme)) {
      return scheme.size();
    }
  }
  return 0;
}

bool HasAnyScheme(std::string_view address) {
  const auto colon = address.find(':');
  const auto slash = address.find('/');
  return colon != std::string_view::npos && (slash == std::string_view::npos || colon < slash);
}

// Stands in for the reason phrase in the log when the answer carries none; other statuses give an
// empty text.
std::string_view ReasonOf(int status) {
  switch (status) {
    case 400:
      return "BadRequest";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "NotFound";
    case 500:
      return "InternalServerError";
    case 502:
      return "BadGateway";
    case 503:
      return "ServiceUnavailable";
    default:
      return "";
  }
}

}  // namespace

std::string SimpleHttpClient::Resolve(const std::string& base, const std::string& url) {
  if (HasAnyScheme(url)) {
    return SchemeLength(url) ? url : std::string();
  }
  const auto scheme = SchemeLength(base);
  if (scheme == 0) {
    return {};
  }
  const auto siteEnd = base.find('/', scheme);
  if (url.starts_with('/')) {
    return base.substr(0, siteEnd) + url;
  }
  // Without a slash after the host, the last slash would be the scheme's own, so the separator is
  // added here instead.
  if (siteEnd == std::string::npos) {
    return base + "/" + url;
  }
  return base.substr(0, base.rfind('/') + 1) + url;
}

Task<SimpleHttpAnswer> SimpleHttpClient::Send(std::string method, std::string url, std::optional<std::string> json,
                                              CancellationToken cancellation) {
  const std::string address = Resolve(baseAddress, url);
  if (address.empty()) {
    logger.Error("Invalid url: {Url}", url);
    co_return SimpleHttpAnswer{};
  }
  HttpResponse response;
  try {
    // Thrown inside the try, so a request cancelled beforehand ends as a failed answer too.
    cancellation.ThrowIfCancelled();
    HttpRequest request{.Method = method, .Url = address};
    if (json) {
      request.ContentType = "application/json";
      request.Body = std::move(*json);
    }
    response = co_await http.Send(std::move(request), cancellation);
  } catch (...) {
    logger.Error("HTTP request failed horribly", std::current_exception());
    co_return SimpleHttpAnswer{};
  }
  if (!response.Failure.empty()) {
    logger.Error(fmt::format("HTTP request failed horribly\n{}", response.Failure));
    co_return SimpleHttpAnswer{};
  }
  if (response.IsSuccess()) {
    co_return SimpleHttpAnswer{.Success = true, .Body = std::move(response.Body)};
  }
  // The view may point into the response, which lives until the coroutine ends.
  const std::string_view reason = response.Reason.empty() ? ReasonOf(response.StatusCode) : response.Reason;
  logger.Error("{HttpMethod} {Url} request was unsuccessful: ({Code}) {CodeName}\n\n{Message}", method, address,
               response.StatusCode, reason, response.Body);
  // The challenges say which authentication the server expects; they are only logged.
  if (response.StatusCode == 401 || response.StatusCode == 403) {
    const auto challenges = response.HeaderValues("WWW-Authenticate");
    if (!challenges.empty()) {
      logger.Error("Authentication error: {Message}", fmt::format("{}", fmt::join(challenges, ", ")));
    }
  }
  co_return SimpleHttpAnswer{.Success = false, .Body = std::move(response.Body)};
}

}  // namespace Tavrin
