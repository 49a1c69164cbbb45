// The rating window's name.
#pragma once

#include "framework/navigation/screen.h"

namespace Tavrin::Lumex {

namespace ScreenNames {
inline constexpr Screen<Plain> RateUs{"RateUsPopupState"};
}  // namespace ScreenNames

}  // namespace Tavrin::Lumex
