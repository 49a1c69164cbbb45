/*
 * Checks a requested style in two steps, from state to style name and from name to the sheet's
 * list, and sets it only when both succeed.
 */
#include "widgets/controls/text_style_changer.h"

#include <algorithm>

#include "base/report.h"
#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

void TextStyleChanger::SwitchColorState(TextStyleStates state) {
  auto& item = textComponent->Item();
  const auto sheet = item.Property("styleNames");
  // Null when the property holds anything but a list of strings, which is then reported as a
  // missing sheet.
  const auto* names = std::get_if<std::vector<std::string>>(&sheet);
  if (!names) {
    ReportError("Must assign styleSheet!");
    return;
  }
  // With two entries for one state, the earlier one wins.
  const auto entry = std::find_if(stylesData.begin(), stylesData.end(),
                                  [&](const TextStyleData& data) { return data.ColorState == state; });
  if (entry == stylesData.end()) {
    ReportError(std::string("There is no colour state ") + boost::describe::enum_to_string(state, "?") +
                " registered on " + Object().Path());
    return;
  }
  // Checked before the property is set, so a misspelt name leaves the text in its present style.
  if (std::find(names->begin(), names->end(), entry->StyleName) == names->end()) {
    ReportError("The name: " + entry->StyleName +
                " does not exist in the provided styleSheet. Make sure that the name is correct!");
    return;
  }
  item.SetProperty("textStyle", entry->StyleName);
}

}  // namespace Tavrin::Lumex
