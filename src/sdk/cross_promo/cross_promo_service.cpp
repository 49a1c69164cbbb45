/*
 * Builds the cross-promotion service from its configuration and routes requests for ads, clicks
 * and impressions to the parts it owns. Initialize creates the waterfall source, the filter and
 * the targets, then starts the unit controllers; PrepareQueues lets the source fill those
 * controllers. Ad requests go to the controller of their unit, under the offline queue's name when
 * there is no network. Clicks and impressions walk their targets from the highest priority down
 * until one takes them. Deinitialize takes the parts down again, and a walk under way keeps its
 * own copy of the target list.
 */
#include "sdk/cross_promo/cross_promo_service.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <set>
#include <stdexcept>

#include <fmt/format.h>

#include "base/types/type_registry.h"
#include "sdk/core/core.h"
#include "sdk/core/log.h"
#include "sdk/core/reflection.h"
#include "sdk/cross_promo/click_targets.h"
#include "sdk/cross_promo/impression_targets.h"
#include "sdk/cross_promo/network_handler.h"
#include "sdk/cross_promo/tracking_events.h"
#include "sdk/cross_promo/waterfall_source.h"

namespace Ombrel::CrossPromo {

namespace {

void CheckUnit(AdUnit unit) {
  const auto value = static_cast<std::int32_t>(unit);
  // Units come in as numbers cast to the enum, so values outside 0 to AdUnitCount - 1 are turned
  // away before they reach a switch or a configuration lookup.
  if (value < 0 || value >= AdUnitCount) {
    throw std::out_of_range("adUnit");
  }
}

// The app and the tracking links that a click names, filled in for each target.
struct ClickLinks {
  std::string AppId;
  std::vector<std::string> EventEndpoints;
};

// Offers the click to each target in turn until one takes it; a target that fails is passed over.
Tavrin::Task<bool> WalkClickTargets(std::vector<std::shared_ptr<IClickTarget>> targets, AdUnit unit,
                                    std::shared_ptr<DisplayedAdInfo> info, std::optional<ClickLinks> links) {
  // The list is taken by value, so the targets stay alive and the loop stays valid if Deinitialize
  // clears the service's queue while a target is being awaited.
  for (const auto& target : targets) {
    try {
      bool taken = false;
      if (!links) {
        taken = co_await target->ExecuteClick(unit, info);
      } else {
        // Checked inside the try, so an ad without tracking events is logged once per target and
        // the click ends as not handled, rather than throwing at the caller.
        if (!info || !info->trackingEvents) {
          throw std::invalid_argument("The ad has no tracking events to fill its links");
        }
        // Filled again for each target because the list is moved into the call, and a target that
        // declines would leave nothing for the next.
        std::vector<std::string> trackingEndpoints = info->trackingEvents->ProcessUrls(links->EventEndpoints);
        taken = co_await target->ExecuteClick(unit, info, links->AppId, std::move(trackingEndpoints));
      }
      if (taken) {
        co_return true;
      }
    } catch (const Tavrin::TaskCancelled&) {
      throw;
    } catch (const std::exception& error) {
      Log::Warning(fmt::format("[CP] Click aborted with error: {}", error.what()));
    }
  }
  co_return false;
}

}  // namespace

// The list can be changed through the reference, but Initialize reads it once, so additions must
// come before that. Its order does not put one target ahead of another; their Priority values do,
// 100 for Android and 99 for the web.
std::vector<ClickTargetType>& ClickTargetTypes() {
  static std::vector<ClickTargetType> types = {
      {"ClickTargetAndroid", [] { return std::make_shared<ClickTargetAndroid>(); }},
      {"ClickTargetWeb", [] { return std::make_shared<ClickTargetWeb>(); }},
  };
  return types;
}

std::vector<ImpressionTargetType>& ImpressionTargetTypes() {
  static std::vector<ImpressionTargetType> types = {
      {"WebRequestImpressionTarget", [] { return std::make_shared<WebRequestImpressionTarget>(); }},
      {"DefaultImpressionTarget", [] { return std::make_shared<DefaultImpressionTarget>(); }},
  };
  return types;
}

// Initialize finds the source by the name in the configuration, so the type must be in the
// registry before then; the constructor sees to that.
void RegisterWaterfallSources() {
  Tavrin::TypeRegistry::Global().Add<CrossPromoWaterfallSource, IWaterfallsSource>(
      std::string(CrossPromoWaterfallSource::TypeName));
}

// Most controllers receive the service while it is still being built, so their constructors may
// keep the reference but must not call through it.
CrossPromoService::CrossPromoService(CrossPromoPlatform platform,
                                     std::function<std::shared_ptr<IAdvertisingIdService>()> advertising)
    : embeddedSquareController(std::make_unique<EmbeddedSquareController>(*this)),
      interstitialController(std::make_unique<InterstitialController>(*this)),
      bannerController(std::make_unique<BannerController>(*this)),
      rewardedController(std::make_unique<RewardedController>(*this)),
      moreGamesController(std::make_unique<MoreGamesController>()),
      interactiveIconsController(std::make_unique<InteractiveIconsController>(*this)),
      cachedAdvertisingId(ZeroAdvertisingId),
      assetsDownloadManager(std::make_shared<AssetsDownloadManager>()),
      advertising(std::move(advertising)) {
  UseCrossPromoPlatform(std::move(platform));
  RegisterWaterfallSources();
}

CrossPromoService::~CrossPromoService() = default;

std::shared_ptr<IAdvertisingIdService> CrossPromoService::AdvertisingIdService() const {
  // An empty function means that no advertising service was supplied; GetAdvertisingId then falls
  // back on its cached value.
  return advertising ? advertising() : nullptr;
}

void CrossPromoService::Initialize() {
  const auto config = Core::Config();
  configNode = config ? config->GetConfigNode<CrossPromoConfigNode>() : nullptr;
  // This return and the two further down leave `initialized` false, so Deinitialize skips
  // everything but the waterfall source.
  if (!configNode) {
    Log::Error(
        fmt::format("Config {} was null. This breaks {} initialization.", "CrossPromoConfigNode", "CrossPromoService"));
    return;
  }
  configNode->Validate();
  assetsDownloadManager->MaximumActiveDownloads = configNode->maximumConcurrentDownloads;
  if (configNode->waterfallsSource.empty()) {
    Log::Error("Could not initialize Cross-Promotion service. The waterfall source is not set!");
    return;
  }
  // Only the first registered filter is used. Having none is logged but does not stop the start:
  // CanShowAd then lets each ad through.
  if (!AdFilterTypes().empty()) {
    adFilter = AdFilterTypes().front().Create();
  }
  if (!adFilter) {
    Log::Error("Could not find IAdFilter type in cross promotion service.");
  }
  const Tavrin::RegisteredType* sourceType =
      ReflectionUtility::GetTypeIncludingFormerNames(configNode->waterfallsSource);
  // Checked before creating, because the cast below relies on the type really having
  // IWaterfallsSource as a base.
  if (!sourceType || !sourceType->IsA(typeid(IWaterfallsSource))) {
    Log::Error(
        "Could not initialize Cross-Promotion service. The waterfall source instance type is not assignable to "
        "IWaterfallsSource!");
    return;
  }
  const std::shared_ptr<void> made = sourceType->Create();
  // Shares ownership with `made` but points at the interface part, which may lie at another
  // address than the object itself. The original deleter still destroys the whole object.
  waterfallsSource = std::shared_ptr<IWaterfallsSource>(
      made, static_cast<IWaterfallsSource*>(sourceType->Cast(made.get(), typeid(IWaterfallsSource))));

  for (const auto& type : ImpressionTargetTypes()) {
    auto target = type.Create();
    impressionTargets.push_back(target);
    target->Initialize();
  }
  std::ranges::sort(impressionTargets,
                    [](const auto& left, const auto& right) { return left->Priority() > right->Priority(); });
  if (adFilter) {
    adFilter->Initialize();
  }
  clickTargets = {};
  for (const auto& type : ClickTargetTypes()) {
    auto target = type.Create();
    // The queue hands out the smallest key first, so the priority is negated: 100 becomes -100 and
    // comes before -99.
    clickTargets.Enqueue(target, -target->Priority());
  }
  if (clickTargets.Count() == 0) {
    // The click targets come with the ad units; until then nothing here can be clicked, which is no fault of the run.
    Log::Warning(fmt::format("The platform {} does not have a proper implementation of IClickTarget!", "Android"));
  }
  for (const auto& target : clickTargets.Items()) {
    target->Initialize();
  }

  embeddedSquareController->Initialize();
  bannerController->Initialize();
  interstitialController->Initialize();
  rewardedController->Initialize();
  // More Games gets a single click target, the one with the highest priority, and must have it
  // before its own Initialize runs.
  if (const auto first = clickTargets.Items(); !first.empty()) {
    moreGamesController->SetClickTarget(first.front());
  }
  moreGamesController->Initialize();
  interactiveIconsController->Initialize();

  // Set only now that targets and controllers are running, because Deinitialize takes it as leave
  // to shut them all down.
  initialized = true;
  // With this option off, the queues stay empty until PrepareQueues is called from elsewhere.
  if (configNode->prepareQueuesOnInit) {
    Log::Info("[CP] Initialized.");
    PrepareQueues();
  } else {
    Log::Info("[CP] Initialized without queues.");
  }
}

void CrossPromoService::PrepareQueues() {
  // Makes repeated calls harmless, and a call before Initialize has created the source does
  // nothing.
  if (!waterfallsSource || waterfallsSource->IsInitialized() || areQueuesPrepared) {
    return;
  }
  Log::Info("[CP] Queues preparation has been requested...");
  areQueuesPrepared = true;
  // The source fetches controllers through this callback. It holds a bare pointer to the service,
  // so it must not be called after the service is gone.
  waterfallsSource->Initialize([this](AdUnit unit) { return &GetAdUnitController(unit); });
  std::set<std::string> prepared;
  for (const std::string& name : configNode ? configNode->additionalQueues : std::vector<std::string>{}) {
    // A name listed twice is prepared once: "a", "b", "a" prepares "a" and "b".
    if (prepared.insert(name).second) {
      waterfallsSource->PrepareQueueByName(name, false);
    }
  }
  // Prepared whatever the configuration lists, because IsAdAvailable and GetAd turn to this queue
  // when there is no network.
  waterfallsSource->PrepareQueueByName(std::string(CrossPromoConfigNode::OfflineQueueName), true);
  if (auto* moreGames = dynamic_cast<IMoreGamesWaterfallSource*>(waterfallsSource.get())) {
    moreGames->AttachMoreGamesController(moreGamesController.get());
  } else {
    Log::Info("[CP] current waterfallSource does not support MoreGames.");
  }
}

void CrossPromoService::Deinitialize() {
  // Comes before the check below because the source exists even when it was created but Initialize
  // did not finish.
  if (waterfallsSource) {
    waterfallsSource->Deinitialize();
  }
  if (!initialized) {
    return;
  }
  for (const auto& target : impressionTargets) {
    target->Deinitialize();
  }
  impressionTargets.clear();
  for (const auto& target : clickTargets.Items()) {
    target->Deinitialize();
  }
  clickTargets.Clear();
  DeinitializeControllers();
  if (adFilter) {
    adFilter->Deinitialize();
  }
  // Waiting downloads are dropped, while those already running go on and may finish after this.
  assetsDownloadManager->StopAllDownloads();
  configNode = nullptr;
  initialized = false;
}

void CrossPromoService::DeinitializeControllers() {
  embeddedSquareController->Deinitialize();
  bannerController->Deinitialize();
  interstitialController->Deinitialize();
  rewardedController->Deinitialize();
  moreGamesController->Deinitialize();
  interactiveIconsController->Deinitialize();
}

IAdUnitController& CrossPromoService::GetAdUnitController(AdUnit unit) {
  CheckUnit(unit);
  switch (unit) {
    case AdUnit::EmbeddedSquare:
      return *embeddedSquareController;
    case AdUnit::Banner:
      return *bannerController;
    case AdUnit::Interstitial:
      return *interstitialController;
    case AdUnit::Rewarded:
      return *rewardedController;
    case AdUnit::MoreGames:
      return *moreGamesController;
    // Leaves the switch for the return below, which gives the function a value on each path;
    // CheckUnit has already ruled out other units.
    case AdUnit::InteractiveIcon:
      break;
  }
  return *interactiveIconsController;
}

const AdUnitConfiguration* CrossPromoService::GetAdUnitConfiguration(AdUnit unit) const {
  // The unit is checked even without a configuration, so a bad value throws in either case, while
  // a missing configuration gives null.
  CheckUnit(unit);
  return configNode ? &configNode->ConfigurationOf(unit) : nullptr;
}

bool CrossPromoService::IsAdAvailable(AdUnit unit) {
  const auto* configuration = GetAdUnitConfiguration(unit);
  return IsAdAvailable(unit, configuration ? configuration->defaultPlacementIdentifier : std::string());
}

bool CrossPromoService::IsAdAvailable(AdUnit unit, const std::string& placement) {
  // Tested before the offline name is put in, so a unit without a default placement counts as
  // unavailable even when offline.
  if (placement.empty()) {
    return false;
  }
  return GetAdUnitController(unit).IsAdAvailableForPlacement(
      NetworkHandler::Offline() ? std::string(CrossPromoConfigNode::OfflineQueueName) : placement);
}

std::shared_ptr<IAd> CrossPromoService::GetAd(AdUnit unit) {
  const auto* configuration = GetAdUnitConfiguration(unit);
  return GetAd(unit, configuration ? configuration->defaultPlacementIdentifier : std::string());
}

std::shared_ptr<IAd> CrossPromoService::GetAd(AdUnit unit, const std::string& placement) {
  return GetAdUnitController(unit).GetAdForPlacement(
      NetworkHandler::IsNetworkNotReachable() ? std::string(CrossPromoConfigNode::OfflineQueueName) : placement);
}

bool CrossPromoService::IsFullscreenAdCurrentlyDisplayed() {
  for (std::int32_t value = 0; value < AdUnitCount; ++value) {
    // The cast gives null for a controller that cannot show fullscreen ads, and that unit is
    // passed over.
    const auto* fullscreen = dynamic_cast<IFullscreenAdController*>(&GetAdUnitController(static_cast<AdUnit>(value)));
    if (fullscreen && fullscreen->IsCurrentlyDisplayingFullscreenAd()) {
      return true;
    }
  }
  return false;
}

bool CrossPromoService::IsAppOffline() const {
  return NetworkHandler::Offline();
}

Tavrin::Task<std::string> CrossPromoService::GetAdvertisingId() {
  const auto service = AdvertisingIdService();
  if (!service) {
    Log::Info("[CP] Advertisement service was not available.");
    co_return cachedAdvertisingId;
  }
  const AdvertisingIdInfo info = co_await service->GetAdvertisingIdInfoAsync();
  // An unsupported or empty answer leaves the last id found in place, so one failed lookup does
  // not lose it.
  if (info.IsSupported && !info.AdvertisingId.empty()) {
    cachedAdvertisingId = info.AdvertisingId;
  }
  co_return cachedAdvertisingId;
}

Tavrin::Task<std::optional<SelectorData>> CrossPromoService::GetPatternSelectorDataAsync(
    AdUnit unit, Tavrin::CancellationToken cancellation, std::optional<double> timeoutSeconds) {
  const auto* configuration = GetAdUnitConfiguration(unit);
  // Not a coroutine itself: it returns the other overload's task, which owns its copy of the queue
  // name for as long as it runs.
  return GetPatternSelectorDataAsync(unit, configuration ? configuration->defaultPlacementIdentifier : std::string(),
                                     std::move(cancellation), timeoutSeconds);
}

Tavrin::Task<std::optional<SelectorData>> CrossPromoService::GetPatternSelectorDataAsync(
    AdUnit unit, std::string queueName, Tavrin::CancellationToken cancellation, std::optional<double> timeoutSeconds) {
  // The local copy keeps the source alive across the await, even if the member changes meanwhile.
  const auto source = waterfallsSource;
  if (!source) {
    Log::Error("[CP] Waterfall source is not initialized.");
    co_return std::nullopt;
  }
  auto selector =
      co_await source->GetPatternSelectorDataAsync(unit, queueName, std::move(cancellation), timeoutSeconds);
  if (!selector) {
    Log::Warning(fmt::format("[CP] Waterfall source returned null selector data for ad unit {} and queue {}.",
                             AdUnitName(unit), queueName));
  }
  co_return selector;
}

bool CrossPromoService::CanShowAd(const AdFilterArgs& args) {
  // Without a filter nothing is known about installed apps, so the ad may be shown.
  return !adFilter || adFilter->IsTargetAppNotInstalled(args);
}

bool CrossPromoService::CanShowAd(const AdData& element) {
  // Such an ad skips the filter altogether, so it can be shown even when its app is already
  // installed.
  if (element.ignoreWhitelist) {
    return true;
  }
  return CanShowAd(AdFilterArgs{.bundleId = element.internalIdentifier,
                                .numericId = element.internalIdentifier,
                                .advertisingIdentifier = {},
                                .idfv = {},
                                .name = element.name});
}

// Passing no links selects the short form of ExecuteClick on the targets; the overload below
// passes them and selects the long form.
Tavrin::Task<bool> CrossPromoService::ExecuteClickAsync(AdUnit unit, std::shared_ptr<DisplayedAdInfo> info) {
  return WalkClickTargets(clickTargets.Items(), unit, std::move(info), std::nullopt);
}

Tavrin::Task<bool> CrossPromoService::ExecuteClickAsync(AdUnit unit, std::shared_ptr<DisplayedAdInfo> info,
                                                        std::string appId, std::vector<std::string> eventEndpoints) {
  return WalkClickTargets(clickTargets.Items(), unit, std::move(info),
                          ClickLinks{.AppId = std::move(appId), .EventEndpoints = std::move(eventEndpoints)});
}

void CrossPromoService::ExecuteImpression(AdUnit unit, std::shared_ptr<DisplayedAdInfo> info, bool doAdvanceQueue) {
  // The queue moves on at once, without waiting for the impression to be reported, and the
  // placement is read before `info` is moved away. Without an ad there is no placement to advance,
  // but the targets still run.
  if (doAdvanceQueue && info) {
    GetAdUnitController(unit).AdvanceQueue(info->placementIdentifier);
  }
  // Nobody awaits this walk, so its errors are logged inside it rather than reaching the caller.
  Tavrin::Detach(WalkImpressionTargets(unit, std::move(info)));
}

void CrossPromoService::ExecuteImpression(std::shared_ptr<DisplayedAdInfo> info,
                                          std::vector<std::string> impressionEndpoints, bool processUrls) {
  Tavrin::Detach(WalkImpressionTargets(std::move(info), std::move(impressionEndpoints), processUrls));
}

Tavrin::Task<> CrossPromoService::WalkImpressionTargets(AdUnit unit, std::shared_ptr<DisplayedAdInfo> info) {
  // A copy, because Deinitialize clears the member and could do so while a target is awaited,
  // which would leave the loop with dead iterators.
  const auto targets = impressionTargets;
  // The try surrounds the whole loop, so the first target that throws ends the walk. In the
  // overload below it sits inside the loop, and the next target still gets its turn.
  try {
    for (const auto& target : targets) {
      if (co_await target->ExecuteImpression(unit, info)) {
        break;
      }
    }
  } catch (const Tavrin::TaskCancelled&) {
    throw;
  } catch (const std::exception& error) {
    Log::Warning(fmt::format("[cp] Error when processing impression: {}.", error.what()));
  }
}

Tavrin::Task<> CrossPromoService::WalkImpressionTargets(std::shared_ptr<DisplayedAdInfo> info,
                                                        std::vector<std::string> endpoints, bool processUrls) {
  const auto targets = impressionTargets;
  for (const auto& target : targets) {
    try {
      // The ad and the endpoints are copied into each call, not moved, because a target that
      // declines leaves them to the next one.
      if (co_await target->ExecuteImpression(info, endpoints, processUrls)) {
        break;
      }
    } catch (const Tavrin::TaskCancelled&) {
      throw;
    } catch (const std::exception& error) {
      Log::Warning(fmt::format("[CP] Error when processing impression: {}.", error.what()));
    }
  }
}

std::shared_ptr<CrossPromoService> CurrentCrossPromoService() {
  return Core::GetService<CrossPromoService>();
}

// For callers that cannot go on without the service: it throws where CurrentCrossPromoService
// gives null, so the result needs no check.
std::shared_ptr<CrossPromoService> RunningCrossPromoService() {
  auto service = CurrentCrossPromoService();
  if (!service) {
    throw std::runtime_error("The cross-promotion service is not running");
  }
  return service;
}

}  // namespace Ombrel::CrossPromo
