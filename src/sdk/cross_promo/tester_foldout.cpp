/*
 * Fills a tester panel whose buttons act on CrossPromoService directly. A show button asks the
 * service for an ad in the chosen placement, subscribes to its events and then shows it. Handlers
 * reach the overlay through a weak reference to the factory, so an event that arrives after the
 * overlay is gone logs nothing there. ShowBanner leaves its ad in a member for HideBanner to use.
 */
#include "sdk/cross_promo/tester_foldout.h"

#include <fmt/format.h>

#include "base/report.h"
#include "sdk/core/core.h"
#include "sdk/cross_promo/cross_promo_service.h"

namespace Ombrel::CrossPromo {

void CrossPromoTesterGUIFoldout::FillContent(IElementFactory& factory) {
  // The two fixed names come first, then the configured queues in their order, and a repeated name
  // is kept. With additionalQueues {"a", "b"} the list has four entries; without a configuration
  // node it has two.
  std::vector<std::string> placements = {"default", "offline"};
  const auto config = Core::Config();
  if (const auto node = config ? config->GetConfigNode<CrossPromoConfigNode>() : nullptr) {
    placements.insert(placements.end(), node->additionalQueues.begin(), node->additionalQueues.end());
  }
  AddLabel(factory, "Placement");
  AddDropdownField(factory, "", [this](const std::string& chosen) { placement = chosen; }, placements);
  AddLabel(factory, "Show ads");
  // The buttons live in what the factory made, so they hold it weakly.
  const std::weak_ptr<IElementFactory> weak = factory.weak_from_this();
  // The outer call fixes the unit and returns the button's handler. The handler reads `placement`
  // through `this` when pressed, so a later choice in the dropdown takes effect without rebuilding
  // the buttons.
  const auto show = [this, weak](AdUnit unit) {
    return [this, weak, unit] {
      if (const auto open = weak.lock()) {
        ShowAd(*open, unit);
      }
    };
  };
  for (const AdUnit unit : {AdUnit::Rewarded, AdUnit::Interstitial, AdUnit::Banner}) {
    AddButton(factory, fmt::format("Show {}", AdUnitName(unit)), show(unit));
  }
  AddButton(factory, "Show Banner", [this, weak] {
    if (const auto open = weak.lock()) {
      ShowBanner(*open);
    }
  });
  AddButton(factory, "HideBanner", [this] { HideBanner(); });
  AddButton(factory, fmt::format("Show {}", AdUnitName(AdUnit::MoreGames)), show(AdUnit::MoreGames));
  AddLabel(factory, "Check availability");
  for (const AdUnit unit : {AdUnit::Rewarded, AdUnit::Interstitial, AdUnit::Banner, AdUnit::MoreGames}) {
    AddButton(factory, fmt::format("Is Available {}", AdUnitName(unit)), [this, unit] {
      const auto service = Core::GetService<CrossPromoService>();
      const bool available = service && service->IsAdAvailable(unit, placement);
      Tavrin::ReportInfo(fmt::format("[CrossPromo] {} available? {}", AdUnitName(unit), available ? "True" : "False"));
    });
  }
}

void CrossPromoTesterGUIFoldout::ShowAd(IElementFactory& factory, AdUnit unit) {
  const auto service = Core::GetService<CrossPromoService>();
  const auto ad = service ? service->GetAd(unit, placement) : nullptr;
  if (!ad) {
    Tavrin::ReportInfo("no ad");
    return;
  }
  // `what` is a view that the handlers hold after this function returns, so it must point at text
  // that lives on, such as the string literals below.
  const auto report = [weak = factory.weak_from_this(), unit](std::string_view what) {
    return [weak, unit, what] {
      if (const auto open = weak.lock()) {
        open->LogResult(fmt::format("{} {} {}", Tag, AdUnitName(unit), what));
      }
    };
  };
  // Subscribing comes before Show so that an event raised inside Show, such as an immediate
  // ShowFailed, is still logged.
  subscriptions.push_back(ad->Shown.Subscribe(report("Shown")));
  subscriptions.push_back(ad->ShowFailed.Subscribe(report("ShowFailed")));
  subscriptions.push_back(ad->Hidden.Subscribe(report("Hidden")));
  subscriptions.push_back(ad->Clicked.Subscribe(report("Clicked")));
  ad->Show();
}

void CrossPromoTesterGUIFoldout::ShowBanner(IElementFactory& factory) {
  const auto service = Core::GetService<CrossPromoService>();
  // The member is overwritten even when no banner is found, so after a failed try HideBanner
  // reports that there is none.
  banner = service ? service->GetAd<Banner>() : nullptr;
  if (!banner) {
    factory.LogResult("No banner");
    return;
  }
  const auto report = [weak = factory.weak_from_this()](std::string_view what) {
    return [weak, what] {
      if (const auto open = weak.lock()) {
        open->LogResult(fmt::format("{} Banner {}", Tag, what));
      }
    };
  };
  subscriptions.push_back(banner->Shown.Subscribe(report("Shown")));
  subscriptions.push_back(banner->ShowFailed.Subscribe(report("ShowFailed")));
  subscriptions.push_back(banner->Hidden.Subscribe(report("Hidden")));
  subscriptions.push_back(banner->Clicked.Subscribe(report("Clicked")));
  banner->Show();
}

void CrossPromoTesterGUIFoldout::HideBanner() {
  if (!banner) {
    Tavrin::ReportInfo("No Banner");
    return;
  }
  // The reference is kept after hiding, so another press calls Hide on the same banner again.
  banner->Hide();
}

}  // namespace Ombrel::CrossPromo
