/*
 * Builds a GET URL from a base and a route template, sends it once, and sorts the outcome into
 * success, connection error or protocol error. Both ways of sending share one transfer step, which
 * stores the response; that stored response is what marks the request as done. The outcome is then
 * tested and logged before the caller continues or is called back.
 */
#include "sdk/cross_promo/api_get_request.h"

#include <stdexcept>

#include <fmt/format.h>

#include "sdk/core/log.h"
#include "sdk/core/threads.h"
#include "sdk/cross_promo/platform.h"

namespace Ombrel::CrossPromo {

// Copies the text between placeholders and puts in the parameter for each match. Pattern
// "a/{id}/b" with "{id}" set to 7 becomes "a/7/b". Inserted values are not searched for
// placeholders again.
std::string Route::Build() const {
  static const std::regex placeholder(R"(\{\w+\})");
  std::string built;
  std::size_t copied = 0;
  for (auto match = std::sregex_iterator(Pattern.begin(), Pattern.end(), placeholder); match != std::sregex_iterator();
       ++match) {
    built += Pattern.substr(copied, static_cast<std::size_t>(match->position()) - copied);
    built += Parameters.at(match->str());
    copied = static_cast<std::size_t>(match->position() + match->length());
  }
  return built + Pattern.substr(copied);
}

ApiGetRequest::ApiGetRequest(std::string url, const Route& route) {
  request.Method = "GET";
  // The slash is added whatever the two parts look like, so the base should not end with one, nor
  // the route begin with one.
  request.Url = std::move(url) + "/" + route.Build();
}

// A network failure text wins over the status. Otherwise status 404 gives "HTTP/1.1 404" and the
// reason; an unfinished request gives nothing, just like a successful one.
std::optional<std::string> ApiGetRequest::Error() const {
  if (response && !response->Failure.empty()) {
    return response->Failure;
  }
  if (response && response->StatusCode >= 400) {
    return fmt::format("HTTP/1.1 {} {}", response->StatusCode, response->Reason);
  }
  return std::nullopt;
}

void ApiGetRequest::SetTimeout(double seconds) {
  // Rejected before the assignment, so the earlier timeout stays in force.
  if (seconds < 0) {
    throw std::out_of_range("value");
  }
  timeoutSeconds = seconds;
}

WebRequestResult ApiGetRequest::Result() const {
  if (!response) {
    return WebRequestResult::InProgress;
  }
  if (response->FailureKind != Tavrin::HttpFailureKind::None) {
    return WebRequestResult::ConnectionError;
  }
  return response->StatusCode >= 400 ? WebRequestResult::ProtocolError : WebRequestResult::Success;
}

bool ApiGetRequest::TestOutcome() {
  switch (Result()) {
    case WebRequestResult::InProgress:
      Log::Error(fmt::format("{} Request has not finished yet.", LOGPrefix));
      return false;
    case WebRequestResult::ConnectionError:
      Log::Error(fmt::format("{} A connection error occured during a network call. Error: {}", LOGPrefix,
                             Error().value_or("")));
      return false;
    case WebRequestResult::ProtocolError:
      Log::Error(fmt::format(
          "{} The request succeeded in communicating with the server, but received an error defined by connection "
          "protocol. Error: {}.",
          LOGPrefix, Error().value_or("")));
      return false;
    case WebRequestResult::DataProcessingError:
      Log::Error(fmt::format(
          "{} The request succeeded in communicating with the server, but encountered an error while processing the "
          "data. Error: {}.",
          LOGPrefix, Error().value_or("")));
      return false;
    case WebRequestResult::Success:
      break;
  }
  return true;
}

Tavrin::Task<> ApiGetRequest::Transfer() {
  // Works on a copy, so the timeout and the move into the platform call leave the stored request,
  // and the URL logged later, untouched.
  Tavrin::HttpRequest sending = request;
  if (timeoutSeconds > 0) {
    // Seconds become whole milliseconds, so 1.5 becomes 1500. A timeout of 0 skips this and keeps
    // the request's own setting.
    sending.Timeout = std::chrono::milliseconds(static_cast<std::int64_t>(timeoutSeconds * 1000));
  }
  response = co_await SendThroughPlatform(std::move(sending));
}

Tavrin::Task<> ApiGetRequest::SendAsync() {
  // A repeated call returns at once and does not wait for the first transfer.
  if (sent) {
    Log::Warning(
        fmt::format("{} Request has already been sent. To see if the request has been finished check {} property.",
                    LOGPrefix, "IsDone"));
    co_return;
  }
  // Checked before the request is marked as sent, so a refused call can be repeated from another
  // thread.
  if (BlockThread && ThreadUtility::IsMainThread()) {
    throw std::logic_error("A request cannot block the main thread, where its answer arrives");
  }
  sent = true;
  transfer = Transfer();
  if (BlockThread) {
    transfer.Wait();
  } else {
    co_await transfer;
  }
  succeeded = TestOutcome();
  if (succeeded) {
    Log::Info(fmt::format("{} Api get request succeeded with code {}. Full Url: {}.", LOGPrefix, ResponseCode(),
                          request.Url));
  }
}

void ApiGetRequest::Send(std::function<void(const ApiGetRequest& request)> requestCallback) {
  if (!requestCallback) {
    throw std::invalid_argument("Cannot be null:requestCallback");
  }
  // On a repeated call the new callback runs immediately if the answer is in; while the transfer
  // is still running it is not kept.
  if (sent) {
    Log::Warning(
        fmt::format("{} Request has already been sent. To see if the request has been finished check {} property.",
                    LOGPrefix, "IsDone"));
    if (IsDone()) {
      requestCallback(*this);
    }
    return;
  }
  sent = true;
  transfer = Transfer();
  transfer.WhenDone([this, requestCallback = std::move(requestCallback)] {
    // The success flag must be set before the callback runs, because the typed request's Data
    // returns a default value without it.
    succeeded = TestOutcome();
    requestCallback(*this);
  });
}

}  // namespace Ombrel::CrossPromo
