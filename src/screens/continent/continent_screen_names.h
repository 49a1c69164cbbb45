// The continent screen's name.
#pragma once

#include "framework/navigation/screen.h"

namespace Tavrin::Lumex {

namespace ScreenNames {
inline constexpr Screen<Plain> Continent{"ContinentState"};
}  // namespace ScreenNames

}  // namespace Tavrin::Lumex
