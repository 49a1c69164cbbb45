/*
 * Plays a creative's video into the caller's texture and keeps one square going from creative to
 * creative. The controller builds the square from a ready queue element; Show stores the target
 * and gets to ShowInternal on the main thread, which starts the player and reports the impression.
 * When a video ends or a click asks for more, Next takes over the contents of a newly fetched
 * square and plays again. Hide ends the square for good by setting isDestroyed, after which
 * CanBeUsed refuses further shows and clicks.
 */
#include "sdk/cross_promo/units/embedded_square.h"

#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "sdk/core/core.h"
#include "sdk/core/exceptions.h"
#include "sdk/core/frame_host.h"
#include "sdk/core/log.h"
#include "sdk/core/threads.h"
#include "sdk/cross_promo/cross_promo_service.h"
#include "sdk/cross_promo/platform.h"
#include "sdk/cross_promo/tracking_events.h"
#include "sdk/cross_promo/units/web_view_units.h"

namespace Ombrel::CrossPromo {

EmbeddedSquare::EmbeddedSquare(std::string assetUrl, std::shared_ptr<DisplayedAdInfo> adInfo)
    : assetUrl(std::move(assetUrl)), adInfo(std::move(adInfo)) {}

EmbeddedSquare::~EmbeddedSquare() = default;

// Callers must test the result as well: the code after Throw is written for the case where that
// call returns.
bool EmbeddedSquare::CanBeUsed() {
  if (!isDestroyed) {
    return true;
  }
  Exceptions::Throw(std::logic_error(std::string(FullscreenAd::DisposedMessage)));
  return false;
}

void EmbeddedSquare::Show() {
  Exceptions::Throw(std::logic_error(
      "An embedded square shows through its own Show, with a render texture and a host object to play in."));
}

// Nothing is stored until all the checks have passed, so a refused call leaves an earlier target
// and handler in place. A destroyed square raises ShowFailed, while a missing argument is only
// reported through Exceptions.
void EmbeddedSquare::Show(std::shared_ptr<Tavrin::Texture> texture, Tavrin::Ref<Tavrin::SceneObject> hostObject,
                          HideHandler handler) {
  if (!CanBeUsed()) {
    ShowFailed.Raise();
    return;
  }
  if (!handler) {
    Exceptions::Throw(std::invalid_argument("hideElementDisplayingAdHandler"));
    return;
  }
  if (!hostObject) {
    Exceptions::Throw(std::invalid_argument("host"));
    return;
  }
  if (!texture) {
    Exceptions::Throw(std::invalid_argument("targetTexture"));
    return;
  }
  targetTexture = std::move(texture);
  host = hostObject;
  hideElementDisplayingAd = std::move(handler);
  if (ThreadUtility::IsMainThread()) {
    ShowInternal();
  } else {
    // The task holds a shared reference, so the square lives until the main thread gets to it.
    // This needs a square owned by a shared_ptr, as the controller makes it.
    ThreadUtility::ExecuteOnMainThread([self = shared_from_this()] { self->ShowInternal(); });
  }
}

void EmbeddedSquare::ShowInternal() {
  // Next comes through here again, so the player is created once and reused for later videos.
  if (!player) {
    player = VideoPlayers().Create();
  }
  videoEnded = player->LoopPointReached.Subscribe([this] { OnVideoEnded(); });
  // The video repeats only in manual mode with looping on; with AutoDisplayNextCreation set it
  // plays once, so that its end can lead to Next.
  const bool looping = !AutoDisplayNextCreation && LoopCreationInManualMode;
  if (!player->Play(assetUrl, targetTexture, looping)) {
    // No player for this video: the square fails as at a missing next element, and reports no impression.
    Log::Warning(fmt::format("[CP] The embedded square could not play {}.", assetUrl));
    ShowFailed.Raise();
    // A ShowFailed listener may already have hidden the square, and a second Hide would be
    // reported as use of a destroyed one.
    if (!isDestroyed) {
      Hide();
    }
    return;
  }
  Shown.Raise();
  Log::Info("[CP] Show embedded square with promoted app id " + adInfo->promotedAppId + ".");
  ExecuteImpression();
}

void EmbeddedSquare::ExecuteImpression() {
  if (const auto service = CurrentCrossPromoService()) {
    service->ExecuteImpression(AdUnit::EmbeddedSquare, adInfo, true);
  }
}

// The subscription is dropped first, so one show handles one end. Automatic mode goes on to Next
// and manual mode without looping hides the square; a looping video just plays on.
void EmbeddedSquare::OnVideoEnded() {
  videoEnded.Reset();
  if (AutoDisplayNextCreation) {
    Next();
  } else if (!LoopCreationInManualMode) {
    OnNoAdAvailable();
  }
}

// Fetches from the placement of the current ad. Anything but an EmbeddedSquare counts as no ad,
// which hides this square.
void EmbeddedSquare::Next() {
  Log::Info("[CP] Attempt to create the next ad in Embedded square.");
  if (!CanBeUsed()) {
    ShowFailed.Raise();
    return;
  }
  const auto service = CurrentCrossPromoService();
  const auto next = service ? std::dynamic_pointer_cast<EmbeddedSquare>(
                                  service->GetAd(AdUnit::EmbeddedSquare, adInfo->placementIdentifier))
                            : nullptr;
  if (!next) {
    OnNoAdAvailable();
    return;
  }
  // Only the contents move over. The caller keeps the same object, with its texture, hide handler
  // and event listeners, and the fetched square itself is never shown.
  assetUrl = next->assetUrl;
  isVideo = next->isVideo;
  adInfo = next->adInfo;
  ShowInternal();
}

void EmbeddedSquare::OnNoAdAvailable() {
  Log::Info("[CP] No ad is available for embedded square.");
  Hide();
}

void EmbeddedSquare::DelayedNext(float delayInSeconds) {
  if (delayInSeconds < 0) {
    Log::Warning("[CP] Delay has been set to be less than 0!");
  }
  // denorm_min is the smallest positive float, so this holds for zero and below: -1 warns and goes
  // on at once, 0 goes on at once, and 0.5 takes the timed path.
  if (delayInSeconds < std::numeric_limits<float>::denorm_min()) {
    Next();
    return;
  }
  Tavrin::Detach(DelayedNextAsync(delayInSeconds));
}

Tavrin::Task<> EmbeddedSquare::DelayedNextAsync(float delayInSeconds) {
  // Keeps the square alive through the wait, as the detached task has no other owner for it.
  const auto self = shared_from_this();
  // Fractions of a millisecond are cut off: 0.5 waits 500 ms and 0.0004 waits 0 ms.
  const auto milliseconds = static_cast<std::int64_t>(delayInSeconds * 1000);
  co_await WaitRealtime(static_cast<double>(milliseconds) / 1000);
  // The square may have been hidden during the wait, and nobody awaits this task, so whatever Next
  // throws is logged here.
  try {
    Next();
  } catch (const std::exception& error) {
    Log::Warning(fmt::format("[CP] The next embedded square could not be shown: {}", error.what()));
  }
}

void EmbeddedSquare::Click() {
  try {
    // A set currentClickTask means that a click is still being handled, so further taps are
    // ignored until WaitForClick resets it.
    if (!CanBeUsed() || currentClickTask) {
      return;
    }
    const auto service = CurrentCrossPromoService();
    if (service) {
      currentClickTask.emplace(service->ExecuteClickAsync(AdUnit::EmbeddedSquare, adInfo));
    }
    const auto config = Core::Config();
    const auto node = config ? config->GetConfigNode<CrossPromoConfigNode>() : nullptr;
    if (!node) {
      throw std::runtime_error("Object reference not set to an instance of an object: the CrossPromo node");
    }
    // Takes the present adInfo by value, because Next may replace the member before the click has
    // been handled.
    Tavrin::Detach(WaitForClick(adInfo));
    const EmbeddedSquareAdUnitConfiguration& settings = node->embeddedSquareConfiguration;
    switch (settings.behaviourOnClick) {
      case EmbeddedSquareBehaviourOnClick::DoNothing:
        Clicked.Raise();
        return;
      case EmbeddedSquareBehaviourOnClick::Hide:
        // Raised before Hide, so listeners hear of the click while the square is still usable.
        Clicked.Raise();
        Hide();
        return;
      // The listener removes itself when it runs, so each tap schedules at most one change. With
      // the default nextVideoDelay of 0.5 the next video is requested half a second after the tap.
      case EmbeddedSquareBehaviourOnClick::ShowNextVideo:
        // The next video follows the tap that clicked it, after the configured pause.
        nextOnClick = Clicked.Subscribe([this, delay = settings.nextVideoDelay] {
          nextOnClick.Reset();
          DelayedNext(delay);
        });
        Clicked.Raise();
        return;
    }
    // Every named behaviour returns above, so this is reached only by a number outside the enum,
    // such as 7.
    throw std::out_of_range("behaviourOnClick");
  } catch (const std::exception& error) {
    Log::Error(fmt::format("[CP] Exception during click.\n{}", error.what()));
  }
}

Tavrin::Task<> EmbeddedSquare::WaitForClick(std::shared_ptr<DisplayedAdInfo> clicked) {
  const auto self = shared_from_this();
  if (!currentClickTask) {
    co_return;
  }
  try {
    const bool handled = co_await *currentClickTask;
    // The element that was clicked, though the square may show the next one by now.
    clicked->alreadyClicked = handled;
  } catch (const Tavrin::TaskCancelled&) {
    currentClickTask.reset();
    throw;
  } catch (const std::exception& error) {
    Log::Warning(fmt::format("[CP] Waiting for click task failed: {}.", error.what()));
  }
  // However the wait ended, a later tap may click again.
  currentClickTask.reset();
}

void EmbeddedSquare::Hide() {
  if (!CanBeUsed()) {
    return;
  }
  // Set before any outside code runs, so a handler or listener that calls Hide again is turned
  // away by CanBeUsed instead of repeating the steps below.
  isDestroyed = true;
  videoEnded.Reset();
  nextOnClick.Reset();
  if (player) {
    player->Stop();
    player.reset();
  }
  if (hideElementDisplayingAd) {
    // Calls a local copy, which stays valid even if the member changes during the call. The player
    // has stopped by then, and the host and texture are let go only afterwards.
    const HideHandler handler = hideElementDisplayingAd;
    handler(*this);
  }
  host = {};
  targetTexture.reset();
  Hidden.Raise();
  // Cleared after raising, so the listeners are released and hear of the hiding once.
  Hidden.Clear();
  hideElementDisplayingAd = nullptr;
  Log::Info("[CP] Hiding embedded square.");
}

void EmbeddedSquare::Impress() {
  if (!CanBeUsed() || AutoExecuteImpression) {
    return;
  }
  ExecuteImpression();
}

// Affects the ad shown now. Next brings in a new adInfo with its own parameters, so anything added
// here must be added again for the next creative.
void EmbeddedSquare::AddTrackingParam(const std::string& key, const std::string& value) {
  if (adInfo->trackingEvents) {
    adInfo->trackingEvents->AddParameter(key, value);
  }
}

std::shared_ptr<IAd> EmbeddedSquareController::GetAdForPlacement(const std::string& placement) {
  const auto element = NextReadyElement(placement, AdContent::Asset);
  if (!element) {
    return nullptr;
  }
  // ContentIndex counts from zero, so the first of three creatives is logged as 1 out of 3.
  Log::Info(fmt::format("[CP] Created embedded square ad with content at index {} out of {}.",
                        element->ContentIndex + 1, element->contents.size()));
  const Content* content = element->CurrentContent();
  const auto video = content ? content->VideoAsset() : nullptr;
  return std::make_shared<EmbeddedSquare>(video ? video->LocalUri : std::string(),
                                          DisplayedAdInfo::FromAdData(element, placement));
}

}  // namespace Ombrel::CrossPromo
