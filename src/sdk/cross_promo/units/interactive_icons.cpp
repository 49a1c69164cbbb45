/*
 * Turns an icon's creative file into textures and follows the icon from queue to impression, click
 * and removal. The controller picks a queue element whose app has no live icon yet and moves the
 * queue on. Showing the icon makes a display, whose frame-host routines read the file: one loads a
 * still picture and reports the result, which raises `Shown` or `ShowFailed`; for a `.gif` path
 * another has a worker decode the frames and then starts the animation. Routines and worker share
 * one state object, whose disposed flag tells late work to drop its result.
 */
#include "sdk/cross_promo/units/interactive_icons.h"

#include <chrono>
#include <exception>
#include <stdexcept>

#include <fmt/format.h>

#include "base/crypto.h"
#include "base/file_system.h"
#include "sdk/core/core.h"
#include "sdk/core/log.h"
#include "sdk/cross_promo/cross_promo_service.h"
#include "sdk/cross_promo/tracking_events.h"

namespace Ombrel::CrossPromo {

namespace {

// The bytes of a file on the device; none when it cannot be read.
std::optional<std::string> ReadBytes(const std::string& path) {
  try {
    return Tavrin::ReadFile(path);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Goes by the content, while the display's constructor goes by the file name. A GIF stored under
// another extension therefore shows its first frame and does not animate.
bool IsGif(std::string_view bytes) {
  return bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a");
}

// A PNG or JPEG picture, or a GIF's first frame; none for anything else.
std::shared_ptr<Tavrin::Texture> StillTexture(const std::string& bytes) {
  if (IsGif(bytes)) {
    try {
      Tavrin::GifDecoder decoder(bytes);
      const Tavrin::GifImage* first = decoder.NextImage();
      return first ? first->CreateTexture() : nullptr;
    } catch (const Tavrin::GifError&) {
      return nullptr;
    }
  }
  return Tavrin::DecodeTexture(bytes, Tavrin::TextureFormat::RGBA32, 1, false);
}

}  // namespace

// The display.

IconDisplay::IconDisplay(const std::shared_ptr<IFrameHostService>& frameHost, std::string iconId, std::string path,
                         std::function<void(bool)> shown)
    : host(frameHost), id(std::move(iconId)), assetPath(std::move(path)) {
  // Room set aside up front, not a limit: a longer GIF makes the vector grow.
  state->Frames.reserve(MaxFramesCount);
  if (assetPath.ends_with(".gif")) {
    routines.push_back(frameHost->StartRoutine([this](Routine routine) { return LoadGif(routine); }));
  }
  routines.push_back(
      frameHost->StartRoutine([this, shown = std::move(shown)](Routine routine) { return LoadStill(routine, shown); }));
}

IconDisplay::~IconDisplay() {
  // The order matters: the routines capture `this`, so after the worker has been joined they are
  // stopped here, before the members they use go away.
  Dispose();
  if (const auto frameHost = host.lock()) {
    for (const RoutineId routine : routines) {
      frameHost->StopRoutine(routine);
    }
  }
}

Tavrin::Task<> IconDisplay::LoadStill(Routine routine, std::function<void(bool)> shown) {
  const auto kept = state;
  // Waiting a frame keeps the read and the report out of the constructor, so
  // `InteractiveIcon::Show` has stored the display by the time `shown` runs.
  co_await routine.NextFrame();
  const auto bytes = ReadBytes(assetPath);
  std::shared_ptr<Tavrin::Texture> texture = bytes ? StillTexture(*bytes) : nullptr;
  if (kept->Disposed) {
    // The display was let go while loading: the late picture is dropped.
    co_return;
  }
  kept->Tex = texture;
  shown(texture != nullptr);
}

Tavrin::Task<> IconDisplay::LoadGif(Routine routine) {
  const auto kept = state;
  co_await routine.NextFrame();
  std::string bytes = ReadBytes(assetPath).value_or(std::string());
  // The worker holds the state, not the display, so that a display let go meanwhile leaves it nothing to touch.
  decoder = std::jthread([kept, bytes = std::move(bytes)](std::stop_token stop) {
    const auto started = std::chrono::steady_clock::now();
    std::vector<Tavrin::GifImage> images;
    try {
      Tavrin::GifDecoder decoder(bytes);
      while (!stop.stop_requested()) {
        const Tavrin::GifImage* image = decoder.NextImage();
        if (!image) {
          break;
        }
        images.push_back(image->Clone());
        std::this_thread::yield();
      }
    } catch (const std::exception&) {
      // What was decoded before the damage still animates.
    }
    // The results are written first and `Decoded` last; the atomic store is what lets the main
    // thread read them. A stop request also leads here, so the waiting routine is released either
    // way.
    kept->Images = std::move(images);
    kept->DecodeMilliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    kept->Decoded = true;
  });
  // Polls once a frame instead of joining at once, which would block the main thread for the whole
  // decode. When the flag is up, the join has almost nothing left to wait for.
  while (!kept->Decoded) {
    co_await routine.NextFrame();
  }
  if (decoder.joinable()) {
    decoder.join();
  }
  Log::Info(fmt::format("Gif loaded in {}ms.", kept->DecodeMilliseconds));
  // `Dispose` may have cleared the frames during the wait; filling them again would bring back
  // textures that were already let go.
  if (kept->Disposed) {
    co_return;
  }
  for (const Tavrin::GifImage& image : kept->Images) {
    kept->Frames.push_back({.delayInMilliseconds = image.DelayInMilliseconds, .texture = image.CreateTexture()});
  }
  kept->Images.clear();
  if (const auto frameHost = host.lock()) {
    routines.push_back(frameHost->StartRoutine([this](Routine animation) { return Animate(animation); }));
  }
}

Tavrin::Task<> IconDisplay::Animate(Routine routine) {
  const auto kept = state;
  if (kept->Frames.empty()) {
    co_return;
  }
  // `LoadStill` supplies the first picture, so counting starts at frame 0 and the first switch
  // goes to frame 1.
  double elapsed = 0;
  double lastSwitch = 0;
  std::size_t current = 0;
  while (!kept->Disposed) {
    co_await routine.NextFrame();
    elapsed += routine.Loop.Time().DeltaTime;
    // The loop condition was checked before the wait. If `Dispose` emptied the frames meanwhile,
    // indexing with `current` would read past the end.
    if (kept->Frames.empty()) {
      co_return;
    }
    const double delay = kept->Frames[current].delayInMilliseconds / 1000.0;
    // Switches at most once per rendered frame and restarts the count from the present moment.
    // With a 100 ms delay and 40 ms frames, the checks see 40, 80 and 120 ms; the third switches,
    // and the extra 20 ms are not carried over. With three pictures `current` runs 0, 1, 2, 0.
    if (elapsed - lastSwitch > delay) {
      lastSwitch = elapsed;
      current = (current + 1) % kept->Frames.size();
      kept->Tex = kept->Frames[current].texture;
    }
  }
}

void IconDisplay::Dispose() {
  state->Disposed = true;
  if (decoder.joinable()) {
    // The worker checks for the stop between frames, so the join waits for at most the frame being
    // decoded.
    decoder.request_stop();
    decoder.join();
  }
  state->Tex.reset();
  state->Frames.clear();
}

// The icon.

InteractiveIcon::InteractiveIcon(std::string id, std::string asset, DisplayedAdInfo adInfo,
                                 InteractiveIconsController* controller)
    : id(std::move(id)), asset(std::move(asset)), adInfo(std::move(adInfo)), controller(controller) {}

InteractiveIcon::~InteractiveIcon() = default;

std::shared_ptr<Tavrin::Texture> InteractiveIcon::Tex() const {
  return iconDisplay && iconDisplay->IsReady() ? iconDisplay->Tex() : nullptr;
}

void InteractiveIcon::Show() {
  const auto host = Core::FrameHost();
  if (!host) {
    OnIconDisplayed(false);
    return;
  }
  // The icon owns the display and the display's routine holds this callback, so a shared pointer
  // here could keep the icon alive through its own display. The weak one lets a late report fall
  // away.
  iconDisplay = std::make_unique<IconDisplay>(host, id, asset, [weak = weak_from_this()](bool success) {
    if (const auto self = weak.lock()) {
      self->OnIconDisplayed(success);
    }
  });
}

void InteractiveIcon::OnIconDisplayed(bool success) {
  isVisible = success;
  if (success) {
    Impress();
    Shown.Raise();
  } else {
    ShowFailed.Raise();
  }
}

void InteractiveIcon::Impress() {
  if (impressionTracked) {
    return;
  }
  // Set before the service is looked up, so the icon gets one attempt: showing it again does not
  // count a second impression.
  impressionTracked = true;
  if (const auto service = CurrentCrossPromoService()) {
    service->ExecuteImpression(AdUnit::InteractiveIcon, std::make_shared<DisplayedAdInfo>(adInfo), false);
  }
}

void InteractiveIcon::Click() {
  Tavrin::Detach(ClickAsync());
}

Tavrin::Task<> InteractiveIcon::ClickAsync() {
  // Keeps the icon alive until the click has finished, even if its other owners let go during the
  // wait.
  const auto self = shared_from_this();
  Log::Info(fmt::format("CP Interactive icon {} has been clicked.", id));
  try {
    const auto service = RunningCrossPromoService();
    adInfo.alreadyClicked =
        co_await service->ExecuteClickAsync(AdUnit::InteractiveIcon, std::make_shared<DisplayedAdInfo>(adInfo));
    // Raised after the click has been carried out; a click that throws is logged and raises
    // nothing.
    Clicked.Raise();
  } catch (const Tavrin::TaskCancelled&) {
    throw;
  } catch (const std::exception& error) {
    Log::Warning(fmt::format("[CP] Exception during click: {}.", error.what()));
  }
}

// Changes the flag and raises `Hidden` once per visible spell. The textures and the controller's
// entry stay, so the app counts as promoted until `Destroy`.
void InteractiveIcon::Hide() {
  if (!isVisible) {
    return;
  }
  isVisible = false;
  Hidden.Raise();
}

// Raises no `Hidden`. Destroyed while its picture is still loading, the icon reports neither
// `Shown` nor `ShowFailed`, because the load sees the disposed state. The caller's own pointer
// must hold the icon here, since the controller drops its own.
void InteractiveIcon::Destroy() {
  isVisible = false;
  isUnloaded = true;
  if (controller) {
    controller->OnAdUnloaded(id);
  }
  if (iconDisplay) {
    iconDisplay->Dispose();
  }
}

void InteractiveIcon::AddTrackingParam(const std::string& key, const std::string& value) {
  if (adInfo.trackingEvents) {
    adInfo.trackingEvents->AddParameter(key, value);
  }
}

// The controller.

InteractiveIconsController::~InteractiveIconsController() {
  // Icons handed to the game may outlive the controller, and their raw pointer to it must not be
  // used afterwards.
  for (const auto& [id, icon] : icons) {
    icon->ForgetController();
  }
}

bool InteractiveIconsController::Promotes(const std::string& appId) const {
  for (const auto& [id, icon] : icons) {
    if (icon->GetDisplayedAdInfo().promotedAppId == appId) {
      return true;
    }
  }
  return false;
}

std::shared_ptr<IAd> InteractiveIconsController::GetAdForPlacement(const std::string& placement) {
  auto element = NextReadyElement(placement, AdContent::Asset);
  if (!element) {
    return nullptr;
  }
  // Marks where the search began, so that it ends after one round. If the queue yields A, B, A and
  // only A has a live icon, A is skipped and B gets the icon; if both have one, meeting A again
  // returns null.
  const std::string firstSeen = element->internalIdentifier;
  while (true) {
    if (!Promotes(element->internalIdentifier)) {
      const std::string id = Tavrin::NewGuid();
      const Content* content = element->CurrentContent();
      const auto video = content ? content->VideoAsset() : nullptr;
      const std::string path = video ? video->LocalUri : std::string();
      auto icon = std::make_shared<InteractiveIcon>(id, path, *DisplayedAdInfo::FromAdData(element, placement), this);
      icons.insert_or_assign(id, icon);
      Log::Info(fmt::format("[CP] Add icon id to icons. Id: {} Uri: {}.", id, path));
      AdvanceQueue(placement);
      Log::Info(fmt::format("[CP] Created interactive icon ad with content at index {} out of {}.",
                            element->ContentIndex + 1, element->contents.size()));
      return icon;
    }
    AdvanceQueue(placement);
    element = NextReadyElement(placement, AdContent::Asset);
    if (!element || element->internalIdentifier == firstSeen) {
      return nullptr;
    }
  }
}

void InteractiveIconsController::OnAdUnloaded(const std::string& id) {
  Log::Info(fmt::format("[CP] Icon with id {} has been unloaded.", id));
  // An id that is no longer listed is ignored, so destroying an icon twice does no harm here.
  if (const auto found = icons.find(id); found != icons.end()) {
    icons.erase(found);
  }
}

}  // namespace Ombrel::CrossPromo
