/*
 * Downloads creatives, keeping one request record per remote URL however many ad elements want it.
 * Requests wait in a priority queue and start while fewer than the maximum are active. When a file
 * arrives its local path is written into the waiting elements, which is what makes them ready, and
 * the freed slot starts the next download. Finished records stay in the map, so later elements
 * with the same URL get the path without another download.
 */
#include "sdk/cross_promo/assets_download_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "sdk/assets/assets_service.h"
#include "sdk/core/core.h"
#include "sdk/core/files.h"
#include "sdk/core/log.h"
#include "sdk/cross_promo/ad_queue.h"
#include "sdk/cross_promo/network_handler.h"

namespace Ombrel::CrossPromo {

namespace {

auto SameUrl(const std::string& url) {
  return [url](const std::shared_ptr<CreativeRequest>& request) { return request->remoteUrl == url; };
}

}  // namespace

// A video path goes to the video asset and a host page path to the HTML asset. When a video path
// meets a creative without a video, the fallback decides: None drops it, the other choice writes
// it to the HTML asset.
void WriteLocalUri(AdData& element, bool isContent, const std::string& localUrl, LocalUriFallback fallback) {
  const auto content = element.CurrentContent();
  if (!content) {
    return;
  }
  if (const auto video = content->VideoAsset(); isContent && video) {
    video->LocalUri = localUrl;
    return;
  }
  if (isContent && fallback == LocalUriFallback::None) {
    return;
  }
  if (const auto html = content->HtmlAsset()) {
    html->LocalUri = localUrl;
  }
}

void AssetsDownloadManager::QueueAssetDownload(const std::string& remoteUrl, bool isContent,
                                               const std::shared_ptr<AdData>& element, int priority) {
  // A known URL has three cases: still waiting, its priority number is lowered; already
  // downloaded, the path is written at once; in progress, the element only joins the list that
  // OnSucceeded goes through.
  if (const auto* existing = requests.Find(remoteUrl)) {
    const auto& request = *existing;
    request->elements.push_back(element);
    if (request->localUrl.empty() && !request->isBeingDownloaded) {
      const float current = queue.PriorityOf(SameUrl(remoteUrl)).value_or(static_cast<float>(priority));
      // Each repeat for a waiting URL halves its number: queued at 2, it drops to 1 on the second
      // request and 0.5 on the third.
      queue.UpdatePriority(SameUrl(remoteUrl), std::min(current / 2, static_cast<float>(priority) / 2));
    } else if (!request->localUrl.empty()) {
      WriteLocalUri(*element, request->isContent, request->localUrl, LocalUriFallback::None);
    }
  } else {
    auto request = std::make_shared<CreativeRequest>(CreativeRequest{.remoteUrl = remoteUrl,
                                                                     .localUrl = {},
                                                                     .isContent = isContent,
                                                                     .isBeingDownloaded = false,
                                                                     .elements = {element}});
    requests.insert_or_assign(remoteUrl, request);
    queue.Enqueue(request, static_cast<float>(priority));
  }
  StartNextDownload();
}

// Drops only the waiting requests. Downloads already started carry on, and their callbacks still
// run.
void AssetsDownloadManager::StopAllDownloads() {
  queue.Clear();
}

bool AssetsDownloadManager::IsQueued(const std::string& assetUrl) const {
  return queue.Contains(SameUrl(assetUrl));
}

std::optional<float> AssetsDownloadManager::WaitingPriority(const std::string& assetUrl) const {
  return queue.PriorityOf(SameUrl(assetUrl));
}

void AssetsDownloadManager::StartNextDownload() {
  if (activeDownloads >= MaximumActiveDownloads || queue.Count() == 0) {
    return;
  }
  // Checked before anything is dequeued or counted, so without the assets service the request
  // keeps its place in the queue.
  const auto assets = Core::Assets();
  if (!assets) {
    return;
  }
  // The slot is taken before the download call, so a callback that ran during that call would find
  // the count already correct.
  ++activeDownloads;
  const auto request = *queue.Dequeue();
  request->isBeingDownloaded = true;
  // A weak pointer keeps a running download from prolonging the manager's life. The manager must
  // be owned by a shared pointer, or this stays empty and both callbacks do nothing.
  const std::weak_ptr<AssetsDownloadManager> weak = weak_from_this();
  assets->DownloadTemporaryResource(
      request->remoteUrl, 1, nullptr,
      [weak](const std::shared_ptr<AssetFileDownloadRequest>& done) {
        if (const auto self = weak.lock()) {
          self->OnSucceeded(done);
        }
      },
      [weak](const std::shared_ptr<AssetFileDownloadRequest>& failed) {
        if (const auto self = weak.lock()) {
          self->OnFailed(failed);
        }
      });
}

void AssetsDownloadManager::OnSucceeded(const std::shared_ptr<AssetFileDownloadRequest>& done) {
  const std::string path =
      done->DownloadedFileLocation
          ? FileUtility::GetGlobalPathToFile(*done->DownloadedFileLocation, TargetDirectory::PersistentDataPath)
                .string()
          : std::string();
  Log::Info(fmt::format("[CP] Received asset {} {}", done->FileUrl(), path));
  // The lookup goes by URL, so the finished download must report the same URL that was queued.
  if (const auto* found = requests.Find(done->FileUrl())) {
    const auto& request = *found;
    request->localUrl = path;
    for (const auto& element : request->elements) {
      WriteLocalUri(*element, request->isContent, path, LocalUriFallback::HostPage);
    }
  } else {
    Log::Warning(fmt::format("[CP] Could not find matching request for url {}", done->FileUrl()));
  }
  // The slot is released before the next start, which would otherwise be refused at the limit.
  // This happens even when no record matched.
  --activeDownloads;
  StartNextDownload();
}

void AssetsDownloadManager::OnFailed(const std::shared_ptr<AssetFileDownloadRequest>& failed) {
  --activeDownloads;
  // While offline the next download is not started, so one failure does not run through the whole
  // queue. Waiting requests resume with a later queue call or another download's completion.
  if (NetworkHandler::Offline()) {
    return;
  }
  Log::Error(fmt::format("[CP] Could not download asset {} with error {} status code {}", failed->FileUrl(),
                         failed->Error(), failed->StatusCode));
  StartNextDownload();
}

}  // namespace Ombrel::CrossPromo
