/*
 * Fills any delivery view from a task snapshot and looks after the spawned rarity label and the
 * hint that pops up by itself. The methods share the services, the installation's marks and the
 * reference to the label now on the panel. Texts and the tray change at once, while icons,
 * rewards, the label and the giver's figure arrive through awaited loads.
 */
#include "screens/delivery/delivery_view_controller.h"

#include <fmt/format.h>

#include "client/train/train_models.h"
#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

Task<> DeliveryViewParts::RefreshTask(Ref<DeliveryView> view, DeliverySnapshot snapshot, bool showStage) {
  QuestStationWidget& panel = *view->questStationWidget;
  panel.stationName->SetText(services.Text(snapshot.NameKey));
  panel.currentStage->SetText(showStage ? fmt::format("{} / {}", snapshot.Stage, snapshot.Stages) : std::string());
  panel.ShowAmounts(snapshot.Delivered, snapshot.OnTheWay, snapshot.Amount);
  if (auto* hint = view->questGiverWidget->hintWidget.Get()) {
    hint->nameText->SetText(services.Text(snapshot.NpcNameKey));
    // A task without a description leaves the hint's previous text in place.
    if (!snapshot.DescriptionKey.empty()) {
      hint->hintText->SetText(services.Text(snapshot.DescriptionKey));
    }
  }
  // Switched before the loads below, so the claim button or the trains do not wait for icons.
  view->EnableClaimMode(snapshot.IsCurrentTaskFinished());
  const auto* currency = services.Definitions->Find(Selection<CurrencyDefinition>(snapshot.CurrencyId));
  co_await WhenAll(panel.LoadQuestResourceIcon(currency ? currency->Asset2DKey.Asset2DKey : std::string()),
                   panel.rewardWidget->Load(snapshot.Rewards));
}

Task<> DeliveryViewParts::SpawnRarityLabel(Ref<DeliveryView> view,
                                           std::vector<Selection<TrainRarityDefinition>> rarities) {
  // Clears the former label and resets the tint first, so a destination without a rarity does not
  // keep the last one's look.
  DespawnRarityLabel();
  QuestStationWidget& panel = *view->questStationWidget;
  if (auto* background = panel.middleSectionBackgroundImage.Get()) {
    background->SetTint(ColourOf(TrainRarityColors::GetDefaultPrimaryColor()));
  }
  const auto* rarity = rarities.empty() ? nullptr : services.Definitions->Find(rarities.front());
  if (!rarity || !services.Pool) {
    co_return;
  }
  auto* made = co_await services.Pool->SpawnUnderParentAsync<TrainNamePanelPoolable>(
      TrainNamePanelPoolable::KeyPrefix + rarity->Name, panel.rarityLabelContainer.Get());
  if (!made) {
    co_return;
  }
  // Kept so that DespawnRarityLabel can hand this very label back to the pool.
  rarityPanel = *made;
  made->nameTxt->SetText(services.Text(rarity->Name));
  if (auto* background = panel.middleSectionBackgroundImage.Get()) {
    background->SetTint(ColourOf(TrainRarityColors::GetPrimaryColor(rarity->Name)));
  }
}

void DeliveryViewParts::DespawnRarityLabel() {
  if (auto* panel = rarityPanel.Get(); panel && services.Pool) {
    services.Pool->Despawn(*panel);
  }
  rarityPanel = nullptr;
}

Task<> DeliveryViewParts::SetupQuestGiver(Ref<DeliveryView> view, std::string key) {
  if (services.Pool) {
    co_await view->questGiverWidget->LoadAnimator(services.Pool, std::move(key));
  }
}

void DeliveryViewParts::ShowHintOnce(DeliveryView& view, FrameLoop& loop, const std::string& descriptionKey) {
  // The task's text is its own mark: each pops up by itself once per installation.
  if (descriptionKey.empty() || !marks || marks->GetInt(descriptionKey, 0) != 0) {
    return;
  }
  // Marked before the delay: a screen closed within the 300 milliseconds still counts as having
  // shown it.
  marks->SetInt(descriptionKey, 1);
  if (auto* hint = view.questGiverWidget->hintWidget.Get()) {
    Detach(ShowHint(&loop, *hint));
  }
}

Task<> DeliveryViewParts::ShowHint(FrameLoop* loop, Ref<QuestGiverHintWidget> hint) {
  co_await loop->Delay(TimeSpan::FromMilliseconds(300));
  // The widget may have gone during the delay, hence the second look through the reference.
  if (auto* shown = hint.Get()) {
    shown->ShowHint();
  }
}

}  // namespace Tavrin::Lumex
