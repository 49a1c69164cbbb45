// Downloads the creatives that the ad queues need before they can show them: requests for one file are merged, at most
// a set number run at once in priority order through the assets service, and an arrived file's path is written into
// every waiting element's asset, which makes those elements ready.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/types/ordered_map.h"
#include "sdk/cross_promo/priority_queue.h"

namespace Ombrel {
class AssetFileDownloadRequest;
}

namespace Ombrel::CrossPromo {

struct AdData;

struct CreativeRequest {
  std::string remoteUrl;
  // Empty until the download succeeded.
  std::string localUrl;
  // The creative's video, rather than its host page.
  bool isContent = false;
  bool isBeingDownloaded = false;
  // In request order; an element may wait more than once.
  std::vector<std::shared_ptr<AdData>> elements;
};

class AssetsDownloadManager final : public std::enable_shared_from_this<AssetsDownloadManager> {
 public:
  void QueueAssetDownload(const std::string& remoteUrl, bool isContent, const std::shared_ptr<AdData>& element,
                          int priority);
  // Drops every waiting request; those running go on.
  void StopAllDownloads();
  bool IsQueued(const std::string& assetUrl) const;

  int MaximumActiveDownloads = 3;

  int ActiveDownloads() const { return activeDownloads; }
  // The waiting key of a URL, for tests; none when it does not wait.
  std::optional<float> WaitingPriority(const std::string& assetUrl) const;

 private:
  void StartNextDownload();
  void OnSucceeded(const std::shared_ptr<AssetFileDownloadRequest>& done);
  void OnFailed(const std::shared_ptr<AssetFileDownloadRequest>& failed);

  // Every URL asked for since the manager was made.
  Tavrin::OrderedMap<std::string, std::shared_ptr<CreativeRequest>> requests;
  SimplePriorityQueue<std::shared_ptr<CreativeRequest>, float> queue;
  int activeDownloads = 0;
};

// Whether a video file whose creative has no video asset goes into its host page instead. A finished download does so;
// a file that had arrived before does not.
enum class LocalUriFallback { None, HostPage };

// Writes the arrived file into the element's current creative: the video when `isContent`, else the host page.
void WriteLocalUri(AdData& element, bool isContent, const std::string& localUrl, LocalUriFallback fallback);

}  // namespace Ombrel::CrossPromo
