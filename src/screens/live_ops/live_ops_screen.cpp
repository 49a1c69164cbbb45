/*
 * Registers the two live event screens with the navigation and their view behaviours by type name.
 * The quest screen's factory keeps its own copies of the services and completes fresh ones from
 * the locator each time it runs.
 */
#include "screens/live_ops/live_ops_screen.h"

#include "framework/navigation/screen_registration.h"
#include "screens/live_ops/live_ops_quest_state.h"
#include "screens/live_ops/live_ops_widgets.h"
#include "widgets/widget_types.h"

namespace Tavrin::Lumex {

void RegisterLiveOpsScreens(ViewVortexManager& navigation, LiveOpsScreenServices services,
                            DeliveryScreenServices questServices) {
  navigation.RegisterDisplayable(MadeOverServices<LiveOpsState>(LiveOpsScreen::Name, services));
  navigation.RegisterDisplayable(DisplayableDefinition{
      .Name = LiveOpsQuestScreen::Name,
      .Make = [services, questServices](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
        // The captured services stay as they were passed in; only these copies are completed. A
        // service that reaches the locator after registration is therefore still found by the next
        // screen that opens.
        LiveOpsScreenServices liveOps = services;
        FillServicesFromLocator(liveOps);
        DeliveryScreenServices made = questServices;
        made.FillFromLocator();
        return std::make_unique<LiveOpsEventQuestState>(manager, std::move(made), liveOps.LiveOps);
      }});
}

void AddLiveOpsScreenBehaviours(BehaviourTypes& types) {
  AddByTypeName<LiveOpsView, LiveOpsRewardController, LiveOpsLeftContainerController, LiveOpsRewardWidget,
                LiveOpsStageWidget, LiveOpsFinalRewardWidget, LiveOpsTutorialScreen, LiveOpsWidgetMainScreen,
                LiveOpsEventDialog, LiveOpsEventQuestView>(types);
}

}  // namespace Tavrin::Lumex
