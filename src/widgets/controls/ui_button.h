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
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

enum class UIButtonState : std::int32_t { Default = 0, Disabled = 1, DisabledWithInteraction = 2 };

// The colour variants a button can take besides its own.
enum class ButtonColour : std::int32_t { Own = 0, Orange = 3, Blue = 4 };

class ActionRegister;

// Sits next to a button and hears when the onboarding's lock lets it go or takes it, so that the tutorial can lift
// the one button it points at above its overlay and drop it again.
class AUIButtonActivationListener : public Behaviour {
 public:
  virtual void OnElementEnabled() = 0;
  virtual void OnElementDisabled() = 0;
};

// A control that the action register knows by its key, and that the onboarding's lock switches on and off: a button,
// a tappable model on the map, the map's own drag and zoom.
class IUIAction : public Behaviour {
 public:
  // Blank for a control the onboarding does not name.
  virtual const std::string& Key() const = 0;
  // An unlock tells the control's activation listener, where it has one, when the register asks it to.
  virtual void EnableAction(bool useActionListener) = 0;
  virtual void DisableAction() = 0;
};

class UIButton : public IUIAction {
 public:
  // The caption's own label, for buttons whose caption is a label of its own; the button's caption otherwise.
  Ref<Label> label;
  Ref<AUIButtonActivationListener> activationListener;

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

  // The onboarding's lock. The listener hears of every lock, and of an unlock when the register asks it to.
  void DisableAction() override;
  void EnableAction(bool useActionListener) override;
  bool IsLocked() const { return locked; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Apply();
  // Code that sets the control's flag itself gets the look that goes with it: a usable button that is made to take no
  // input looks disabled, and a disabled one made to take input looks usable. DisabledWithInteraction stays.
  void FollowInteractable(bool interactable);

  std::string key;
  std::string refusal;
  UIButtonState desiredState = UIButtonState::Default;
  ButtonColour colour = ButtonColour::Own;
  // The prefab's colour variant while another colour stands in for it.
  std::optional<std::string> ownVariant;
  bool locked = false;
  bool waiting = false;
  bool applying = false;
  Subscription click;
  Subscription interactableWatch;
  Ref<ActionRegister> register_;
};
BOOST_DESCRIBE_STRUCT(UIButton, (), (label, activationListener))

// The back key's press of a screen's close button, where the screen has one: a tap, which a button that is hidden or
// takes no input ignores.
void PressCloseButton(UIButton* close);

// A button with a picture loaded by key.
class UIIconButton : public UIButton {
 public:
  Ref<UIAddressableImage> addressableImage;

  Task<> SetImage(std::string key);
  void Clear() { addressableImage->Clear(); }
};
BOOST_DESCRIBE_STRUCT(UIIconButton, (UIButton), (addressableImage))

// A button with an icon, outlined or plain, beside its caption.
class UIIconStrokeButton : public UIButton {
 public:
  Ref<UIIconStrokeGroup> iconStrokeGroup;

  Task<> SetupIconStrokeButton(std::string text, std::string iconKey);
  Task<> SetupIconStrokeButton(std::string iconKey);
  // The icon without its outline.
  Task<> SetupIconButton(std::string text, std::string iconKey);
  void Hide();
  void Clear() { iconStrokeGroup->Clear(); }
};
BOOST_DESCRIBE_STRUCT(UIIconStrokeButton, (UIButton), (iconStrokeGroup))

// A button with a currency's icon and an amount, as prices show.
class UIIconStrokeAmountButton : public UIIconStrokeButton {
 public:
  Ref<Label> amountText;

  Task<> SetupButton(std::string text, std::string iconKey, int amount);
  Task<> SetupButton(std::string iconKey, std::string amount);
};
BOOST_DESCRIBE_STRUCT(UIIconStrokeAmountButton, (UIIconStrokeButton), (amountText))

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
  void Lock(IUIAction& action, bool useActionListener) const;

  std::vector<std::pair<const void*, std::function<void(IUIAction&)>>> listeners;
  std::vector<Ref<IUIAction>> buttons;
  std::vector<std::string> enabledOnboardingKeys;
  bool isOnboardingLockedControls = false;
};

}  // namespace Tavrin::Lumex
