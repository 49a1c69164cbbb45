/*
 * Registers the building site's screen and its cut scene with the navigation, and the behaviours
 * of their two views.
 */
#include "screens/construction/construction_screen.h"

#include "framework/navigation/screen_registration.h"
#include "screens/construction/construction_screen_names.h"
#include "screens/construction/cut_scene_state.h"
#include "widgets/widget_types.h"
#include "world/environment/destinations/construction_environment.h"

namespace Tavrin::Lumex {

void RegisterConstructionScreens(ViewVortexManager& navigation, DeliveryScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<ConstructionState>(ScreenNames::Construction, services));
  navigation.RegisterDisplayable(DisplayableDefinition{
      .Name = ScreenNames::CutScene,
      .Options = {.DisplayableType = DisplayableType::Screen, .CheckpointOptions = {.IgnoreCheckpoint = true}},
      .Make = [services](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
        // The captured services are const inside the lambda, so a copy is filled. This happens
        // when the navigation makes the cut scene, not at registration, so the locator need not be
        // ready before then.
        DeliveryScreenServices made = services;
        made.FillFromLocator();
        return std::make_unique<CutSceneState>(manager, std::move(made));
      }});
}

void AddConstructionScreenBehaviours(BehaviourTypes& types) {
  AddByTypeName<ConstructionView, CutSceneView>(types);
}

}  // namespace Tavrin::Lumex
