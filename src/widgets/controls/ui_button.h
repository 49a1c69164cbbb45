// The game's one button: a caption, a state that decides how it looks and whether it takes input, an onboarding key,
// and exactly one click action, which reports the press to the action register when the button is keyed and then runs.
// It rides on the interface's button control of the same object.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <boost/describe.hpp>

#include "base/async/event.h"
#include "base/types/ref.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/widgets.h"
#include "widgets/controls/images.h"

namespace Tavrin::Lumex {

enum class UIButtonState : std::int32_t { Default = 0, Disabled = 1, DisabledWithInteraction = 2 };

// The colour variants a button can take besides its own.
enum class ButtonColour : std::int32_t { Own = 0, Orange = 3, Blue = 4 };

class ActionRegister;

// A control that the action register knows by its key, and that the onboarding's lock switches on and off: a button,
// a tappable model on the map, the map's own drag and zoom.
class IUIAction : public Behaviour {
 public:
  // Blank for a control the onboarding does not name.
  virtual const std::string& Key() const = 0;
  virtual void EnableAction() = 0;
  virtual void DisableAction() = 0;
};

class UIButton : public IUIAction {
 public:
  // The caption's own label, for buttons whose caption is a label of its own; the button's caption otherwise.
  Ref<Label> label;

  // The UIButton of a button control, added when the control has none yet.
  static UIButton& Of(Button& control);

  Button& Control() const;

  // Replaces the click action. The register (the locator's when none is given) learns of the button and of each press
  // of a keyed one.
  void AddEventTrigger(std::function<void()> action, ActionRegister* actions = nullptr);
  void RemoveEventTrigger();
  // Acts as a tap by the player, when the button takes input.
  void Click() { Control().Click(); }

  // Disabled takes no input; DisabledWithInteraction looks disabled and still takes it.
  void SetState(UIButtonState state);
  // Looks refused (DisabledWithInteraction) and, when tapped, says why in a toast instead of acting. An empty reason
  // takes the refusal back: the button looks usable and acts again.
  void Refuse(std::string reason);
  bool IsRefused() const { return !refusal.empty(); }
  // Held down from the press until its answer comes: the button shows at once that it was taken, and a second press
  // is not a second request.
  void SetWaiting(bool value);
  bool IsWaiting() const { return waiting; }
  const std::string& Refusal() const { return refusal; }
  UIButtonState State() const { return desiredState; }
  void SetColour(ButtonColour colour);

  void SetLabel(std::string text);
  std::string LabelText() const;
  void SetOnboardingKey(std::string value) { key = std::move(value); }
  const std::string& Key() const override { return key; }
  bool IsKeyed() const;

  // The onboarding's lock.
  void DisableAction() override;
  void EnableAction() override;
  bool IsLocked() const { return locked; }

 protected:
  void OnDestroy() override;

 private:
  void Apply();

  std::string key;
  std::string refusal;
  UIButtonState desiredState = UIButtonState::Default;
  ButtonColour colour = ButtonColour::Own;
  // The prefab's colour variant while another colour stands in for it.
  std::optional<std::string> ownVariant;
  bool locked = false;
  bool waiting = false;
  Subscription click;
  Ref<ActionRegister> register_;
};
BOOST_DESCRIBE_STRUCT(UIButton, (), (label))

// A button with a currency's icon and an amount, as prices show.
class UIIconStrokeAmountButton : public UIButton {
 public:
  Ref<UIIconStrokeGroup> iconStrokeGroup;
  Ref<Label> amountText;

  Task<> SetupButton(std::string text, std::string iconKey, int amount);
  Task<> SetupButton(std::string iconKey, std::string amount);
  Task<> SetupIconStrokeButton(std::string text, std::string iconKey);
  Task<> SetupIconStrokeButton(std::string iconKey);
  void Clear() { iconStrokeGroup->Clear(); }
};
BOOST_DESCRIBE_STRUCT(UIIconStrokeAmountButton, (UIButton), (iconStrokeGroup, amountText))

// The press listeners and the onboarding's lock over every registered control: while locked, only the controls whose
// keys it lists take input.
class ActionRegister final : public Lifetime {
 public:
  void OnButtonAction(IUIAction& action);
  // One listener per subscriber; a second subscription of the same subscriber is ignored.
  void OnButtonSubscribe(const void* subscriber, std::function<void(IUIAction&)> listener);
  // A control registered twice is held once. While the onboarding locks the controls, it is locked or let through
  // by its key at once.
  void RegisterUIAction(IUIAction& action);
  void UnregisterUIAction(IUIAction& action);
  void DisableButtons(std::vector<std::string> keys);
  void EnableButtons();
  bool IsButtonEnabled(const std::string& key) const;
  // The last registered control of that key that is drawn, or null.
  IUIAction* Find(std::string_view key) const;
  bool IsRegistered(const IUIAction& action) const;
  void Clear() { buttons.clear(); }

 private:
  void Lock(IUIAction& action) const;

  std::vector<std::pair<const void*, std::function<void(IUIAction&)>>> listeners;
  std::vector<Ref<IUIAction>> buttons;
  std::vector<std::string> enabledOnboardingKeys;
  bool isOnboardingLockedControls = false;
};

}  // namespace Tavrin::Lumex
