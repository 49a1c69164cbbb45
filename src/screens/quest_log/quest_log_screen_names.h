// The quest log's name and what it opens with: nothing, or the section to show.
#pragma once

#include "framework/navigation/screen.h"

namespace Tavrin::Lumex {

struct OpenQuestScreenEvent;

namespace ScreenNames {
inline constexpr Screen<Plain, OpenQuestScreenEvent> QuestLog{"QuestLogState"};
}  // namespace ScreenNames

}  // namespace Tavrin::Lumex
