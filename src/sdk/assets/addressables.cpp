/*
 * Downloads addressable content by key on three levels. A handler polls one download frame by
 * frame from a routine on the frame host and raises an event when it ends. The service keeps the
 * running handlers in a pending list and caches, per key, whether the content is on the device.
 * The proxy starts a list of keys through the service and folds their events into one progress and
 * one end; its Initialize must come before StartDownloading, which uses the keys and service set
 * there.
 */
#include "sdk/assets/addressables.h"

#include <algorithm>

#include "sdk/core/core.h"

namespace Ombrel {

void AddressableDownloadHandler::Start() {
  PercentageComplete = 0;
  IsFinished = false;
  if (const auto host = Core::FrameHost()) {
    // Start needs a handler owned by a shared_ptr, as DownloadAsset makes it: otherwise
    // weak_from_this is empty and Run ends without downloading.
    routine =
        host->StartRoutine([watched = weak_from_this()](Routine frames) { return Run(watched, std::move(frames)); });
  }
}

Tavrin::Task<> AddressableDownloadHandler::Run(std::weak_ptr<AddressableDownloadHandler> watched, Routine frames) {
  co_await frames.NextFrame();
  if (const auto handler = watched.lock()) {
    handler->downloadHandle = handler->addressables.DownloadDependencies(handler->Key);
  }
  while (const auto handler = watched.lock()) {
    // None means still running. Finish sets the progress to 1 without raising
    // DownloadProgressChanged, so the last value listeners hear may be below 1.
    if (handler->downloadHandle->Status() != Tavrin::AddressableStatus::None) {
      handler->Finish();
      co_return;
    }
    handler->PercentageComplete = handler->downloadHandle->PercentComplete();
    handler->DownloadProgressChanged.Raise(handler->PercentageComplete);
    co_await frames.NextFrame();
  }
}

void AddressableDownloadHandler::Finish() {
  PercentageComplete = 1;
  IsFinished = true;
  // Read before the release, because the choice of event below still depends on it.
  const Tavrin::AddressableStatus status = downloadHandle->Status();
  ReleaseOperation();
  // The routine ends as this returns; it need not be stopped.
  routine = 0;
  // Listeners may drop their references, as the service does in OnEnded; this one keeps the
  // handler alive until StopDownload has returned.
  const auto self = shared_from_this();
  if (status == Tavrin::AddressableStatus::Failed) {
    DownloadFailed.Raise(*this);
  } else if (status == Tavrin::AddressableStatus::Succeeded) {
    DownloadCompleted.Raise(*this);
  }
  StopDownload();
}

// Runs from the destructor and at the end of Finish too, so it must bear repeated calls: a routine
// of 0 skips the host, and IsValid guards the release. It raises no event, although IsFinished
// turns true.
void AddressableDownloadHandler::StopDownload() {
  if (routine != 0) {
    if (const auto host = Core::FrameHost()) {
      host->StopRoutine(routine);
    }
    routine = 0;
  }
  ReleaseOperation();
  PercentageComplete = 1;
  IsFinished = true;
}

void AddressableDownloadHandler::ReleaseOperation() {
  if (downloadHandle && downloadHandle->IsValid()) {
    downloadHandle->Release();
  }
}

void AddressablesService::OnInitialize() {
  cachedAddressablesDownloadState.clear();
  pendingDownloads.clear();
}

void AddressablesService::OnDeinitialize() {
  // The list is emptied first, so no key counts as in progress while the handlers are being
  // stopped.
  for (Pending& pending : std::exchange(pendingDownloads, {})) {
    pending.Completed.Reset();
    pending.Failed.Reset();
    pending.Handler->StopDownload();
  }
}

bool AddressablesService::IsAssetDownloaded(std::string_view key) const {
  const auto found = cachedAddressablesDownloadState.find(key);
  return found != cachedAddressablesDownloadState.end() && found->second;
}

bool AddressablesService::IsAssetDownloadInProgress(std::string_view key) const {
  return GetPendingDownloadHandler(key) != nullptr;
}

void AddressablesService::CheckAssetDownloaded(const std::string& key, std::function<void(bool)> result) {
  loadHandle = Check(this, alive, addressables.GetDownloadSize(key), key, std::move(result));
}

Tavrin::Task<> AddressablesService::Check(AddressablesService* service, std::weak_ptr<bool> alive,
                                          Tavrin::Task<std::int64_t> size, std::string key,
                                          std::function<void(bool)> result) {
  // The size is what is left to fetch: 0 bytes gives true, 4096 gives false.
  const bool downloaded = co_await size == 0;
  // The service may be gone once the size arrives, so its pointer is used only while the token
  // lives. The callback is called either way.
  if (!alive.expired()) {
    service->cachedAddressablesDownloadState[key] = downloaded;
  }
  if (result) {
    result(downloaded);
  }
}

AddressablesService::HandlerPointer AddressablesService::DownloadAsset(const std::string& key) {
  auto handler = std::make_shared<AddressableDownloadHandler>(key, addressables);
  // List elements stay in place, so this reference holds. Both subscriptions are made before
  // Start, so the service hears of the end.
  Pending& pending = pendingDownloads.emplace_back(Pending{.Handler = handler});
  pending.Completed = handler->DownloadCompleted.Subscribe([this](auto& ended) { OnEnded(ended, true); });
  pending.Failed = handler->DownloadFailed.Subscribe([this](auto& ended) { OnEnded(ended, false); });
  handler->Start();
  return handler;
}

AddressablesService::HandlerPointer AddressablesService::GetPendingDownloadHandler(std::string_view key) const {
  const auto found = std::ranges::find(pendingDownloads, key,
                                       [](const Pending& pending) -> std::string_view { return pending.Handler->Key; });
  return found == pendingDownloads.end() ? nullptr : found->Handler;
}

// Matches by address, not by key: with two downloads of one key, only the one that ended leaves
// the list.
void AddressablesService::OnEnded(AddressableDownloadHandler& handler, bool downloaded) {
  cachedAddressablesDownloadState[handler.Key] = downloaded;
  // Taken out after the event has run its course: the subscription raising it goes with it.
  std::erase_if(pendingDownloads, [&](const Pending& pending) { return pending.Handler.get() == &handler; });
}

void AddressablesDownloadProxy::Initialize(std::vector<std::string> requiredBundles) {
  bundlesToLoad = std::move(requiredBundles);
  if (!service) {
    service = Core::GetService<AddressablesService>();
  }
}

void AddressablesDownloadProxy::StartDownloading(std::function<void(float)> progress, std::function<void()> finished) {
  // Downloads of an earlier call go on in the service's pending list but no longer report here.
  Clear();
  onUpdateProgress = std::move(progress);
  onFinished = std::move(finished);
  if (!service) {
    return;
  }
  // No download begins before the next frame, so downloadHandlers is complete before the first end
  // arrives and one early end cannot pass for the common one.
  for (const std::string& key : bundlesToLoad) {
    auto handler = service->DownloadAsset(key);
    attached.push_back(handler->DownloadProgressChanged.Subscribe([this](float) { OnProgress(); }));
    attached.push_back(handler->DownloadCompleted.Subscribe([this](auto&) { OnFinished(); }));
    attached.push_back(handler->DownloadFailed.Subscribe([this](auto&) { OnFinished(); }));
    downloadHandlers.push_back(std::move(handler));
  }
}

void AddressablesDownloadProxy::Clear() {
  attached.clear();
  downloadHandlers.clear();
  onUpdateProgress = nullptr;
  onFinished = nullptr;
}

bool AddressablesDownloadProxy::IsDownloadingAssetsRequired() const {
  return service && std::ranges::any_of(bundlesToLoad,
                                        [this](const std::string& key) { return !service->IsAssetDownloaded(key); });
}

bool AddressablesDownloadProxy::IsAssetsDownloadingInProgress() const {
  return service && std::ranges::any_of(bundlesToLoad, [this](const std::string& key) {
           return service->IsAssetDownloadInProgress(key);
         });
}

void AddressablesDownloadProxy::OnProgress() const {
  if (!onUpdateProgress || downloadHandlers.empty()) {
    return;
  }
  // Ended handlers count as 1, failed ones too: one at 0.5 and one ended give (0.5 + 1) / 2 =
  // 0.75.
  float sum = 0;
  for (const auto& handler : downloadHandlers) {
    sum += handler->PercentageComplete;
  }
  onUpdateProgress(sum / static_cast<float>(downloadHandlers.size()));
}

void AddressablesDownloadProxy::OnFinished() const {
  // Handlers set IsFinished before raising their end, so the last of them to end passes this test.
  if (onFinished && std::ranges::all_of(downloadHandlers, [](const auto& handler) { return handler->IsFinished; })) {
    onFinished();
  }
}

}  // namespace Ombrel
