// The name of the warehouse's window on one resource, and what it opens with.
#pragma once

#include "framework/navigation/screen.h"

namespace Tavrin::Lumex {

struct ResourceDetailData;

namespace ScreenNames {
inline constexpr Screen<ResourceDetailData> ResourceDetail{"ResourceDetailState"};
}  // namespace ScreenNames

}  // namespace Tavrin::Lumex
