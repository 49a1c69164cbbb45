/*
 * Saves the window's position and size as four integer preferences and reads them back as one
 * place.
 */
#include "platform/window_place.h"

#include <string_view>

namespace Tavrin {
namespace {

constexpr std::string_view LeftKey = "WindowLeft";
constexpr std::string_view TopKey = "WindowTop";
constexpr std::string_view WidthKey = "WindowWidth";
constexpr std::string_view HeightKey = "WindowHeight";

}  // namespace

std::optional<WindowPlace> LastWindowPlace(const Preferences& preferences) {
  // All four keys are required, so a partly stored place counts as none.
  for (const auto key : {LeftKey, TopKey, WidthKey, HeightKey}) {
    if (!preferences.HasKey(key)) {
      return std::nullopt;
    }
  }
  const WindowPlace place{.Position = {preferences.GetInt(LeftKey), preferences.GetInt(TopKey)},
                          .Size = {preferences.GetInt(WidthKey), preferences.GetInt(HeightKey)}};
  // Only the size is checked: a width of 0 gives no place, while a position of -200 is accepted,
  // as coordinates may be negative.
  if (place.Size.x <= 0 || place.Size.y <= 0) {
    return std::nullopt;
  }
  return place;
}

void KeepWindowPlace(Preferences& preferences, const WindowPlace& place) {
  preferences.SetInt(LeftKey, place.Position.x);
  preferences.SetInt(TopKey, place.Position.y);
  preferences.SetInt(WidthKey, place.Size.x);
  preferences.SetInt(HeightKey, place.Size.y);
}

}  // namespace Tavrin
