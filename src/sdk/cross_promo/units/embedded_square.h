// The embedded square: a cross-promotion unit that the game draws itself. A queue element's video plays, muted, into a
// texture of the game's own interface; at its end the square moves on to the next element of its placement, and a tap
// clicks the ad. The desktop ships no video decoder, so there a square fails to show and hides.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/async/task.h"
#include "base/types/ref.h"
#include "engine/assets/texture.h"
#include "engine/scene/scene_object.h"
#include "platform/video_player.h"
#include "sdk/cross_promo/ad_queue.h"
#include "sdk/cross_promo/interfaces.h"

namespace Ombrel::CrossPromo {

class EmbeddedSquare final : public IAd, public std::enable_shared_from_this<EmbeddedSquare> {
 public:
  using HideHandler = std::function<void(EmbeddedSquare& square)>;

  EmbeddedSquare(std::string assetUrl, std::shared_ptr<DisplayedAdInfo> adInfo);
  ~EmbeddedSquare() override;

  const DisplayedAdInfo& GetDisplayedAdInfo() const override { return *adInfo; }
  const std::shared_ptr<DisplayedAdInfo>& AdInfo() const { return adInfo; }
  // Not for a square: it needs a texture and a host, through its own `Show`.
  void Show() override;
  // Plays into the texture; the handler hears of the square's hiding. Any thread may call it.
  void Show(std::shared_ptr<Tavrin::Texture> targetTexture, Tavrin::Ref<Tavrin::SceneObject> host,
            HideHandler hideElementDisplayingAdHandler);
  void Click() override;
  void Hide() override;
  void Destroy() override { Hide(); }
  void Impress() override;
  void AddTrackingParam(const std::string& key, const std::string& value) override;

  // Moves on to the next element of the placement, or hides when there is none.
  void Next();
  void DelayedNext(float delayInSeconds);

  bool AutoExecuteImpression = true;
  bool AutoDisplayNextCreation = true;
  bool LoopCreationInManualMode = true;

  const std::string& AssetUrl() const { return assetUrl; }
  bool IsDestroyed() const { return isDestroyed; }
  bool IsClickPending() const { return currentClickTask.has_value(); }

 private:
  // False, after the disposed error when the library does not throw it.
  bool CanBeUsed();
  void ShowInternal();
  void OnVideoEnded();
  void OnNoAdAvailable();
  void ExecuteImpression();
  Tavrin::Task<> WaitForClick(std::shared_ptr<DisplayedAdInfo> clicked);
  Tavrin::Task<> DelayedNextAsync(float delayInSeconds);

  std::string assetUrl;
  bool isVideo = true;
  std::shared_ptr<DisplayedAdInfo> adInfo;
  bool isDestroyed = false;
  std::unique_ptr<Tavrin::IVideoPlayer> player;
  Tavrin::Subscription videoEnded;
  Tavrin::Ref<Tavrin::SceneObject> host;
  std::shared_ptr<Tavrin::Texture> targetTexture;
  HideHandler hideElementDisplayingAd;
  std::optional<Tavrin::Task<bool>> currentClickTask;
  Tavrin::Subscription nextOnClick;
};

class EmbeddedSquareController final : public AdUnitControllerBase {
 public:
  using AdUnitControllerBase::AdUnitControllerBase;

  AdUnit SupportedAdUnit() const override { return AdUnit::EmbeddedSquare; }
  std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;
};

}  // namespace Ombrel::CrossPromo
