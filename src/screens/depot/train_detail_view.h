// The train detail screen's events and view: the shown train on the depot's turntable behind the interface, with its
// name panel, its info card, its star-level upgrade, the buttons that step round the roster both ways, and the button
// that hides the interface to look at the model.
#pragma once

#include <cstdint>
#include <string>

#include <boost/describe.hpp>

#include "screens/depot/train_detail_widgets.h"

namespace Tavrin::Lumex {

struct ShowNextTrainEvent {
  std::int32_t Direction = 1;
};
struct TogglePreviewOpenEvent {
  bool Activate = true;
};
struct UpgradeStarLevelEvent {};
struct EvolveTrainEvent {};

class TrainDetailView : public GameView {
 public:
  static constexpr const char* HideUITrigger = "Hide UI";
  static constexpr const char* ShowUITrigger = "Show UI";

  Ref<CurrencyInteractiveWidgetController> currencyWidgetController;
  Ref<UIButton> closeBtn;
  Ref<UIButton> togglePreviewBtn;
  Ref<UIButton> nextBtn;
  Ref<UIButton> previousBtn;
  Ref<UIButton> previewBtn;
  Ref<TrainInfoCardComponent> trainInfoCard;
  Ref<TrainUpgradeWidget> trainUpgradeWidget;
  Ref<SceneObject> trainNamePanelContainer;
  Ref<SceneObject> cameraOutput;
  Ref<RotationController> rotationController;
  Ref<Animator> animator;
  Ref<SceneObject> splashScreen;
  // The glow of the train's rarity behind its name, and its star level beside it.
  Ref<RarityGlowComponent> rarityGlow;
  Ref<StarLevelDetailComponent> starLevelDetail;
  // Bursts over the evolution stars when the train evolves.
  Ref<Particles> evolutionSparkles;

  Task<> Load(TrainModel model, const DepotScreenServices* services);
  Task<> LoadTrainNameInfoPanel(TrainModel model, const DepotScreenServices* services);
  void ShowStarLevel(const TrainModel& model);
  void HideUI() { animator->SetTrigger(HideUITrigger); }
  void ShowUI() { animator->SetTrigger(ShowUITrigger); }
  TrainNamePanelPoolable* NamePanel() const { return trainNamePanelPoolable.Get(); }

 private:
  Ref<TrainNamePanelPoolable> trainNamePanelPoolable;
  std::string key;
};
BOOST_DESCRIBE_STRUCT(TrainDetailView, (),
                      (currencyWidgetController, closeBtn, togglePreviewBtn, nextBtn, previousBtn, previewBtn,
                       trainInfoCard, trainUpgradeWidget, trainNamePanelContainer, cameraOutput, rotationController,
                       animator, splashScreen, rarityGlow, starLevelDetail, evolutionSparkles))

}  // namespace Tavrin::Lumex
