/*
 * Fills the button's two sections separately, each setting its texts and its icon's visibility
 * before waiting for the picture, so only the picture can arrive late.
 */
#include "widgets/controls/sections_button.h"

#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

Task<> UIIconStrokeSectionsButton::SetupFirstSection(std::string mainLabel, std::string iconKey,
                                                     std::string rightLabel) {
  SetLabel(std::move(mainLabel));
  firstLabel->SetText(std::move(rightLabel));
  firstIcon->Object().SetActive(!iconKey.empty());
  if (!iconKey.empty()) {
    co_await firstIcon->LoadIconImage(std::move(iconKey));
  }
}

Task<> UIIconStrokeSectionsButton::SetupSecondSection(std::string iconKey, std::string rightLabel) {
  secondLabel->SetText(std::move(rightLabel));
  // The icon's object follows the key in both directions, so a section once set up without an icon
  // shows one again when given a key.
  secondIcon->Object().SetActive(!iconKey.empty());
  if (iconKey.empty()) {
    secondIcon->Clear();
  } else {
    co_await secondIcon->LoadIconStrokeImage(std::move(iconKey));
  }
}

void UIIconStrokeSectionsButton::Clear() {
  SetLabel({});
  firstLabel->SetText({});
  secondLabel->SetText({});
  for (UIIconStrokeGroup* icon : {firstIcon.Get(), secondIcon.Get()}) {
    // An unassigned icon is skipped; the labels have no such check and must be assigned.
    if (icon != nullptr) {
      icon->Clear();
      icon->Object().SetActive(false);
    }
  }
}

}  // namespace Tavrin::Lumex
