/*
 * Keeps each button's look and input in step with several independent causes, and lets a register
 * lock controls by key. The button's setters store a wish, a lock, a wait or a colour, and Apply
 * works out the control's properties from all of them together, so causes can end in any order.
 * AddEventTrigger ties a button to its click action and to an ActionRegister, which at once locks
 * or frees it through DisableAction and EnableAction. A click then reaches the register's
 * listeners first and the button's own action last.
 */
#include "widgets/controls/ui_button.h"

#include <algorithm>

#include "base/report.h"
#include "base/scope_guard.h"
#include "engine/scene/scene_object.h"
#include "framework/host/common_locator.h"
#include "framework/services/audio_manager.h"
#include "widgets/dialogs/toast_manager.h"

namespace Tavrin::Lumex {

UIButton& UIButton::Of(Button& control) {
  if (auto* found = control.Object().Get<UIButton>()) {
    return *found;
  }
  return control.Object().AddBehaviour<UIButton>();
}

Button& UIButton::Control() const {
  return Object().Require<Button>();
}

void UIButton::AddEventTrigger(std::function<void()> action, ActionRegister* actions) {
  RemoveEventTrigger();
  if (actions == nullptr) {
    actions = CommonLocator::Global().TryGet<ActionRegister>().get();
  }
  // A button belongs to one register at a time; left in the old one, it would still be locked and
  // freed by it.
  if (register_ && register_.Get() != actions) {
    register_->UnregisterUIAction(*this);
  }
  register_ = actions;
  if (actions) {
    actions->RegisterUIAction(*this);
  }
  // A refused tap is still reported and still plays its sound; only the action gives way to the
  // toast. Register and refusal are read at the time of the tap, so later changes to them count
  // without a new subscription.
  click = Control().Clicked.Subscribe([this, action = std::move(action)] {
    if (auto* actions = register_.Get(); actions && IsKeyed()) {
      actions->OnButtonAction(*this);
    }
    if (auto* click = Object().Get<Audio::SfxTrigger>()) {
      click->PerformTrigger();
    }
    if (!refusal.empty()) {
      if (const auto toasts = CommonLocator::Global().TryGet<ToastManager>()) {
        toasts->ShowToast(refusal, ToastType::Warning);
      }
      return;
    }
    if (action) {
      action();
    }
  });
}

void UIButton::SetWaiting(bool value) {
  if (waiting == value) {
    return;
  }
  waiting = value;
  Apply();
}

void UIButton::Refuse(std::string reason) {
  // An empty reason resets the state only if there was a refusal, so a button that is Disabled for
  // another reason stays so.
  const bool was = !refusal.empty();
  refusal = std::move(reason);
  if (!refusal.empty()) {
    SetState(UIButtonState::DisabledWithInteraction);
  } else if (was) {
    SetState(UIButtonState::Default);
  }
}

void UIButton::RemoveEventTrigger() {
  click.Reset();
}

void UIButton::SetState(UIButtonState state) {
  // A button set to act again no longer refuses.
  if (state != UIButtonState::DisabledWithInteraction) {
    refusal.clear();
  }
  desiredState = state;
  Apply();
}

void UIButton::SetColour(ButtonColour value) {
  colour = value;
  Apply();
}

void UIButton::Apply() {
  auto& control = Control();
  // SetInteractable raises the event that Awake listens to, and this flag marks the change as the
  // button's own. Without it, SetWaiting(true) on a Default button would be taken for outside code
  // and stored as Disabled, which would outlast the wait. The guard also clears the flag on the
  // early return below.
  applying = true;
  const ScopeGuard applied([this] { applying = false; });
  // The lock overrides the wished state without overwriting it, so unlocking brings back whatever
  // was set before or during the lock.
  const auto state = locked ? UIButtonState::Disabled : desiredState;
  control.SetInteractable(state != UIButtonState::Disabled && !waiting);
  control.Item().SetProperty("dimmed", state == UIButtonState::DisabledWithInteraction);
  control.Item().SetProperty("waiting", waiting);
  // `ButtonColour::Own` leaves the prefab's variant alone, bindings included; another colour keeps the variant it
  // replaces, which comes back with `Own`.
  if (colour == ButtonColour::Own) {
    if (ownVariant) {
      control.Item().SetProperty("variant", *ownVariant);
      ownVariant.reset();
    }
    return;
  }
  // Saved only on the first change away from Own. Going from Orange to Blue must not store
  // "collect" as the prefab's variant.
  if (!ownVariant) {
    ownVariant = control.Item().Text("variant");
  }
  control.Item().SetProperty("variant", std::string(colour == ButtonColour::Orange ? "collect" : "premium"));
}

void UIButton::SetLabel(std::string text) {
  if (label) {
    label->SetText(std::move(text));
  } else {
    Control().Item().SetProperty("text", std::move(text));
  }
}

std::string UIButton::LabelText() const {
  return label ? label->Text() : Control().Item().Text("text");
}

bool UIButton::IsKeyed() const {
  // A key of only spaces, tabs or line ends counts as blank, so such a button's presses are not
  // reported.
  return key.find_first_not_of(" \t\r\n") != std::string::npos;
}

void UIButton::DisableAction() {
  locked = true;
  Apply();
  if (auto* listener = activationListener.Get()) {
    listener->OnElementDisabled();
  }
}

void UIButton::EnableAction(bool useActionListener) {
  if (auto* listener = activationListener.Get(); listener && useActionListener) {
    listener->OnElementEnabled();
  }
  locked = false;
  Apply();
}

void UIButton::Awake() {
  if (auto* control = Object().Get<Button>()) {
    interactableWatch = control->InteractableChanged.Subscribe([this](bool interactable) {
      if (!applying) {
        FollowInteractable(interactable);
      }
    });
  }
}

void UIButton::FollowInteractable(bool interactable) {
  if (interactable && desiredState == UIButtonState::Disabled) {
    SetState(UIButtonState::Default);
  } else if (!interactable && desiredState == UIButtonState::Default) {
    // SetState runs Apply again, so a lock or a wait still in force keeps its hold on the control
    // whatever the new state is.
    SetState(UIButtonState::Disabled);
  }
}

void UIButton::OnDestroy() {
  if (auto* actions = register_.Get()) {
    actions->UnregisterUIAction(*this);
  }
}

Task<> UIIconStrokeAmountButton::SetupButton(std::string text, std::string iconKey, int amount) {
  amountText->SetText(std::to_string(amount));
  co_await SetupIconStrokeButton(std::move(text), std::move(iconKey));
}

// With two strings the first is the icon and the second the amount, and the caption stays as it
// was; the overload with a numeric amount takes the caption first.
Task<> UIIconStrokeAmountButton::SetupButton(std::string iconKey, std::string amount) {
  amountText->SetText(std::move(amount));
  co_await SetupIconStrokeButton(std::move(iconKey));
}

Task<> UIIconButton::SetImage(std::string key) {
  co_await addressableImage->SetImage(std::move(key));
}

Task<> UIIconStrokeButton::SetupIconStrokeButton(std::string text, std::string iconKey) {
  SetLabel(std::move(text));
  co_await SetupIconStrokeButton(std::move(iconKey));
}

Task<> UIIconStrokeButton::SetupIconStrokeButton(std::string iconKey) {
  // Hide switches the group off, so each setup has to switch it on again.
  iconStrokeGroup->Object().SetActive(true);
  co_await iconStrokeGroup->LoadIconStrokeImage(std::move(iconKey));
}

Task<> UIIconStrokeButton::SetupIconButton(std::string text, std::string iconKey) {
  SetLabel(std::move(text));
  iconStrokeGroup->Object().SetActive(true);
  co_await iconStrokeGroup->LoadIconImage(std::move(iconKey));
}

void UIIconStrokeButton::Hide() {
  iconStrokeGroup->Object().SetActive(false);
  iconStrokeGroup->Clear();
}

void ActionRegister::OnButtonAction(IUIAction& action) {
  // Works on a copy because a listener may subscribe another one, which could reallocate the
  // vector during the loop. The newcomer hears from the next press on.
  const auto snapshot = listeners;
  for (const auto& [subscriber, listener] : snapshot) {
    listener(action);
  }
}

// The subscriber serves only as an identity to compare. Entries are not removed again, so whatever
// a listener captures must stay valid as long as the register can report presses.
void ActionRegister::OnButtonSubscribe(const void* subscriber, std::function<void(IUIAction&)> listener) {
  const auto known =
      std::any_of(listeners.begin(), listeners.end(), [&](const auto& entry) { return entry.first == subscriber; });
  if (!known) {
    listeners.emplace_back(subscriber, std::move(listener));
  }
}

void ActionRegister::RegisterUIAction(IUIAction& action) {
  // A repeated registration keeps the control's old place in the list, which Find depends on, but
  // still applies the current lock below.
  if (!IsRegistered(action)) {
    buttons.emplace_back(action);
  }
  if (isOnboardingLockedControls) {
    Lock(action, false);
  } else {
    // A control taken out during a lock (a pin that hid while a step ran) missed the lift; back in, it is let go.
    action.EnableAction(false);
  }
}

bool ActionRegister::IsRegistered(const IUIAction& action) const {
  return std::any_of(buttons.begin(), buttons.end(),
                     [&](const Ref<IUIAction>& entry) { return entry.Get() == &action; });
}

IUIAction* ActionRegister::Find(std::string_view key) const {
  // Searched from the newest back: when two controls share a key, the later one wins while it is
  // active, and the earlier one is found once the later is hidden.
  for (auto held = buttons.rbegin(); held != buttons.rend(); ++held) {
    IUIAction* button = held->Get();
    if (button != nullptr && button->Key() == key && button->Object().ActiveInHierarchy()) {
      return button;
    }
  }
  return nullptr;
}

void ActionRegister::UnregisterUIAction(IUIAction& action) {
  // Also sweeps out entries whose control no longer exists.
  std::erase_if(buttons, [&](const Ref<IUIAction>& entry) { return !entry || entry.Get() == &action; });
}

void ActionRegister::Lock(IUIAction& button, bool useActionListener) const {
  // A control with a blank key is locked like any other unlisted one. The listener flag matters
  // only when the control is let through.
  if (std::find(enabledOnboardingKeys.begin(), enabledOnboardingKeys.end(), button.Key()) !=
      enabledOnboardingKeys.end()) {
    button.EnableAction(useActionListener);
  } else {
    button.DisableAction();
  }
}

void ActionRegister::DisableButtons(std::vector<std::string> keys) {
  // The keys must be in place before the loop, since Lock reads them. A second call replaces the
  // list: after "a" and then "b", the control "a" is locked and "b" is freed.
  enabledOnboardingKeys = std::move(keys);
  isOnboardingLockedControls = true;
  std::erase_if(buttons, [](const Ref<IUIAction>& entry) { return !entry; });
  // The loop runs over a copy, because a failing control is taken out of the list, and a listener
  // may register or unregister controls. One failure is reported and the rest are still locked.
  for (const auto& button : std::vector(buttons)) {
    try {
      Lock(*button, true);
    } catch (const std::exception& failure) {
      ReportWarning(std::string("A control could not be locked: ") + failure.what());
      UnregisterUIAction(*button);
    }
  }
}

void ActionRegister::EnableButtons() {
  std::erase_if(buttons, [](const Ref<IUIAction>& entry) { return !entry; });
  for (const auto& button : std::vector(buttons)) {
    try {
      button->EnableAction(false);
    } catch (const std::exception& failure) {
      ReportWarning(std::string("A control could not be unlocked: ") + failure.what());
      UnregisterUIAction(*button);
    }
  }
  enabledOnboardingKeys.clear();
  isOnboardingLockedControls = false;
}

bool ActionRegister::IsButtonEnabled(const std::string& key) const {
  // Judges the key alone, so it answers for controls that are not registered too; with no lock in
  // force the answer is true for every key.
  return !isOnboardingLockedControls ||
         std::find(enabledOnboardingKeys.begin(), enabledOnboardingKeys.end(), key) != enabledOnboardingKeys.end();
}

void PressCloseButton(UIButton* close) {
  if (close) {
    close->Click();
  }
}

}  // namespace Tavrin::Lumex
