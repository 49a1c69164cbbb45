/*
 * Asks the cross-promotion server for ad queues and More Games data, converts the answers and
 * hands them to the controllers. Initialize starts the queries once the advertising-identifier
 * consent is settled, or at once without a consent service; PrepareQueueByName asks for further
 * queues by name. An answer passes from QueryForAdUnitsQueue through ProcessQueueResponse and
 * ProcessResponse to ConvertToWaterfallEntry, and stays in lastResponses, where
 * GetPatternSelectorDataAsync waits for it. The raw answers sit in static caches shared by all
 * instances, and a caching query also keeps its last good answer on disk.
 */
#include "sdk/cross_promo/waterfall_source.h"

#include <algorithm>
#include <exception>

#include <fmt/format.h>

#include "base/json/json.h"
#include "base/strings.h"
#include "sdk/core/core.h"
#include "sdk/core/files.h"
#include "sdk/core/log.h"
#include "sdk/core/metadata.h"
#include "sdk/core/reflection.h"
#include "sdk/cross_promo/cross_promo_service.h"
#include "sdk/cross_promo/network_handler.h"
#include "sdk/cross_promo/platform.h"

namespace Ombrel::CrossPromo {

namespace {

// Format names as the server writes them in an asset's adUnitFormat; AssetsOfFormat compares them
// without regard to case.
constexpr std::string_view HdEmbeddedFormat = "hdEmbeddedFormat";
constexpr std::string_view HdBannerFormat = "hdBannerFormat";
constexpr std::string_view SdBannerFormat = "sdBannerFormat";
constexpr std::string_view GifInteractiveIconFormat = "gifInteractiveIconFormat";
constexpr std::string_view BigInteractiveIconsFormat = "bigInteractiveIconsFormat";
constexpr std::string_view SmallInteractiveIconsFormat = "smallInteractiveIconsFormat";

// The format names of one full-screen unit. On a wide screen the landscape pair is tried first,
// and the plain pair fills in for whichever half is missing.
struct FullscreenFormats {
  std::string_view Html;
  std::string_view Video;
  std::string_view HtmlLandscape;
  std::string_view VideoLandscape;
};

constexpr FullscreenFormats InterstitialFormats{"htmlInterstitialFormat", "videoInterstitialFormat",
                                                "htmlInterstitialFormatLandscape", "videoInterstitialFormatLandscape"};
constexpr FullscreenFormats RewardedFormats{"htmlRewardedFormat", "videoRewardedFormat", "htmlRewardedFormatLandscape",
                                            "videoRewardedFormatLandscape"};

std::shared_ptr<CrossPromoWaterfallSourceConfigNode> ReadSourceNode() {
  const auto config = Core::Config();
  // Null when there is no configuration, so each caller has to test the result.
  return config ? config->GetConfigNode<CrossPromoWaterfallSourceConfigNode>() : nullptr;
}

// A square screen that cannot say how it is turned counts as upright.
bool IsLandscape() {
  const ScreenSize screen = CurrentScreenSize();
  return screen.Width != screen.Height && screen.Width > screen.Height;
}

std::vector<QueueAsset> AssetsOfFormat(const std::vector<QueueAsset>& assets, std::string_view format) {
  std::vector<QueueAsset> found;
  // The server's order is kept. ConvertToWaterfallEntry depends on it when it pairs pages with
  // videos by position.
  std::ranges::copy_if(assets, std::back_inserter(found),
                       [&](const QueueAsset& asset) { return Tavrin::EqualsIgnoringCase(asset.adUnitFormat, format); });
  return found;
}

// The first format of the list that has assets.
std::vector<QueueAsset> FirstFormatOf(const std::vector<QueueAsset>& assets,
                                      std::initializer_list<std::string_view> formats) {
  for (const std::string_view format : formats) {
    // Formats are not mixed: with both HD and SD banners present, just the HD ones are returned.
    if (auto found = AssetsOfFormat(assets, format); !found.empty()) {
      return found;
    }
  }
  return {};
}

std::shared_ptr<Asset> HostAsset(const std::string& url) {
  // Only the address is known at this point, so the local path starts out empty.
  return std::make_shared<Asset>(Asset{.LocalUri = {}, .RemoteUri = url, .AssetInfo = std::nullopt});
}

std::string DeviceRegion() {
  return CurrentCrossPromoPlatform().Region;
}

}  // namespace

bool IsServerAddress(std::string_view url) {
  const auto lower = Tavrin::ToLower(std::string(url));
  return (lower.starts_with("http://") && lower.size() > 7) || (lower.starts_with("https://") && lower.size() > 8);
}

std::optional<std::string>& MoreGamesWaterfallSource::CachedWaterfallsResponse() {
  // Empty until a first answer has come. It lives as long as the process, so a later source object
  // reuses the answer too.
  static std::optional<std::string> text;
  return text;
}

void MoreGamesWaterfallSource::QueryForMoreGames(const std::string& appId, const std::string& advertisingId,
                                                 std::optional<std::string> idfv) {
  const ScreenSize screen = CurrentScreenSize();
  // One identifier fills both the idfa and the gaid field, and the unit list names More Games
  // alone.
  lastQuery =
      CrossPromoWaterfallQuery{.productId = appId,
                               .queueName = std::nullopt,
                               .idfa = advertisingId,
                               .idfv = std::move(idfv),
                               .gaid = advertisingId,
                               .userCountry = DeviceRegion(),
                               .userRegion = DeviceRegion(),
                               .resolution = CrossPromoScreenResolution{.width = screen.Width, .height = screen.Height},
                               .osType = CrossPromoWaterfallSourceUtils::GetPlatformID(),
                               .osVersion = std::nullopt,
                               .deviceMemory = 0,
                               .userAgent = std::nullopt,
                               .supportedClickTargets = CrossPromoWaterfallSourceUtils::GetSupportedClickTargets(),
                               .adUnits = std::vector<std::string>{"moreGames"},
                               .deviceModel = CurrentCrossPromoPlatform().DeviceModel};
  // Fetch takes its query by value, so the running request does not depend on lastQuery, which the
  // next call overwrites.
  Tavrin::Detach(Fetch(*lastQuery));
}

Tavrin::Task<> MoreGamesWaterfallSource::Fetch(CrossPromoWaterfallQuery query) {
  try {
    // Once an answer is held, later calls, such as those after a change of consent, process it
    // again without asking the server.
    if (const auto& cached = CachedWaterfallsResponse()) {
      Process(*cached);
      co_return;
    }
    const auto node = ReadSourceNode();
    const std::string url = node ? node->MoreGamesServiceUrl() : std::string();
    // A missing address counts as a feature that is switched off: an info line and no request.
    if (!IsServerAddress(url)) {
      Log::Info(fmt::format("{}No cross-promotion server address is set; More Games is not asked for.", LogPreamble));
      co_return;
    }
    const auto handler = NetworkHandler::Create();
    const auto text =
        co_await handler->SendJsonPostAsync(url, std::string(CrossPromoWaterfallSourceConfigNode::MoreGamesApiRoute),
                                            Tavrin::ToJson(query), std::string(LogPreamble));
    // No text means the request brought nothing. The cache then stays empty, and the next query
    // asks the server again.
    if (text) {
      CachedWaterfallsResponse() = *text;
      Process(*text);
    }
  } catch (const Tavrin::TaskCancelled&) {
    // Cancellation goes on to whoever awaits the task and is not logged as a failed query.
    throw;
  } catch (const std::exception& error) {
    Log::Error(fmt::format("{} Exception occured while querying for ads (More Games). Exception: {}.", LogPreamble,
                           error.what()));
  }
}

void MoreGamesWaterfallSource::Process(const std::string& text) {
  std::optional<MoreGamesResponse> parsed;
  try {
    // The optional lets a JSON null come through as an empty value, which is handled below, while
    // malformed text ends in the catch.
    parsed = Tavrin::FromJson<std::optional<MoreGamesResponse>>(text);
  } catch (const Tavrin::JsonError& error) {
    Log::Error(fmt::format("{} Error deserializing response. Error message: {}.", LogPreamble, error.what()));
    return;
  }
  // Malformed text has returned before this line and leaves the earlier response and table in
  // place; a null answer replaces the response with nothing.
  response = parsed;
  if (!response) {
    Log::Error(fmt::format("{} Error on parsing response. Response is null.", LogPreamble));
    return;
  }
  const std::string platform = CrossPromoWaterfallSourceUtils::GetPlatformID();
  AdInfos fresh;
  for (const auto& [key, clickTarget] : response->clickTargets) {
    auto info = std::make_shared<DisplayedAdInfo>();
    // Analytics are optional here: a product without them is kept with no tracking addresses.
    if (const auto* analytics = response->analytics.Find(key)) {
      // A missing list counts as empty, whereas ConvertToWaterfallEntry rejects an item whose
      // analytics lack one.
      for (const auto& item : analytics->onClick.value_or(std::vector<CrossPromoAnalyticsItem>{})) {
        info->clickTrackingUrls.push_back(item.uri);
      }
      for (const auto& item : analytics->onImpression.value_or(std::vector<CrossPromoAnalyticsItem>{})) {
        info->impressionTrackingUrls.push_back(item.uri);
      }
    }
    const CrossPromoAndroidTarget* destination = nullptr;
    std::string_view package;
    // The store of the device's platform comes first and Google Play stands in when it is absent.
    // On "samsung" with just a googlePlay target, the Play target and the Play package are used
    // together and the switch is logged.
    if (clickTarget) {
      if (platform == "amazon" && clickTarget->amazonStore) {
        destination = &*clickTarget->amazonStore;
        package = AmazonPackage;
      } else if (platform == "samsung" && clickTarget->samsungStore) {
        destination = &*clickTarget->samsungStore;
        package = SamsungPackage;
      } else if (clickTarget->googlePlay) {
        if (platform != "android") {
          Log::Info(fmt::format(
              "{} Source platform is {}, but click targets for this platform were not included. Defaulting to "
              "Google Play Store.",
              LogPreamble, platform));
        }
        destination = &*clickTarget->googlePlay;
        package = GooglePlayPackage;
      }
    }
    // One product without a usable target is left out; the others still reach the table.
    if (!destination) {
      Log::Error(fmt::format("{} There is missing a click target. The entry will be skipped!. ProductId: {}",
                             LogPreamble, key));
      continue;
    }
    info->bundleId = destination->bundleId;
    info->vendorBundleId = std::string(package);
    info->useDefaultPage = destination->useDefaultPage;
    info->storeUrl = destination->url;
    info->utmSource = destination->utmSource;
    fresh.insert_or_assign(key, std::move(info));
  }
  // Replaced whole, so that the controller never sees a table half filled.
  adInfos = std::move(fresh);
  // Without a controller the data waits in response and adInfos until AttachController hands it
  // over.
  if (controller) {
    controller->SetMoreGamesData(response->htmlUrl, adInfos);
  }
}

void MoreGamesWaterfallSource::AttachController(IMoreGamesController* attached) {
  // The pointer is not owned. Process calls it whenever an answer arrives, so pass nullptr before
  // the controller goes away.
  controller = attached;
  // Makes the order irrelevant: a controller attached after the answer gets the data now, one
  // attached before gets it from Process.
  if (controller && response) {
    controller->SetMoreGamesData(response->htmlUrl, adInfos);
  }
}

std::map<std::string, std::optional<std::string>>& CrossPromoWaterfallSource::CachedWaterfallsResponsesDict() {
  // Keyed by queue name. An entry without text means that the last query for that queue brought no
  // answer.
  static std::map<std::string, std::optional<std::string>> texts;
  return texts;
}

void CrossPromoWaterfallSource::Initialize(ControllerOf controllerOf) {
  moreGamesWaterfallSource = std::make_unique<MoreGamesWaterfallSource>();
  getAdController = std::move(controllerOf);
  configNode = ReadSourceNode();
  if (const auto metadata = Core::GetService<IApplicationMetadataService>()) {
    appId = metadata->StoreApplicationIdentifier();
  }
  // Empty instead of absent; GetQuery sends an empty value as no value at all.
  idfv = std::string();
  // Lets the first status through ProcessConsentStatus even if it equals the stored one.
  isFirstConsentCallback = true;
  const auto consent = Core::GetService<IConsentService>();
  const auto service = Core::GetService<CrossPromoService>();
  const auto advertising = service ? service->AdvertisingIdService() : nullptr;
  // Both services are needed for the consent path. If either is missing, the warning below is
  // logged and the identifier is fetched without waiting.
  if (consent && advertising) {
    Tavrin::Detach(advertising->GetAdvertisingIdInfoAsync());
    // Held weakly: the consent service keeps this subscription.
    const auto firstStatus = [weak = std::weak_ptr<IConsentService>(consent)] {
      const auto held = weak.lock();
      const auto consents = held ? held->GetConsents(ConsentType::AdvertisingIdentifier) : std::vector<Consent>{};
      // A vanished service or an empty list reads as Unknown, which holds the queries back.
      return consents.empty() ? ConsentStatus::Unknown : consents.front().Status;
    };
    // Handles the status as it stands now, since the subscription below reports later changes and
    // an already settled consent may not change again.
    ProcessConsentStatus(firstStatus());
    consentChanged = consent->ConsentChanged.Subscribe([this, firstStatus](ConsentType type) {
      if (type == ConsentType::AdvertisingIdentifier) {
        ProcessConsentStatus(firstStatus());
      }
    });
    return;
  }
  Log::Warning(fmt::format(
      "{} Consent Service implementation is not available in project. App might be liable for using IDFA w/o consent.",
      LogPreamble));
  Tavrin::Detach(GetIdfaAndRequestAds());
}

void CrossPromoWaterfallSource::Deinitialize() {
  // A query still under way may finish after this. ProcessQueueResponse stops at the missing
  // configNode, and ProcessResponse tests getAdController before calling it.
  getAdController = nullptr;
  configNode = nullptr;
}

void CrossPromoWaterfallSource::ProcessConsentStatus(ConsentStatus status) {
  // Keeps a repeated callback from querying twice. Unknown as the first status passes because of
  // the flag, a second Unknown is ignored, and a Granted after it goes through.
  if (status == lastConsentStatus && !isFirstConsentCallback) {
    Log::Info(fmt::format("{} consent status not actually changed", LogPreamble));
    return;
  }
  isFirstConsentCallback = false;
  lastConsentStatus = status;
  Log::Info(
      fmt::format("{} Processing consent status change, new status is {}.", LogPreamble, ConsentStatusName(status)));
  switch (status) {
    case ConsentStatus::Granted:
      // The queries follow when the identifier has arrived, so this path must not reach the zero
      // identifier set below the switch.
      Tavrin::Detach(GetIdfaAndRequestAds());
      return;
    case ConsentStatus::Unknown:
      Log::Info(fmt::format(
          "{} Ads will not be initialized yet. Waiting for advertising identifier consent resolution...", LogPreamble));
      // Nothing is asked yet; the next change of consent calls this method again.
      return;
    case ConsentStatus::Unavailable:
      Log::Warning(fmt::format(
          "{} Advertising identifier consent is unavailable. Ads will be initialized without advertising identifier.",
          LogPreamble));
      break;
    case ConsentStatus::Denied:
      break;
  }
  // Denied and Unavailable both end here. The assignment also overwrites an identifier fetched
  // under an earlier grant, so the queries started below go out without it.
  advertisingId = std::string(ZeroAdvertisingId);
  QueryServiceForAds();
}

Tavrin::Task<> CrossPromoWaterfallSource::GetIdfaAndRequestAds() {
  try {
    const auto service = Core::GetService<CrossPromoService>();
    if (!service) {
      // Thrown so that a missing service ends in the same log line and return as a failed fetch.
      throw std::runtime_error("There is no cross-promotion service");
    }
    advertisingId = co_await service->GetAdvertisingId();
  } catch (const Tavrin::TaskCancelled&) {
    throw;
  } catch (const std::exception& error) {
    Log::Error(fmt::format("{} Error fetching Advertising Identifier. {}.", LogPreamble, error.what()));
    // Without an identifier no query is sent; unlike a refusal, a failed fetch does not fall back
    // to the zero identifier.
    co_return;
  }
  QueryServiceForAds();
}

void CrossPromoWaterfallSource::QueryServiceForAds() {
  Log::Info(fmt::format("{} Querying service for ads ", LogPreamble));
  if (appId.empty()) {
    Log::Warning(fmt::format("{} App Id is not set . Won't query service for ads.", LogPreamble));
    return;
  }
  // Any one of the enabled units is enough, because a single request for the "default" queue
  // covers all of them.
  if (configNode &&
      (configNode->queryForBanners || configNode->queryForEmbeddedSquare || configNode->queryForInterstitials ||
       configNode->queryForRewarded || configNode->queryForInteractiveIcons)) {
    // Passing false means this answer is not written to disk, and none is read back if the server
    // fails.
    Tavrin::Detach(QueryForAdUnitsQueue(GetQuery("default"), false));
  }
  if (configNode && configNode->queryForMoreGames) {
    // Independent of the queue query: either may run without the other, and neither waits for the
    // other.
    moreGamesWaterfallSource->QueryForMoreGames(appId, advertisingId, idfv);
  }
}

std::optional<CrossPromoWaterfallQuery> CrossPromoWaterfallSource::GetQuery(const std::string& queueName) {
  // An empty result makes QueryForAdUnitsQueue return at once, so callers can pass it on untested.
  if (!configNode || configNode->GetSupportedAdUnits().empty()) {
    Log::Warning(fmt::format("{} No ad units are supported. Please check the configuration.", LogPreamble));
    return std::nullopt;
  }
  const ScreenSize screen = CurrentScreenSize();
  return CrossPromoWaterfallQuery{
      .productId = appId,
      .queueName = queueName,
      .idfa = advertisingId,
      .idfv = idfv && !idfv->empty() ? idfv : std::nullopt,
      .gaid = advertisingId,
      .userCountry = DeviceRegion(),
      .userRegion = DeviceRegion(),
      .resolution = CrossPromoScreenResolution{.width = screen.Width, .height = screen.Height},
      .osType = CrossPromoWaterfallSourceUtils::GetPlatformID(),
      .osVersion = CurrentCrossPromoPlatform().OperatingSystem,
      .deviceMemory = 0,
      .userAgent = std::nullopt,
      .supportedClickTargets = CrossPromoWaterfallSourceUtils::GetSupportedClickTargets(),
      .adUnits = configNode->GetSupportedAdUnits(),
      .deviceModel = CurrentCrossPromoPlatform().DeviceModel};
}

void CrossPromoWaterfallSource::PrepareQueueByName(const std::string& queueName, bool cache) {
  // The query is built before the task starts, so it carries the advertising identifier as it
  // stands at this call.
  Tavrin::Detach(QueryForAdUnitsQueue(GetQuery(queueName), cache));
}

Tavrin::Task<> CrossPromoWaterfallSource::QueryForAdUnitsQueue(std::optional<CrossPromoWaterfallQuery> query,
                                                               bool cache) {
  // The query is a by-value parameter and belongs to the coroutine, so it stays valid across the
  // await below.
  if (!query) {
    co_return;
  }
  const std::string queueName = query->queueName.value_or(std::string());
  try {
    Log::Info(fmt::format("{} Querying for ad units, queueName: {}.", LogPreamble, queueName));
    // With no configuration the address is empty and no request is made, but a caching query can
    // still be served from disk.
    const std::string url = configNode ? configNode->ServiceUrl() : std::string();
    std::optional<std::string> answer;
    if (IsServerAddress(url)) {
      const auto handler = NetworkHandler::Create();
      answer = co_await handler->SendJsonPostAsync(url, std::string(CrossPromoWaterfallSourceConfigNode::QueueApiRoute),
                                                   Tavrin::ToJson(*query), std::string(LogPreamble), cache);
    } else {
      Log::Info(fmt::format("{} No cross-promotion server address is set; queue {} is not asked for.", LogPreamble,
                            queueName));
    }
    auto& texts = CachedWaterfallsResponsesDict();
    // Written even when there is no answer, so an earlier text for this queue does not pass for
    // the result of this query.
    texts[queueName] = answer;
    const std::string fileName = CachedResponseFileName(queueName);
    if (answer) {
      if (cache) {
        // Only an answer that reads as a queue answer may replace the last good one.
        bool readable = false;
        try {
          // A body of JSON null parses but holds no value, so it counts as unreadable and leaves
          // the file alone.
          readable = Tavrin::FromJson<std::optional<CrossPromoWaterfallResponse>>(*answer).has_value();
        } catch (const Tavrin::JsonError&) {
          readable = false;
        }
        if (readable) {
          FileUtility::WriteTextFile(fileName, *answer, TargetDirectory::PersistentDataPath);
        }
      }
      // An answer that could not be read gets here as well; parsing it again throws, and the catch
      // below logs it.
      ProcessQueueResponse(queueName, *answer);
      co_return;
    }
    // The file is a fallback for caching queries that got no answer. If it is absent too, texts
    // keeps the empty entry.
    if (cache && FileUtility::FileExists(fileName, TargetDirectory::PersistentDataPath)) {
      texts[queueName] = FileUtility::ReadTextFile(fileName, TargetDirectory::PersistentDataPath);
    }
    // With no text from either source lastResponses gets no entry, so a caller waiting in
    // GetPatternSelectorDataAsync runs into its timeout.
    if (const auto& text = texts[queueName]) {
      ProcessQueueResponse(queueName, *text);
    }
  } catch (const Tavrin::TaskCancelled&) {
    throw;
  } catch (const std::exception& error) {
    Log::Error(fmt::format("{} Exception occured while querying for ads. Exception: {}.", LogPreamble, error.what()));
  }
}

void CrossPromoWaterfallSource::ProcessQueueResponse(const std::string& queueName, const std::string& text) {
  // A parse error is not caught here; it ends in the handler of QueryForAdUnitsQueue.
  auto parsed = Tavrin::FromJson<std::optional<CrossPromoWaterfallResponse>>(text);
  // Stored ahead of the checks, even when null, because GetPatternSelectorDataAsync waits for the
  // key to appear. A null answer thus ends its wait at once.
  lastResponses.insert_or_assign(queueName, parsed);
  if (!parsed) {
    Log::Info(fmt::format("{} Queue response was successful, but the response body is null!", LogPreamble));
    return;
  }
  // A mismatch is reported but does not stop the processing.
  if (parsed->productId != appId) {
    Log::Warning(fmt::format("{} Queue response has a different app id than queried!. Queried: `{}` Got: `{}`",
                             LogPreamble, appId, parsed->productId));
  }
  // Deinitialize may have run while the request was awaited. The answer stays in lastResponses,
  // but no controller is fed.
  if (!configNode) {
    Log::Warning(fmt::format(
        "{} Service has been de-initialized before the response has arrived from the server, therefore it cannot be "
        "processed.",
        LogPreamble));
    return;
  }
  // Pairs each unit with its switch in the configuration, so a queue that was not asked for is
  // ignored even if the server sends one.
  const std::pair<AdUnit, bool> units[] = {
      {AdUnit::Banner, configNode->queryForBanners},
      {AdUnit::EmbeddedSquare, configNode->queryForEmbeddedSquare},
      {AdUnit::InteractiveIcon, configNode->queryForInteractiveIcons},
      {AdUnit::Interstitial, configNode->queryForInterstitials},
      {AdUnit::Rewarded, configNode->queryForRewarded},
  };
  for (const auto& [unit, asked] : units) {
    if (!asked) {
      continue;
    }
    const CrossPromoQueue* queue = CrossPromoWaterfallSourceUtils::GetQueueForAdUnit(*parsed, unit);
    // A missing queue and an empty one are treated alike: the controller is not called and keeps
    // the entries it has.
    if (queue && !queue->queue.empty()) {
      ProcessResponse(*queue, unit, parsed->waterfallId, queueName);
    } else {
      Log::Warning(fmt::format("{} No Fill. Response for {} was successful, but the queue is empty.", LogPreamble,
                               AdUnitName(unit)));
    }
  }
  initialized = true;
}

void CrossPromoWaterfallSource::ProcessResponse(const CrossPromoQueue& queue, AdUnit unit,
                                                const std::string& campaignId, const std::string& queueName) {
  Log::Info(fmt::format("{} processing {} response {} count.", LogPreamble, AdUnitName(unit), queue.queue.size()));
  IAdUnitController* controller = getAdController ? getAdController(unit) : nullptr;
  // Covers a lookup cleared by Deinitialize as well as a unit for which the lookup finds no
  // controller.
  if (!controller) {
    Log::Error(fmt::format("{} Could not communicate with Ad Controller to set waterfalls data", LogPreamble));
    return;
  }
  std::vector<WaterfallEntry> entries;
  for (const auto& item : queue.queue) {
    // The try block sits inside the loop so that one malformed item costs just itself: of three
    // items with one bad, two entries go on.
    try {
      if (auto entry = ConvertToWaterfallEntry(item, unit, campaignId, queueName)) {
        entries.push_back(std::move(*entry));
      }
    } catch (const std::exception& error) {
      Log::Warning(
          fmt::format("{} Malformed ad metadata. The ad will be skipped. Error: {}", LogPreamble, error.what()));
    }
  }
  Log::Info(fmt::format("{} {} processing queue of items {} found {} waterfall items.", LogPreamble, AdUnitName(unit),
                        queue.queue.size(), entries.size()));
  // Called even when each item was rejected, so the controller then receives an empty list.
  controller->SetWaterfallsData(entries);
}

std::optional<WaterfallEntry> CrossPromoWaterfallSource::ConvertToWaterfallEntry(const std::optional<QueueItem>& item,
                                                                                 AdUnit unit,
                                                                                 const std::string& campaignId,
                                                                                 const std::string& queueName) {
  // The queue may hold JSON nulls in place of items.
  if (!item) {
    Log::Warning(fmt::format("{} Malformed ad during processing. Queue returned missing element.", LogPreamble));
    return std::nullopt;
  }
  // The queue's name becomes the placement that the entry is meant for.
  WaterfallEntry entry{.targetPlacement = queueName,
                       .displayName = item->productName,
                       .adUnit = unit,
                       .campaignId = campaignId,
                       .creativeId = item->creativeId,
                       .creativeName = item->creativeName};
  const bool landscape = IsLandscape();
  if (!item->assets || item->assets->empty()) {
    Log::Warning(fmt::format(
        "{} Malformed ad during processing id: {}. The ad does not contain assets, therefore it cannot be displayed "
        "and will be skipped.",
        LogPreamble, item->productId));
    return std::nullopt;
  }
  const std::vector<QueueAsset>& assets = *item->assets;
  const auto asset = [](const QueueAsset& queueAsset) {
    return CrossPromoWaterfallSourceUtils::CreateFromQueueModel(queueAsset);
  };
  std::vector<Content> contents;
  switch (unit) {
    case AdUnit::EmbeddedSquare:
      for (const QueueAsset& video : AssetsOfFormat(assets, HdEmbeddedFormat)) {
        // An embedded square has a video but no host page, hence the null first asset.
        contents.emplace_back(nullptr, asset(video));
      }
      break;
    case AdUnit::Banner: {
      if (!configNode) {
        // Bannners need the address of their container page, so the configuration is read again if
        // the member is empty, and the result is kept.
        configNode = ReadSourceNode();
        if (!configNode) {
          return std::nullopt;
        }
      }
      for (const QueueAsset& video : FirstFormatOf(assets, {HdBannerFormat, SdBannerFormat})) {
        // The contents share one container page and differ in their video.
        contents.emplace_back(HostAsset(configNode->bannerHtmlContainer), asset(video));
      }
      break;
    }
    case AdUnit::Interstitial:
    case AdUnit::Rewarded: {
      const FullscreenFormats& formats = unit == AdUnit::Interstitial ? InterstitialFormats : RewardedFormats;
      // Page and video fall back separately: a wide screen with a landscape page but no landscape
      // video pairs that page with the plain video.
      std::vector<QueueAsset> html =
          landscape ? AssetsOfFormat(assets, formats.HtmlLandscape) : std::vector<QueueAsset>{};
      std::vector<QueueAsset> video =
          landscape ? AssetsOfFormat(assets, formats.VideoLandscape) : std::vector<QueueAsset>{};
      if (html.empty()) {
        html = AssetsOfFormat(assets, formats.Html);
      }
      if (video.empty()) {
        video = AssetsOfFormat(assets, formats.Video);
      }
      // Pairs by position up to the shorter list: three pages and two videos give two contents,
      // and the third page goes in below only if it is marked split-screen or More Games.
      for (std::size_t index = 0; index < std::min(html.size(), video.size()); ++index) {
        contents.emplace_back(asset(html[index]), asset(video[index]));
      }
      for (const QueueAsset& page : html) {
        if (page.isSplitScreen) {
          // Such a page stands without a video. It is added even if the loop above has already
          // paired it, so it can occur once with a video and once without.
          contents.emplace_back(asset(page), nullptr);
        }
      }
      for (const QueueAsset& page : html) {
        if (page.isMoreGames) {
          contents.emplace_back(asset(page), nullptr);
        }
      }
      break;
    }
    case AdUnit::InteractiveIcon:
      for (const QueueAsset& icon :
           FirstFormatOf(assets, {GifInteractiveIconFormat, BigInteractiveIconsFormat, SmallInteractiveIconsFormat})) {
        contents.emplace_back(HostAsset(configNode ? configNode->bannerHtmlContainer : std::string()), asset(icon));
      }
      break;
    case AdUnit::MoreGames:
      // Adds no contents, so the test below rejects the entry; More Games data travels through
      // MoreGamesWaterfallSource.
      break;
  }
  if (contents.empty()) {
    Log::Warning(fmt::format(
        "{} The entry does not have video content! The entry will be skipped. ProductName: {}. ProductId: {} ",
        LogPreamble, item->productName, item->productId));
    return std::nullopt;
  }
  // One invalid content rejects the entire entry, not just that content.
  if (!std::ranges::all_of(contents, &Content::IsValid)) {
    Log::Warning(
        fmt::format("{} The entry has malformed data. The entry will be skipped. ProductName: {}. ProductId: {}",
                    LogPreamble, item->productName, item->productId));
    return std::nullopt;
  }
  entry.contents = std::move(contents);
  const CrossPromoClickTarget& targets = item->clickTargets;
  entry.appStoreProductPageId = targets.appStore ? targets.appStore->productPageId : std::string();
  entry.webUrl = targets.web ? targets.web->url : std::string();
  if (item->analytics) {
    if (!item->analytics->onClick || !item->analytics->onImpression) {
      // ProcessResponse catches this and skips the item. An item with no analytics at all is
      // accepted.
      throw std::invalid_argument("The analytics lack their click or impression list");
    }
    for (const auto& impression : *item->analytics->onImpression) {
      entry.impressionUrls.push_back(impression.uri);
    }
    for (const auto& click : *item->analytics->onClick) {
      // Background clicks are all collected, while the first foreground one becomes the direct
      // link and later ones are ignored. With a in the background and b and c in the foreground,
      // clickUrls holds a and directClickLink is b.
      if (!click.openInForeground) {
        entry.clickUrls.push_back(click.uri);
      } else if (entry.directClickLink.empty()) {
        entry.directClickLink = click.uri;
      }
    }
  }
  const std::string platform = CrossPromoWaterfallSourceUtils::GetPlatformID();
  const CrossPromoAndroidTarget* destination = nullptr;
  // The target and the vendor package are chosen together, so that the store opened matches the
  // address used. Without a target for the device's own store, Google Play is taken.
  if (platform == "amazon" && targets.amazonStore) {
    destination = &*targets.amazonStore;
    entry.vendorBundleId = std::string(AmazonPackage);
  } else if (platform == "samsung" && targets.samsungStore) {
    destination = &*targets.samsungStore;
    entry.vendorBundleId = std::string(SamsungPackage);
  } else {
    entry.vendorBundleId = std::string(GooglePlayPackage);
    if (!targets.googlePlay) {
      Log::Error(
          fmt::format("{} There is missing a click target. The entry will be skipped! ProductName: {}. ProductId: {}",
                      LogPreamble, item->productName, item->productId));
      return std::nullopt;
    }
    if (platform != "android") {
      Log::Info(fmt::format(
          "{} Source platform is {}, but click targets for this platform were not included. Defaulting to Google Play "
          "Store.",
          LogPreamble, platform));
    }
    destination = &*targets.googlePlay;
  }
  // Each branch above has set the destination or returned, so it needs no test here.
  entry.useDefaultPage = destination->useDefaultPage;
  entry.storeUrl = destination->url;
  // An empty source in the target is replaced by the default, so the entry carries DefaultUtm in
  // that case.
  entry.utmSource = destination->utmSource.empty() ? std::string(DefaultUtm) : destination->utmSource;
  entry.bundleId = destination->bundleId;
  entry.internalId = destination->bundleId;
  entry.ignoreWhitelist = destination->ignoreWhitelist;
  entry.mediaType = "app";
  Log::Info(fmt::format("{} converted waterfall entry {}.", LogPreamble,
                        Tavrin::ToJson(entry, Tavrin::JsonLayout::Indented)));
  return entry;
}

Tavrin::Task<std::optional<SelectorData>> CrossPromoWaterfallSource::GetPatternSelectorDataAsync(
    AdUnit unit, std::string queueName, Tavrin::CancellationToken cancellation, std::optional<double> timeoutSeconds) {
  const double timeout = timeoutSeconds.value_or(30);
  const double start = RealTimeNow();
  // Tested before the time and the token, so an answer already present is returned even with a
  // timeout of zero.
  while (!lastResponses.contains(queueName)) {
    // The token is looked at between waits, so a cancellation may take up to about 0.1 seconds to
    // be noticed.
    if (cancellation.IsCancelled()) {
      Log::Info(fmt::format("{} Cancellation requested, stopping waiting for selector data.", LogPreamble));
      co_return std::nullopt;
    }
    const double left = timeout - (RealTimeNow() - start);
    if (left <= 0) {
      Log::Info(fmt::format("{} Timeout waiting for selector data for queue {}", LogPreamble, queueName));
      co_return std::nullopt;
    }
    // The last wait is cut to what remains: with a timeout of 30 and 29.95 seconds gone, it waits
    // 0.05 and not 0.1.
    co_await WaitRealtime(std::min(0.1, left));
  }
  const auto& answer = lastResponses.at(queueName);
  // The server answered with null: the wait is over, but there is no selector data to give.
  if (!answer) {
    co_return std::nullopt;
  }
  const CrossPromoQueue* queue = CrossPromoWaterfallSourceUtils::GetQueueForAdUnit(*answer, unit);
  co_return queue ? queue->selectorData : std::nullopt;
}

void CrossPromoWaterfallSource::AttachMoreGamesController(IMoreGamesController* controller) {
  // Before Initialize there is no source to attach to and the call does nothing, so attach the
  // controller afterwards.
  if (moreGamesWaterfallSource) {
    moreGamesWaterfallSource->AttachController(controller);
  }
}

Tavrin::Task<SignResponse> CrossPromoWaterfallSource::GetSkAdNetworkSignatureAsync(std::string, AdUnit, std::int32_t) {
  // Completes at once with an empty response and makes no request; the arguments are ignored.
  return Tavrin::CompletedTask(SignResponse{});
}

}  // namespace Ombrel::CrossPromo
