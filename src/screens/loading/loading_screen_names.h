// The loading screen's name, which the root shows first and the navigation reloads to.
#pragma once

#include "framework/navigation/screen.h"

namespace Tavrin::Lumex {

namespace ScreenNames {
inline constexpr Screen<Plain> Loading{"LoadingState"};
}  // namespace ScreenNames

}  // namespace Tavrin::Lumex
