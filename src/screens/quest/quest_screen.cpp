#include "screens/quest/quest_screen.h"

#include "framework/navigation/screen_registration.h"
#include "screens/quest/quest_screen_names.h"

namespace Tavrin::Lumex {

void RegisterQuestScreen(ViewVortexManager& navigation, QuestScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<QuestGroup::QuestState>(ScreenNames::Quests, services));
}

void AddQuestScreenBehaviours(BehaviourTypes& types) {
  types.Add<QuestView>("QuestView");
  types.Add<QuestButtonTabGroup>("QuestButtonTabGroup");
  types.Add<QuestTabButton>("QuestTabButton");
  types.Add<PersonalQuestTabView>("PersonalQuestTabView");
  types.Add<PersonalQuestPoolable>("PersonalQuestPoolable");
  types.Add<PersonalCollectionInfoPanel>("PersonalCollectionInfoPanel");
  types.Add<DailyLoginTabView>("DailyLoginTabView");
  types.Add<DailyLoginPoolable>("DailyLoginPoolable");
  types.Add<DailyLoginInfoPanel>("DailyLoginInfoPanel");
  types.Add<AchievementTabView>("AchievementTabView");
  types.Add<AchievementPoolable>("AchievementPoolable");
}

}  // namespace Tavrin::Lumex
