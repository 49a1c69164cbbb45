#include "screens/live_ops/live_ops_screen.h"

#include "framework/navigation/screen_registration.h"
#include "screens/live_ops/live_ops_quest_state.h"
#include "screens/live_ops/live_ops_widgets.h"

namespace Tavrin::Lumex {

void RegisterLiveOpsScreens(ViewVortexManager& navigation, LiveOpsScreenServices services,
                            DeliveryScreenServices questServices) {
  navigation.RegisterDisplayable(MadeOverServices<LiveOpsState>(LiveOpsScreen::Name, services));
  navigation.RegisterDisplayable(DisplayableDefinition{
      .Name = LiveOpsQuestScreen::Name,
      .Make = [services, questServices](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
        LiveOpsScreenServices liveOps = services;
        liveOps.FillFromLocator();
        DeliveryScreenServices made = questServices;
        made.FillFromLocator();
        return std::make_unique<LiveOpsEventQuestState>(manager, std::move(made), liveOps.LiveOps);
      }});
}

void AddLiveOpsScreenBehaviours(BehaviourTypes& types) {
  types.Add<LiveOpsView>("LiveOpsView");
  types.Add<LiveOpsRewardController>("LiveOpsRewardController");
  types.Add<LiveOpsLeftContainerController>("LiveOpsLeftContainerController");
  types.Add<LiveOpsRewardWidget>("LiveOpsRewardWidget");
  types.Add<LiveOpsStageWidget>("LiveOpsStageWidget");
  types.Add<LiveOpsFinalRewardWidget>("LiveOpsFinalRewardWidget");
  types.Add<LiveOpsTutorialScreen>("LiveOpsTutorialScreen");
  types.Add<LiveOpsWidgetMainScreen>("LiveOpsWidgetMainScreen");
  types.Add<LiveOpsEventDialog>("LiveOpsEventDialog");
  types.Add<LiveOpsEventQuestView>("LiveOpsEventQuestView");
}

}  // namespace Tavrin::Lumex
