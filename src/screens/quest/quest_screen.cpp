#include "screens/quest/quest_screen.h"

namespace Tavrin::Lumex {

void RegisterQuestScreen(ViewVortexManager& navigation, QuestScreenServices services) {
  navigation.RegisterDisplayable(DisplayableDefinition{
      .Name = "QuestState", .Make = [services](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
        QuestScreenServices made = services;
        made.FillFromLocator();
        return std::make_unique<QuestGroup::QuestState>(manager, std::move(made));
      }});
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
