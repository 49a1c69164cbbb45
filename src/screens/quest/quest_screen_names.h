// The quest screen's name and what it opens with: nothing, or the section to show.
#pragma once

#include "framework/navigation/screen.h"

namespace Tavrin::Lumex {

struct OpenQuestScreenEvent;

namespace ScreenNames {
inline constexpr Screen<Plain, OpenQuestScreenEvent> Quests{"QuestState"};
}  // namespace ScreenNames

}  // namespace Tavrin::Lumex
