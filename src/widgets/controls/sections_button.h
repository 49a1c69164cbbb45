// A button with a main label and two sections beside it, each an icon and a label, as an upgrade shows what it brings
// and what it costs or needs.
#pragma once

#include <string>

#include <boost/describe.hpp>

#include "widgets/controls/ui_button.h"

namespace Tavrin::Lumex {

class UIIconStrokeSectionsButton : public UIButton {
 public:
  Ref<UIIconStrokeGroup> firstIcon;
  Ref<Label> firstLabel;
  Ref<UIIconStrokeGroup> secondIcon;
  Ref<Label> secondLabel;

  Task<> SetupFirstSection(std::string mainLabel, std::string iconKey, std::string rightLabel);
  // An empty key hides the section's icon.
  Task<> SetupSecondSection(std::string iconKey, std::string rightLabel);
  // Empties the labels and clears and hides the icons.
  void Clear();
};
BOOST_DESCRIBE_STRUCT(UIIconStrokeSectionsButton, (UIButton), (firstIcon, firstLabel, secondIcon, secondLabel))

}  // namespace Tavrin::Lumex
