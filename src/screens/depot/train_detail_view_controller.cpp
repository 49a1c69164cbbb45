/*
 * Fills the view with one train, turns its buttons into events and keeps the depot scene that is
 * drawn behind it. A click here changes nothing by itself: it fires an event for whoever listens.
 * LoadDepot has to store the scene before LoadTrainModel can put a train in it, and the transition
 * out drops that scene again. Load fills the whole view for a new train, while ReloadLevelInfo
 * refreshes only what a change of level touches.
 */
#include "screens/depot/train_detail_view_controller.h"

#include <fmt/format.h>

#include "client/map/map_helper.h"
#include "engine/scene/scene_object.h"
#include "framework/navigation/view_vortex_manager.h"
#include "kernel/log/log.h"

namespace Tavrin::Lumex {

Task<> TrainDetailViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  TrainDetailView* view = View();
  DestinationTopBar::RegisterList(services.Common, *view->currencyWidgetController, Events());
  EventBuilder* events = &Events();
  view->closeBtn->AddEventTrigger([events] { events->FireEvent(ScreenCloseEvent{}); });
  view->togglePreviewBtn->AddEventTrigger([events] { events->FireEvent(TogglePreviewOpenEvent{.Activate = true}); });
  view->nextBtn->AddEventTrigger([events] { events->FireEvent(ShowNextTrainEvent{.Direction = 1}); });
  view->previousBtn->AddEventTrigger([events] { events->FireEvent(ShowNextTrainEvent{.Direction = -1}); });
  view->previewBtn->AddEventTrigger([events] { events->FireEvent(TogglePreviewOpenEvent{.Activate = false}); });
  co_return;
}

// Clearing the scene pointer makes a later LoadTrainModel return at once instead of using a scene
// that was deinitialised.
Task<> TrainDetailViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  if (depotSceneDataModel != nullptr) {
    depotSceneDataModel->Deinitialize();
    depotSceneDataModel = nullptr;
  }
  if (auto* view = dynamic_cast<TrainDetailView*>(SpawnedView())) {
    view->rotationController->ResetTargetTransform();
    DestinationTopBar::UnregisterList(services.Common, *view->currencyWidgetController);
  }
  co_return;
}

// Back is passed on as a click on the close button, so it obeys the same interactable state and
// ends in the same ScreenCloseEvent.
void TrainDetailViewController::OnBackButton() {
  auto* view = dynamic_cast<TrainDetailView*>(SpawnedView());
  if (view != nullptr && view->closeBtn && view->closeBtn->Control().Interactable()) {
    view->closeBtn->Click();
  }
}

Task<> TrainDetailViewController::LoadDepot(std::string depotKey) {
  DepotSceneDataModel* model = co_await services.DepotsOf(Loop()).LoadDepotToTexture(std::move(depotKey));
  // Stored before the view is checked: if the view has gone during the load, the scene is kept but
  // not shown.
  depotSceneDataModel = model;
  TrainDetailView* view = View();
  if (view == nullptr) {
    co_return;
  }
  model->ShowOn(*view->cameraOutput, *view->rotationController, *view->splashScreen);
}

Task<> TrainDetailViewController::LoadTrainModel(TrainDefinition train) {
  if (depotSceneDataModel == nullptr) {
    co_return;
  }
  co_await depotSceneDataModel->DepotComponent()->LoadTrainStatic(train.DepotAnimation3DAssetKey.Asset3DKey);
}

Task<> TrainDetailViewController::Load(TrainModel model) {
  TrainDetailView* view = View();
  Task<> topBar = UpdateWidgets();
  co_await view->Load(model, &services);
  co_await std::move(topBar);
  view = View();
  // The bar shows what evolving costs: the first evolution level that has a price.
  const auto& levels = model.Definitions().Rarity->EvolutionLevels;
  // With levels priced nothing, then A and B, then C, the second is taken and the bar gets A and
  // B. The bar was refreshed before these currencies were set, hence the second UpdateWidgets.
  const auto priced = std::ranges::find_if(levels, [](const auto& level) { return !level.UpgradePrice.empty(); });
  if (priced != levels.end()) {
    std::vector<Id> currencies;
    for (const auto& entry : priced->UpgradePrice) {
      currencies.push_back(entry.DefinitionId());
    }
    view->currencyWidgetController->SetDynamicCurrency(std::move(currencies));
    co_await UpdateWidgets();
    view = View();
  }
  EventBuilder* events = &Events();
  view->trainUpgradeWidget->UpgradeBtn().AddEventTrigger([events] { events->FireEvent(UpgradeStarLevelEvent{}); });
  // Wired after the view's load, because that is what puts the card with the evolve button into
  // its slot.
  if (auto* card = view->trainInfoCard->Card()) {
    card->EvolveButton().AddEventTrigger([events] { events->FireEvent(EvolveTrainEvent{}); });
  }
}

// Takes no model: the card and the upgrade widget read those that Load gave them, and the star
// badge is drawn from the upgrade widget's.
Task<> TrainDetailViewController::ReloadLevelInfo() {
  TrainDetailView* view = View();
  Task<> upgrade = view->trainUpgradeWidget->UpdateCard();
  Task<> card = view->trainInfoCard->UpdateOwnedInfo();
  Task<> topBar = UpdateWidgets();
  if (const auto& model = view->trainUpgradeWidget->Model()) {
    view->ShowStarLevel(*model);
  }
  co_await std::move(upgrade);
  co_await std::move(card);
  co_await std::move(topBar);
}

Task<> TrainDetailViewController::UpdateWidgets() {
  if (auto* view = dynamic_cast<TrainDetailView*>(SpawnedView())) {
    co_await view->currencyWidgetController->UpdateWidgets();
  }
}

void TrainDetailViewController::SetUIActive(bool active) {
  if (active) {
    View()->ShowUI();
  } else {
    View()->HideUI();
  }
}

void TrainDetailViewController::CelebrateEvolution() {
  if (auto* sparkles = View()->evolutionSparkles.Get()) {
    sparkles->Emit(EvolutionSparkleCount);
  }
}

void TrainDetailViewController::CurrencyBarVisibility(bool visible) {
  View()->currencyWidgetController->Object().SetActive(visible);
}

}  // namespace Tavrin::Lumex
