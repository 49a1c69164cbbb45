/*
 * Runs the More Games page from request to close, and routes its events to the ad object and to
 * per-app tracking. The waterfall source first hands over a page address and its apps; an ad can
 * then be requested and shown. Showing downloads the page against a time limit, passes it the apps
 * the filter refuses and opens it in the web view. Events come back through a static handler,
 * which finds the controller through a shared pointer set by `Initialize` and cleared by
 * `Deinitialize` or the destructor. Show, hide and click events are raised on the current ad,
 * while clicks and impressions are also looked up by app id.
 */
#include "sdk/cross_promo/units/more_games.h"

#include <exception>
#include <stdexcept>
#include <typeinfo>

#include <boost/describe.hpp>
#include <fmt/format.h>

#include "base/crypto.h"
#include "base/json/json.h"
#include "base/strings.h"
#include "sdk/assets/assets_service.h"
#include "sdk/core/core.h"
#include "sdk/core/files.h"
#include "sdk/core/log.h"
#include "sdk/cross_promo/cross_promo_service.h"
#include "sdk/cross_promo/platform.h"

namespace Ombrel::CrossPromo {

namespace {

// What the page sends with a click. The described member names serve as the JSON field names, so
// renaming one changes what is read; `platformId` is looked up as a key of `adInfos`.
struct MoreGamesClickCallbackData {
  std::string type;
  std::string platformId;
};
BOOST_DESCRIBE_STRUCT(MoreGamesClickCallbackData, (), (type, platformId))

struct MoreGamesImpressionCallbackData {
  std::string type;
  std::vector<std::string> platformIds;
};
BOOST_DESCRIBE_STRUCT(MoreGamesImpressionCallbackData, (), (type, platformIds))

MoreGamesController*& Shared() {
  // The web view's callback is a static function with no object to go with it, so this is how it
  // reaches the controller. Returning a reference lets callers set and clear the pointer.
  static MoreGamesController* controller = nullptr;
  return controller;
}

// The record of a callback's data; none, after logging the error `failure` with the data, when the data is no such
// record.
template <typename Record>
std::optional<Record> Read(const std::string& data, std::string_view failure) {
  std::optional<Record> record;
  try {
    if (const Tavrin::JsonValue json = Tavrin::ParseJson(data); json.is_object()) {
      record = Tavrin::FromJsonValue<Record>(json);
    }
  } catch (const Tavrin::JsonError&) {
  }
  // Text that does not parse, JSON that is no object, such as `[]`, and a conversion that throws
  // `JsonError` all end here with no record.
  if (!record) {
    Log::Error(fmt::format("{} {} {}.", MoreGamesController::LogPreamble, failure, data));
  }
  return record;
}

// Ignores case and surrounding spaces: " True " gives true, while "1" gives none. The empty result
// lets `HandleAdEvent` log an unreadable value instead of taking it for a failed show.
std::optional<bool> ReadBoolean(std::string_view data) {
  const std::string text = Tavrin::ToLower(Tavrin::Trim(data));
  if (text == "true") {
    return true;
  }
  if (text == "false") {
    return false;
  }
  return std::nullopt;
}

// An empty `Error` marks success.
struct DownloadOutcome {
  std::string Path;
  std::string Error;
};

}  // namespace

const DisplayedAdInfo& MoreGames::GetDisplayedAdInfo() const {
  // Static because the caller gets a reference, which must outlive the call.
  static const DisplayedAdInfo empty;
  Log::Warning("More Games do not support DisplayedAdInfo.");
  return empty;
}

void MoreGames::AddTrackingParam(const std::string&, const std::string&) {
  Log::Warning("More Games do not support additional parameters.");
}

bool MoreGames::IsDownloaded() const {
  const MoreGamesController* controller = MoreGamesController::Current();
  return controller && controller->IsDownloaded();
}

void MoreGames::Show() {
  // The ad and the task are parameters, not captures: parameters live in the coroutine's frame,
  // while captures would go with the temporary lambda. Holding `self` also keeps the ad alive for
  // `ShowAsync`, which runs on it.
  Tavrin::Detach([](std::shared_ptr<MoreGames> self, Tavrin::Task<> showing) -> Tavrin::Task<> {
    try {
      co_await std::move(showing);
    } catch (const Tavrin::TaskCancelled&) {
      throw;
    } catch (const std::exception& error) {
      Log::Warning(fmt::format("MoreGames Exception during show: {}", error.what()));
      self->ShowFailed.Raise();
    }
  }(shared_from_this(), ShowAsync()));
}

Tavrin::Task<> MoreGames::ShowAsync() {
  if (isDestroyed) {
    Log::Warning("More Games ad is already destroyed, cannot reuse");
    co_return;
  }
  if (MoreGamesController* controller = MoreGamesController::Current()) {
    co_await controller->ShowMoreGames();
  }
}

MoreGamesController* MoreGamesController::Current() {
  return Shared();
}

MoreGamesController::~MoreGamesController() {
  // Clears the pointer only if it is still this controller's, so one initialized later stays
  // registered.
  if (Shared() == this) {
    Shared() = nullptr;
  }
}

void MoreGamesController::Initialize() {
  Shared() = this;
  service = Core::GetService<CrossPromoService>();
}

void MoreGamesController::Deinitialize() {
  if (Shared() == this) {
    Shared() = nullptr;
  }
  displayingFullscreenAd = false;
}

void MoreGamesController::SetMoreGamesData(const std::string& newContentUrl, const AdInfos& newAdInfos) {
  // An empty address is refused and the previous page and apps stay, so the two are replaced
  // together or not at all.
  if (newContentUrl.empty()) {
    Log::Error(fmt::format("{}Empty content url!", LogPreamble));
    return;
  }
  contentUrl = newContentUrl;
  adInfos = newAdInfos;
}

std::shared_ptr<IAd> MoreGamesController::GetAdForPlacement(const std::string&) {
  if (contentUrl.empty()) {
    return nullptr;
  }
  // The placement plays no part. The page's events are raised on `currentAd` alone, so the same ad
  // is handed out until it is destroyed.
  if (currentAd && !currentAd->IsDestroyed()) {
    return currentAd;
  }
  currentAd = std::make_shared<MoreGames>(Tavrin::NewGuid());
  return currentAd;
}

std::string MoreGamesController::CheckLocalFilter() const {
  std::string installed;
  const auto owner = service.lock();
  for (const auto& [appId, info] : adInfos) {
    // An app counts as installed when the service refuses to show an ad for it. Its id is passed
    // in both fields, so the filter can match either form. With "a.b" and "c.d" refused, the
    // result is "a.b, c.d"; without the service it is empty.
    if (owner && !owner->CanShowAd(AdFilterArgs{.bundleId = appId, .numericId = appId})) {
      installed += (installed.empty() ? "" : ", ") + appId;
    }
  }
  return installed;
}

// Ends an attempt that never reached the web view. The ad is neither destroyed nor replaced, so
// the same object can be shown again.
void MoreGamesController::FailShowing() {
  if (currentAd) {
    Log::Info(fmt::format("MoreGames invoking show failed {}", currentAd->Uid()));
    currentAd->ShowFailed.Raise();
  }
  isDisplaying = false;
}

Tavrin::Task<> MoreGamesController::ShowMoreGames() {
  if (isDisplaying) {
    Log::Warning(fmt::format(
        "{} The More Games ad is already being displayed. Calling {} method while it is displayed won't do anything.",
        LogPreamble, "ShowMoreGames"));
    co_return;
  }
  // Until the new download succeeds, `IsDownloaded` answers false, even if an earlier showing had
  // a file.
  hostHtmlLocalPath.clear();
  // Set before the first wait, so a second call during the download is turned away above.
  isDisplaying = true;
  // Shared with the callbacks, so a download that ends after the timeout still has somewhere to
  // put its result, though nobody reads it any more.
  auto outcome = std::make_shared<Tavrin::TaskSource<DownloadOutcome>>();
  if (const auto assets = Core::Assets()) {
    assets->DownloadTemporaryResource(
        Tavrin::ReplaceAll(contentUrl, "http://", "https://"), 1, nullptr,
        [outcome](const std::shared_ptr<AssetFileDownloadRequest>& done) {
          const std::string path =
              done->DownloadedFileLocation
                  ? FileUtility::GetGlobalPathToFile(*done->DownloadedFileLocation, TargetDirectory::PersistentDataPath)
                        .string()
                  : std::string();
          outcome->SetResult(DownloadOutcome{.Path = path, .Error = {}});
        },
        [outcome](const std::shared_ptr<AssetFileDownloadRequest>& failed) {
          outcome->SetResult(DownloadOutcome{
              .Path = {}, .Error = fmt::format("Download failed: {} (HTTP {})", failed->Error(), failed->StatusCode)});
        });
  }
  // Races the download, index 0, against the timeout, index 1. The small coroutine drops the
  // result so that both tasks have the same type. Without an assets service nothing completes the
  // source, and the showing fails through the timeout after 5 seconds.
  const std::size_t first =
      co_await Tavrin::WhenAny({[](std::shared_ptr<Tavrin::TaskSource<DownloadOutcome>> source) -> Tavrin::Task<> {
                                  co_await source->GetTask();
                                }(outcome),
                                WaitRealtime(DownloadTimeoutSeconds)});
  if (first != 0) {
    Log::Warning(fmt::format("{} Download timed out after {}s", LogPreamble, DownloadTimeoutSeconds));
    FailShowing();
    co_return;
  }
  // The source is already complete at this point, so this fetches the result without a further
  // wait.
  const DownloadOutcome downloaded = co_await outcome->GetTask();
  if (!downloaded.Error.empty()) {
    Log::Warning(fmt::format("{} Download error: {}", LogPreamble, downloaded.Error));
    FailShowing();
    co_return;
  }
  hostHtmlLocalPath = downloaded.Path;
  Tavrin::OrderedMap<std::string, std::string> contents;
  // Worked out after the download, so the page gets the state of the device at the time it opens.
  contents.insert_or_assign(std::string(WhitelistKey), CheckLocalFilter());
  const std::string json = Tavrin::ToJson(contents);
  Log::Info(fmt::format("{} Opening MoreGames, about to Call native, path={}.", LogPreamble, hostHtmlLocalPath));
  Log::Info(fmt::format("{} Transfer content {}.", LogPreamble, json));
  // `isDisplaying` stays set from here on; a failed or hidden event from the page clears it.
  WebViewAds().ShowMoreGames(currentAd ? currentAd->Uid() : std::string(), hostHtmlLocalPath, json);
  WebViewAds().SetAdEventListener(Tavrin::WebViewAdClass::MoreGames, &MoreGamesController::HandleAdEvent);
}

// Events that arrive after `Deinitialize` find no controller and are dropped. `adId` is only
// logged: the events act on `currentAd`.
void MoreGamesController::HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) {
  MoreGamesController* controller = Shared();
  if (!controller) {
    return;
  }
  Log::Info(fmt::format("{} More Games callback eventId:{} data:{}  adId:{}.", LogPreamble, eventId, data, adId));
  if (eventId == "click") {
    controller->OnClick(data);
  } else if (eventId == "hidden") {
    controller->OnHidden();
  } else if (eventId == "impression") {
    controller->OnImpression(data);
  } else if (eventId == "shown") {
    if (const auto success = ReadBoolean(data)) {
      controller->OnShown(*success);
    } else {
      Log::Error(fmt::format("{} Shown error parsing parameter {}.", LogPreamble, data));
    }
  } else {
    Log::Error(fmt::format("{} Unrecognized event {} for ad {} with data {}.", LogPreamble, eventId, adId, data));
  }
}

