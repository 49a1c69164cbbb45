/*
 * Connects the quest station screen to the game: it completes the services that were left unset,
 * registers the state with the navigation and names the behaviours its prefabs use. Values the
 * caller has already set for the stages and the onboarding check are kept.
 */
#include "screens/quest_station/quest_station_screen.h"

#include "client/episode/onboarding_api.h"
#include "framework/host/common_locator.h"
#include "framework/host/locator_fill.h"
#include "framework/navigation/screen_registration.h"
#include "screens/quest_station/quest_station_state.h"
#include "widgets/widget_types.h"
#include "world/environment/destinations/quest_station_environment.h"
#include "world/map/map_world.h"

namespace Tavrin::Lumex {

void DeliveryScreenServices::FillFromLocator() {
  auto& locator = CommonLocator::Global();
  FillDescribedFromLocator(*this);
  if (!Stages) {
    Stages = locator.TryGet<MapWorld>().get();
  }
  // Runs after the fill above because the lambda copies Continent as it is now; a later change to
  // that member would not reach it. The active map is looked up at each call, with 0 standing for
  // no map.
  if (!IsPastMainOnboardingStep) {
    if (const auto onboarding = locator.TryGet<OnboardingApi>()) {
      IsPastMainOnboardingStep = [onboarding, continent = Continent](Id step) {
        const Map* active = continent ? continent->ActiveMap() : nullptr;
        return OnboardingHelper::IsPastMainOnboardingStep(*onboarding, active ? active->Definition.DefinitionId : 0,
                                                          step);
      };
    }
  }
}

void RegisterQuestStationScreen(ViewVortexManager& navigation, DeliveryScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<QuestStationState>(ScreenNames::QuestStation, services));
}

void AddDeliveryScreenBehaviours(BehaviourTypes& types) {
  AddByTypeName<QuestStationView, QuestStationWidget, QuestStationRewardWidget, QuestGiverWidget, QuestGiverHintWidget,
                QuestGiverAnimatorPoolable>(types);
  // Takes an extra list of names, so it goes through Add with its type name spelled out.
  types.Add<QuestStationRewardPoolable>("QuestStationRewardPoolable", {"adsIcon"});
  // A quest station's and a building site's train card behaves as every destination's.
  types.Add<TrainDestinationAnimationWidget>("QuestGiverTrainWidget",
                                             {"collectCurrencyWidget", "battlePassCurrencyWidget", "progressBar"});
}

}  // namespace Tavrin::Lumex
