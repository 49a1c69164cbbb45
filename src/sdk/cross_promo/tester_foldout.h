// The cross-promotion section of the tester overlay: a tester picks a placement, shows any unit straight through the
// service, bypassing the ads service, watches the ad's events, shows and hides a banner by hand, and asks whether a
// unit has an ad.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/event.h"
#include "sdk/cross_promo/records.h"
#include "sdk/tester/tester_foldouts.h"

namespace Ombrel::CrossPromo {

class Banner;

class CrossPromoTesterGUIFoldout final : public ITesterGUIFoldout {
 public:
  static constexpr std::string_view Tag = "[CrossPromoTesterGUI]";

  std::string Name() const override { return "Cross-Promotion"; }
  void FillContent(IElementFactory& factory) override;

  const std::string& Placement() const { return placement; }

 private:
  void ShowAd(IElementFactory& factory, AdUnit unit);
  void ShowBanner(IElementFactory& factory);
  void HideBanner();

  // Kept across the overlay's shows, as the section is.
  std::string placement = "default";
  std::shared_ptr<Banner> banner;
  std::vector<Tavrin::Subscription> subscriptions;
};

}  // namespace Ombrel::CrossPromo
