// The names of the gacha's screens and what they open with: the reveal of a won train its reward, the train preview an
// offer's event or the store item of an offer bought in the shop.
#pragma once

#include "framework/navigation/screen.h"

namespace Tavrin::Lumex {

struct GachaRewardOpenEvent;
struct StoreItemModel;
struct TrainPreviewOpenEvent;

namespace ScreenNames {
inline constexpr Screen<GachaRewardOpenEvent> GachaReveal{"GachaRewardState"};
inline constexpr Screen<TrainPreviewOpenEvent, StoreItemModel> TrainPreview{"TrainPreviewState"};
}  // namespace ScreenNames

}  // namespace Tavrin::Lumex
