/*
 * Fills a train's card from its model, empties it when it goes back to the pool, and writes the
 * depot's slot counter. LoadModel sets the texts and groups first, then takes one of two paths: an
 * unowned train shows the cargo of star level 1, an owned one its current cargo, its evolution
 * stars and whether it can be improved. The pictures come last. OnDespawn undoes what a load left
 * on a pooled card.
 */
#include "screens/depot/train_card.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "kernel/log/log.h"
#include "screens/rewards/reward_items.h"

namespace Tavrin::Lumex {

// Ownership is tested first, so the two questions about improving are put only for an owned train.
bool CanBeImproved(const TrainModel& model) {
  return model.IsOwned() && (model.CanUpgrade() || model.CanEvolve());
}

void TrainAttributeComponent::SetValues(const std::string& current, const std::string& max) {
  if (currentTxt) {
    currentTxt->SetText(current);
  }
  if (maxTxt) {
    maxTxt->SetText(max);
  }
}

void TrainCardPoolable::SetSelected(bool selected) {
  if (trainCardAnimator) {
    trainCardAnimator->SetTrigger(selected ? "Select" : "Deselect");
  }
}

// Taken by value: model refers into data, which lives in the coroutine's frame across the awaits.
Task<> TrainCardPoolable::LoadModel(TrainCardData data, const DefinitionSet* definitions, const ITextsApi* texts) {
  const TrainModel& model = data.Model;
  const TrainDefinition& train = *model.Definitions().Train;
  nameTxt->SetText(texts ? texts->GetText(train.Name) : train.Name);
  // Only selecting is triggered here; an unselected card gets no trigger at all.
  if (data.IsSelected) {
    SetSelected(true);
  }
  btn->SetOnboardingKey(fmt::format("train_card_{}", train.Id));
  const auto cap = model.GetCurrentMaxLevelDefinition();
  const std::string maxCargo = cap ? std::to_string(cap->Cargo) : std::string();
  if (rarityTint) {
    if (const auto colour = ParseHtmlColour(model.Definitions().Rarity->HexColor)) {
      rarityTint->SetTint(*colour);
    }
  }
  ownedGroup->SetActive(model.IsOwned());
  notOwnedOverlay->SetActive(!model.IsOwned());
  if (starLevelWidget) {
    const Train* owned = model.Train();
    // An unowned train gets level 0 with its text hidden.
    starLevelWidget->SetStarLevel(owned ? owned->StarLevel : 0,
                                  {.Full = owned && model.IsTrainMaxLevel(), .TextVisible = owned != nullptr});
  }
  const Ref<TrainCardPoolable> self(*this);
  if (!model.IsOwned()) {
    // With 20 cargo at level 1 and a cap of 120, the row reads 20 and 120.
    const auto& chart = model.Definitions().StarLevelChart->StarLevels;
    const auto first = std::ranges::find(chart, 1, &StarLevelDefinition::Level);
    if (first == chart.end()) {
      Log::Error("Could not find first level definition for " + train.Name);
      co_return;
    }
    cargoComponent->SetValues(std::to_string(first->Cargo), maxCargo);
  } else {
    upgradeButtonAnimator->SetTrigger(CanBeImproved(model) ? UpgradeAvailable : UpgradeNotAvailable);
    cargoComponent->SetVisible(true);
    const auto current = model.GetCurrentLevelDefinition();
    cargoComponent->SetValues(current ? std::to_string(current->Cargo) : std::string(), maxCargo);
    // The highest level wins whatever the list's order; an empty list gives 0.
    std::int32_t top = 0;
    for (const auto& level : model.Definitions().Rarity->EvolutionLevels) {
      top = std::max(top, level.Level);
    }
    co_await evolutionStarsWidget->Setup(model.Train()->Evolution.Level, top, false);
    // The card may be gone after the await, so no member is touched before this test.
    if (!self) {
      co_return;
    }
  }
  std::string classIcon;
  if (const auto* trainClass = model.Definitions().Class) {
    classIcon = trainClass->Asset2DKey;
  }
  Task<> picture = thumbnailImage->SetImage(train.Large2DAssetKey);
  Task<> icon = trainClassIcon->SetImage(classIcon);
  co_await std::move(picture);
  co_await std::move(icon);
  (void)definitions;
}

void TrainCardPoolable::OnDespawn() {
  thumbnailImage->Clear();
  trainClassIcon->Clear();
  // The key and the handler belong to the previous train and must not stay on a reused card.
  btn->SetOnboardingKey({});
  btn->RemoveEventTrigger();
  nameTxt->SetText({});
  evolutionStarsWidget->Clear();
  Poolable::OnDespawn();
}

void TrainDispatcherWidget::UpdateTrainDispatcherWidget() {
  TrainStationApi* depot = Depot ? Depot : CommonLocator::Global().TryGet<TrainStationApi>().get();
  // Without a station the labels and the button stay as they were.
  if (depot == nullptr || !depot->TrainStation()) {
    return;
  }
  const auto& slots = depot->GetSlots();
  // Five slots with three trains read 3 and 5.
  firstText->SetText(std::to_string(std::ranges::count_if(slots, &TrainSlot::IsOccupied)));
  lastText->SetText(std::to_string(static_cast<std::int64_t>(slots.size())));
  buySlotButton->Object().SetActive(depot->GetNextLevelDefinition().has_value());
}

}  // namespace Tavrin::Lumex
