// Impression targets report that an ad was shown by requesting each of its impression links. The service runs them
// from the highest priority down until one reports: the web-request target sends each link once with a 10-second
// limit, and the default target, which runs only when the first reached none, sends through the retrying handler.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/cross_promo/interfaces.h"

namespace Ombrel::CrossPromo {

// What both targets share: they keep no state, so starting and stopping do nothing, and the given links are
// reported through the main operation with their placeholders filled in.
class ImpressionTarget : public IImpressionTarget {
 public:
  void Initialize() override {}
  void Deinitialize() override {}
  Tavrin::Task<bool> ExecuteImpression(std::shared_ptr<DisplayedAdInfo> adInfo,
                                       std::vector<std::string> impressionEndpoints) final {
    return ExecuteImpression(std::move(adInfo), std::move(impressionEndpoints), true);
  }
  using IImpressionTarget::ExecuteImpression;
};

class WebRequestImpressionTarget final : public ImpressionTarget {
 public:
  static constexpr std::chrono::milliseconds Timeout{10000};

  std::int32_t Priority() const override { return 1; }
  using ImpressionTarget::ExecuteImpression;
  Tavrin::Task<bool> ExecuteImpression(AdUnit unit, std::shared_ptr<DisplayedAdInfo> adInfo) override;
  Tavrin::Task<bool> ExecuteImpression(std::shared_ptr<DisplayedAdInfo> adInfo,
                                       std::vector<std::string> impressionEndpoints, bool processUrls) override;
};

class DefaultImpressionTarget final : public ImpressionTarget {
 public:
  std::int32_t Priority() const override { return 0; }
  using ImpressionTarget::ExecuteImpression;
  Tavrin::Task<bool> ExecuteImpression(AdUnit unit, std::shared_ptr<DisplayedAdInfo> adInfo) override;
  Tavrin::Task<bool> ExecuteImpression(std::shared_ptr<DisplayedAdInfo> adInfo,
                                       std::vector<std::string> impressionEndpoints, bool processUrls) override;
};

}  // namespace Ombrel::CrossPromo
