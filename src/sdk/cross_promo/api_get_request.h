// A small GET layer beside the network handler's JSON posts: route templates with named placeholders, a GET request
// with status checks and a completion callback, and a typed form that asks for JSON and reads the answer into a
// record. Nothing in the game sends through it yet; the whitelist route is its one template.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>

#include "base/async/task.h"
#include "base/json/json.h"
#include "base/types/ordered_map.h"
#include "platform/net/http_client.h"

namespace Ombrel::CrossPromo {

class Route {
 public:
  explicit Route(std::string pattern) : Pattern(std::move(pattern)) {}
  Route(std::string pattern, Tavrin::OrderedMap<std::string, std::string> parameters)
      : Pattern(std::move(pattern)), Parameters(std::move(parameters)) {}

  // Each "{name}" replaced by the parameter keyed "{name}", braces included; a missing one is an out-of-range error.
  std::string Build() const;
  std::string ToString() const { return Build(); }

  std::string Pattern;
  Tavrin::OrderedMap<std::string, std::string> Parameters;
};

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

class ApiGetRequest {
 public:
  static constexpr std::string_view LOGPrefix = "[ApiConnector]";

  // Asks for `url`, "/" and the built route.
  ApiGetRequest(std::string url, const Route& route);
  virtual ~ApiGetRequest() = default;
  ApiGetRequest(const ApiGetRequest&) = delete;
  ApiGetRequest& operator=(const ApiGetRequest&) = delete;

  bool IsDone() const { return response.has_value(); }
  std::int64_t ResponseCode() const { return response ? response->StatusCode : 0; }
  bool IsSent() const { return sent; }
  float Progress() const { return IsDone() ? 1.0F : 0.0F; }
  // The network's reason when no answer came; none otherwise.
  std::optional<std::string> Error() const;
  std::optional<std::string> DownloadHandlerError() const { return std::nullopt; }
  double Timeout() const { return timeoutSeconds; }
  // Seconds, 0 for none; a negative value is an out-of-range error naming "value".
  void SetTimeout(double seconds);
  bool HasSucceeded() const { return succeeded; }
  const std::string& Url() const { return request.Url; }
  const std::optional<Tavrin::HttpResponse>& Response() const { return response; }

  // Waits on the calling thread until the answer is in; refused on the main thread, where the answer has to arrive.
  bool BlockThread = false;

  Tavrin::Task<> SendAsync();
  // Calls back with this request once it completes; the request must live until then.
  void Send(std::function<void(const ApiGetRequest& request)> requestCallback);

 protected:
  Tavrin::HttpRequest request;

 private:
  WebRequestResult Result() const;
  bool TestOutcome();
  Tavrin::Task<> Transfer();

  std::optional<Tavrin::HttpResponse> response;
  Tavrin::Task<> transfer;
  bool sent = false;
  bool succeeded = false;
  double timeoutSeconds = 0;
};

template <typename T>
class JsonApiGetRequest final : public ApiGetRequest {
 public:
  JsonApiGetRequest(std::string url, const Route& route) : JsonApiGetRequest(std::move(url), route, {}) {}
  JsonApiGetRequest(std::string url, const Route& route,
                    const Tavrin::OrderedMap<std::string, std::string>& additionalRequestHeaders)
      : ApiGetRequest(std::move(url), route) {
    RequestHeaders.insert_or_assign("accept", "application/json");
    for (const auto& [name, value] : additionalRequestHeaders) {
      RequestHeaders.insert_or_assign(name, value);
    }
    for (const auto& [name, value] : RequestHeaders) {
      request.Headers.emplace_back(name, value);
    }
  }

  // The answer read as a T once it succeeded; T's default otherwise.
  T Data() const {
    if (!HasSucceeded() || !Response()) {
      return T{};
    }
    return Tavrin::FromJson<T>(Response()->Body);
  }

  Tavrin::Task<T> SendAsync() {
    co_await ApiGetRequest::SendAsync();
    co_return Data();
  }

  void Send(std::function<void(T data)> callback) {
    if (!callback) {
      throw std::invalid_argument("Cannot be null:callback");
    }
    ApiGetRequest::Send([callback = std::move(callback)](const ApiGetRequest& done) {
      callback(static_cast<const JsonApiGetRequest&>(done).Data());
    });
  }

  Tavrin::OrderedMap<std::string, std::string> RequestHeaders;
};

}  // namespace Ombrel::CrossPromo
