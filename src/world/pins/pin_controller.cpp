/*
 * Brings a pin's view out of a pool, fills it from PinData and keeps it in step with the current
 * pin state. Show clears what the view held, spawns one if there is none, hooks up the button,
 * runs OnShow and then enters the state. Hide undoes this through Clear and gives the view back. A
 * state may be set with no view present; it is kept and entered when Show finishes.
 */
#include "world/pins/pin_controller.h"

#include "kernel/log/log.h"

namespace Tavrin::Lumex {

Task<> APinController::Show(PinData data) {
  // A view that is shown again still carries its old state and button trigger; without this,
  // triggers would pile up.
  Clear();
  if (!view) {
    PinView* spawned = co_await SpawnPopup(data.AssetKey, data);
    view = *spawned;
  }
  PinView& shown = *view;
  shown.SetOriginalPosition(data.Position);
  if (UIButton* button = shown.Button()) {
    // The action is copied into the trigger because `data` is moved away below.
    button->AddEventTrigger([action = data.OnClickAction] {
      if (action) {
        action();
      }
    });
  }
  co_await OnShow(std::move(data));
  // The view may have gone while OnShow was waiting, so it is checked again. The state enters with
  // no previous one, as Clear made the view leave its state.
  if (currentPinState && view) {
    currentPinState->EnterState(*view, nullptr);
  }
}

bool APinController::Hide() {
  PinView* shown = view.Get();
  if (shown == nullptr) {
    view = nullptr;
    return false;
  }
  // Clear needs the view, so it runs before the despawn and before the reference is dropped. The
  // state itself is kept for the next Show.
  Clear();
  if (Pooling::PoolManager* pooled = pool.Get()) {
    pooled->Despawn(*shown);
  }
  view = nullptr;
  return true;
}

void APinController::SetPinVisibility(bool /*visible*/) {
  Log::Debug("Hiding pin has no implementation yet.");
}

void APinController::SetMapPinState(std::unique_ptr<APinState> state) {
  if (!state) {
    return;
  }
  PinView* shown = view.Get();
  // Equal values update the running state in place, without leaving and entering again.
  if (currentPinState && currentPinState->HasSameValues(*state)) {
    if (shown != nullptr) {
      currentPinState->UpdateState(*shown, *state);
    }
    return;
  }
  if (shown != nullptr) {
    if (currentPinState) {
      currentPinState->LeaveState(*shown);
    }
    // The old state is still alive here, so the new one can look at what it follows; it is
    // replaced only afterwards.
    state->EnterState(*shown, currentPinState.get());
  }
  currentPinState = std::move(state);
}

void APinController::Update() {
  if (currentPinState) {
    currentPinState->Update();
  }
}

void APinController::Clear() {
  PinView* shown = view.Get();
  if (shown == nullptr) {
    return;
  }
  if (currentPinState) {
    currentPinState->LeaveState(*shown);
  }
  if (UIButton* button = shown->Button()) {
    button->RemoveEventTrigger();
  }
  // Reached only with a live view, which lets OnClear use View() unchecked.
  OnClear();
}

DestinationPinController::~DestinationPinController() {
  // Done in this destructor because a virtual call made from the base's destructor would no longer
  // reach this class's OnClear.
  Hide();
}

void DestinationPinController::SetPinVisibility(bool visible) {
  hiddenByOwner = !visible;
  if (PinView* shown = View()) {
    shown->SetHiddenByOwner(hiddenByOwner);
  }
}

OnboardingTargetComponent* DestinationPinController::GetOnboardingTarget() const {
  const PinView* shown = View();
  return shown != nullptr ? shown->OnboardingTarget() : nullptr;
}

// Acts on the present view only; the order is not remembered for a later one.
void DestinationPinController::SetOrderInLayer(int order) {
  if (PinView* shown = View()) {
    if (auto* item = dynamic_cast<InterfaceNode*>(&shown->Object().Node())) {
      item->SetProperty("z", static_cast<double>(order));
    }
  }
}

void DestinationPinController::OnClear() {
  PinView& shown = *View();
  shown.ClearOnboardingKey();
  if (auto* collect =
          shown.GetPinComponent<OnboardingWaitForActionCompletedComponent>(PinParts::WaitForActionCompleted)) {
    collect->Clear();
  }
  if (auto* recipes = shown.GetPinComponent<PinRecipeGroup>()) {
    recipes->Hide();
  }
}

Task<> DestinationPinController::OnShow(PinData data) {
  PinView& shown = *View();
  // A pin that its owner hid while it was still on its way from the pool comes hidden.
  shown.SetHiddenByOwner(hiddenByOwner);
  shown.SetOnboardingKey(data.Key);
  // A step can wait for the destination's collect; the mark stands once the pin's state says a collect waits.
  if (auto* collect =
          shown.GetPinComponent<OnboardingWaitForActionCompletedComponent>(PinParts::WaitForActionCompleted)) {
    collect->SetEnabled(false);
    collect->SetOnboardingKey(data.Key + std::string(CollectPinState::CollectPostfix));
  }
  // Play tests and the player's tools find the pin by the destination's name.
  if (UIButton* button = shown.Button()) {
    button->Object().SetName(data.Key);
  }
  if (data.HasIconStroke) {
    if (auto* icon = shown.GetPinComponent<UIIconStrokeGroup>(PinParts::IconStrokeGroup)) {
      co_await icon->LoadIconStrokeImage(data.ImageKey);
    }
  } else if (auto* image = shown.GetPinComponent<UIAddressableImage>(PinParts::Image)) {
    co_await image->SetImage(data.ImageKey);
  }
  if (auto* recipes = shown.GetPinComponent<PinRecipeGroup>(PinParts::RecipeGroup)) {
    // Not awaited, so Show can go on to enter the state while the recipes are still being set up.
    Detach(recipes->Show(data.Recipes));
  }
}

Task<PinView*> DestinationPinController::SpawnPopup(std::string assetKey, PinData data) {
  Pooling::PoolManager* pooled = Pool();
  if (pooled == nullptr) {
    // Throws instead of returning null, as Show dereferences the spawned view without a check.
    throw std::logic_error("The pin " + data.Key + " has no pool to come from");
  }
  co_return co_await pooled->SpawnUnderParentAsync<DestinationPinView>(std::move(assetKey), data.ParentTransform.Get());
}

}  // namespace Tavrin::Lumex
