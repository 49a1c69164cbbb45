/*
 * Ties a pin's registration, visibility and onboarding key to its pooled life, and drives the
 * parts shown on it: timer, progress, sliding stripe, masked picture and recipe icons. Spawning
 * registers the pin with a manager found among its parents, and despawning takes it out again. The
 * pin's own wish to show and its owner's hiding are kept apart and joined only on the way to the
 * animation widget. Recipe icons load one after another in a coroutine.
 */
#include "world/pins/pin_view.h"

#include <fmt/format.h>

#include "engine/scene/frame_loop.h"
#include "world/pins/world_pins_manager.h"

namespace Tavrin::Lumex {

std::string PinParts::RecipeSlot(std::size_t number) {
  return fmt::format("RecipeSlot{}", number);
}

void PinView::OnSpawn() {
  Poolable::OnSpawn();
  // Looks like a no-op, but hands the stored position to the onboarding target again.
  SetOriginalPosition(originalPosition);
  if (auto* manager = Object().FindInParents<WorldPinsManager>()) {
    worldPinsManager = *manager;
    manager->RegisterPin(*this);
  }
}

void PinView::OnDespawn() {
  Poolable::OnDespawn();
  if (auto* manager = worldPinsManager.Get()) {
    manager->UnregisterPin(*this);
  }
  worldPinsManager = nullptr;
  pinDefinition = nullptr;
  hiddenByOwner = false;
}

void DestinationPinView::OnDespawn() {
  // The base goes first: it clears hiddenByOwner, without which SetVisible(true) below would still
  // pass false to the widget.
  PinView::OnDespawn();
  // A pin comes back from the pool as made, faded in and shown: the next destination's states start from nothing,
  // and one that does not show the pin itself (locked, a refinery's timer) would leave a hidden pin hidden.
  SetVisible(true);
  if (animationWidget && !animationWidget->IsVisible()) {
    animationWidget->Shown();
  }
}

void PinView::SetVisible(bool visible) {
  // The wish is stored even while the owner hides the pin, so that SetHiddenByOwner(false) can
  // apply it later: a pin told to hide in the meantime stays hidden.
  wantsVisible = visible;
  if (animationWidget) {
    animationWidget->SetVisibility(visible && !hiddenByOwner);
  }
}

void PinView::SetHiddenByOwner(bool hidden) {
  hiddenByOwner = hidden;
  SetVisible(wantsVisible);
}

bool PinView::IsVisible() const {
  // Without an animation widget a pin counts as visible, so the manager goes on placing it.
  return !animationWidget || animationWidget->IsVisible();
}

void PinView::SetTrigger(std::string_view triggerName) {
  if (animator) {
    animator->SetTrigger(triggerName);
  } else if (animationWidget) {
    animationWidget->SetTrigger(triggerName);
    // A trigger that shows the pin again leaves it faded out while its owner hides it.
    if (hiddenByOwner) {
      animationWidget->SetVisibility(false);
    }
  }
}

UIButton* PinView::Button() const {
  // Only a button that was found is kept; after a miss the next call searches again.
  if (!pinButton) {
    if (UIButton* found = GetPinComponent<UIButton>(PinParts::Button)) {
      pinButton = *found;
    }
  }
  return pinButton.Get();
}

void PinView::SetOriginalPosition(glm::vec3 position) {
  originalPosition = position;
  if (OnboardingTargetComponent* target = OnboardingTarget()) {
    target->SetTargetPosition(position);
  }
}

// Gives button and pointer target the same key and leaves currentOnboardingKey alone, so a postfix
// is temporary: "Port" with "_collect" becomes "Port_collect", and clearing the postfix brings
// back "Port".
void PinView::SetKeys(const std::string& key) {
  if (UIButton* button = Button()) {
    button->SetOnboardingKey(key);
  }
  if (OnboardingTargetComponent* target = OnboardingTarget()) {
    if (key.empty()) {
      target->ClearOnboardingTarget();
    } else {
      target->SetOnboardingTarget(key);
    }
  }
}

void PinView::SetOnboardingKey(const std::string& key) {
  currentOnboardingKey = key;
  SetKeys(key);
}

void PinView::SetOnboardingKeyPostfix(std::string_view postfix) {
  // Built from the stored key each time, so a second postfix replaces the first and does not pile
  // up on it.
  SetKeys(currentOnboardingKey + std::string(postfix));
}

void PinView::ClearOnboardingKeyPostfix() {
  SetKeys(currentOnboardingKey);
}

void PinView::SetCollectWaiting(bool waiting) {
  if (auto* mark = GetPinComponent<OnboardingWaitForActionCompletedComponent>(PinParts::WaitForActionCompleted)) {
    mark->SetEnabled(waiting);
  }
}

void PinView::ClearOnboardingKey() {
  currentOnboardingKey.clear();
  SetKeys({});
}

void PinTimerComponent::SetText(std::string text) {
  // Offered on every pass, while the time it shows turns over once a second.
  if (timerText->Text() != text) {
    timerText->SetText(std::move(text));
  }
}

void PinTimerComponent::SetFill(float fraction) {
  timerFill->SetFill(fraction);
}

void PinTimerComponent::SetFill(float fraction, std::string_view /*text*/) {
  SetFill(fraction);
}

void QuestProgressComponent::UpdateWidget(int current, int max) {
  number->SetText(fmt::format("{}/{}", current, max));
  // With a max of 0 the fill keeps its last value, which avoids a division by zero; the number is
  // still written.
  if (max != 0) {
    fill->SetFill(static_cast<float>(current) / static_cast<float>(max));
  }
}

// Leaves the main fill to UpdateWidget. For 3 delivered, 2 on the way and 10 wanted, the number
// reads 3+2/10 and the second fill is 0.5. With nothing on the way the number stays as it was,
// while the second fill falls back to current / max.
void QuestProgressComponent::UpdateAdditionalWidget(int current, int additional, int max) {
  if (additional > 0) {
    number->SetText(fmt::format("{}<color=#35DF39>+{}</color>/{}", current, additional, max));
  }
  if (max != 0 && fillAdditional) {
    fillAdditional->SetFill(static_cast<float>(current + additional) / static_cast<float>(max));
  }
}

void ScrollingAnimationComponent::Update() {
  if (animationLength <= 0 || !animationTransform) {
    return;
  }
  animationTimer += Time().DeltaTime;
  if (animationTimer >= animationLength) {
    // Subtracting keeps the overshoot, so the loop does not drift: with a length of 1, a timer at
    // 1.02 goes on from 0.02.
    animationTimer -= animationLength;
  }
  const glm::vec2 at =
      startAnchorPosition + (endAnchorPosition - startAnchorPosition) * animationTimer / animationLength;
  animationTransform->SetLocalPosition({at, 0});
}

void ShaderMaskingComponent::Start() {
  // Every image has a material of its own: the mask goes on this one alone.
  maskedImage->SetMask(maskSprite);
  SetSpriteData();
}

void ShaderMaskingComponent::SetSpriteData() {
  cachedSprite = maskedImage->CurrentSprite();
  maskedImage->SetMaterialVector(MainSpriteData, SpriteData(cachedSprite));
  maskedImage->SetMaterialVector(MaskSpriteData, SpriteData(Sprite{.Key = maskSprite}));
}

void ShaderMaskingComponent::LateUpdate() {
  // Checked late in the frame, so a sprite changed during Update gets its data in the same frame.
  if (maskedImage->CurrentSprite() != cachedSprite) {
    SetSpriteData();
  }
}

Task<> PinRecipe::Show(std::string iconKey) {
  if (cashedIconKey == iconKey) {
    co_return;
  }
  co_await uiIconStrokeGroup->LoadIconImage(iconKey);
  // Stored only once the icon has loaded: if the load throws, the old key stays and the next call
  // tries again.
  cashedIconKey = std::move(iconKey);
  Object().SetActive(true);
}

void PinRecipe::Hide() {
  // Without this, showing the same icon after a Hide would return early and leave the object
  // inactive.
  cashedIconKey.clear();
  Object().SetActive(false);
  uiIconStrokeGroup->Clear();
}

void PinRecipe::SetRecipeState(bool hasEnough) {
  uiProgressImage->SetTint(hasEnough ? colorEnoughResource : colorNotEnoughResource);
}

// The keys are held by value, so they live in the coroutine's frame across its waits. With two
// keys and three slots, the first two load in turn and then the third hides.
Task<> PinRecipeGroup::Show(std::vector<std::string> iconKeys) {
  Object().SetActive(true);
  // The slots are copied: a slot the group loses while an icon loads is passed over, not touched.
  const std::vector<Ref<PinRecipe>> slots = pinRecipes;
  for (std::size_t index = 0; index < slots.size(); ++index) {
    PinRecipe* recipe = slots[index].Get();
    if (recipe == nullptr) {
      continue;
    }
    if (index < iconKeys.size()) {
      co_await recipe->Show(iconKeys[index]);
    } else {
      recipe->Hide();
    }
  }
}

void PinRecipeGroup::Hide() {
  for (const Ref<PinRecipe>& recipe : pinRecipes) {
    if (PinRecipe* shown = recipe.Get()) {
      shown->Hide();
    }
  }
  Object().SetActive(false);
}

}  // namespace Tavrin::Lumex
