/*
 * Decides where an asset comes from (memory, the shipped files, the cache or the server) and
 * carries a request through download, saving and loading. Choose turns a resource and variant into
 * a cache key; the downloads and fileDownloads maps use that key to allow one running download per
 * variant, and Forget clears both. AssetFileDownloadRequest fetches to the extension-free key,
 * writes the record and then renames the file. Ownership while a download runs is delicate, as
 * handlers mix weak and strong holds. OnInitialize must run before the other calls, because they
 * read the config node.
 */
#include "sdk/assets/assets_service.h"

#include <functional>
#include <set>
#include <stdexcept>
#include <type_traits>

#include <fmt/format.h>

#include "sdk/core/core.h"
#include "sdk/core/files.h"
#include "sdk/core/frame_host.h"
#include "sdk/core/log.h"

namespace Ombrel {

namespace fs = std::filesystem;

namespace AssetsRequestStatusCode {

// Codes outside the list give none. OnSucceeded dereferences the result, so each status it can set
// on failure needs a case here.
std::optional<std::string_view> GetMessage(int code) {
  switch (code) {
    case Success:
      return "Loading the resource has loaded successfully.";
    case UnknownError:
      return "Unknown assets request error.";
    case ResourceSaveFailed:
      return "Unknown error while saving the resource on disk.";
    case NoSpaceOnDisk:
      return "Not enough space on disk to save the resource.";
    case ResourceLoadFailed:
      return "Unknown error while loading the resource to memory.";
    case BadWebRequest:
      return "Invalid web request. Check settings of the resource variant in the config.";
    case WebRequestCanceled:
      return "Web request has been cancelled.";
    case AlreadyDownloading:
      return "Already downloading the assets resource by another request.";
    case ClientClosedRequest:
      return "Client closed the request.";
    case ServerError:
      return "Unknown server error.";
    default:
      return std::nullopt;
  }
}

// Codes that both sets share pass through unchanged, the downloader's own "already exists" becomes
// a save failure, and the rest collapse into UnknownError.
int AnalyzeFileDownloaderStatusCode(int code) {
  switch (code) {
    case Success:
    case UnknownError:
    case ResourceSaveFailed:
    case NoSpaceOnDisk:
    case BadWebRequest:
    case WebRequestCanceled:
    case ServerError:
      return code;
    case FileDownloaderStatusCode::FileAlreadyExist:
      return ResourceSaveFailed;
    default:
      return UnknownError;
  }
}

}  // namespace AssetsRequestStatusCode

namespace {

constexpr std::string_view AlreadyDownloadingError =
    "Another request is already downloading the resource variant. Check if any request is downloading the variant "
    "before starting the download. ";

// The message text is a second test, for an error whose category does not map to the standard
// condition.
bool IsDiskFull(const std::error_code& error) {
  return error == std::errc::no_space_on_device || error.message().find("No space left on device") != std::string::npos;
}

// " variant \"hd\"" for a named variant, else nothing.
std::string VariantSuffix(const AssetsResourceVariant& variant) {
  return variant.identifier.empty() ? std::string() : fmt::format(" variant \"{}\"", variant.identifier);
}

// Follows the same rule as Choose: the default variant counts only when the resource lists no
// variants. The pointers lead into the resource and hold only while it lives unchanged.
std::vector<const AssetsResourceVariant*> VariantsOf(const AssetsResource& resource) {
  if (resource.variants.empty()) {
    return {&resource.defaultVariant};
  }
  std::vector<const AssetsResourceVariant*> variants;
  for (const auto& variant : resource.variants) {
    variants.push_back(&variant);
  }
  return variants;
}

// An empty path means that nothing is shipped. A shipped version 4 serves a requirement of 4 but
// not of 5.
bool IsShippedUpToDate(const AssetsResourceVariant& variant) {
  return !variant.streamingAssetsPath.empty() && variant.versionInStreamingAssets >= variant.requiredVersion;
}

// Must run before the load starts: a load from memory, or of a texture on disk, finishes inside
// the starting call, and a handler added later would miss the end. Keep ties the subscriptions to
// the request, and empty handlers are skipped.
template <typename Request>
void Attach(Request& request, std::function<void(Request&)> ended, std::function<void(Request&)> progressUpdated) {
  if (ended) {
    request.Keep(request.Finished.Subscribe(std::move(ended)));
  }
  if (progressUpdated) {
    request.Keep(request.ProgressUpdated.Subscribe(std::move(progressUpdated)));
  }
}

// Result, error and status are in place before Finish, since its handlers may read them.
void OpenBundle(BundleRequest& request, const fs::path& file) {
  request.Bundle = Tavrin::AssetBundle::LoadFromFile(file);
  if (!request.Bundle) {
    request.Error = "Requested asset bundle cannot be loaded. Make sure it has not been loaded already.";
    request.StatusCode = AssetsRequestStatusCode::ResourceLoadFailed;
    request.Finish(false);
    return;
  }
  request.StatusCode = AssetsRequestStatusCode::Success;
  request.Finish(true);
}

// The bundle is unpacked on the next frame, as a load in the background would end; a shutdown meanwhile drops it.
Tavrin::Task<> UnpackBundle(std::shared_ptr<BundleRequest> request, fs::path file, Routine routine) {
  // The request and the path are parameters by value, so the coroutine keeps both alive across
  // this wait even if the caller lets go of the request.
  co_await routine.NextFrame();
  if (Core::IsDeinitializing()) {
    request->SetProgress(0);
    request->Bundle.reset();
    request->Finish(false);
    co_return;
  }
  OpenBundle(*request, file);
}

}  // namespace

// Only prepares the request; nothing is fetched until StartDownload. The save path is the cache
// key without extension, because the content type that decides the extension is known only after
// the response.
std::shared_ptr<AssetFileDownloadRequest> AssetFileDownloadRequest::Create(Tavrin::IHttpClient& http, std::string url,
                                                                           std::string relativeSavePath,
                                                                           std::uint32_t version,
                                                                           int timeoutMilliseconds) {
  auto request = std::make_shared<AssetFileDownloadRequest>();
  request->download = FileDownloadRequest::Create(http, url, relativeSavePath, TargetDirectory::PersistentDataPath,
                                                  timeoutMilliseconds);
  // An outdated file without extension may still lie at the key, and the new download has to
  // replace it.
  request->download->OverwriteIfExists = true;
  request->download->DispatchEventsInMainThread = true;
  // The strings are moved only here, after the download has been given them above.
  request->url = std::move(url);
  request->relativeSavePath = std::move(relativeSavePath);
  request->version = version;
  return request;
}

// Makes a request that is over from the start and has no download behind it. StartDownload on it
// only logs, CancelDownload does nothing and DestinationPath is empty.
std::shared_ptr<AssetFileDownloadRequest> AssetFileDownloadRequest::FailedProcessing(std::string url,
                                                                                     std::int32_t status,
                                                                                     std::string error) {
  auto request = std::make_shared<AssetFileDownloadRequest>();
  request->url = std::move(url);
  request->fixedError = std::move(error);
  request->IsDone = true;
  request->StatusCode = status;
  return request;
}

// A fixed error wins over the download's own. It covers failures with no download at all and those
// that come after the transfer has succeeded.
std::string AssetFileDownloadRequest::Error() const {
  if (fixedError) {
    return *fixedError;
  }
  return download && download->Error ? *download->Error : std::string();
}

// Follows relativeSavePath, so the answer changes on success: first the extension-free path, later
// the one with the extension.
std::optional<fs::path> AssetFileDownloadRequest::DestinationPath() const {
  if (!download) {
    return std::nullopt;
  }
  return FileUtility::GetGlobalPathToFile(relativeSavePath, TargetDirectory::PersistentDataPath);
}

// Works once per request. The request must already be owned by a shared pointer, because the
// handlers are built from shared_from_this.
void AssetFileDownloadRequest::StartDownload(std::function<void(float)> progressChangedTo, Callback onSucceeded,
                                             Callback onFailed) {
  if (IsDone) {
    Log::Error("The download process has already been finalized.");
    return;
  }
  if (downloadStarted || !download) {
    Log::Error("The download process has already been started");
    return;
  }
  downloadStarted = true;
  if (progressChangedTo) {
    subscriptions.push_back(download->DownloadProgressChangedTo.Subscribe(std::move(progressChangedTo)));
  }
  succeeded = std::move(onSucceeded);
  failed = std::move(onFailed);
  // The request owns the download, so a strong pointer in the download's handlers would keep both
  // alive in a circle. Somebody else must therefore hold the request while it runs, or the end
  // goes unnoticed.
  const std::weak_ptr<AssetFileDownloadRequest> watched = shared_from_this();
  subscriptions.push_back(download->Succeded.Subscribe([watched] {
    if (const auto self = watched.lock()) {
      self->OnSucceeded();
    }
  }));
  subscriptions.push_back(download->Failed.Subscribe([watched] {
    if (const auto self = watched.lock()) {
      self->OnFailed();
    }
  }));
  // Comes last, so that callbacks and subscriptions are in place however early the download ends.
  download->StartDownload();
}

// Does not finish the request. IsDone changes only when the download reports its end to OnFailed
// or OnSucceeded.
void AssetFileDownloadRequest::CancelDownload() {
  if (download) {
    download->CancelDownload();
  }
}

// Ends a request whose file needs no transfer. The location comes from the record, with the plain
// key as a fallback when there is none. Callbacks are not run here; the caller reports. On failure
// the status set earlier stays.
void AssetFileDownloadRequest::FinishUnstarted(bool success) {
  if (success) {
    DownloadedFileLocation = Cache::DataPathOf(relativeSavePath).value_or(relativeSavePath);
  }
  Finalize(success, success ? AssetsRequestStatusCode::Success : StatusCode);
}

// Turns the fetched file into a cache entry. For the key "Temp/cat_5", version 3 and "image/png",
// it writes "Temp/cat_5.meta" with version 3 and ".png", then renames "Temp/cat_5" to
// "Temp/cat_5.png". The IsDone check keeps a second end signal from doing this again.
void AssetFileDownloadRequest::OnSucceeded() {
  if (IsDone) {
    return;
  }
  // The first header in either spelling wins, and its value goes whole into the record and the
  // extension lookup.
  const auto types = [&] {
    for (const auto& [name, value] : download->ResponseHeaders()) {
      if (name == "Content-Type" || name == "content-type") {
        return value;
      }
    }
    return std::string();
  }();
  const std::string extension = AssetsUtility::ExtensionOfContentType(types);
  const fs::path data = FileUtility::GetGlobalPathToFile(relativeSavePath, TargetDirectory::PersistentDataPath);
  std::error_code error;
  std::int32_t status = AssetsRequestStatusCode::Success;
  // Checked before the record is written, so that no record is made for a file that is not there.
  if (!fs::is_regular_file(data, error)) {
    Log::ErrorFormat("Meta file cannot be created for non existing file: \"{0}\".", data.string());
    status = AssetsRequestStatusCode::UnknownError;
  } else if (!Cache::WriteMeta(relativeSavePath,
                               {.fileVersion = version, .mimeType = types, .fileExtension = extension}, error)) {
    status = IsDiskFull(error) ? AssetsRequestStatusCode::NoSpaceOnDisk : AssetsRequestStatusCode::ResourceSaveFailed;
  } else if (!extension.empty()) {
    // A file that an older download left under the extended name gives way to this one.
    const fs::path renamed = data.string() + extension;
    fs::remove(renamed, error);
    // Failing to remove a file that was never there is normal, so only the result of the rename
    // counts.
    error.clear();
    fs::rename(data, renamed, error);
    if (error) {
      status = IsDiskFull(error) ? AssetsRequestStatusCode::NoSpaceOnDisk : AssetsRequestStatusCode::ResourceSaveFailed;
    }
  }
  if (status != AssetsRequestStatusCode::Success) {
    if (status == AssetsRequestStatusCode::NoSpaceOnDisk) {
      Log::ErrorFormat("Could not create meta file for asset '{0}' in version '{1}', because disk is full.",
                       relativeSavePath, version);
    } else {
      Log::ErrorFormat("Could not create meta file for asset '{0}' in version '{1}'. The file might be corrupted.",
                       relativeSavePath, version);
    }
    // The transfer itself succeeded and has no error to show, so the text is fixed here from the
    // status.
    fixedError = *AssetsRequestStatusCode::GetMessage(status);
    Finalize(false, status);
    Report(false);
    return;
  }
  // From here on the field holds the data path, no longer the cache key, so Cache functions that
  // expect a key must not be given it. DownloadedFileLocation is set before the report because the
  // service's success callbacks dereference it.
  relativeSavePath += extension;
  DownloadedFileLocation = relativeSavePath;
  Finalize(true, AssetsRequestStatusCode::Success);
  Report(true);
}

void AssetFileDownloadRequest::OnFailed() {
  if (IsDone) {
    return;
  }
  // The path is still the bare key here, so this clears a partial file along with the record and
  // the data file of an earlier version, then the folders left empty.
  Cache::DeleteFile(relativeSavePath, true);
  Finalize(false, AssetsRequestStatusCode::AnalyzeFileDownloaderStatusCode(download->StatusCode));
  Report(false);
}

void AssetFileDownloadRequest::Report(bool success) {
  // Called once: whatever the callbacks hold is let go.
  const Callback call = success ? std::move(succeeded) : std::move(failed);
  // Both are dropped, not just the one that runs: DownloadAndLoad's callbacks own the request that
  // in turn owns this one, and clearing them breaks that circle. The local copy stays valid during
  // the call.
  succeeded = nullptr;
  failed = nullptr;
  if (call) {
    call(shared_from_this());
  }
}

void AssetFileDownloadRequest::Finalize(bool success, std::int32_t status) {
  IsDone = true;
  IsSuccessful = success;
  StatusCode = status;
}

// A named variant must exist. Without a name, the default variant serves a resource that has no
// variants; otherwise the first variant in config order that is also among the defaults is taken.
// With variants sd, hd and defaults hd, sd the choice is sd. Unknown names throw, which reaches
// the caller of the public methods. The pointers lead into the config node and must not outlive
// it.
AssetsService::Chosen AssetsService::Choose(const std::string& resource,
                                            const std::optional<std::string>& variant) const {
  const auto found = std::ranges::find(node->resources, resource, &AssetsResource::identifier);
  if (found == node->resources.end()) {
    throw std::invalid_argument(fmt::format("Could not find resource named \"{}\" in Assets config.", resource));
  }
  const AssetsResourceVariant* chosen = nullptr;
  if (variant) {
    const auto named = std::ranges::find(found->variants, *variant, &AssetsResourceVariant::identifier);
    if (named == found->variants.end()) {
      throw std::invalid_argument(
          fmt::format("Variant with identifier \"{}\" does not exist in \"{}\" resource.", *variant, resource));
    }
    chosen = &*named;
  } else if (found->variants.empty()) {
    chosen = &found->defaultVariant;
  } else {
    for (const auto& candidate : found->variants) {
      if (std::ranges::find(defaultVariants, candidate.identifier) != defaultVariants.end()) {
        chosen = &candidate;
        break;
      }
    }
    if (chosen == nullptr) {
      throw std::invalid_argument(
          fmt::format("Resource with identifier \"{}\" contains at least one variant. None from "
                      "default variants were found. Use GetVariant with variantName instead.",
                      resource));
    }
  }
  // Identifiers come from the configuration, which remote patches change: they must name a place in the cache.
  const std::string relative =
      chosen->identifier.empty() ? found->identifier : found->identifier + "/" + chosen->identifier;
  // A key that StaysInFolder refuses becomes an empty CachePath, which callers test before they
  // write, move or delete anything.
  return {.Resource = &*found,
          .Variant = chosen,
          .CachePath = StaysInFolder(relative)
                           ? AssetsUtility::GetVariantCachePath(found->identifier, chosen->identifier)
                           : std::string()};
}

// A variant's own server counts only when its url is filled in; otherwise the common one applies.
// CombineUri throws if that is empty as well.
std::string AssetsService::Url(const AssetsResourceVariant& variant) const {
  const AssetsServerConfig& server =
      variant.customServerConfig.url.empty() ? node->serverConfig : variant.customServerConfig;
  return AssetsUtility::CombineUri(server.url, variant.serverRelativePath);
}

// Adopts a copy stored under the server's path instead of the resource's name: "/maps/world.bin"
// is looked up under the key "AssetBundles/maps/world.bin". True only after the pair has really
// moved. CachePath must not be empty, which both callers check first.
bool AssetsService::MoveFromFormerLocation(const Chosen& chosen) const {
  std::string_view relative = chosen.Variant->serverRelativePath;
  while (!relative.empty() && relative.front() == '/') {
    relative.remove_prefix(1);
  }
  // The server's path comes from the configuration, which remote patches change.
  if (!StaysInFolder(relative)) {
    return false;
  }
  const std::string former = AssetsUtility::GetFilePathInCache(relative);
  // The comparison protects the file: MoveFile clears its target first, so a move onto the same
  // key would delete the copy. An outdated copy is left where it is.
  if (former == chosen.CachePath || !Cache::IsCachedVersionUpToDate(former, chosen.Variant->requiredVersion)) {
    return false;
  }
  Log::InfoFormat("Moving resource \"{0}\"{1} to the new path...", chosen.Resource->identifier,
                  VariantSuffix(*chosen.Variant));
  return Cache::MoveFile(former, chosen.CachePath);
}

bool AssetsService::IsDownloadingResource(const std::string& resource, std::optional<std::string> variant) const {
  // An empty CachePath is never a key of this map, since both ways to start a download turn it
  // away, so the answer is then false.
  return downloads.contains(Choose(resource, variant).CachePath);
}

std::shared_ptr<AssetRequest> AssetsService::GetCurrentDownloadRequest(const std::string& resource,
                                                                       std::optional<std::string> variant) const {
  const auto found = downloads.find(Choose(resource, variant).CachePath);
  return found == downloads.end() ? nullptr : found->second;
}

void AssetsService::CancelDownload(const std::string& resource, std::optional<std::string> variant) {
  const Chosen chosen = Choose(resource, variant);
  const auto found = downloads.find(chosen.CachePath);
  if (found == downloads.end()) {
    if (variant) {
      Log::WarningFormat("There is no asset download request being active for the resource: {0} with variant {1}.",
                         resource, *variant);
    } else {
      Log::WarningFormat("There is no asset download request being active for the resource: {0}.", resource);
    }
    return;
  }
  // Only the Downloading state has a transfer to stop; a request that is already loading its file
  // is left alone.
  if (found->second->State == AssetRequestState::Downloading) {
    // The request stays the variant's until its download reports the cancel.
    const auto request = found->second;
    // The local pointer matters: the cancel can lead to Forget, which erases the map entry that
    // would otherwise be the one in use.
    request->CancelDownload();
  }
}

// Erases only when the entry still belongs to this request, so that a late end signal cannot drop
// a newer download of the same variant. Both maps lose the key together.
void AssetsService::Forget(const std::string& key, const std::shared_ptr<AssetRequest>& request) {
  if (const auto found = downloads.find(key); found != downloads.end() && found->second == request) {
    downloads.erase(found);
    fileDownloads.erase(key);
  }
}

// The shipped copy is asked first, which saves reading the record from disk when it is new enough.
bool AssetsService::IsResourceUpToDate(const std::string& resource, std::optional<std::string> variant) const {
  const Chosen chosen = Choose(resource, variant);
  return IsShippedUpToDate(*chosen.Variant) ||
         (!chosen.CachePath.empty() &&
          Cache::IsCachedVersionUpToDate(chosen.CachePath, chosen.Variant->requiredVersion));
}

void AssetsService::DeleteCachedResource(const std::string& resource, std::optional<std::string> variant) {
  const Chosen chosen = Choose(resource, variant);
  if (!chosen.CachePath.empty()) {
    Cache::DeleteFile(chosen.CachePath, true);
  }
}

// Tries the outcomes in a fixed order: a key outside the cache fails, a current or movable copy
// succeeds without network, a variant already being fetched fails, and only then a download
// starts. Unknown names and an empty server address throw before any callback runs.
void AssetsService::DownloadResource(const std::string& resource, std::optional<std::string> variant,
                                     ProgressCallback progressChangedTo, FileCallback succeeded, FileCallback failed) {
  const Chosen chosen = Choose(resource, variant);
  const std::string url = Url(*chosen.Variant);
  // Serves the outcomes without a transfer. The callbacks run before DownloadResource returns, and
  // progress goes to 1 on failure as well as on success.
  const auto report = [&](const std::shared_ptr<AssetFileDownloadRequest>& request, bool success) {
    if (progressChangedTo) {
      progressChangedTo(1);
    }
    if (success && succeeded) {
      succeeded(request);
    } else if (!success && failed) {
      failed(request);
    }
  };
  if (chosen.CachePath.empty()) {
    Log::ErrorFormat("Resource \"{0}\"{1} would be cached outside \"{2}\".", resource, VariantSuffix(*chosen.Variant),
                     AssetsUtility::ResourcesRelativePath);
    report(AssetFileDownloadRequest::FailedProcessing(url, AssetsRequestStatusCode::BadWebRequest), false);
    return;
  }
  const auto unstarted = [&] {
    return AssetFileDownloadRequest::Create(http, url, chosen.CachePath, chosen.Variant->requiredVersion,
                                            node->timeout);
  };
  // The order matters: the former location is tried only when neither the shipped nor the cached
  // copy is good enough, so a current copy is not replaced.
  if (IsResourceUpToDate(resource, variant) || MoveFromFormerLocation(chosen)) {
    auto request = unstarted();
    request->FinishUnstarted(true);
    report(request, true);
    return;
  }
  if (downloads.contains(chosen.CachePath)) {
    // Another request is fetching it: nothing failed underneath, so the status says why.
    auto request = AssetFileDownloadRequest::FailedProcessing(url, AssetsRequestStatusCode::AlreadyDownloading,
                                                              std::string(AlreadyDownloadingError));
    report(request, false);
    return;
  }
  // This is the object that GetCurrentDownloadRequest hands out and that CancelDownload acts on.
  // The file request made below does the saving and calls the callbacks.
  auto tracked = std::make_shared<AssetRequest>();
  tracked->State = AssetRequestState::Downloading;
  // Registered before the start, so that a second call for the same variant meets the check above.
  downloads.insert_or_assign(chosen.CachePath, tracked);
  auto request = unstarted();
  tracked->FileDownloadRequest = request;
  fileDownloads.insert_or_assign(chosen.CachePath, request);
  // These run before the request's own handlers, so the tracked download is over before the meta record is written.
  const auto& download = request->Download();
  // The tracked request holds the download, so its handlers hold the request weakly; the service holds it.
  const auto finish = [this, key = chosen.CachePath, watched = std::weak_ptr(tracked),
                       weak = std::weak_ptr(download)](bool success) {
    const auto tracked = watched.lock();
    if (!tracked) {
      return;
    }
    // The entry goes before Finish, so a handler that asks for the variant again is not told that
    // it is already downloading. The local pointer keeps the tracked request alive after the map
    // lets go.
    Forget(key, tracked);
    // A request that is already done, for example by a cancel, must not finish a second time.
    if (tracked->IsDone) {
      return;
    }
    const auto file = weak.lock();
    // The download is consulted only on failure; on success neither this line nor the next touches
    // it.
    tracked->StatusCode = success ? 0 : AssetsRequestStatusCode::AnalyzeFileDownloaderStatusCode(file->StatusCode);
    tracked->Error = success || !file->Error ? std::string() : *file->Error;
    tracked->State = AssetRequestState::Idle;
    tracked->Finish(success);
  };
  // No member stores these subscriptions. The Executed handler shares the vector that contains its
  // own subscription, so they outlive this method, and clearing the vector when Executed is raised
  // releases them.
  auto keep = std::make_shared<std::vector<Tavrin::Subscription>>();
  keep->push_back(download->DownloadProgressChangedTo.Subscribe([watched = std::weak_ptr(tracked)](float progress) {
    if (const auto tracked = watched.lock(); tracked && !tracked->IsDone) {
      tracked->SetProgress(progress);
    }
  }));
  keep->push_back(download->Succeded.Subscribe([finish] { finish(true); }));
  keep->push_back(download->Failed.Subscribe([finish] { finish(false); }));
  keep->push_back(download->Executed.Subscribe([keep] { keep->clear(); }));
  Log::InfoFormat("Downloading resource \"{0}\"{1} from remote server...", resource, VariantSuffix(*chosen.Variant));
  // The request subscribes its own handlers in this call, after those above; starting it earlier
  // would turn the order round.
  request->StartDownload(std::move(progressChangedTo), std::move(succeeded), std::move(failed));
}

// Addresses the cache by URL instead of by configuration, and needs no entry in downloads. An
// empty URL fails and a current file succeeds at once, both with progress 1 before the end
// callback.
void AssetsService::DownloadTemporaryResource(const std::string& url, std::uint32_t resourceVersion,
                                              ProgressCallback progressChangedTo, FileCallback succeeded,
                                              FileCallback failed) {
  if (url.empty()) {
    Log::ErrorFormat("Invalid url `{0}`.", url);
    if (progressChangedTo) {
      progressChangedTo(1);
    }
    if (failed) {
      failed(AssetFileDownloadRequest::FailedProcessing(url, 0));
    }
    return;
  }
  const Cache::CachedUrl cached = Cache::GetCachedFilePathForUrl(url, resourceVersion);
  const std::string key = AssetsUtility::GetTemporaryCachePathForUrl(url);
  if (cached.UpToDate) {
    if (progressChangedTo) {
      progressChangedTo(1);
    }
    // Restarts the retention period that CleanCache measures, so that files in use are kept. Path
    // is present because UpToDate is true.
    Cache::MarkUsed(*cached.Path, clock.UtcNow());
    auto request = AssetFileDownloadRequest::Create(http, url, key, resourceVersion, node->timeout);
    request->FinishUnstarted(true);
    if (succeeded) {
      succeeded(request);
    }
    return;
  }
  Log::InfoFormat("Downloading resource \"{0}\" from remote server...", url);
  // The extension-free key, so that the new record replaces an outdated one.
  auto request = AssetFileDownloadRequest::Create(http, url, key, resourceVersion, node->timeout);
  // The request's own handlers hold it weakly, so this list keeps it alive until one of the end
  // callbacks releases it.
  temporaryDownloads.push_back(request);
  const auto release = [this](const std::shared_ptr<AssetFileDownloadRequest>& done) {
    std::erase(temporaryDownloads, done);
  };
  request->StartDownload(
      std::move(progressChangedTo),
      [this, release, succeeded = std::move(succeeded)](const std::shared_ptr<AssetFileDownloadRequest>& done) {
        // A copy of the pointer, so that the request survives its removal from the list until the
        // callback below has returned.
        const auto keep = done;
        release(done);
        // Stamps the new file with the service's clock, the same one that CleanCache later
        // compares it with.
        Cache::MarkUsed(*keep->DownloadedFileLocation, clock.UtcNow());
        if (succeeded) {
          succeeded(keep);
        }
      },
      [release, failed = std::move(failed)](const std::shared_ptr<AssetFileDownloadRequest>& done) {
        const auto keep = done;
        release(done);
        if (failed) {
          failed(keep);
        }
      });
}

bool AssetsService::IsTemporaryResourceUpToDate(const std::string& url, std::uint32_t resourceVersion) const {
  return Cache::GetCachedFilePathForUrl(url, resourceVersion).UpToDate;
}

void AssetsService::DeleteTemporaryResource(const std::string& url) {
  // The "Temp" folder itself goes too if this was its last file.
  Cache::DeleteFile(AssetsUtility::GetTemporaryCachePathForUrl(url), true);
}

// Gives a path even when nothing is cached: without a record it is the extension-free one. A
// returned path is therefore no sign that the file exists.
fs::path AssetsService::GetCachedResourcePath(const std::string& resource, std::optional<std::string> variant) const {
  const Chosen chosen = Choose(resource, variant);
  const std::string data = Cache::DataPathOf(chosen.CachePath).value_or(chosen.CachePath);
  return FileUtility::GetGlobalPathToFile(data, TargetDirectory::PersistentDataPath);
}

// Unlike the configured lookup, this gives none without a record. The version and the presence of
// the data file are not checked.
std::optional<fs::path> AssetsService::GetCachedTemporaryResourcePath(const std::string& url) const {
  const auto data = Cache::DataPathOf(AssetsUtility::GetTemporaryCachePathForUrl(url));
  if (!data) {
    return std::nullopt;
  }
  return FileUtility::GetGlobalPathToFile(*data, TargetDirectory::PersistentDataPath);
}

// Looks for the asset from the nearest source to the farthest: a bundle already in memory, the
// shipped files, the cache, the server. Each branch either finishes the request or passes it on to
// a method that will, so the handlers must already be attached. Unknown names throw from Choose
// and leave the request unfinished.
template <typename Request>
void AssetsService::LoadConfigured(const std::shared_ptr<Request>& request, const std::string& resource,
                                   const std::optional<std::string>& variant) {
  const Chosen chosen = Choose(resource, variant);
  const AssetsResourceVariant& picked = *chosen.Variant;
  const std::string suffix = VariantSuffix(picked);
  // Only bundles can be found in memory, and there the version is not compared. OpenBundle's error
  // names an already loaded bundle as a reason to fail, hence this look before any file is opened.
  if constexpr (std::is_same_v<Request, BundleRequest>) {
    if (!picked.resourceName.empty()) {
      if (auto loaded = Tavrin::AssetBundle::Loaded(picked.resourceName)) {
        Log::InfoFormat("Loading asset bundle \"{0}\" from memory...", picked.resourceName);
        request->Bundle = std::move(loaded);
        request->Finish(true);
        return;
      }
    }
  }
  if (IsShippedUpToDate(picked)) {
    if (picked.versionInStreamingAssets > picked.requiredVersion) {
      Log::WarningFormat(
          "Resource \"{0}\"{1} version in streaming assets is higher than required. It can cause unexpected error in "
          "future updates.",
          resource, suffix);
    }
    Log::InfoFormat("Loading resource \"{0}\"{1} from streaming assets...", resource, suffix);
    LoadFromFile(request, picked.streamingAssetsPath, TargetDirectory::StreamingAssets);
    return;
  }
  if (chosen.CachePath.empty()) {
    request->Error = fmt::format("Resource \"{}\"{} would be cached outside \"{}\".", resource, suffix,
                                 AssetsUtility::ResourcesRelativePath);
    request->StatusCode = AssetsRequestStatusCode::BadWebRequest;
    request->Finish(false);
    return;
  }
  // The move is tried first, so a good copy at the former location replaces whatever lies at the
  // new key. Only when nothing was moved does the cached version decide whether to download.
  if (!MoveFromFormerLocation(chosen) && !Cache::IsCachedVersionUpToDate(chosen.CachePath, picked.requiredVersion)) {
    // The second request fails at once instead of waiting for the first; the caller may ask again
    // later or use GetCurrentDownloadRequest.
    if (downloads.contains(chosen.CachePath)) {
      request->Error = AlreadyDownloadingError;
      request->State = AssetRequestState::Idle;
      request->StatusCode = AssetsRequestStatusCode::AlreadyDownloading;
      request->Finish(false);
      return;
    }
    Log::InfoFormat("Downloading resource \"{0}\"{1} from remote server...", resource, suffix);
    DownloadAndLoad(request, Url(picked), chosen.CachePath, picked.requiredVersion, chosen.CachePath);
    return;
  }
  Log::InfoFormat("Loading resource \"{0}\"{1} from local cache...", resource, suffix);
  // The record is read at this point, after a possible move, because the data file's extension
  // comes from it.
  LoadFromFile(request, Cache::DataPathOf(chosen.CachePath).value_or(chosen.CachePath),
               TargetDirectory::PersistentDataPath);
}

// The same choice for a URL, with only the cache and the server as sources. Passing no tracked key
// keeps the download out of the maps, so IsDownloadingResource and CancelDownload by name do not
// see it.
template <typename Request>
void AssetsService::LoadTemporary(const std::shared_ptr<Request>& request, const std::string& url,
                                  std::uint32_t version) {
  const Cache::CachedUrl cached = Cache::GetCachedFilePathForUrl(url, version);
  if (cached.UpToDate) {
    Log::InfoFormat("Will load resource '{0}' from local cache under path '{1}'.", url, *cached.Path);
    Cache::MarkUsed(*cached.Path, clock.UtcNow());
    LoadFromFile(request, *cached.Path, TargetDirectory::PersistentDataPath);
    return;
  }
  Log::InfoFormat("Will download resource '{0}' from remote server.", url);
  // The extension-free key, so that the new record replaces an outdated one.
  DownloadAndLoad(request, url, AssetsUtility::GetTemporaryCachePathForUrl(url), version, std::nullopt);
}

// Takes the request from Downloading to Loading, or to Idle on failure. With a tracked key the
// download is registered in both maps, and the success and failure callbacks each remove it again
// through Forget.
template <typename Request>
void AssetsService::DownloadAndLoad(const std::shared_ptr<Request>& request, const std::string& url,
                                    const std::string& savePath, std::uint32_t version,
                                    std::optional<std::string> tracked) {
  request->State = AssetRequestState::Downloading;
  auto file = AssetFileDownloadRequest::Create(http, url, savePath, version, node->timeout);
  request->FileDownloadRequest = file;
  if (tracked) {
    downloads.insert_or_assign(*tracked, request);
    fileDownloads.insert_or_assign(*tracked, file);
  }
  // The download's end callbacks hold the request until it reports, so that a caller may keep only its handlers.
  const std::weak_ptr<Request> watched = request;
  // The request owns the file request, whose end callbacks own the request in turn. This circle
  // keeps both alive during the transfer, and Report breaks it by dropping the callbacks. The
  // progress handler holds weakly because its subscription is not cleared there, so a strong hold
  // would never end.
  file->StartDownload(
      [watched](float progress) {
        if (const auto self = watched.lock(); self && !self->IsDone) {
          self->SetProgress(progress);
        }
      },
      [this, self = request, tracked](const std::shared_ptr<AssetFileDownloadRequest>& done) {
        // Done before the file is loaded, so the variant no longer counts as downloading while its
        // request is in the Loading state.
        if (tracked) {
          Forget(*tracked, self);
        } else {
          Cache::MarkUsed(*done->DownloadedFileLocation, clock.UtcNow());
        }
        // A request cancelled meanwhile is over.
        if (!self->IsDone) {
          // The location is set, as this callback runs only on success. For a request that is
          // already over, the file stays in the cache but is not loaded.
          LoadFromFile(self, *done->DownloadedFileLocation, TargetDirectory::PersistentDataPath);
        }
      },
      [this, self = request, tracked](const std::shared_ptr<AssetFileDownloadRequest>& done) {
        if (tracked) {
          Forget(*tracked, self);
        }
        // A request that was ended earlier keeps the error and status it ended with.
        if (!self->IsDone) {
          self->Error = done->Error();
          self->StatusCode = done->StatusCode;
          self->State = AssetRequestState::Idle;
          self->Finish(false);
        }
      });
}

// Reads and decodes in the calling thread, so the request is finished when this returns. A missing
// file, an empty one and undecodable content all leave the texture null and share one error.
void AssetsService::LoadFromFile(const std::shared_ptr<TextureRequest>& request, const std::string& relativePath,
                                 TargetDirectory target) {
  request->State = AssetRequestState::Loading;
  const fs::path file = FileUtility::GetGlobalPathToFile(relativePath, target);
  const std::string bytes = FileUtility::ReadTextFile(relativePath, target).value_or(std::string());
  std::shared_ptr<Tavrin::Texture> texture;
  if (bytes.empty()) {
    Log::WarningFormat("Resource \"{0}\" is read as null, please check if file exist.", file.string());
  } else {
    // A format that cannot be sampled is no failure; it is only logged, and decoding goes on with
    // the same arguments.
    if (!Tavrin::TextureFormat::IsSampled(request->Args.Format)) {
      Log::WarningFormat("Current platform does not support this format {0}. The texture will be decompressed.",
                         request->Args.Format);
    }
    texture = Tavrin::DecodeTexture(bytes, request->Args.Format, request->Args.MipCount, request->Args.Linear);
  }
  if (!texture) {
    request->Error = "Requested texture cannot be loaded. Make sure it is encoded as jpg or png.";
    request->StatusCode = AssetsRequestStatusCode::ResourceLoadFailed;
    request->Finish(false);
    return;
  }
  request->LoadedTexture = std::move(texture);
  Log::InfoFormat("Loaded Texture from path {0}.", file.string());
  request->StatusCode = AssetsRequestStatusCode::Success;
  request->Finish(true);
}

// With a frame host the bundle opens on a later frame and the request is still unfinished on
// return; without one it opens at once. Callers have to cope with both.
void AssetsService::LoadFromFile(const std::shared_ptr<BundleRequest>& request, const std::string& relativePath,
                                 TargetDirectory target) {
  request->State = AssetRequestState::Loading;
  fs::path file = FileUtility::GetGlobalPathToFile(relativePath, target);
  if (const auto host = Core::FrameHost()) {
    // The bound call holds the request and the path, so they last until the routine starts even if
    // nobody else keeps them.
    host->StartRoutine(std::bind_front(&UnpackBundle, request, std::move(file)));
  } else {
    OpenBundle(*request, file);
  }
}

// The returned request may already be done, since a shipped or cached texture loads within this
// call. The ended handler then runs before the caller has the pointer, so it should use its
// argument.
std::shared_ptr<TextureRequest> AssetsService::LoadTexture(const std::string& resource,
                                                           std::optional<std::string> variant, TextureHandler ended,
                                                           TextureHandler progressUpdated) {
  auto request = std::make_shared<TextureRequest>();
  Attach(*request, std::move(ended), std::move(progressUpdated));
  LoadConfigured(request, resource, variant);
  return request;
}

std::shared_ptr<TextureRequest> AssetsService::LoadTemporaryTexture(const std::string& url,
                                                                    std::uint32_t resourceVersion, TextureLoadArgs args,
                                                                    TextureHandler ended,
                                                                    TextureHandler progressUpdated) {
  // The arguments travel inside the request, as they are needed only at decoding, possibly long
  // after this call.
  auto request = std::make_shared<TextureRequest>(args);
  Attach(*request, std::move(ended), std::move(progressUpdated));
  LoadTemporary(request, url, resourceVersion);
  return request;
}

// A bundle found in memory finishes before this returns; one read from a file ends on a later
// frame if there is a frame host.
std::shared_ptr<BundleRequest> AssetsService::LoadBundle(const std::string& resource,
                                                         std::optional<std::string> variant, BundleHandler ended,
                                                         BundleHandler progressUpdated) {
  auto request = std::make_shared<BundleRequest>();
  Attach(*request, std::move(ended), std::move(progressUpdated));
  LoadConfigured(request, resource, variant);
  return request;
}

std::shared_ptr<BundleRequest> AssetsService::LoadTemporaryBundle(const std::string& url, std::uint32_t resourceVersion,
                                                                  BundleHandler ended, BundleHandler progressUpdated) {
  auto request = std::make_shared<BundleRequest>();
  Attach(*request, std::move(ended), std::move(progressUpdated));
  LoadTemporary(request, url, resourceVersion);
  return request;
}

// Leaves a node in place even without a configuration, because Choose and CleanCache dereference
// it unchecked. It has to be set before CleanCache, which compares the cache with the configured
// resources.
void AssetsService::OnInitialize() {
  const auto config = Core::Config();
  node = config ? config->GetConfigNode<AssetsConfigNode>() : nullptr;
  if (!node) {
    node = std::make_shared<AssetsConfigNode>();
  }
  defaultVariants.clear();
  CleanCache();
}

void AssetsService::OnDeinitialize() {
  defaultVariants.clear();
  // Walks a copy of the map: a cancel can lead to Forget, which erases from fileDownloads and
  // would invalidate the loop. The copy also keeps each request alive during its cancel.
  for (const auto& [key, request] : std::map(fileDownloads)) {
    request->CancelDownload();
  }
  downloads.clear();
  fileDownloads.clear();
  // Comes after the cancels, whose callbacks may still use the service. From here until the next
  // OnInitialize, calls that need the configuration must not be made.
  node.reset();
}

// Applies two rules: under "AssetBundles" a record stays only if the configuration still names its
// key, and under "Temp" only if its file was used recently enough. When a listing fails, that half
// deletes nothing. The listings are complete before the first deletion, so removing files does not
// disturb the directory walk.
void AssetsService::CleanCache() {
  if (const auto listed = Cache::ListCachedFiles(AssetsUtility::ResourcesRelativePath)) {
    std::set<std::string, std::less<>> configured;
    for (const auto& resource : node->resources) {
      for (const AssetsResourceVariant* variant : VariantsOf(resource)) {
        // Uses the same path builder as Choose, so a key written by a download compares equal
        // here.
        configured.insert(AssetsUtility::GetVariantCachePath(resource.identifier, variant->identifier));
      }
    }
    // A record is known by its key, whatever extension its file carries.
    for (const auto& entry : *listed) {
      if (!configured.contains(entry.Key)) {
        Log::InfoFormat("Removed undefined assets resource from the cache: {0}", entry.Key + entry.Meta.fileExtension);
        Cache::DeleteFile(entry.Key, true);
      }
    }
  }
  if (const auto listed = Cache::ListCachedFiles(AssetsUtility::TemporaryFilesRelativePath)) {
    // With a retention of 7 days, a file last used 8 days ago goes and one used 6 days ago stays.
    const Tavrin::DateTime oldest = clock.UtcNow() - Tavrin::TimeSpan::FromDays(node->temporaryResourcesRetention);
    for (const auto& entry : *listed) {
      const std::string data = entry.Key + entry.Meta.fileExtension;
      const auto used = Cache::LastAccessTime(data);
      // Without an access time the data file cannot be reached, so its record is removed as well.
      if (!used || *used < oldest) {
        Log::InfoFormat("Removed unused assets temporary file from the cache: {0}", data);
        // False leaves the emptied "Temp" folder in place.
        Cache::DeleteFile(entry.Key, false);
      }
    }
  }
}

}  // namespace Ombrel
