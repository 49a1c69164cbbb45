// One file fetched from a URL into a local file, with progress, a time-out while nothing arrives, cancellation, and
// exactly one end: success or failure, each with a status code of `FileDownloaderStatusCode`. The transfer runs
// through the program's HTTP client; its answers, and so every event, come on the main thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/async/cancellation.h"
#include "base/async/event.h"
#include "platform/net/http_client.h"
#include "sdk/core/files.h"
#include "sdk/core/frame_host.h"

namespace Ombrel {

namespace FileDownloaderStatusCode {
inline constexpr int Success = 0;
inline constexpr int UnknownError = 1;
inline constexpr int Timeout = 2;
inline constexpr int FileSaveFailed = 100;
inline constexpr int NoSpaceOnDisk = 101;
inline constexpr int FileAlreadyExist = 102;
inline constexpr int BadWebRequest = 400;
inline constexpr int WebRequestCanceled = 401;
inline constexpr int ServerError = 500;

// None for a code outside the table.
std::optional<std::string_view> GetMessage(int code);
// 200-299 give 0, 500-599 give 500, anything else 400.
int AnalyzeHttpStatusCode(int httpStatus);
}  // namespace FileDownloaderStatusCode

class FileDownloadRequest final : public std::enable_shared_from_this<FileDownloadRequest> {
 public:
  static constexpr int DefaultTimeoutMilliseconds = 60000;
  // What a new request's `DispatchEventsInMainThread` starts as.
  static inline bool DispatchEventsToMainThreadByDefault = false;

  // A relative destination lies in the target folder. Without a destination the file takes the URL's last part as
  // its name. A time-out below 1 keeps the default.
  static std::shared_ptr<FileDownloadRequest> Create(Tavrin::IHttpClient& http, std::string url,
                                                     std::string destinationPath,
                                                     int timeoutMilliseconds = DefaultTimeoutMilliseconds);
  static std::shared_ptr<FileDownloadRequest> Create(Tavrin::IHttpClient& http, std::string url,
                                                     std::string destinationPath, TargetDirectory target,
                                                     int timeoutMilliseconds = DefaultTimeoutMilliseconds);
  static std::shared_ptr<FileDownloadRequest> CreateInFolder(Tavrin::IHttpClient& http, std::string url,
                                                             TargetDirectory target,
                                                             int timeoutMilliseconds = DefaultTimeoutMilliseconds);

  void StartDownload();
  // The request then fails with 401; a request that has not started is left alone.
  void CancelDownload();

  const std::string& FileUrl() const { return fileUrl; }
  const std::filesystem::path& DestinationPath() const { return destinationPath; }
  // The headers of the answer, once there is one.
  const Tavrin::HttpHeaders& ResponseHeaders() const { return responseHeaders; }

  float DownloadProgress = 0;
  bool OverwriteIfExists = false;
  bool Completed = false;
  std::optional<std::string> Error;
  std::int32_t StatusCode = FileDownloaderStatusCode::Success;
  // The HTTP client answers on the main thread, so events are there either way.
  bool DispatchEventsInMainThread = DispatchEventsToMainThreadByDefault;

  Tavrin::Event<float> DownloadProgressChangedTo;
  Tavrin::Event<> DownloadProgressChanged;
  Tavrin::Event<> Succeded;
  Tavrin::Event<> Failed;
  Tavrin::Event<> Executed;

  struct Token {};
  FileDownloadRequest(Token /*made by Create*/, Tavrin::IHttpClient& http, std::string url,
                      std::optional<std::filesystem::path> destination, int timeoutMilliseconds);

 private:
  static Tavrin::Task<> Transfer(std::shared_ptr<FileDownloadRequest> self);
  // Counts the steps of 500 ms of real time without progress; past the time-out it cancels the transfer.
  static Tavrin::Task<> Watch(std::weak_ptr<FileDownloadRequest> watched, Routine routine);
  void Finish(Tavrin::HttpDownloadResult result);
  void Report(std::int64_t received, std::int64_t total);
  void FailRequest(std::string message, std::int32_t status);
  void Raise(const Tavrin::Event<>& event);

  Tavrin::IHttpClient& http;
  std::string fileUrl;
  // Empty when the URL or the relative path would lead out of the folder.
  std::filesystem::path destinationPath;
  std::string refusal;
  int timeout = DefaultTimeoutMilliseconds;
  Tavrin::HttpHeaders responseHeaders;
  Tavrin::CancellationSource cancellation;
  bool started = false;
  bool timedOut = false;
  int idleSteps = 0;
};

// Whether a relative path stays inside the folder it is taken in: not absolute, and no ".." that climbs out.
bool StaysInFolder(std::string_view relativePath);

}  // namespace Ombrel
