// The train detail screen's view controller: it loads the depot's scene and the shown train on its turntable, and
// shows or hides the interface and the currency bar.
#pragma once

#include <string>

#include "framework/navigation/displayable.h"
#include "screens/depot/train_detail_view.h"

namespace Tavrin::Lumex {

class TrainDetailViewController : public ViewController<TrainDetailView> {
 public:
  static constexpr int EvolutionSparkleCount = 60;

  explicit TrainDetailViewController(DepotScreenServices services) : services(std::move(services)) {}

  Task<> LoadDepot(std::string depotKey);
  Task<> LoadTrainModel(TrainDefinition train);
  Task<> Load(TrainModel model);
  Task<> ReloadLevelInfo();
  Task<> UpdateWidgets();
  void SetUIActive(bool active);
  void CurrencyBarVisibility(bool visible);
  // The sparkles that greet an evolution.
  void CelebrateEvolution();
  DepotSceneDataModel* DepotScene() const { return depotSceneDataModel; }
  void OnBackButton() override;

 protected:
  std::string OnGetViewKey() const override { return "TrainDetailView"; }
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  DepotScreenServices services;
  DepotSceneDataModel* depotSceneDataModel = nullptr;
};

}  // namespace Tavrin::Lumex
