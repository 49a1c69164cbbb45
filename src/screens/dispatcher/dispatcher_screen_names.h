// The dispatchers' window's name.
#pragma once

#include "framework/navigation/screen.h"

namespace Tavrin::Lumex {

namespace ScreenNames {
inline constexpr Screen<Plain> TrainDispatcher{"TrainDispatcherState"};
}  // namespace ScreenNames

}  // namespace Tavrin::Lumex
