// The name of the screen that follows a train, and what it opens with.
#pragma once

#include "framework/navigation/screen.h"

namespace Tavrin::Lumex {

struct OnTrainFollowInfoData;

namespace ScreenNames {
inline constexpr Screen<OnTrainFollowInfoData> TrainFollowInfo{"TrainFollowInfoState"};
}  // namespace ScreenNames

}  // namespace Tavrin::Lumex
