/*
 * Stands in for the network in tests: a request not yet cancelled is recorded, then answered by
 * Answer or with a failure. A download's answer also passes through WriteBody, which moves a
 * successful body from memory into the destination file. While HoldDownloads is set, Download
 * parks the request in Held instead, and the test drives it with Report until Finish or the
 * caller's cancellation ends it.
 */
#include "platform/net/http_client.h"

#include <fstream>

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
  Requests.push_back(request);
  HttpResponse response;
  if (Answer) {
    response = Answer(request);
  } else {
    response.Failure = "There is no network";
  }
  // Keeps FailureKind in step with Failure when Answer sets only the text; a kind it chose, such
  // as TimedOut, stays.
  if (!response.Failure.empty() && response.FailureKind == HttpFailureKind::None) {
    response.FailureKind = HttpFailureKind::NoConnection;
  }
  co_return response;
}

namespace {

HttpDownloadResult WriteBody(HttpResponse response, const std::filesystem::path& destination) {
  HttpDownloadResult result;
  if (response.IsSuccess()) {
    std::ofstream file(destination, std::ios::binary | std::ios::trunc);
    file.write(response.Body.data(), static_cast<std::streamsize>(response.Body.size()));
    // Closing flushes what is still buffered, so a write that fails only then shows in the check
    // below.
    file.close();
    if (!file) {
      result.WriteError = std::make_error_code(std::errc::io_error);
      std::error_code ignored;
      std::filesystem::remove(destination, ignored);
    }
  }
  response.Body.clear();
  result.Response = std::move(response);
  return result;
}

}  // namespace

Task<HttpDownloadResult> RecordingHttpClient::Download(HttpDownload download, CancellationToken cancellation) {
  cancellation.ThrowIfCancelled();
  Requests.push_back(download.Request);
  if (HoldDownloads) {
    HeldDownload held{.Download = std::move(download), .Source = {}, .Cancelled = nullptr};
    // Cancelling ends the held task; Report and Finish then find Source done and do nothing.
    held.Cancelled =
        std::make_shared<CancellationRegistration>(cancellation.OnCancel([source = held.Source] { source.Cancel(); }));
    Held.push_back(held);
    return held.Source.GetTask();
  }
  HttpResponse response;
  if (Answer) {
    response = Answer(download.Request);
  } else {
    response.Failure = "There is no network";
  }
  if (!response.Failure.empty() && response.FailureKind == HttpFailureKind::None) {
    response.FailureKind = HttpFailureKind::NoConnection;
  }
  // The whole body counts as one step: 5 bytes report 5 of 5, before the file is written.
  if (download.Progress && response.IsSuccess()) {
    const auto size = static_cast<std::int64_t>(response.Body.size());
    download.Progress(size, size);
  }
  return CompletedTask(WriteBody(std::move(response), download.Destination));
}

void RecordingHttpClient::HeldDownload::Report(std::int64_t received, std::int64_t total) const {
  if (!Source.IsDone() && Download.Progress) {
    Download.Progress(received, total);
  }
}

void RecordingHttpClient::HeldDownload::Finish(HttpResponse response) const {
  if (!Source.IsDone()) {
    Source.SetResult(WriteBody(std::move(response), Download.Destination));
  }
}

}  // namespace Tavrin
