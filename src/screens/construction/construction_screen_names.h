// The cut scene's name, which a finished building site plays, and what it opens with.
#pragma once

#include "framework/navigation/screen.h"

namespace Tavrin::Lumex {

struct CutSceneArguments;

namespace ScreenNames {
inline constexpr Screen<CutSceneArguments> CutScene{"CutSceneState"};
}  // namespace ScreenNames

}  // namespace Tavrin::Lumex
