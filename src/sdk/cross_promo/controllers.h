// The controllers of the six unit kinds as keepers of their queues: the unit each serves and the placement it falls
// back to, the banner's refusal of ".mp4" videos and the More Games page's data. The ads they make from an element
// are the units' own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/cross_promo/ad_queue.h"

namespace Ombrel::CrossPromo {

class EmbeddedSquareController final : public AdUnitControllerBase {
 public:
  using AdUnitControllerBase::AdUnitControllerBase;
  AdUnit SupportedAdUnit() const override { return AdUnit::EmbeddedSquare; }
};

class BannerController final : public AdUnitControllerBase {
 public:
  using AdUnitControllerBase::AdUnitControllerBase;
  AdUnit SupportedAdUnit() const override { return AdUnit::Banner; }
  // Banners play no ".mp4" video: such creatives, and elements left without one, are dropped first.
  void SetWaterfallsData(const std::vector<WaterfallEntry>& entries) override;
};

class InterstitialController final : public AdUnitControllerBase, public IFullscreenAdController {
 public:
  using AdUnitControllerBase::AdUnitControllerBase;
  AdUnit SupportedAdUnit() const override { return AdUnit::Interstitial; }
  bool IsCurrentlyDisplayingFullscreenAd() const override { return displayingFullscreenAd; }

 protected:
  bool displayingFullscreenAd = false;
};

class RewardedController final : public AdUnitControllerBase, public IFullscreenAdController {
 public:
  using AdUnitControllerBase::AdUnitControllerBase;
  AdUnit SupportedAdUnit() const override { return AdUnit::Rewarded; }
  bool IsCurrentlyDisplayingFullscreenAd() const override { return displayingFullscreenAd; }

 protected:
  bool displayingFullscreenAd = false;
};

class InteractiveIconsController final : public AdUnitControllerBase {
 public:
  using AdUnitControllerBase::AdUnitControllerBase;
  AdUnit SupportedAdUnit() const override { return AdUnit::InteractiveIcon; }
};

// Has no queues: the More Games page and its apps come from their own exchange.
class MoreGamesController final : public IAdUnitController,
                                  public IFullscreenAdController,
                                  public IMoreGamesController {
 public:
  static constexpr std::string_view LogPreamble = "[MoreGamesController] ";

  bool IsAvailable() const override { return !contentUrl.empty(); }
  void Initialize() override {}
  void Deinitialize() override { displayingFullscreenAd = false; }
  std::shared_ptr<IAd> GetAdForPlacement(const std::string&) override { return nullptr; }
  void SetWaterfallsData(const std::vector<WaterfallEntry>&) override {}
  bool IsAdAvailableForPlacement(const std::string&) override { return IsAvailable(); }
  void AdvanceQueue(const std::string&) override {}
  void SetMoreGamesData(const std::string& newContentUrl, const AdInfos& newAdInfos) override;
  void SetClickTarget(std::shared_ptr<IClickTarget> target) override { clickTarget = std::move(target); }
  bool IsCurrentlyDisplayingFullscreenAd() const override { return displayingFullscreenAd; }

  const std::string& ContentUrl() const { return contentUrl; }
  const AdInfos& GetAdInfos() const { return adInfos; }
  const std::shared_ptr<IClickTarget>& ClickTarget() const { return clickTarget; }

 private:
  std::string contentUrl;
  bool displayingFullscreenAd = false;
  AdInfos adInfos;
  std::shared_ptr<IClickTarget> clickTarget;
};

}  // namespace Ombrel::CrossPromo
