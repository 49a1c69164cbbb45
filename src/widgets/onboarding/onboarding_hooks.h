// The hooks that show tutorial steps: the map's, and one in each screen the tutorial teaches, each by the key of the
// view that carries it. A step names its hook by key; a step of a screen's hook names that screen as the end of its
// `Url`, where an interrupted step resumes (the content check pairs each key with its screen).
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

namespace Tavrin::Lumex {

namespace OnboardingHooks {
inline constexpr std::string_view Map = "MainView";
inline constexpr std::string_view Mine = "MineView";
inline constexpr std::string_view Warehouse = "WarehouseView";
inline constexpr std::string_view QuestStation = "QuestStationView";
inline constexpr std::string_view Construction = "ConstructionView";
inline constexpr std::string_view QuestLog = "QuestLogView";
inline constexpr std::string_view Quests = "QuestView";

inline constexpr std::array All = {Map, Mine, Warehouse, QuestStation, Construction, QuestLog, Quests};

// Whether the view of that key carries a hook.
constexpr bool IsHook(std::string_view key) {
  return std::ranges::find(All, key) != All.end();
}
}  // namespace OnboardingHooks

}  // namespace Tavrin::Lumex
