/*
 * Keeps mp4 videos out of the banner waterfall before the base controller sees it, and stores the
 * content of More Games.
 */
#include "sdk/cross_promo/controllers.h"

#include <algorithm>

#include <fmt/format.h>

#include "sdk/log.h"

namespace Ombrel::CrossPromo {

namespace {

bool IsMp4(const std::string& url) {
  return url.ends_with(".mp4");
}

}  // namespace

void BannerController::SetWaterfallsData(const std::vector<WaterfallEntry>& entries) {
  std::vector<WaterfallEntry> kept;
  for (WaterfallEntry entry : entries) {
    // An entry with contents loses only its mp4 ones and is dropped when none remain: one mp4 and
    // one image leave the image. An entry without contents is judged by its own asset map instead.
    // The loop works on copies, so the caller's entries stay unchanged.
    if (!entry.contents.empty()) {
      std::erase_if(entry.contents, [](const Content& content) {
        const auto video = content.VideoAsset();
        return video && IsMp4(video->RemoteUri);
      });
      if (entry.contents.empty()) {
        continue;
      }
    } else if (const auto* video = entry.contentAssetsUrl.Find(std::string(Content::VideoAssetKey));
               video && IsMp4(*video)) {
      continue;
    }
    kept.push_back(std::move(entry));
  }
  AdUnitControllerBase::SetWaterfallsData(kept);
}

void MoreGamesController::SetMoreGamesData(const std::string& newContentUrl, const AdInfos& newAdInfos) {
  // An empty URL leaves the earlier content and ads in place.
  if (newContentUrl.empty()) {
    Log::Error(fmt::format("{}Empty content url!", LogPreamble));
    return;
  }
  contentUrl = newContentUrl;
  adInfos = newAdInfos;
}

}  // namespace Ombrel::CrossPromo
