// The hooks that show tutorial steps: the map's, and one in each screen the tutorial teaches. A step names its hook
// by key; a step of a screen's hook names that screen as the end of its `Url`, where an interrupted step resumes.
#pragma once

#include <array>
#include <string_view>

#include "model/episode/onboarding.h"
#include "widgets/events/screen_names.h"

namespace Tavrin::Lumex {

struct OnboardingHook {
  std::string_view Key;
  // The screen whose view carries the hook.
  std::string_view Screen;
};

namespace OnboardingHooks {
inline constexpr std::string_view Map = "MainView";
inline constexpr std::string_view Mine = "MineView";
inline constexpr std::string_view Warehouse = "WarehouseView";
inline constexpr std::string_view QuestStation = "QuestStationView";
inline constexpr std::string_view Construction = "ConstructionView";
inline constexpr std::string_view QuestLog = "QuestLogView";
inline constexpr std::string_view Quests = "QuestView";

inline constexpr std::array All = {
    OnboardingHook{Map, OnboardingMapScreen},
    OnboardingHook{Mine, ScreenNames::Mine},
    OnboardingHook{Warehouse, ScreenNames::Warehouse},
    OnboardingHook{QuestStation, ScreenNames::QuestStation},
    OnboardingHook{Construction, ScreenNames::Construction},
    OnboardingHook{QuestLog, ScreenNames::QuestLog},
    OnboardingHook{Quests, ScreenNames::Quests},
};

// The hook of that key, or null.
constexpr const OnboardingHook* Find(std::string_view key) {
  for (const OnboardingHook& hook : All) {
    if (hook.Key == key) {
      return &hook;
    }
  }
  return nullptr;
}
}  // namespace OnboardingHooks

}  // namespace Tavrin::Lumex
