// The mega box's name.
#pragma once

#include "framework/navigation/screen.h"

namespace Tavrin::Lumex {

namespace ScreenNames {
inline constexpr Screen<Plain> MegaBox{"MegaBoxState"};
}  // namespace ScreenNames

}  // namespace Tavrin::Lumex
