// The debug screen's name.
#pragma once

#include "framework/navigation/screen.h"

namespace Tavrin::Lumex {

namespace ScreenNames {
inline constexpr Screen<Plain> Debug{"DebugState"};
}  // namespace ScreenNames

}  // namespace Tavrin::Lumex
