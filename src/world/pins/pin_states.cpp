/*
 * Implements what each pin state does to its view on entering, on a matching offer, on a time
 * refresh and on leaving. An override of EnterState runs its base class first, which remembers the
 * view for later Update calls and handles growing out of the hidden state; the state's own
 * triggers and numbers follow. States that change more than triggers and drawn values, such as the
 * button, taps or the onboarding key, undo it in LeaveState. Mine, timer and delivery states share
 * small drawing helpers that skip parts the pin does not have.
 */
#include "world/pins/pin_states.h"

#include <typeinfo>

#include <fmt/format.h>

#include "base/async/task.h"
#include "framework/host/common_locator.h"
#include "world/pins/raycast_enablers.h"

namespace Tavrin::Lumex {
namespace {

Label* Counter(PinView& view) {
  return view.GetPinComponent<Label>(PinParts::ResourceCounter);
}

// The counter is switched off on the warehouse's and factory's pins, which show no amount.
void HideCounter(PinView& view) {
  if (Label* counter = Counter(view)) {
    counter->Object().SetActive(false);
  }
}

// A zero whole gives an empty bar instead of a division by zero. The result is not clamped: 150 of
// 100 gives 1.5.
float Fraction(double part, double whole) {
  return whole != 0 ? static_cast<float>(part / whole) : 0.0f;
}

}  // namespace

// Stores the view that View() hands to Update and UpdateValues, so an override that skipped this
// call would leave them without one. "Show" fires before any trigger of the derived state: going
// from hidden to locked sends "Show", then "Locked". Hidden to hidden sends no "Show".
void APinState::EnterState(PinView& entered, const APinState* previous) {
  view = entered;
  // Out of the hidden state the pin grows back in, whatever it shows next: a destination that comes within reach
  // while trains are on their way, or one placed where a finished site's hidden pin stood.
  if (dynamic_cast<const HidePinState*>(previous) != nullptr && dynamic_cast<const HidePinState*>(this) == nullptr) {
    entered.SetTrigger("Show");
  }
}

bool APinState::HasSameValues(const APinState& other) const {
  // Compares the exact class, not the family: a CollectQuestPinState and a
  // CollectConstructionPinState share all their code yet count as different, so one replaces the
  // other.
  return typeid(*this) == typeid(other);
}

void DefaultPinState::EnterState(PinView& view, const APinState* previous) {
  APinState::EnterState(view, previous);
  // Out of the hidden state the pin is growing back in already.
  if (dynamic_cast<const HidePinState*>(previous) == nullptr) {
    view.SetTrigger("Default");
  }
}

void CollectPinState::EnterState(PinView& view, const APinState* previous) {
  APinState::EnterState(view, previous);
  view.SetOnboardingKeyPostfix(CollectPostfix);
  view.SetCollectWaiting(true);
  view.SetTrigger("Collect");
}

// Takes back the postfix and the waiting flag set on entering, since the next state starts on the
// same view.
void CollectPinState::LeaveState(PinView& view) {
  view.ClearOnboardingKeyPostfix();
  view.SetCollectWaiting(false);
}

// Everything switched off here, the button, its registration and the raycasts, is switched on
// again in LeaveState. A step added to one needs its counterpart in the other.
void HidePinState::EnterState(PinView& view, const APinState* previous) {
  APinState::EnterState(view, previous);
  if (UIButton* button = view.Button()) {
    button->SetState(UIButtonState::Disabled);
    // Out of the register, a hidden pin is neither found by the tutorial nor unlocked by its lock.
    if (const auto actions = CommonLocator::Global().TryGet<ActionRegister>()) {
      actions->UnregisterUIAction(*button);
    }
  }
  SetRaycasting(view, false);
  view.SetTrigger("Hide");
}

void HidePinState::LeaveState(PinView& view) {
  if (UIButton* button = view.Button()) {
    button->SetState(UIButtonState::Default);
    if (const auto actions = CommonLocator::Global().TryGet<ActionRegister>()) {
      actions->RegisterUIAction(*button);
    }
  }
  SetRaycasting(view, true);
}

// The two parts are looked up independently, so a pin may have either, both or neither.
void HidePinState::SetRaycasting(PinView& view, bool value) {
  if (auto* locked = view.GetPinComponent<ImageRaycastEnabler>(PinParts::LockedState)) {
    locked->SetRaycasting(value);
  }
  if (auto* list = view.GetPinComponent<AddressableRaycastEnablerList>(PinParts::RaycastEnablerList)) {
    list->SetRaycasting(value);
  }
}

void LockedPinState::EnterState(PinView& view, const APinState* previous) {
  APinState::EnterState(view, previous);
  view.SetTrigger("Locked");
}

void NewUnlockPinState::EnterState(PinView& view, const APinState* previous) {
  APinState::EnterState(view, previous);
  view.SetTrigger("New");
  view.SetTrigger("Default");
}

// Runs after each offer, so the pin appears once the onboarding has moved on, without a change of
// state.
void NewUnlockPinState::Update() {
  PinView* view = View();
  if (view == nullptr) {
    return;
  }
  // Without a callback the answer counts as -1, no pending step, and the pin is visible.
  const std::int64_t next = nextOnboardingStep ? nextOnboardingStep() : -1;
  // Step 10 still hides the pin and step 11 shows it. The test for -1 is needed because -1 is also
  // below the limit.
  view->SetVisible(next == -1 || next > LastQuietStep);
}

std::string FormatRemainingTime(TimeSpan remaining) {
  if (remaining < TimeSpan::Zero()) {
    remaining = TimeSpan::Zero();
  }
  // Hours come from the total ticks rather than from an hours component, so 26 hours and 3 minutes
  // read "26h 3m 0s" instead of losing a day.
  const auto hours = remaining.Ticks() / TimeSpan::TicksPerHour;
  if (hours != 0) {
    return fmt::format("{}h {}m {}s", hours, remaining.Minutes(), remaining.Seconds());
  }
  if (remaining.Minutes() != 0) {
    return fmt::format("{}m {}s", remaining.Minutes(), remaining.Seconds());
  }
  return fmt::format("{}s", remaining.Seconds());
}

// Only the clock's address is kept, so the clock must outlive the state.
TimerPinState::TimerPinState(PinTrip trip, const IClock& clock)
    : endTime(trip.End),
      duration(trip.End - trip.Start),
      lastTrain(trip.LastTrain),
      showRemainingTime(trip.ShowRemainingTime),
      timeProvider(&clock) {}

void TimerPinState::FireTrigger(PinView& view) const {
  view.SetTrigger(lastTrain ? "LastDelivery" : "EnRoute");
}

void TimerPinState::EnterState(PinView& view, const APinState* previous) {
  APinState::EnterState(view, previous);
  FireTrigger(view);
}

// The view is not entered again: the trip is copied in place, and the next Update counts down to
// the new end. The trigger fires on every matching offer, even when the trip is the same.
void TimerPinState::UpdateState(PinView& view, const APinState& offered) {
  if (const auto* timer = dynamic_cast<const TimerPinState*>(&offered)) {
    endTime = timer->endTime;
    duration = timer->duration;
    lastTrain = timer->lastTrain;
  }
  FireTrigger(view);
}

void TimerPinState::Update() {
  PinView* view = View();
  if (view == nullptr) {
    return;
  }
  if (auto* timer = view->GetPinComponent<PinTimerComponent>(PinParts::TimerComponent)) {
    // Computed afresh from the end time and the clock, so skipped updates add no drift: an end at
    // 12:05:00 seen at 12:00:50 reads "4m 10s".
    timer->SetText(FormatRemainingTime(endTime - timeProvider->UtcNow()));
  }
}

// Draws the numbers without storing them; with no view they are dropped.
void TimerPinState::UpdateValues(int current, int onItsWay, int max) {
  if (PinView* view = View()) {
    DrawDeliveryProgress(*view, current, onItsWay, max);
  }
}

void DefaultWarehousePinState::EnterState(PinView& view, const APinState* previous) {
  DefaultPinState::EnterState(view, previous);
  HideCounter(view);
}

void UpgradeWarehousePinState::EnterState(PinView& view, const APinState* previous) {
  APinState::EnterState(view, previous);
  view.SetTrigger("Upgrade");
  HideCounter(view);
}

void DefaultFactoryPinState::EnterState(PinView& view, const APinState* previous) {
  DefaultPinState::EnterState(view, previous);
  HideCounter(view);
}

void CollectPinNoCheckmarkState::EnterState(PinView& view, const APinState* previous) {
  APinState::EnterState(view, previous);
  if (Label* counter = Counter(view)) {
    counter->SetText(fmt::format("x{}", ResourceAmount));
  }
  view.SetOnboardingKeyPostfix(CollectPinState::CollectPostfix);
  view.SetCollectWaiting(true);
  view.SetTrigger("CollectNoCheckmark");
}

// Mirrors EnterState; this class does not derive from CollectPinState, so it has to undo the
// postfix and the flag itself.
void CollectPinNoCheckmarkState::LeaveState(PinView& view) {
  view.ClearOnboardingKeyPostfix();
  view.SetCollectWaiting(false);
}

// With 30 of 120 the label reads "30/120" and the bar fills to 0.25. A capacity of 0 reads "0/0"
// or the like and leaves the bar empty.
void IMinePinState::DrawMineLabels(PinView& view) const {
  if (Label* counter = Counter(view)) {
    counter->SetText(fmt::format("{}/{}", currentAmount, maxAmount));
  }
  if (auto* bar = view.GetPinComponent<Image>(PinParts::ResourceFillBar)) {
    bar->SetFill(Fraction(currentAmount, maxAmount));
  }
}

void IMinePinState::TakeAmounts(PinView& view, const APinState& offered) {
  // IMinePinState is not derived from APinState, so this casts sideways through the offer's real
  // object. An offer that is no mine state gives null and is ignored.
  const auto* mine = dynamic_cast<const IMinePinState*>(&offered);
  if (mine == nullptr || (mine->currentAmount == currentAmount && mine->maxAmount == maxAmount)) {
    return;
  }
  currentAmount = mine->currentAmount;
  maxAmount = mine->maxAmount;
  DrawMineLabels(view);
}

void DefaultMinePinState::EnterState(PinView& view, const APinState* previous) {
  DefaultPinState::EnterState(view, previous);
  DrawMineLabels(view);
}

void CollectMinePinState::EnterState(PinView& view, const APinState* previous) {
  CollectPinState::EnterState(view, previous);
  DrawMineLabels(view);
}

void TimerMinePinState::EnterState(PinView& view, const APinState* previous) {
  TimerPinState::EnterState(view, previous);
  DrawMineLabels(view);
}

// The timer half fires its trigger each time, while the mine half redraws only when an amount has
// changed.
void TimerMinePinState::UpdateState(PinView& view, const APinState& offered) {
  TimerPinState::UpdateState(view, offered);
  TakeAmounts(view, offered);
}

// Three independent facts each send one trigger, in this order: the trip, whether it produces,
// whether it is finished. A finished, idle refinery with an ordinary train sends "EnRoute",
// "NotRefining", "Collect".
void TimerRefineryPinState::EnterState(PinView& view, const APinState* previous) {
  TimerPinState::EnterState(view, previous);
  view.SetTrigger(data.IsProducing() ? "Refining" : "NotRefining");
  view.SetTrigger(data.IsFinished() ? "Collect" : "CollectDefault");
  UpdatePinView(data, view);
}

// The trip is left out of the comparison. Another train with equal amounts goes through
// TimerPinState::UpdateState, while an input rising from 20 to 21 enters a new state and redraws
// the bars.
bool TimerRefineryPinState::HasSameValues(const APinState& other) const {
  const auto* refinery = dynamic_cast<const TimerRefineryPinState*>(&other);
  return APinState::HasSameValues(other) && refinery != nullptr && refinery->data == data;
}

void TimerRefineryPinState::UpdatePinView(const RefineryPinStateData& data, PinView& view) {
  const auto& required = data.RequiredCurrenciesAmounts();
  for (std::size_t index = 0; index < required.size(); ++index) {
    // Slots are numbered from 1, the vectors from 0.
    auto* recipe = view.GetPinComponent<PinRecipe>(PinParts::RecipeSlot(index + 1));
    if (recipe == nullptr) {
      continue;
    }
    // The three lists may differ in length. A missing amount or capacity counts as 0, which gives
    // an empty bar rather than a read past the end.
    const std::int64_t held = index < data.CurrencyAmounts().size() ? data.CurrencyAmounts()[index] : 0;
    const std::int32_t capacity =
        index < data.RequiredCurrenciesCapacities().size() ? data.RequiredCurrenciesCapacities()[index] : 0;
    // The bar measures against the capacity, the recipe state against the need: 25 held, 20
    // required and room for 50 gives a half-full bar that already counts as enough.
    recipe->uiProgressImage->SetFill(Fraction(static_cast<double>(held), capacity));
    recipe->SetRecipeState(held >= required[index]);
  }
  if (auto* bar = view.GetPinComponent<Image>(PinParts::ResourceFillBar)) {
    bar->SetFill(data.IsFinished() ? 1 : 0);
  }
}

void CollectDeliveryPinState::EnterState(PinView& view, const APinState* previous) {
  APinState::EnterState(view, previous);
  view.SetTrigger("Collect");
  view.SetTrigger("Default");
  DrawDeliveryProgress(view, currentAmount, currentAssigmentAmount, maxAmount);
}

void InProgressQuestPinState::EnterState(PinView& view, const APinState* previous) {
  APinState::EnterState(view, previous);
  view.SetTrigger("InProgress");
  view.SetTrigger("Default");
  DrawDeliveryProgress(view, current, onItsWay, max);
  // An empty key requests no icon and leaves the part as it is.
  if (auto* recipe = view.GetPinComponent<PinRecipe>(PinParts::RecipeGroup); recipe && !wantedIconKey.empty()) {
    // The icon arrives when loaded; the state does not wait for it.
    Detach(recipe->Show(wantedIconKey));
  }
}

// The numbers are stored before the view is looked up, so a state without a view draws the latest
// ones when it is entered.
void InProgressQuestPinState::UpdateValues(int newCurrent, int newOnItsWay, int newMax) {
  current = newCurrent;
  onItsWay = newOnItsWay;
  max = newMax;
  if (PinView* view = View()) {
    DrawDeliveryProgress(*view, current, onItsWay, max);
  }
}

void DrawDeliveryProgress(PinView& view, int current, int onItsWay, int max) {
  if (auto* progress = view.GetPinComponent<QuestProgressComponent>(PinParts::QuestProgress)) {
    progress->UpdateWidget(current, max);
    progress->UpdateAdditionalWidget(current, onItsWay, max);
  }
}

}  // namespace Tavrin::Lumex
