// The names of the depot and of its train detail, and what the detail opens with.
#pragma once

#include "framework/navigation/screen.h"

namespace Tavrin::Lumex {

struct TrainDetailOpenEvent;

namespace ScreenNames {
inline constexpr Screen<Plain> Depot{"TrainStationState"};
inline constexpr Screen<TrainDetailOpenEvent> TrainDetail{"TrainDetailState"};
}  // namespace ScreenNames

}  // namespace Tavrin::Lumex
