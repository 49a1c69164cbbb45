// Tester sections around the ads: a foldout per ad unit of the ads service, buttons on the static ads facade, a test of
// the analytics vendor's and the remote configuration's bridges, and the user id that ad journeys go by.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/tester/tester_foldouts.h"

namespace Ombrel {

// One foldout per unit of the ads service (ads_unit_testers.h), under "Available ad units:".
class AdvertisementsFoldout final : public ITesterGUIFoldout {
 public:
  static constexpr std::string_view ClassName = "AdvertisementsFoldout";

  std::string Name() const override { return "Advertisements Tester"; }
  void FillContent(IElementFactory& factory) override;

 private:
  // The units' testers of the latest show, which keep its panels; held here, so that what they made does not hold
  // them.
  std::vector<std::shared_ptr<void>> subElements;
};

// "Advertisements Marvik": the default placement's ads.
void FillMarvikAds(IElementFactory& factory);

void FillFirebase(IElementFactory& factory);

// No service of the library keeps ad journeys here, so the section "User Journey" shows the attribution's device id.
void FillUserJourney(IElementFactory& factory);

}  // namespace Ombrel
