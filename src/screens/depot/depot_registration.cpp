/*
 * Makes the depot's behaviour types known under their names and gives the navigation its two
 * screens. The two functions share no state: one fills the type table, the other hands over a
 * displayable for the depot and one for the train detail, both made over the same services.
 */
#include "screens/depot/depot_registration.h"

#include "framework/navigation/screen_registration.h"
#include "screens/depot/depot_screen_names.h"
#include "screens/depot/train_detail_dialogs.h"
#include "screens/depot/train_detail_state.h"
#include "screens/depot/train_station_state.h"
#include "widgets/widget_types.h"

namespace Tavrin::Lumex {

void AddDepotScreenBehaviours(BehaviourTypes& types) {
  // These types go in by type name alone; the ones after them also pass a list of names.
  AddByTypeName<DepotComponent, EngineTypeWidget, MultipleCurrenciesPriceWidget, TrainAttributeComponentWithSlider,
                TrainNamePanelPoolable, RarityGlowPoolable, RarityGlowComponent, RotationController,
                SpeedUpRepairButtonComponent, TrainAttributeComponent, TrainDispatcherWidget, TrainStationTabPoolable,
                TrainStationView, TrainInfoCardComponent, TrainUpgradeWidget, TrainDetailView>(types);
  // The type name and the listed names are plain strings, so renaming a class or a member does not
  // carry over to them: change both together.
  types.Add<EvolutionStar>("EvolutionStar", {"animator"});
  types.Add<EvolutionStarsWidget>("EvolutionStarsWidget", {"evolutionStars"});
  types.Add<StarLevelDetailComponent>("StarLevelDetailComponent", {"animator"});
  types.Add<StarLevelWidget>("StarLevelWidget", {"animator"});
  types.Add<TrainCardPoolable>("TrainCardPoolable", {"rarityTint", "starLevelWidget"});
  types.Add<TrainInfoCardPoolable>("TrainInfoCardPoolable", {"evolveButtonStyleChanger"});
  types.Add<UpgradeTrainDialog>("UpgradeTrainDialog",
                                {"cancel", "headerText", "priceButtonTextStyleChanger", "currencyWidgetController"});
  types.Add<TrainOffersDialog>("TrainOffersDialog", {"cancel", "headerText"});
  types.Add<CantUpgradeTrainDialog>("CantUpgradeTrainDialog", {"cancel", "headerText"});
}

void RegisterDepotScreens(ViewVortexManager& navigation, DepotScreenServices services) {
  // Both registrations read the same services value, so neither may move from it before the other
  // has used it.
  navigation.RegisterDisplayable(MadeOverServices<TrainStationState>(ScreenNames::Depot, services));
  navigation.RegisterDisplayable(MadeOverServices<TrainDetailState>(ScreenNames::TrainDetail, services));
}

}  // namespace Tavrin::Lumex
