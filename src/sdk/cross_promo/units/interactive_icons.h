// Interactive icons: small square ads for the publisher's other games, a still picture or an animated GIF that the
// game places in its own screens. The controller hands out at most one live icon per promoted app; an icon's display
// loads its creative from the device into textures and, for a GIF, decodes its frames on a worker and animates them.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/types/ordered_map.h"
#include "engine/assets/gif_decoder.h"
#include "engine/assets/texture.h"
#include "sdk/core/frame_host.h"
#include "sdk/cross_promo/ad_queue.h"
#include "sdk/cross_promo/interfaces.h"

namespace Ombrel::CrossPromo {

class InteractiveIconsController;

struct DisplayFrame {
  int delayInMilliseconds = 0;
  std::shared_ptr<Tavrin::Texture> texture;
};

// Loads one icon's creative and runs its animation on the frame host.
class IconDisplay {
 public:
  static constexpr std::size_t MaxFramesCount = 60;

  // Tells whether the still picture loaded; that is the icon's only shown or failed report.
  IconDisplay(const std::shared_ptr<IFrameHostService>& host, std::string id, std::string assetPath,
              std::function<void(bool)> shown);
  ~IconDisplay();
  IconDisplay(const IconDisplay&) = delete;
  IconDisplay& operator=(const IconDisplay&) = delete;

  // Stops the animation and lets go of every texture. A load still under way is dropped when it ends.
  void Dispose();

  const std::string& Id() const { return id; }
  const std::shared_ptr<Tavrin::Texture>& Tex() const { return state->Tex; }
  bool IsReady() const { return state->Tex != nullptr || !state->Frames.empty(); }
  const std::vector<DisplayFrame>& Frames() const { return state->Frames; }

 private:
  struct State {
    std::shared_ptr<Tavrin::Texture> Tex;
    std::vector<DisplayFrame> Frames;
    bool Disposed = false;
    // Filled by the worker; read on the main thread once `Decoded` is set.
    std::vector<Tavrin::GifImage> Images;
    std::int64_t DecodeMilliseconds = 0;
    std::atomic<bool> Decoded = false;
  };

  Tavrin::Task<> LoadStill(Routine routine, std::function<void(bool)> shown);
  Tavrin::Task<> LoadGif(Routine routine);
  Tavrin::Task<> Animate(Routine routine);

  // The library may stop its frame host before the icons go.
  std::weak_ptr<IFrameHostService> host;
  std::string id;
  std::string assetPath;
  std::shared_ptr<State> state = std::make_shared<State>();
  std::jthread decoder;
  std::vector<RoutineId> routines;
};

class InteractiveIcon final : public IAd, public std::enable_shared_from_this<InteractiveIcon> {
 public:
  InteractiveIcon(std::string id, std::string asset, DisplayedAdInfo adInfo, InteractiveIconsController* controller);
  ~InteractiveIcon() override;

  const DisplayedAdInfo& GetDisplayedAdInfo() const override { return adInfo; }
  // Makes the display, which loads the creative.
  void Show() override;
  void Click() override;
  void Hide() override;
  // Forgets the icon at its controller, so that its app may be promoted again.
  void Destroy() override;
  // Once an icon; the controller moved the queue on when it made the icon.
  void Impress() override;
  void AddTrackingParam(const std::string& key, const std::string& value) override;

  const std::string& Id() const { return id; }
  const std::string& Asset() const { return asset; }
  bool IsVisible() const { return isVisible; }
  bool IsUnloaded() const { return isUnloaded; }
  // The display's texture of the moment; none until it is ready.
  std::shared_ptr<Tavrin::Texture> Tex() const;
  bool IsReady() const { return Tex() != nullptr; }
  IconDisplay* Display() const { return iconDisplay.get(); }
  void ForgetController() { controller = nullptr; }

 private:
  void OnIconDisplayed(bool success);
  Tavrin::Task<> ClickAsync();

  std::string id;
  std::string asset;
  DisplayedAdInfo adInfo;
  std::unique_ptr<IconDisplay> iconDisplay;
  bool impressionTracked = false;
  InteractiveIconsController* controller;
  bool isVisible = false;
  bool isUnloaded = false;
};

class InteractiveIconsController final : public AdUnitControllerBase {
 public:
  using AdUnitControllerBase::AdUnitControllerBase;
  ~InteractiveIconsController() override;

  AdUnit SupportedAdUnit() const override { return AdUnit::InteractiveIcon; }
  // Moves the queue on with every icon it hands out, and none while every ready app has a live icon.
  std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;
  void OnAdUnloaded(const std::string& id);

  const Tavrin::OrderedMap<std::string, std::shared_ptr<InteractiveIcon>>& Icons() const { return icons; }

 private:
  bool Promotes(const std::string& appId) const;

  Tavrin::OrderedMap<std::string, std::shared_ptr<InteractiveIcon>> icons;
};

}  // namespace Ombrel::CrossPromo
