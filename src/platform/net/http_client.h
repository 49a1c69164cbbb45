// Requests over HTTP, for the login, the maintenance query, the analytics collector and the like. Answers come back on
// the main thread, so code that awaits one carries on where it began.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "base/async/cancellation.h"
#include "base/async/task.h"

namespace Tavrin {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string Method = "GET";
  // Only http and https addresses are fetched.
  std::string Url;
  HttpHeaders Headers;
  std::string ContentType;
  std::string Body;
  // How long the whole exchange may take before it fails as timed out; none leaves only the network's own limit.
  std::optional<std::chrono::milliseconds> Timeout;
  // Off, a redirect comes back as the answer it is, with its Location header.
  bool FollowRedirects = true;
};

// Why no answer came, for callers that treat a lost connection unlike a refused address.
enum class HttpFailureKind {
  None = 0,
  // The host could not be reached or the line dropped before an answer.
  NoConnection = 1,
  // The request's time-out passed first.
  TimedOut = 2,
  // Anything else: an address that is not fetched, a broken answer.
  Other = 3,
};

struct HttpResponse {
  // Why no answer came: the address, the connection or the server failed. Empty when an answer came, whatever its
  // status.
  std::string Failure;
  // None exactly when `Failure` is empty.
  HttpFailureKind FailureKind = HttpFailureKind::None;
  int StatusCode = 0;
  std::string Reason;
  HttpHeaders Headers;
  std::string Body;

  bool IsSuccess() const { return Failure.empty() && StatusCode >= 200 && StatusCode <= 299; }

  // The values of a header, whose name is matched regardless of case, in the order they came.
  std::vector<std::string> HeaderValues(std::string_view name) const;
};

struct HttpDownload {
  HttpRequest Request;
  // The file that a successful answer's body goes into; it is replaced.
  std::filesystem::path Destination;
  // On the main thread as the body arrives; `total` is 0 while the server has not said.
  std::function<void(std::int64_t received, std::int64_t total)> Progress;
};

struct HttpDownloadResult {
  // Its body stays empty: a successful answer's body is in the file, and no other answer writes one.
  HttpResponse Response;
  // Why the file could not be written; then the file is removed.
  std::error_code WriteError;
};

class IHttpClient {
 public:
  virtual ~IHttpClient() = default;

  // Sends the request and answers on the main thread. Cancelling drops the request and ends the task with
  // TaskCancelled. No time limit applies but the network's own.
  virtual Task<HttpResponse> Send(HttpRequest request, CancellationToken cancellation = {}) = 0;
  // Fetches into a file, likewise.
  virtual Task<HttpDownloadResult> Download(HttpDownload download, CancellationToken cancellation = {}) = 0;
};

// Keeps every request and answers it at once, for tests of the code that sends them. Downloads are answered the same
// way, or, while `HoldDownloads` is set, wait until the test reports their progress and ends them.
class RecordingHttpClient final : public IHttpClient {
 public:
  struct HeldDownload {
    HttpDownload Download;
    TaskSource<HttpDownloadResult> Source;
    std::shared_ptr<CancellationRegistration> Cancelled;

    void Report(std::int64_t received, std::int64_t total) const;
    // Writes the body of a successful answer into the destination.
    void Finish(HttpResponse response) const;
  };

  Task<HttpResponse> Send(HttpRequest request, CancellationToken cancellation = {}) override;
  Task<HttpDownloadResult> Download(HttpDownload download, CancellationToken cancellation = {}) override;

  // Answers a request; without it every request fails as though there were no network. An answer whose `Failure` is
  // set and whose kind is not fails as no connection.
  std::function<HttpResponse(const HttpRequest& request)> Answer;
  std::vector<HttpRequest> Requests;
  bool HoldDownloads = false;
  std::vector<HeldDownload> Held;
};

}  // namespace Tavrin
