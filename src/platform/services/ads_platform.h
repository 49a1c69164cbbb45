// Ad mediation: interstitial, rewarded and banner ads, loaded and shown by placement. The desktop has no ads: none is
// ever ready and showing one fails at once, so nothing in the game waits for a video or is given for one.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/async/task.h"

namespace Tavrin {

enum class AdFormat { Interstitial, Rewarded, Banner };

struct AdShowOutcome {
  bool WasSuccess = false;
  bool WasRewarded = false;
  std::string Error;
};

class IAdsPlatform {
 public:
  virtual ~IAdsPlatform() = default;

  // The mediation's key and the user id it reports under; settings, never built in.
  virtual Task<bool> Initialize(std::string key, std::string userId) = 0;

  // Empty when an ad of that format is ready, else why none is.
  virtual Task<std::string> Load(AdFormat format) = 0;
  virtual bool IsReady(AdFormat format) const = 0;
  virtual Task<AdShowOutcome> Show(AdFormat format, std::string placement) = 0;
  virtual void HideBanner() = 0;
};

inline constexpr std::string_view NoAdsReason = "Ads are not available on this computer";

class DesktopAdsPlatform final : public IAdsPlatform {
 public:
  Task<bool> Initialize(std::string, std::string) override { return CompletedTask(false); }
  Task<std::string> Load(AdFormat) override { return CompletedTask(std::string(NoAdsReason)); }
  bool IsReady(AdFormat) const override { return false; }
  Task<AdShowOutcome> Show(AdFormat, std::string) override {
    return CompletedTask(AdShowOutcome{.WasSuccess = false, .WasRewarded = false, .Error = std::string(NoAdsReason)});
  }
  void HideBanner() override {}
};

struct RecordedAdShow {
  AdFormat Format = AdFormat::Interstitial;
  std::string Placement;
};

class RecordingAdsPlatform final : public IAdsPlatform {
 public:
  Task<bool> Initialize(std::string key, std::string userId) override {
    Key = std::move(key);
    UserId = std::move(userId);
    return CompletedTask(true);
  }
  Task<std::string> Load(AdFormat format) override {
    Loads.push_back(format);
    return CompletedTask(LoadError);
  }
  bool IsReady(AdFormat) const override { return LoadError.empty(); }
  Task<AdShowOutcome> Show(AdFormat format, std::string placement) override {
    Shows.push_back({format, std::move(placement)});
    return CompletedTask(Outcome);
  }
  void HideBanner() override { ++BannerHides; }

  std::string Key;
  std::string UserId;
  std::string LoadError;
  AdShowOutcome Outcome = {.WasSuccess = true, .WasRewarded = true};
  std::vector<AdFormat> Loads;
  std::vector<RecordedAdShow> Shows;
  int BannerHides = 0;
};

}  // namespace Tavrin
