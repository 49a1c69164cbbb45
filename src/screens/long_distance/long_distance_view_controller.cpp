/*
 * Keeps one pooled card per slot and turns presses on the cards and buttons into events. Loading
 * fills the cards, and the later updates reach them by slot id through the same lookup, which
 * spawns a card when none is shown. Leaving the screen hands the cards back to the pool and
 * forgets them.
 */
#include "screens/long_distance/long_distance_view_controller.h"

#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "widgets/formatting.h"

namespace Tavrin::Lumex {

// Returns the card already shown for the slot, so repeated calls with one id keep a single card. A
// newly spawned card carries no slot data yet; LoadLongDestinationSlots fills it.
Task<LongDistanceDestinationSlotPoolable*> LongDistanceTravelView::GetSlotById(Id slotId, Pooling::PoolManager* pool) {
  if (LongDistanceDestinationSlotPoolable* shown = ShownSlot(slotId)) {
    co_return shown;
  }
  // Remembered because TransitionOut is given no pool, yet has to return the cards to the one they
  // came from.
  spawnedFrom = pool;
  auto* card = co_await pool->SpawnUnderParentAsync<LongDistanceDestinationSlotPoolable>(
      LongDistanceSlotLook::AssetKey, longDistanceSlotsContainer.Get());
  // An entry whose reference has gone empty may still hold this id, so it is overwritten rather
  // than only inserted.
  longDestinationSlots.insert_or_assign(slotId, Ref<LongDistanceDestinationSlotPoolable>(*card));
  co_return card;
}

// Null both for an id that was never spawned and for an entry whose card no longer exists.
LongDistanceDestinationSlotPoolable* LongDistanceTravelView::ShownSlot(Id slotId) const {
  const auto* found = longDestinationSlots.Find(slotId);
  return found ? found->Get() : nullptr;
}

void LongDistanceTravelView::TransitionOut(const TransitionInfo& info) {
  for (auto& [slotId, card] : longDestinationSlots) {
    if (card && spawnedFrom) {
      spawnedFrom->Despawn(card.Get());
    }
  }
  // Despawned cards belong to the pool again; a kept entry would let ShownSlot hand out a card
  // that is no longer this screen's.
  longDestinationSlots.clear();
  ADestinationGameView::TransitionOut(info);
}

LongDistanceTravelViewController::~LongDistanceTravelViewController() {
  // Called here, while this class's own members still exist; they are destroyed before the base
  // destructor runs.
  EndLifetime();
}

Task<> LongDistanceTravelViewController::OnTransitionIn(TransitionInfoPtr /*info*/) {
  // The line's screen comes in at once: the top bar and the buttons, without the card's slide.
  LongDistanceTravelView& view = *View();
  // Paired with the Unregister in OnTransitionOut, which must get the same view.
  DestinationTopBar::Register(Common(), view, Events());
  if (auto* trains = view.trainsScrollSubView.Get(); trains && Common().Pool) {
    trains->Use(*Common().Pool, Common().Texts);
  }
  view.upgradeButton->AddEventTrigger([this] { Events().FireEvent(LongDistanceUpgradeEvent{}); });
  view.closeButton->AddEventTrigger([this] { Events().FireEvent(ScreenCloseEvent{}); });
  co_return;
}

Task<> LongDistanceTravelViewController::OnTransitionOut(TransitionInfoPtr /*info*/) {
  DestinationTopBar::Unregister(Common(), *View());
  co_return;
}

Task<> LongDistanceTravelViewController::LoadLongDestinationSlots(
    std::vector<LongDistanceDestinationSlotDataBinding> bindings) {
  // The lambdas hold their own copy of the texts pointer, so they don't depend on this function's
  // locals. Without a text service a key is shown as it stands and a time goes through
  // FormatTimer.
  const SlotCardServices cards{
      .Definitions = services.Common.Definitions,
      .Trains = services.Common.Trains,
      .Text = [texts = services.Common.Texts](
                  std::string_view key) { return texts ? texts->GetText(key) : std::string(key); },
      .Time = [texts = services.Common.Texts](
                  TimeSpan left) { return texts ? texts->FormatTime(left) : FormatTimer(left); }};
  // Each card is awaited before the next is requested, so new cards are spawned in the order of
  // the bindings.
  for (LongDistanceDestinationSlotDataBinding& binding : bindings) {
    // Read before the binding is moved into LoadData; the press handler below also needs the id by
    // value, since it outlives the loop.
    const Id slotId = binding.LongDistanceDestinationSlot.Id;
    LongDistanceDestinationSlotPoolable* card = co_await View()->GetSlotById(slotId, services.Common.Pool);
    co_await card->LoadData(std::move(binding), cards);
    if (services.Common.Clock) {
      // Shows the trip at once instead of leaving it blank until the next UpdateSlotTrip; without
      // a clock it waits for that call.
      card->UpdateTrip(services.Common.Clock->UtcNow());
    }
    card->cardButton->AddEventTrigger([this, slotId] { Events().FireEvent(LongDistanceCardSelectEvent{slotId}); });
  }
}

Task<> LongDistanceTravelViewController::ChangeLongDistanceSlotState(Id slotId, bool isSlotSelected) {
  if (auto* card = co_await View()->GetSlotById(slotId, services.Common.Pool)) {
    card->animator->SetTrigger(isSlotSelected ? LongDistanceSlotLook::Selected : LongDistanceSlotLook::Idle);
  }
}

Task<> LongDistanceTravelViewController::SetSlotVisibility(Id slotId, bool isVisible) {
  // The lookup also finds a hidden card, since hiding leaves its entry in place, so showing it
  // again keeps its loaded data.
  if (auto* card = co_await View()->GetSlotById(slotId, services.Common.Pool)) {
    card->Object().SetActive(isVisible);
  }
}

Task<> LongDistanceTravelViewController::ShowSlotTimer(Id slotId, bool show) {
  if (auto* card = co_await View()->GetSlotById(slotId, services.Common.Pool)) {
    card->rewardTimer->Object().SetActive(show);
  }
}

Task<> LongDistanceTravelViewController::UpdateSlotTimeExpiration(TimeSpan expiration, Id slotId) {
  if (auto* card = co_await View()->GetSlotById(slotId, services.Common.Pool)) {
    card->rewardTimer->UpdateTimer(services.Common.Texts ? services.Common.Texts->FormatTime(expiration)
                                                         : FormatTimer(expiration));
  }
}

Task<> LongDistanceTravelViewController::UpdateSlotTrip(Id slotId, DateTime now) {
  if (auto* card = co_await View()->GetSlotById(slotId, services.Common.Pool)) {
    card->UpdateTrip(now);
  }
}

void LongDistanceTravelViewController::SetUpgradeButtonInteractivity(bool isAnyMissionOnTrainSlots) {
  View()->upgradeButton->SetState(isAnyMissionOnTrainSlots ? UIButtonState::DisabledWithInteraction
                                                           : UIButtonState::Default);
}

void LongDistanceTravelViewController::ShowUpgradeButton(bool show) {
  LongDistanceTravelView& view = *View();
  view.upgradeButton->Object().SetActive(show);
  if (auto* animator = view.upgradeButtonAnimator.Get()) {
    animator->SetTrigger(show ? "Show" : "Hide");
  }
}

}  // namespace Tavrin::Lumex
