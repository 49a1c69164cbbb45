// The train detail screen: one train of a map's roster at a time, standing on the depot's turntable behind the
// interface. The player steps round the roster both ways, raises the star level, evolves the train, hides the
// interface to look at the model and turns the turntable by dragging.
#pragma once

#include <any>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "framework/navigation/displayable.h"
#include "screens/depot/train_detail_view_controller.h"
#include "widgets/dialogs/confirmation_dialog.h"
#include "widgets/events/screen_events.h"

namespace Tavrin::Lumex {

class TrainDetailState : public DisplayableOf<TrainDetailViewController> {
 public:
  TrainDetailState(ViewVortexManager& manager, DepotScreenServices services);

  std::any ParseDeeplinkData(std::string text) override;

  const std::vector<TrainModel>& Roster() const { return trainModels; }
  const std::optional<TrainModel>& Shown() const { return shown; }
  bool IsLoadingTrain() const { return isLoadingTrain; }
  bool IsUpgrading() const { return isUpgrading; }

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;

 private:
  void LoadTrainModels(Id mapDefinitionId);
  // The index of the selected train, or none when the roster lacks it.
  std::optional<std::size_t> SelectedIndex() const;
  Task<> SetupTrainView();
  Task<> LoadTrain(TrainDefinition train);
  Task<> LoadTrainDetail(TrainModel model);
  void OnScreenCloseHandler(const ScreenCloseEvent& event);
  Task<> OnShowNextTrainHandler(ShowNextTrainEvent event);
  Task<> OnUpgradeStarLevelEventHandler(UpgradeStarLevelEvent event);
  Task<> ConfirmUpgrade();
  void OnTrainPreviewOpenHandler(const TogglePreviewOpenEvent& event);
  // Asks before the evolution charges, showing its every price and what it brings; then evolves and celebrates.
  Task<> EvolveTrain(EvolveTrainEvent event);
  NewTextRowDialogData EvolutionDialogData(const TrainModel& model, const TrainEvolutionLevelDefinition& next) const;
  Task<> Evolve();
  // The dialog that leads to the shop's train boxes and offers, where what an evolution needs is found.
  void ShowTrainOffers();
  void OnOpenShopWindow(const ShopScreenOpenEvent& event);
  void OpenShop(std::string tab);
  void OnCloseHandler();

  DepotScreenServices services;
  Id selectedTrainDefinitionId = 0;
  std::vector<TrainModel> trainModels;
  std::optional<TrainModel> shown;
  bool isLoadingTrain = false;
  bool isUpgrading = false;
};

}  // namespace Tavrin::Lumex
