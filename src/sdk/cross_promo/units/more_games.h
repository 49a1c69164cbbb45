// The More Games unit: one full-screen page that lists the publisher's other games. Its page and its apps come from
// the waterfall source rather than a queue. Shown, the page is downloaded, told which of its apps are installed and
// opened by the web-view library; its clicks and impressions then come per promoted app.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/cross_promo/interfaces.h"

namespace Ombrel::CrossPromo {

class CrossPromoService;

class MoreGames final : public IAd, public std::enable_shared_from_this<MoreGames> {
 public:
  explicit MoreGames(std::string uid) : uid(std::move(uid)) {}

  // An empty snapshot: the page's apps each have their own.
  const DisplayedAdInfo& GetDisplayedAdInfo() const override;
  void Show() override;
  void Click() override { Clicked.Raise(); }
  void Hide() override {}
  void Destroy() override { isDestroyed = true; }
  void Impress() override {}
  void AddTrackingParam(const std::string& key, const std::string& value) override;

  const std::string& Uid() const { return uid; }
  bool IsDestroyed() const { return isDestroyed; }
  bool IsDownloaded() const;

 private:
  Tavrin::Task<> ShowAsync();

  std::string uid;
  bool isDestroyed = false;
};

// Has no queues: available once the waterfall source has handed it a page.
class MoreGamesController final : public IAdUnitController,
                                  public IFullscreenAdController,
                                  public IMoreGamesController {
 public:
  static constexpr std::string_view LogPreamble = "[MoreGamesController] ";
  static constexpr std::string_view WhitelistKey = "$whitelist_0$";
  static constexpr double DownloadTimeoutSeconds = 5;

  ~MoreGamesController() override;

  bool IsAvailable() const override { return !contentUrl.empty(); }
  void Initialize() override;
  void Deinitialize() override;
  // The ad handed out and not yet hidden, or a new one.
  std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;
  void SetWaterfallsData(const std::vector<WaterfallEntry>&) override {}
  bool IsAdAvailableForPlacement(const std::string&) override { return IsAvailable(); }
  void AdvanceQueue(const std::string&) override {}
  void SetMoreGamesData(const std::string& newContentUrl, const AdInfos& newAdInfos) override;
  void SetClickTarget(std::shared_ptr<IClickTarget> target) override { clickTarget = std::move(target); }
  bool IsCurrentlyDisplayingFullscreenAd() const override { return displayingFullscreenAd; }

  // Downloads the page and opens it; a showing under way is left alone.
  Tavrin::Task<> ShowMoreGames();
  // The page's apps that are installed, joined by ", ".
  std::string CheckLocalFilter() const;
  static void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);
  static MoreGamesController* Current();

  const std::string& ContentUrl() const { return contentUrl; }
  const AdInfos& GetAdInfos() const { return adInfos; }
  const std::shared_ptr<IClickTarget>& ClickTarget() const { return clickTarget; }
  bool IsDownloaded() const { return !hostHtmlLocalPath.empty(); }
  bool IsDisplaying() const { return isDisplaying; }

 private:
  void FailShowing();
  void OnShown(bool success);
  void OnHidden();
  void OnClick(const std::string& data);
  void OnImpression(const std::string& data);
  Tavrin::Task<> HandleClick(std::string productId);
  void HandleImpression(const std::vector<std::string>& ids);

  std::string contentUrl;
  bool displayingFullscreenAd = false;
  std::string hostHtmlLocalPath;
  AdInfos adInfos;
  std::shared_ptr<IClickTarget> clickTarget;
  std::shared_ptr<MoreGames> currentAd;
  bool isDisplaying = false;
  // The service owns this controller.
  std::weak_ptr<CrossPromoService> service;
};

}  // namespace Ombrel::CrossPromo
