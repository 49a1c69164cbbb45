/*
 * Hands the navigation the quest screen's state together with its services, and adds to the type
 * table, by name, the behaviours the screen's prefabs use: the view, the tab row and the three
 * tabs with their cards and panels.
 */
#include "screens/quest/quest_screen.h"

#include "framework/navigation/screen_registration.h"
#include "screens/quest/quest_screen_names.h"
#include "widgets/widget_types.h"

namespace Tavrin::Lumex {

void RegisterQuestScreen(ViewVortexManager& navigation, QuestScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<QuestGroup::QuestState>(ScreenNames::Quests, services));
}

void AddQuestScreenBehaviours(BehaviourTypes& types) {
  AddByTypeName<QuestView, QuestButtonTabGroup, QuestTabButton, PersonalQuestTabView, PersonalQuestPoolable,
                PersonalCollectionInfoPanel, DailyLoginTabView, DailyLoginPoolable, DailyLoginInfoPanel,
                AchievementTabView, AchievementPoolable>(types);
}

}  // namespace Tavrin::Lumex