// Two flags cover different spans: `isDisplaying` holds from the start of the download,
// `displayingFullscreenAd` only once the page reports that it is up. Failure clears both.
void MoreGamesController::OnShown(bool success) {
  Log::Info(fmt::format("{} More Games shown with result of {}.", LogPreamble, success ? "True" : "False"));
  if (success) {
    if (currentAd) {
      Log::Info(fmt::format("MoreGames invoking shown {}", currentAd->Uid()));
      currentAd->Shown.Raise();
    }
    displayingFullscreenAd = true;
    return;
  }
  if (currentAd) {
    Log::Info(fmt::format("MoreGames invoking show failed {}", currentAd->Uid()));
    currentAd->ShowFailed.Raise();
  }
  isDisplaying = false;
  displayingFullscreenAd = false;
}

void MoreGamesController::OnHidden() {
  isDisplaying = false;
  Log::Info(fmt::format("{} OnHidden isTemporaryHide={}.", LogPreamble, "False"));
  // The local copy keeps the ad alive while its handlers run, even if one of them leads to
  // `currentAd` being replaced.
  if (const auto ad = currentAd) {
    Log::Info(fmt::format("MoreGames invoking hidden {}", ad->Uid()));
    ad->Hidden.Raise();
    ad->Destroy();
  }
  currentAd = nullptr;
  displayingFullscreenAd = false;
}

