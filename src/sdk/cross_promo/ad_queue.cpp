/*
 * Turns waterfall entries into ad elements, sorts them into queues by placement, and picks the
 * next element whose files are on disk. A picked or passed-over position stays in the queue's
 * current index, which moves on when an impression is reported. Downloads are requested through
 * the host's download manager, which later fills in the local paths that the readiness checks
 * read. Controllers must receive waterfall data before they offer anything, and a placement
 * without its own queue falls back to the default placement's.
 */
#include "sdk/cross_promo/ad_queue.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "sdk/core/exceptions.h"
#include "sdk/core/log.h"
#include "sdk/cross_promo/assets_download_manager.h"

namespace Ombrel::CrossPromo {

namespace {

constexpr int DownloadPriority = 2;

}  // namespace

std::shared_ptr<AdData> AdData::FromWaterfallEntry(const WaterfallEntry& entry) {
  auto element = std::make_shared<AdData>(AdData{.internalIdentifier = entry.internalId,
                                                 .name = entry.displayName,
                                                 .contents = entry.contents,
                                                 .ContentIndex = 0,
                                                 .creationId = entry.creationId,
                                                 .mediaType = entry.mediaType,
                                                 .appStoreProductPageId = entry.appStoreProductPageId,
                                                 .alternativeClickUrl = entry.alternativeClickUrl,
                                                 .bundleId = entry.bundleId,
                                                 .vendorBundleId = entry.vendorBundleId,
                                                 .appStoreId = entry.appStoreId,
                                                 .useDefaultPage = entry.useDefaultPage,
                                                 .storeUrl = entry.storeUrl,
                                                 .webUrl = entry.webUrl,
                                                 .utmSource = entry.utmSource,
                                                 .campaignId = entry.campaignId,
                                                 .creativeId = entry.creativeId,
                                                 .creativeName = entry.creativeName,
                                                 .ignoreWhitelist = entry.ignoreWhitelist,
                                                 .directClickLink = entry.directClickLink,
                                                 .impressionUrlsRaw = entry.impressionUrls,
                                                 .clickUrlsRaw = entry.clickUrls});
  // Entries without a usable creative of their own get one built from the host page URL and the
  // video URL. A missing video leaves an empty remote URL, which AssetReady counts as nothing to
  // wait for.
  if (!element->CurrentContent() && !entry.contentAssetsUrl.empty()) {
    const auto* video = entry.contentAssetsUrl.Find(std::string(Content::VideoAssetKey));
    element->contents.emplace_back(std::make_shared<Asset>(Asset{.LocalUri = {}, .RemoteUri = entry.hostAssetUrl}),
                                   std::make_shared<Asset>(Asset{.LocalUri = {}, .RemoteUri = video ? *video : ""}));
  }
  if (element->vendorBundleId.empty()) {
    element->vendorBundleId = "com.android.vending";
  }
  return element;
}

const Content* AdData::CurrentContent() const {
  if (contents.empty() || ContentIndex < 0 || ContentIndex >= static_cast<std::int32_t>(contents.size())) {
    return nullptr;
  }
  return &contents[static_cast<std::size_t>(ContentIndex)];
}

bool AdData::IsSplit() const {
  const auto* content = CurrentContent();
  return content && content->IsSplitAd();
}

bool AdData::IsMoreGames() const {
  const auto* content = CurrentContent();
  return content && content->IsMoreGames();
}

namespace {

std::shared_ptr<Asset> HtmlOf(const AdData& element) {
  const auto* content = element.CurrentContent();
  return content ? content->HtmlAsset() : nullptr;
}

std::shared_ptr<Asset> VideoOf(const AdData& element) {
  const auto* content = element.CurrentContent();
  return content ? content->VideoAsset() : nullptr;
}

// An asset is pending only when it has a remote URL but no local file yet. No asset at all, or one
// with an empty remote URL, counts as ready.
bool AssetReady(const std::shared_ptr<Asset>& asset) {
  return !asset || asset->RemoteUri.empty() || !asset->LocalUri.empty();
}

}  // namespace

std::string AdData::remoteHostAssetUrl() const {
  const auto html = HtmlOf(*this);
  return html ? html->RemoteUri : std::string();
}

std::string AdData::localHostAssetUrl() const {
  const auto html = HtmlOf(*this);
  return html ? html->LocalUri : std::string();
}

std::string AdData::remoteContentAssetUrl() const {
  const auto video = VideoOf(*this);
  return video ? video->RemoteUri : std::string();
}

std::string AdData::localContentAssetUrl() const {
  const auto video = VideoOf(*this);
  return video ? video->LocalUri : std::string();
}

bool AdData::HostAssetReady() const {
  // The creative check has to come first: without a creative HtmlOf gives null, and AssetReady
  // takes null as ready.
  return CurrentContent() && AssetReady(HtmlOf(*this));
}

bool AdData::ContentAssetReady() const {
  return CurrentContent() && AssetReady(VideoOf(*this));
}

std::string AdData::AdditionalAssetParams() const {
  const auto video = VideoOf(*this);
  if (!video || !video->AssetInfo) {
    return {};
  }
  // For asset id 12 and name intro this gives "&af_ad_id=12&af_ad=intro". It begins with "&"
  // because it is appended to the end of a tracking URL.
  return "&af_ad_id=" + video->AssetInfo->assetId + "&af_ad=" + video->AssetInfo->originalName;
}

namespace {

std::vector<std::string> WithAssetParams(const AdData& element, const std::vector<std::string>& raw) {
  const auto video = VideoOf(element);
  // Without video details the URLs go out exactly as they came in the waterfall.
  if (!video || !video->AssetInfo) {
    return raw;
  }
  const std::string params = element.AdditionalAssetParams();
  std::vector<std::string> urls;
  urls.reserve(raw.size());
  for (const std::string& url : raw) {
    urls.push_back(url + params);
  }
  return urls;
}

}  // namespace

std::vector<std::string> AdData::ClickUrls() const {
  return WithAssetParams(*this, clickUrlsRaw);
}

std::vector<std::string> AdData::ImpressionUrls() const {
  return WithAssetParams(*this, impressionUrlsRaw);
}

// Steps to the next creative and wraps: with three creatives the index runs 0, 1, 2, 0. The early
// return for an empty list also avoids a division by zero in the remainder.
void AdData::RotateContent() {
  if (contents.empty()) {
    return;
  }
  ContentIndex = (ContentIndex + 1) % static_cast<std::int32_t>(contents.size());
}

// The index must lie within the queue, as it is used unchecked. Missing remote URLs and the host's
// filter reject an element before it can be noted, so the notes hold only elements that were
// waiting for a file.
bool AdQueue::IsReady(std::int32_t index, AdContent required, NoteNotReady note) {
  const AdData& element = *queue[static_cast<std::size_t>(index)];
  const auto needs = [required](AdContent content) {
    // The content values are bit flags: Both is 3, so it matches Host (1) and Asset (2), while
    // None is 0 and asks for neither URL.
    return (static_cast<int>(required) & static_cast<int>(content)) != 0;
  };
  if (needs(AdContent::Host) && element.remoteHostAssetUrl().empty()) {
    return false;
  }
  if (needs(AdContent::Asset) && element.remoteContentAssetUrl().empty()) {
    return false;
  }
  if (!host.CanShowAd(element)) {
    return false;
  }
  // Both files are checked whatever content was asked for, so an ad wanted for its video still
  // waits for a pending host page.
  if (element.ContentAssetReady() && element.HostAssetReady()) {
    return true;
  }
  if (note == NoteNotReady::Yes && std::ranges::find(notReadyElements, index) == notReadyElements.end()) {
    notReadyElements.push_back(index);
  }
  return false;
}

void AdQueue::Step() {
  currentAdIndex = currentAdIndex + 1 >= Size() ? 0 : currentAdIndex + 1;
}

// Looks in three stages: whether anything is ready at all, then the elements noted earlier as not
// ready, then one round from the current index. The index stays on an element found in that round,
// so it remains the candidate until Advance moves on.
std::shared_ptr<AdData> AdQueue::GetNextReadyQueueElement(AdContent required) {
  // Once some element has been ready this flag stays true and the scan is skipped. Until then a
  // failed scan returns without moving the index, noting elements or queueing downloads.
  if (!isAnyAdReady) {
    for (std::int32_t index = 0; index < Size() && !isAnyAdReady; ++index) {
      isAnyAdReady = IsReady(index, required, NoteNotReady::No);
    }
    if (!isAnyAdReady) {
      return nullptr;
    }
  }
  // Advance may leave the index equal to the size, so it is brought back to the start before it is
  // used.
  if (currentAdIndex >= Size()) {
    currentAdIndex = 0;
  }
  for (auto noted = notReadyElements.begin(); noted != notReadyElements.end(); ++noted) {
    // The index is copied out because erasing the note invalidates the iterator; returning right
    // after the erase ends the loop before it is used again.
    const std::int32_t index = *noted;
    if (IsReady(index, required, NoteNotReady::No)) {
      notReadyElements.erase(noted);
      Log::Info(fmt::format("[CP] Next ad is ready at {} of {}", index + 1, Size()));
      return queue[static_cast<std::size_t>(index)];
    }
  }
  for (std::int32_t step = 0; step < Size(); ++step) {
    // Noted elements were tried just above and found not ready, so the round passes over them.
    if (std::ranges::find(notReadyElements, currentAdIndex) != notReadyElements.end()) {
      Step();
      continue;
    }
    if (IsReady(currentAdIndex, required, NoteNotReady::Yes)) {
      return queue[static_cast<std::size_t>(currentAdIndex)];
    }
    // Stepping first makes the download search begin at the following element. That search wraps
    // around, so the element just passed over is looked at last.
    Step();
    QueueNextAdForDownload();
  }
  return nullptr;
}

// The creative is rotated before the index moves, so the element at the old index has its next
// creative when its turn comes again. The index is not wrapped here: in a queue of three it goes
// from 2 to 3, and the download search reads 3 % 3 as 0.
void AdQueue::Advance() {
  if (currentAdIndex >= 0 && currentAdIndex < Size()) {
    queue[static_cast<std::size_t>(currentAdIndex)]->RotateContent();
  }
  ++currentAdIndex;
  QueueNextAdForDownload();
}

// Walks once around the queue from the current index and requests files for the first showable
// element that lacks some, then stops. An empty queue never enters the loop, so the remainder by
// size is not reached.
void AdQueue::QueueNextAdForDownload() {
  const std::int32_t size = Size();
  for (std::int32_t offset = 0; offset < size; ++offset) {
    const auto& element = queue[static_cast<std::size_t>((currentAdIndex + offset) % size)];
    if (!host.CanShowAd(*element) || (element->ContentAssetReady() && element->HostAssetReady())) {
      continue;
    }
    const auto* content = element->CurrentContent();
    if (!content) {
      continue;
    }
    // Remembers a video request so that the same element's host page can still be requested before
    // the walk stops.
    bool queuedVideo = false;
    if (const auto video = content->VideoAsset(); video && !element->ContentAssetReady()) {
      host.DownloadManager().QueueAssetDownload(video->RemoteUri, true, element, DownloadPriority);
      queuedVideo = true;
    }
    if (const auto html = content->HtmlAsset(); html && !element->HostAssetReady()) {
      host.DownloadManager().QueueAssetDownload(html->RemoteUri, false, element, DownloadPriority);
      return;
    }
    if (queuedVideo) {
      return;
    }
  }
}

void AdQueue::StartDownloadingAssets(std::int32_t adsDownloadedInAdvance) {
  Log::Info(fmt::format("[CP] Starting assets prewarm for placement {}", placementId));
  // Capped at the queue's length: 5 in advance for a queue of 3 makes three calls, and 0 makes
  // none.
  const std::int32_t calls = std::min(adsDownloadedInAdvance, Size());
  for (std::int32_t call = 0; call < calls; ++call) {
    QueueNextAdForDownload();
  }
}

std::string AdUnitControllerBase::DefaultPlacement() const {
  const auto* configuration = host.GetAdUnitConfiguration(SupportedAdUnit());
  return configuration ? configuration->defaultPlacementIdentifier : std::string();
}

// The returned pointer is borrowed; the queue stays owned by the map.
AdQueue* AdUnitControllerBase::QueueFor(const std::string& placement) {
  if (const auto* found = queues.Find(placement)) {
    return found->get();
  }
  if (const auto* fallback = queues.Find(DefaultPlacement())) {
    return fallback->get();
  }
  return nullptr;
}

// New entries are appended to queues that already exist, so a second call extends them. Downloads
// start only after the whole list is in, because the advance count is capped by queue size.
void AdUnitControllerBase::SetWaterfallsData(const std::vector<WaterfallEntry>& entries) {
  for (const WaterfallEntry& entry : entries) {
    auto& queue = queues[entry.targetPlacement];
    if (!queue) {
      queue = std::make_shared<AdQueue>(host, entry.targetPlacement);
    }
    queue->Append(AdData::FromWaterfallEntry(entry));
  }
  const auto* configuration = host.GetAdUnitConfiguration(SupportedAdUnit());
  const std::int32_t inAdvance = configuration ? configuration->adsDownloadedInAdvance : 0;
  for (const auto& [name, queue] : queues) {
    // The offline queue asks with its full length, the others with the configured count, which is
    // 0 without a configuration.
    queue->StartDownloadingAssets(name == CrossPromoConfigNode::OfflineQueueName ? queue->Size() : inAdvance);
  }
  available = true;
}

std::shared_ptr<AdData> AdUnitControllerBase::NextReadyElement(const std::string& placement, AdContent required) {
  if (!available) {
    return nullptr;
  }
  AdQueue* queue = QueueFor(placement);
  return queue ? queue->GetNextReadyQueueElement(required) : nullptr;
}

bool AdUnitControllerBase::IsAdAvailableForPlacement(const std::string& placement) {
  // This runs the real selection, so asking can move the queue's index and request downloads. Only
  // elements with a video URL count here.
  return NextReadyElement(placement, AdContent::Asset) != nullptr;
}

void AdUnitControllerBase::AdvanceQueue(const std::string& placement) {
  // An empty placement is an error, whereas an unknown one quietly uses the default placement's
  // queue.
  if (placement.empty()) {
    Exceptions::Throw(std::invalid_argument("Value cannot be null. (Parameter 'placement')"));
    return;
  }
  if (AdQueue* queue = QueueFor(placement)) {
    queue->Advance();
  }
}

}  // namespace Ombrel::CrossPromo
