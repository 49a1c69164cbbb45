// The live event screen's name.
#pragma once

#include "framework/navigation/screen.h"

namespace Tavrin::Lumex {

namespace ScreenNames {
inline constexpr Screen<Plain> LiveOps{"LiveOpsState"};
}  // namespace ScreenNames

}  // namespace Tavrin::Lumex
