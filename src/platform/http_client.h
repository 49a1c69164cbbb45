// Requests over HTTP, for the login, the maintenance query, the analytics collector and the like. Answers come back on
// the main thread, so code that awaits one carries on where it began.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/cancellation.h"
#include "base/task.h"

namespace Tavrin {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string Method = "GET";
  // Only http and https addresses are fetched.
  std::string Url;
  HttpHeaders Headers;
  std::string ContentType;
  std::string Body;
};

struct HttpResponse {
  // Why no answer came: the address, the connection or the server failed. Empty when an answer came, whatever its
  // status.
  std::string Failure;
  int StatusCode = 0;
  std::string Reason;
  HttpHeaders Headers;
  std::string Body;

  bool IsSuccess() const { return Failure.empty() && StatusCode >= 200 && StatusCode <= 299; }

  // The values of a header, whose name is matched regardless of case, in the order they came.
  std::vector<std::string> HeaderValues(std::string_view name) const;
};

class IHttpClient {
 public:
  virtual ~IHttpClient() = default;

  // Sends the request and answers on the main thread. Cancelling drops the request and ends the task with
  // TaskCancelled. No time limit applies but the network's own.
  virtual Task<HttpResponse> Send(HttpRequest request, CancellationToken cancellation = {}) = 0;
};

// Keeps every request and answers it at once, for tests of the code that sends them.
class RecordingHttpClient final : public IHttpClient {
 public:
  Task<HttpResponse> Send(HttpRequest request, CancellationToken cancellation = {}) override;

  // Answers a request; without it every request fails as though there were no network.
  std::function<HttpResponse(const HttpRequest& request)> Answer;
  std::vector<HttpRequest> Requests;
};

}  // namespace Tavrin
