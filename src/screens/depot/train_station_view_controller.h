// The depot screen's view controller: it builds the tab row and the cards of one map, fires the screen's events from
// their presses, and closes after the interstitial's chance.
#pragma once

#include <string>
#include <vector>

#include "framework/navigation/displayable.h"
#include "screens/depot/depot_services.h"
#include "screens/depot/train_station_view.h"

namespace Tavrin::Lumex {

namespace DepotTexts {
// The slot counter's caption, which names the map whose depot it counts.
inline constexpr const char* SlotCounter = "UI/States/TrainStation/SlotCounter";
}  // namespace DepotTexts

// The order of the depot's cards: owned first, then the heavier rarity, then the higher star level; equals keep the
// train API's order.
void SortDepotCards(std::vector<TrainModel>& models);

class TrainStationViewController : public ViewController<TrainStationView> {
 public:
  explicit TrainStationViewController(DepotScreenServices services) : services(std::move(services)) {}

  Task<> ShowTrainCard(TrainModel model, TrainCardType type, const MapDefinition* map);
  Task<> SetupMapTabButtons(std::vector<std::shared_ptr<Map>> maps, const Map* selected);
  // The cards of one map, in the depot's order.
  Task<> ShowTrainsOf(Map map);
  Task<> UpdateWidgets();
  void ClearPoolables();
  bool IsLoadingTrains = false;

  const std::vector<Ref<TrainCardPoolable>>& Cards() const { return spawnedCards; }
  const std::vector<Ref<TrainStationTabPoolable>>& Tabs() const { return spawnedTabs; }
  void OnBackButton() override;

 protected:
  std::string OnGetViewKey() const override { return "TrainStationView"; }
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  void ClearTabs();
  std::vector<TrainModel> ModelsOf(const MapDefinition& map) const;

  DepotScreenServices services;
  std::vector<Ref<TrainCardPoolable>> spawnedCards;
  std::vector<Ref<TrainStationTabPoolable>> spawnedTabs;
  Ref<TrainStationTabPoolable> selectedTab;
};

}  // namespace Tavrin::Lumex
