/*
 * Turns a factory, its slots and its recipes into what the cards show: animation triggers,
 * amounts, pictures, timers and button states. The production and storage cards each remember the
 * state they last showed, and a shared helper compares it with the requested one, so repeated
 * redraws do not replay a motion. Recipe cards keep their recipe and services from loading, so
 * later refreshes of the produce button and the tooltip need no arguments. Prices are checked
 * against the stock and remaining time against the clock at each call, so callers refresh the
 * cards when either has moved on.
 */
#include "screens/factory/factory_view.h"

#include <fmt/format.h>

#include "engine/scene/scene_object.h"
#include "model/assignment/assignment.h"
#include "widgets/destination/resource_destination.h"
#include "widgets/formatting.h"

namespace Tavrin::Lumex {
namespace {

// The production card's trigger into a state from the one it shows; none where the state has no motion of its own.
const char* TriggerInto(FactoryProductionCardState state, FactoryProductionCardState from) {
  switch (state) {
    case FactoryProductionCardState::InProduction:
      return "InProduction";
    case FactoryProductionCardState::CollectInfo:
      return "CollectInfo";
    case FactoryProductionCardState::ProductionToEmpty:
      // The closing motion fits a card that was showing a run. From CollectInfo, or from None
      // after Clear, the card goes straight to its empty look.
      return from == FactoryProductionCardState::InProduction ? "ProductionToEmpty" : "Empty";
    default:
      return nullptr;
  }
}

// The storage card's trigger into a state from the one it shows; none where the state has no motion of its own.
const char* TriggerInto(FactoryStorageCardState state, FactoryStorageCardState from) {
  switch (state) {
    case FactoryStorageCardState::Show:
      return "Show";
    case FactoryStorageCardState::Hide:
      // A slot that was showing a product plays the hiding motion; a freshly cleared card has
      // nothing to hide and goes straight to Empty.
      return from == FactoryStorageCardState::Show ? "Hide" : "Empty";
    case FactoryStorageCardState::Empty:
      return "Empty";
    case FactoryStorageCardState::Locked:
      return "Locked";
    default:
      return nullptr;
  }
}

// Moves a card to the state, playing the trigger into it from the one it showed; false where it shows it already.
template <typename State>
bool MoveCard(State& current, State state, Animator* animator) {
  // Without this check a redraw would restart the animation each time, since callers ask for the
  // state again whether or not it changed.
  if (state == current) {
    return false;
  }
  // The trigger depends on the state being left, so it is picked before current is overwritten.
  // The new state is recorded even when there is no animator or no trigger.
  const char* trigger = TriggerInto(state, current);
  current = state;
  if (animator && trigger) {
    animator->SetTrigger(trigger);
  }
  return true;
}

}  // namespace

// A currency without a definition gives an empty key instead of failing.
std::string FactoryCardServices::IconOf(Id currencyId) const {
  const auto* currency = Definitions().Find<CurrencyDefinition>(currencyId);
  return currency ? currency->Asset2DKey.Asset2DKey : std::string();
}

// Uses the localised texts when the services carry them, and the plain timer format otherwise.
std::string FactoryCardServices::FormatTime(TimeSpan span) const {
  return Common->Texts ? Common->Texts->FormatTime(span) : FormatTimer(span);
}

void FactoryProductionCard::SetStateNew(FactoryProductionCardState state) {
  MoveCard(currentState, state, cardAnimator.Get());
}

// The factory is taken by value, so the slot reference below stays valid while the coroutine waits
// for the picture.
Task<> FactoryProductionCard::Load(Factory factory, FactoryCardServices services) {
  const FactoryProductionSlot& slot = factory.ProducingSlot;
  if (!slot.IsActive) {
    SetStateNew(FactoryProductionCardState::ProductionToEmpty);
    co_return;
  }
  // Checked before the run is shown: with full storage the card asks for a claim, and its timer,
  // product and price are left as they were.
  if (HasAllStorageSlotsFull(factory)) {
    // Production waits until a storage slot is claimed.
    SetStateNew(FactoryProductionCardState::CollectInfo);
    co_return;
  }
  SetStateNew(FactoryProductionCardState::InProduction);
  const FactoryRecipeDefinition* recipe = services.Definitions().Find(slot.FactoryRecipeDefinitionId);
  // An unknown recipe leaves the card in its production state with its former texts, as there is
  // no reward to show.
  if (!recipe) {
    co_return;
  }
  currencyAmount->SetText(AmountFormat::Single(recipe->Reward.Amount));
  co_await currencyImage->LoadIconStrokeImage(services.IconOf(recipe->Reward.DefinitionId()));
  UpdateSpeedupButton(slot, services);
}

void FactoryProductionCard::UpdateSpeedupButton(const FactoryProductionSlot& slot,
                                                const FactoryCardServices& services) {
  const DateTime now = services.Now();
  // Clamped to zero, so a run past its finish time shows no negative timer and its bar stands at
  // full.
  const TimeSpan remaining = slot.FinishTime > now ? slot.FinishTime - now : TimeSpan();
  if (auto* label = watchAdButtonLabelObject.Get()) {
    // The comparison includes the boundary: with exactly SpeedupTime left the label still shows.
    label->SetActive(remaining >= FactoryConstants::SpeedupTime);
  }
  const FactoryRecipeDefinition* recipe = services.Definitions().Find(slot.FactoryRecipeDefinitionId);
  // A zero production time is skipped because it would divide by zero. For a 60 second recipe with
  // 45 seconds left the bar gets 1 - 45/60 = 0.25.
  if (auto* progress = buttonProgressWidget.Get(); progress && recipe && recipe->ProductionTime > 0) {
    progress->SetValue(
        1.0f - static_cast<float>(remaining.TotalSeconds() / static_cast<double>(recipe->ProductionTime)), Notify::No);
  }
  timerGroup->SetText(services.FormatTime(remaining));
  const SpeedupResult price = GetSpeedupPriceUntil(slot.FinishTime, now);
  if (auto* style = textStyleChanger.Get()) {
    // The single speed-up price is wrapped as a one-entry price, so it goes through the same stock
    // check as a recipe's ingredients.
    style->SwitchColorState(services.CanPay({MakeTransaction(price.CurrencyDefinitionId, price.Amount)})
                                ? TextStyleStates::Normal
                                : TextStyleStates::Error);
  }
  // This method is no coroutine, so the button's setup is started and left to finish by itself.
  Detach(speedupButton->SetupButton(services.Common->Text(FactoryTexts::Speedup),
                                    services.IconOf(price.CurrencyDefinitionId), price.Amount));
}

Task<> FactoryStorageCard::SetStateNew(FactoryStorageCardState state,
                                       std::optional<CurrencyTransactionDefinition> shown,
                                       const FactoryCardServices* services) {
  // Stopping here also skips the product below: a card already at Show keeps its amount and
  // picture until it passes through another state or is cleared.
  if (!MoveCard(currentState, state, cardAnimator.Get())) {
    co_return;
  }
  if (state == FactoryStorageCardState::Show && shown && services) {
    currencyAmount->SetText(AmountFormat::Single(shown->Amount));
    co_await currencyImage->LoadIconStrokeImage(services->IconOf(shown->DefinitionId()));
  }
}

Task<> FactoryStorageCard::UpdateSlot(FactoryStorageSlot slot, FactoryCardServices services) {
  if (!slot.Unlocked) {
    co_await SetStateNew(FactoryStorageCardState::Locked, std::nullopt, &services);
  } else if (slot.HasReward()) {
    co_await SetStateNew(FactoryStorageCardState::Show, slot.Reward, &services);
  } else {
    // An unlocked slot without a reward asks for Hide on each update; after the first, the request
    // matches the current state and does nothing.
    co_await SetStateNew(FactoryStorageCardState::Hide, std::nullopt, &services);
  }
}

Task<> FactoryStorageCard::UpdateQueued(FactoryProductionSlot slot, FactoryCardServices services) {
  const FactoryRecipeDefinition* recipe = services.Definitions().Find(slot.FactoryRecipeDefinitionId);
  if (!recipe) {
    co_return;
  }
  // A queued production may change under the card as the queue moves up, so its product is written every time.
  currencyAmount->SetText(AmountFormat::Single(recipe->Reward.Amount));
  co_await currencyImage->LoadIconStrokeImage(services.IconOf(recipe->Reward.DefinitionId()));
  // No product is passed, as it is already written above; this call just plays the trigger if the
  // card was not yet showing.
  co_await SetStateNew(FactoryStorageCardState::Show, std::nullopt, &services);
}

// Fills up to two ingredient places in price order and hides a place the price does not reach:
// with one ingredient the left shows and the right is hidden. Entries past the second are not
// shown.
Task<> FactoryRecipeTooltip::Refresh(Price price, FactoryCardServices services) {
  ResourceWidget* places[] = {recipePriceLeft.Get(), recipePriceRight.Get()};
  Image* images[] = {recipeImageLeft.Get(), recipeImageRight.Get()};
  for (std::size_t place = 0; place < 2; ++place) {
    ResourceWidget* widget = places[place];
    if (!widget) {
      continue;
    }
    widget->Object().SetActive(place < price.size());
    if (place >= price.size()) {
      continue;
    }
    const CurrencyTransactionDefinition& entry = price[place];
    const std::int32_t held = services.Common->Stock->Balances().Get(entry.DefinitionId()).Amount;
    if (images[place]) {
      // Holding exactly the needed amount counts as enough: 5 of 5 keeps the default tint, 4 of 5
      // gets the missing one.
      images[place]->SetTint(held < entry.Amount ? missingColor : defaultColor);
    }
    widget->SetupEnoughResourceIndicator(held < entry.Amount);
    widget->SetupColorAmount(held, entry.Amount);
    co_await widget->uiIcon->SetImage(services.IconOf(entry.DefinitionId()));
  }
}

Task<> FactoryRecipeTooltip::Load(FactoryRecipeDefinition recipe, FactoryCardServices services, EventBuilder* events) {
  if (const auto* product = services.Definitions().Find<CurrencyDefinition>(recipe.Reward.DefinitionId())) {
    productName->SetText(services.Common->Text(product->Name));
  }
  co_await Refresh(recipe.Price, services);
  UIButton* buttons[] = {leftButton.Get(), rightButton.Get()};
  for (std::size_t place = 0; place < 2; ++place) {
    if (!buttons[place]) {
      continue;
    }
    if (place >= recipe.Price.size()) {
      // The card is pooled, so the button may still carry the trigger of an earlier recipe that
      // had an ingredient here.
      buttons[place]->RemoveEventTrigger();
      continue;
    }
    const Id ingredient = recipe.Price[place].DefinitionId();
    const DestinationServices* common = services.Common;
    // The ingredient is copied because the recipe parameter is gone by the time of a press, while
    // common and events are raw pointers that must outlive the trigger. The producer is looked up
    // on the press, and without one nothing is fired.
    buttons[place]->AddEventTrigger([common, ingredient, events] {
      if (auto producer = GetResourceSourceDestination(common->Producers, ingredient)) {
        events->FireEvent(*producer);
      }
    });
  }
}

Task<> FactoryRecipeCard::Load(FactoryRecipeDefinition shown, FactoryCardServices cardServices, EventBuilder* events) {
  // Recipe and services are stored before the first wait, so RefreshButtonState can already work
  // while pictures load.
  recipe = std::move(shown);
  services = cardServices;
  timerGroup->SetText(services.FormatTime(TimeSpan::FromSeconds(static_cast<double>(recipe.ProductionTime))));
  currencyAmount->SetText(AmountFormat::Single(recipe.Reward.Amount));
  co_await currencyImage->LoadIconStrokeImage(services.IconOf(recipe.Reward.DefinitionId()));
  // Resets the flag a reused card may carry from its last use; no animation is triggered here.
  isSelected = false;
  if (auto* tooltip = factoryRecipeTooltip.Get()) {
    co_await tooltip->Load(recipe, services, events);
  }
  if (auto* toggle = btnRecipe.Get()) {
    toggle->AddEventTrigger([this] { SetSelected(isSelected); });
  }
  RefreshButtonState();
}

// The argument is the state being left, not the one wanted: SetSelected(false) marks the card
// selected and plays Select. The toggle button passes the current flag, so each press flips it.
void FactoryRecipeCard::SetSelected(bool selected) {
  isSelected = !selected;
  if (auto* animator = cardAnimator.Get()) {
    animator->SetTrigger(selected ? "Deselect" : "Select");
  }
}

void FactoryRecipeCard::RefreshButtonState() {
  // A card that was never loaded has no services, so there is no price to check yet.
  if (!services.Common) {
    return;
  }
  btnProduce->SetState(services.CanPay(recipe.Price) ? UIButtonState::Default : UIButtonState::Disabled);
  if (auto* tooltip = factoryRecipeTooltip.Get()) {
    // The price is copied into the detached refresh, so it does not depend on the card's recipe
    // staying the same.
    Detach(tooltip->Refresh(recipe.Price, services));
  }
}

}  // namespace Tavrin::Lumex