void MoreGamesController::OnClick(const std::string& data) {
  Log::Info(fmt::format("{} Registered click {}.", LogPreamble, data));
  const auto click = Read<MoreGamesClickCallbackData>(data, "error deserializing callback data");
  if (!click) {
    return;
  }
  // Runs on its own: `Clicked` goes out without waiting for the click target, and also when the id
  // turns out to be unknown.
  Tavrin::Detach(HandleClick(click->platformId));
  if (currentAd) {
    currentAd->Clicked.Raise();
  }
}

// Takes the id by value, because the click record it comes from is gone before this coroutine
// ends.
Tavrin::Task<> MoreGamesController::HandleClick(std::string productId) {
  const auto* found = adInfos.Find(productId);
  if (!found || !*found) {
    Log::Error(fmt::format("{} Could not find click target for {}.", LogPreamble, productId));
    co_return;
  }
  // A copy of the pointer, since `SetMoreGamesData` may replace the map during the wait below and
  // leave `found` dangling.
  const std::shared_ptr<DisplayedAdInfo> info = *found;
  try {
    const auto owner = service.lock();
    IAdFilter* filter = owner ? owner->AdFilter() : nullptr;
    // True only when a filter exists and does not report the app as missing; with no service or no
    // filter the app counts as not installed.
    info->isInstalled =
        filter && !filter->IsTargetAppNotInstalled(AdFilterArgs{.bundleId = productId, .numericId = productId});
    Log::Info(fmt::format("{} Will await HandleClick {}.", LogPreamble, productId));
    if (!clickTarget) {
      // Caught below, so a missing target is logged like any other failed click.
      throw std::runtime_error("No click target");
    }
    // Held locally so that `SetClickTarget` cannot release the target while its click is under
    // way.
    const auto target = clickTarget;
    // A click that returns false leaves `alreadyClicked` as it was, so an earlier success is kept.
    if (co_await target->ExecuteClick(AdUnit::MoreGames, info)) {
      info->alreadyClicked = true;
    }
    adInfos.insert_or_assign(productId, info);
  } catch (const Tavrin::TaskCancelled&) {
    throw;
  } catch (const std::exception& error) {
    Log::Error(fmt::format("{} Exception of type {} message {} when calling HandleClickTracking for product {}.",
                           LogPreamble, typeid(error).name(), error.what(), productId));
  }
}

