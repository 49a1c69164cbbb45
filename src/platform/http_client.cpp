/*
 * Looks up response headers and plays the network for tests, answering through Answer or with a
 * fixed failure.
 */
#include "platform/http_client.h"

#include "base/strings.h"

namespace Tavrin {

std::vector<std::string> HttpResponse::HeaderValues(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& [key, value] : Headers) {
    if (EqualsIgnoringCase(key, name)) {
      values.push_back(value);
    }
  }
  return values;
}

Task<HttpResponse> RecordingHttpClient::Send(HttpRequest request, CancellationToken cancellation) {
  cancellation.ThrowIfCancelled();
  // Comes after the cancellation check, so a request cancelled beforehand is not recorded.
  Requests.push_back(request);
  if (Answer) {
    co_return Answer(request);
  }
  HttpResponse response;
  response.Failure = "There is no network";
  co_return response;
}

}  // namespace Tavrin
