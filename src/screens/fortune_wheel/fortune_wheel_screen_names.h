// The fortune wheel's name.
#pragma once

#include "framework/navigation/screen.h"

namespace Tavrin::Lumex {

namespace ScreenNames {
inline constexpr Screen<Plain> FortuneWheel{"FortuneWheelState"};
}  // namespace ScreenNames

}  // namespace Tavrin::Lumex