void MoreGamesController::OnImpression(const std::string& data) {
  Log::Info(fmt::format("{} Registered impression {}.", LogPreamble, data));
  if (const auto impression =
          Read<MoreGamesImpressionCallbackData>(data, "Encountered error deserializing callback data")) {
    HandleImpression(impression->platformIds);
  }
}

void MoreGamesController::HandleImpression(const std::vector<std::string>& ids) {
  Log::Info(fmt::format("{} Impression data count = {} first item {}.", LogPreamble, ids.size(),
                        ids.empty() ? std::string() : ids.front()));
  for (const std::string& id : ids) {
    // The try block is inside the loop, so one failing app does not cost the others their
    // impressions. For the ids a, x, a with x unknown, the first a is counted, x is logged and the
    // second a is skipped.
    try {
      const auto* found = adInfos.Find(id);
      if (!found || !*found) {
        Log::Error(fmt::format("{} Could not find analytics data for {}.", LogPreamble, id));
        continue;
      }
      const std::shared_ptr<DisplayedAdInfo> info = *found;
      if (info->alreadyImpressed) {
        continue;
      }
      if (const auto owner = service.lock()) {
        owner->ExecuteImpression(info, info->Impressions(), false);
      }
      // Set after the call, so an impression that throws stays unmarked and a later event for the
      // app tries again.
      info->alreadyImpressed = true;
      adInfos.insert_or_assign(id, info);
    } catch (const std::exception& error) {
      Log::Error(fmt::format("{} Exception of type {} message {} when calling HandleImpressionTracking {}.",
                             LogPreamble, typeid(error).name(), error.what(), id));
    }
  }
}

}  // namespace Ombrel::CrossPromo
