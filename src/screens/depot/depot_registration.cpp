#include "screens/depot/depot_registration.h"

#include "framework/navigation/screen_registration.h"
#include "screens/depot/depot_screen_names.h"
#include "screens/depot/train_detail_dialogs.h"
#include "screens/depot/train_detail_state.h"
#include "screens/depot/train_station_state.h"

namespace Tavrin::Lumex {

void AddDepotScreenBehaviours(BehaviourTypes& types) {
  types.Add<DepotComponent>("DepotComponent");
  types.Add<EvolutionStar>("EvolutionStar", {"animator"});
  types.Add<EvolutionStarsWidget>("EvolutionStarsWidget", {"evolutionStars"});
  types.Add<EngineTypeWidget>("EngineTypeWidget");
  types.Add<MultipleCurrenciesPriceWidget>("MultipleCurrenciesPriceWidget");
  types.Add<StarLevelDetailComponent>("StarLevelDetailComponent", {"animator"});
  types.Add<StarLevelWidget>("StarLevelWidget", {"animator"});
  types.Add<TrainAttributeComponentWithSlider>("TrainAttributeComponentWithSlider");
  types.Add<TrainNamePanelPoolable>("TrainNamePanelPoolable");
  types.Add<RarityGlowPoolable>("RarityGlowPoolable");
  types.Add<RarityGlowComponent>("RarityGlowComponent");
  types.Add<RotationController>("RotationController");
  types.Add<SpeedUpRepairButtonComponent>("SpeedUpRepairButtonComponent");
  types.Add<TrainAttributeComponent>("TrainAttributeComponent");
  types.Add<TrainCardPoolable>("TrainCardPoolable", {"rarityTint", "starLevelWidget"});
  types.Add<TrainDispatcherWidget>("TrainDispatcherWidget");
  types.Add<TrainStationTabPoolable>("TrainStationTabPoolable");
  types.Add<TrainStationView>("TrainStationView");
  types.Add<TrainInfoCardPoolable>("TrainInfoCardPoolable", {"evolveButtonStyleChanger"});
  types.Add<TrainInfoCardComponent>("TrainInfoCardComponent");
  types.Add<TrainUpgradeWidget>("TrainUpgradeWidget");
  types.Add<TrainDetailView>("TrainDetailView");
  types.Add<UpgradeTrainDialog>("UpgradeTrainDialog",
                                {"cancel", "headerText", "priceButtonTextStyleChanger", "currencyWidgetController"});
  types.Add<TrainOffersDialog>("TrainOffersDialog", {"cancel", "headerText"});
  types.Add<CantUpgradeTrainDialog>("CantUpgradeTrainDialog", {"cancel", "headerText"});
}

void RegisterDepotScreens(ViewVortexManager& navigation, DepotScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<TrainStationState>(ScreenNames::Depot, services));
  navigation.RegisterDisplayable(MadeOverServices<TrainDetailState>(ScreenNames::TrainDetail, services));
}

}  // namespace Tavrin::Lumex
