#include "sdk/assets/file_download.h"

#include <fmt/format.h>

#include "sdk/core/core.h"
#include "sdk/core/frame_host.h"
#include "sdk/core/log.h"

namespace Ombrel {

namespace FileDownloaderStatusCode {

std::optional<std::string_view> GetMessage(int code) {
  switch (code) {
    case Success:
      return "File has been successfully downloaded.";
    case UnknownError:
      return "Unknown file downloading error.";
    case Timeout:
      return "Request timed out.";
    case FileSaveFailed:
      return "Unknown error while saving file on disk.";
    case NoSpaceOnDisk:
      return "Not enough space on disk to save file.";
    case FileAlreadyExist:
      return "Destination target file exists. Set OverwriteIfExists to true, if you want to enable file overwrites";
    case BadWebRequest:
      return "Invalid web request.";
    case WebRequestCanceled:
      return "Web request has been cancelled.";
    case ServerError:
      return "Unknown server error.";
    default:
      return std::nullopt;
  }
}

int AnalyzeHttpStatusCode(int httpStatus) {
  if (httpStatus >= 200 && httpStatus <= 299) {
    return Success;
  }
  if (httpStatus >= 500 && httpStatus <= 599) {
    return ServerError;
  }
  return BadWebRequest;
}

}  // namespace FileDownloaderStatusCode

namespace {

constexpr int StepMilliseconds = 500;

// The error's message, and its cause's where it has one.
std::string MessageWithCause(const std::exception& error) {
  std::string message = error.what();
  try {
    std::rethrow_if_nested(error);
  } catch (const std::exception& cause) {
    message += " InnerException: " + std::string(cause.what());
  } catch (...) {
    message += " InnerException: an error of unknown kind";
  }
  return message;
}

bool IsDiskFull(const std::error_code& error) {
  return error == std::errc::no_space_on_device || error.message().find("No space left on device") != std::string::npos;
}

// The last part of the URL's path, without query or fragment.
std::string LastPart(std::string_view url) {
  url = url.substr(0, url.find_first_of("?#"));
  const auto slash = url.rfind('/');
  return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

}  // namespace

bool StaysInFolder(std::string_view relativePath) {
  const std::filesystem::path path(relativePath);
  if (relativePath.empty() || path.has_root_path() || relativePath.find('\\') != std::string_view::npos) {
    return false;
  }
  const std::filesystem::path normal = path.lexically_normal();
  return !normal.empty() && *normal.begin() != ".." && normal != ".";
}

FileDownloadRequest::FileDownloadRequest(Token /*made by Create*/, Tavrin::IHttpClient& http, std::string url,
                                         std::optional<std::filesystem::path> destination, int timeoutMilliseconds)
    : http(http),
      fileUrl(std::move(url)),
      destinationPath(destination.value_or(std::filesystem::path())),
      timeout(timeoutMilliseconds < 1 ? DefaultTimeoutMilliseconds : timeoutMilliseconds) {
  if (!destination) {
    refusal = fmt::format("The download of \"{}\" would be saved outside its folder.", fileUrl);
  }
}

std::shared_ptr<FileDownloadRequest> FileDownloadRequest::Create(Tavrin::IHttpClient& http, std::string url,
                                                                 std::string destinationPath, int timeoutMilliseconds) {
  return std::make_shared<FileDownloadRequest>(Token{}, http, std::move(url), std::filesystem::path(destinationPath),
                                               timeoutMilliseconds);
}

std::shared_ptr<FileDownloadRequest> FileDownloadRequest::Create(Tavrin::IHttpClient& http, std::string url,
                                                                 std::string destinationPath, TargetDirectory target,
                                                                 int timeoutMilliseconds) {
  std::optional<std::filesystem::path> destination;
  if (std::filesystem::path(destinationPath).is_absolute()) {
    destination = destinationPath;
  } else if (StaysInFolder(destinationPath)) {
    destination = FileUtility::GetGlobalPathToFile(destinationPath, target);
  }
  return std::make_shared<FileDownloadRequest>(Token{}, http, std::move(url), destination, timeoutMilliseconds);
}

std::shared_ptr<FileDownloadRequest> FileDownloadRequest::CreateInFolder(Tavrin::IHttpClient& http, std::string url,
                                                                         TargetDirectory target,
                                                                         int timeoutMilliseconds) {
  const std::string name = LastPart(url);
  std::optional<std::filesystem::path> destination;
  if (StaysInFolder(name) && name.find('/') == std::string::npos) {
    destination = FileUtility::GetGlobalPathToFile(name, target);
  }
  return std::make_shared<FileDownloadRequest>(Token{}, http, std::move(url), destination, timeoutMilliseconds);
}

void FileDownloadRequest::StartDownload() {
  if (started) {
    return;
  }
  started = true;
  if (!refusal.empty()) {
    FailRequest(refusal, FileDownloaderStatusCode::BadWebRequest);
    return;
  }
  std::error_code error;
  if (!OverwriteIfExists && std::filesystem::exists(destinationPath, error)) {
    FailRequest(fmt::format("Destination target file ({}) exists. Set OverwriteIfExists to true, if you want to enable "
                            "file overwrites.",
                            destinationPath.string()),
                FileDownloaderStatusCode::FileAlreadyExist);
    return;
  }
  std::filesystem::create_directories(destinationPath.parent_path(), error);
  if (error) {
    if (IsDiskFull(error)) {
      Log::ErrorFormat("Can't start download, because disk is full. HResult: {0}, Message: {1} ", error.value(),
                       error.message());
      FailRequest("There is no space on the disk.", FileDownloaderStatusCode::NoSpaceOnDisk);
    } else if (error == std::errc::permission_denied) {
      Log::ErrorFormat("Can't start download, because cannot create directory: Permission denied. Message: {0} ",
                       error.message());
      FailRequest("Can't start download, because cannot create directory: Permission denied.",
                  FileDownloaderStatusCode::UnknownError);
    } else {
      FailRequest("IOException: " + error.message(), FileDownloaderStatusCode::UnknownError);
    }
    return;
  }
  Transfer(shared_from_this()).Detach();
}

void FileDownloadRequest::CancelDownload() {
  cancellation.Cancel();
}

Tavrin::Task<> FileDownloadRequest::Watch(std::weak_ptr<FileDownloadRequest> watched, Routine routine) {
  while (true) {
    co_await routine.WaitRealtime(Tavrin::TimeSpan::FromMilliseconds(StepMilliseconds));
    const auto request = watched.lock();
    if (!request || request->Completed) {
      co_return;
    }
    if (++request->idleSteps > request->timeout / StepMilliseconds) {
      request->timedOut = true;
      request->cancellation.Cancel();
      co_return;
    }
  }
}

Tavrin::Task<> FileDownloadRequest::Transfer(std::shared_ptr<FileDownloadRequest> self) {
  const auto host = Core::FrameHost();
  const RoutineId watcher =
      host ? host->StartRoutine([watched = std::weak_ptr(self)](Routine routine) { return Watch(watched, routine); })
           : 0;
  Tavrin::HttpDownload download{.Request = {.Url = self->fileUrl},
                                .Destination = self->destinationPath,
                                .Progress = [watched = std::weak_ptr(self)](std::int64_t received, std::int64_t total) {
                                  if (const auto request = watched.lock()) {
                                    request->Report(received, total);
                                  }
                                }};
  std::optional<Tavrin::HttpDownloadResult> result;
  std::optional<std::string> unexpected;
  try {
    result = co_await self->http.Download(std::move(download), self->cancellation.Token());
  } catch (const Tavrin::TaskCancelled&) {
    result.reset();
  } catch (const std::exception& error) {
    unexpected = MessageWithCause(error);
  }
  if (host) {
    host->StopRoutine(watcher);
  }
  if (unexpected) {
    self->FailRequest(fmt::format("Unhandled exception during file download.\n{} ", *unexpected),
                      FileDownloaderStatusCode::FileSaveFailed);
    co_return;
  }
  if (!result) {
    if (self->timedOut) {
      self->FailRequest("Request timed out.", FileDownloaderStatusCode::Timeout);
    } else {
      self->FailRequest("Request has been cancelled.", FileDownloaderStatusCode::WebRequestCanceled);
    }
    co_return;
  }
  self->Finish(std::move(*result));
}

void FileDownloadRequest::Report(std::int64_t received, std::int64_t total) {
  if (Completed) {
    return;
  }
  idleSteps = 0;
  const std::int64_t percent = total > 0 ? received * 100 / total : 0;
  DownloadProgress = static_cast<float>(percent) / 100.0F;
  Raise(DownloadProgressChanged);
  DownloadProgressChangedTo.Raise(DownloadProgress);
}

void FileDownloadRequest::Finish(Tavrin::HttpDownloadResult result) {
  const Tavrin::HttpResponse& response = result.Response;
  responseHeaders = response.Headers;
  if (!response.Failure.empty()) {
    FailRequest(response.Failure, FileDownloaderStatusCode::BadWebRequest);
    return;
  }
  if (!response.IsSuccess()) {
    FailRequest(fmt::format("The remote server returned an error: ({}) {}.", response.StatusCode, response.Reason),
                FileDownloaderStatusCode::AnalyzeHttpStatusCode(response.StatusCode));
    return;
  }
  // The answer came, but the file could not be saved: a save failure, never a success.
  if (result.WriteError) {
    if (IsDiskFull(result.WriteError)) {
      Log::Error("Can't start download, because disk is full");
      FailRequest("There is no space on the disk to download the file", FileDownloaderStatusCode::NoSpaceOnDisk);
    } else {
      FailRequest(fmt::format("Unhandled IO exception during file download.\n{} ", result.WriteError.message()),
                  FileDownloaderStatusCode::FileSaveFailed);
    }
    return;
  }
  Completed = true;
  StatusCode = FileDownloaderStatusCode::Success;
  Raise(Succeded);
  Raise(Executed);
}

void FileDownloadRequest::FailRequest(std::string message, std::int32_t status) {
  if (Completed) {
    return;
  }
  Error = std::move(message);
  StatusCode = status;
  Completed = true;
  Raise(Failed);
  Raise(Executed);
}

void FileDownloadRequest::Raise(const Tavrin::Event<>& event) {
  // Answers and progress arrive on the main thread, so each event is already there.
  event.Raise();
}

}  // namespace Ombrel
