// The battle pass screen's name.
#pragma once

#include "framework/navigation/screen.h"

namespace Tavrin::Lumex {

namespace ScreenNames {
inline constexpr Screen<Plain> BattlePass{"BattlePassState"};
}  // namespace ScreenNames

}  // namespace Tavrin::Lumex
