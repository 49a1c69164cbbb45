#include "screens/depot/train_detail_view.h"

#include "engine/scene/scene_object.h"
#include "kernel/log/log.h"

namespace Tavrin::Lumex {

Task<> TrainDetailView::Load(TrainModel model, const DepotScreenServices* services) {
  trainUpgradeWidget->SetModel(model, *services);
  Task<> upgrade = trainUpgradeWidget->UpdateCard();
  Task<> card = trainInfoCard->Load(model, services);
  Task<> panel = LoadTrainNameInfoPanel(model, services);
  Task<> glow = rarityGlow->Load(*model.Definitions().Rarity);
  ShowStarLevel(model);
  co_await std::move(upgrade);
  co_await std::move(card);
  co_await std::move(panel);
  co_await std::move(glow);
}

void TrainDetailView::ShowStarLevel(const TrainModel& model) {
  SceneObject& badge = starLevelDetail->Object();
  if (!model.IsOwned()) {
    // Where the card's ribbon says the train is still to be won, a star of level 0 would only stand in its way.
    starLevelDetail->LoadNotOwned();
    badge.SetActive(false);
    return;
  }
  // The detail gives its animator the new level's look when it is shown, so it is shown anew.
  badge.SetActive(false);
  starLevelDetail->Load(model);
  badge.SetActive(true);
}

Task<> TrainDetailView::LoadTrainNameInfoPanel(TrainModel model, const DepotScreenServices* services) {
  const std::string wanted = TrainNamePanelPoolable::KeyPrefix + model.Definitions().Rarity->Name;
  if (wanted != key || !trainNamePanelPoolable) {
    if (auto* old = trainNamePanelPoolable.Get(); old && old->IsSpawned()) {
      services->Common.Pool->Despawn(*old);
    }
    trainNamePanelPoolable = Ref<TrainNamePanelPoolable>();
    key.clear();
    const Ref<TrainDetailView> self(*this);
    auto* made = co_await services->Common.Pool->SpawnUnderParentAsync<TrainNamePanelPoolable>(
        wanted, trainNamePanelContainer.Get());
    if (!self) {
      co_return;
    }
    trainNamePanelPoolable = Ref<TrainNamePanelPoolable>(*made);
    key = wanted;
  }
  trainNamePanelPoolable->nameTxt->SetText(services->Common.Text(model.Definitions().Train->Name));
}

}  // namespace Tavrin::Lumex
