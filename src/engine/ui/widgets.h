// The interface controls that game code drives: labels, images, buttons, toggles, sliders, drop-downs, text fields,
// scroll views, groups, particles and touch areas. Each is a behaviour on the object of a control in a prefab, put
// there by the prefab for the control's kind; QML says how it looks, these say what it holds and tell what the player
// did.
//
// A value set by code tells its listeners as the player's changes do, unless asked not to.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/async/event.h"
#include "engine/scene/behaviour.h"
#include "engine/ui/interface_node.h"
#include "engine/ui/sprite.h"

namespace Tavrin {

enum class Notify { Yes, No };

class Widget : public Behaviour {
 public:
  // Raised when code changes whether the control takes input, so that a look that follows it can follow.
  Event<bool> InteractableChanged;

  // Throws when the object is no interface item.
  InterfaceNode& Item() const;

  glm::vec2 Size() const { return Item().Size(); }
  void SetSize(glm::vec2 size) { Item().SetSize(size); }
  float Opacity() const;
  void SetOpacity(float opacity);
  // Whether the control and those inside it take input.
  bool Interactable() const;
  void SetInteractable(bool interactable);
  void ForceLayout() { Item().ForceLayout(); }

 protected:
  // Writes a control's new value to the item's property and, when asked, tells its listeners; a value that the
  // control holds already changes nothing.
  template <typename Value>
  void Change(std::string_view property, Value value, Value current, Notify notify, Event<Value>& changed) {
    if (value == current) {
      return;
    }
    if constexpr (std::is_same_v<Value, bool>) {
      Item().SetProperty(property, value);
    } else {
      Item().SetProperty(property, static_cast<double>(value));
    }
    if (notify == Notify::Yes) {
      changed.Raise(value);
    }
  }
};

class Label : public Widget {
 public:
  // The text as it was set, tags and all.
  const std::string& Text() const { return text; }
  void SetText(std::string value);
  Colour TextColour() const;
  void SetTextColour(Colour colour);
  float FontSize() const;
  void SetFontSize(float pixels);

 private:
  std::string text;
};

class Image : public Widget {
 public:
  // Shows the image of the key. An unknown key is reported, naming it, and leaves the image empty; so is a file that
  // cannot be read, once that shows.
  bool SetImage(std::string_view key);
  void Clear();
  const std::string& Key() const { return key; }
  void SetTint(Colour colour);
  Colour Tint() const;
  // How much of the image shows, 0 to 1, for bars and timers.
  void SetFill(float amount);
  float Fill() const;
  void SetGrey(bool grey);

  // The sprite shown. Our pictures are files of their own, so it is always its whole texture.
  Sprite CurrentSprite() const { return {.Key = key}; }
  // Draws the image only where the picture of that key is opaque, that picture stretched over the image; an empty
  // key draws it whole again. An unknown key is reported and leaves the image unmasked.
  bool SetMask(std::string_view maskKey);
  const std::string& MaskKey() const { return mask; }
  // A vector of the material that draws the image, such as where its sprite lies in its texture.
  void SetMaterialVector(std::string_view name, glm::vec4 value);
  glm::vec4 MaterialVector(std::string_view name) const;

 protected:
  void Awake() override;

 private:
  std::string key;
  std::string file;
  std::string mask;
};

class Button : public Widget {
 public:
  Event<> Clicked;

  // The caption, without its tags; empty for a button that has none.
  std::string Text() const;
  void SetText(const std::string& text);

  // Acts as a press by the player would, when the button takes input.
  void Click();

 protected:
  void Awake() override;

 private:
  std::optional<std::string> caption;
};

class Toggle : public Widget {
 public:
  Event<bool> Changed;

  bool IsOn() const;
  void SetIsOn(bool on, Notify notify = Notify::Yes);

 protected:
  void Awake() override;
};

class Slider : public Widget {
 public:
  Event<float> Changed;

  float Value() const;
  void SetValue(float value, Notify notify = Notify::Yes);
  float Minimum() const;
  float Maximum() const;

 protected:
  void Awake() override;
};

class Dropdown : public Widget {
 public:
  Event<int> Changed;

  std::vector<std::string> Options() const;
  void SetOptions(std::vector<std::string> options);
  int Index() const;
  void SetIndex(int index, Notify notify = Notify::Yes);
  // Whether its list of options is shown.
  bool IsOpen() const;
  void Close();

 protected:
  void Awake() override;
};

class TextField : public Widget {
 public:
  Event<std::string> Changed;
  Event<std::string> Submitted;

  std::string Text() const;
  void SetText(std::string text, Notify notify = Notify::Yes);

 protected:
  void Awake() override;
};

class ScrollView : public Widget {
 public:
  // Where the content stands, 0 to 1 on each axis: x from the left, y from the bottom as the game's axes go.
  glm::vec2 NormalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 position);
  // Canvas units a second, y up.
  glm::vec2 Velocity() const;
  // Sets the content moving at that velocity, in the measure Velocity gives, as a flick does.
  void SetVelocity(glm::vec2 velocity);
  void StopMovement();
  // How far the content stands from its resting place, in canvas units: x grows as it is dragged to the right, y as
  // it is dragged up. Setting it moves the content at once, wherever its bounds are.
  glm::vec2 ContentPosition() const;
  void SetContentPosition(glm::vec2 position);
  glm::vec2 ContentSize() const;
};

// A group fades the controls inside it as one, and can keep them from taking input or make them swallow it.
class Group : public Widget {
 public:
  float Alpha() const { return Opacity(); }
  void SetAlpha(float alpha) { SetOpacity(alpha); }
  bool BlocksInput() const;
  void SetBlocksInput(bool blocks);
};

class Particles : public Widget {
 public:
  void Play();
  void Stop();
  void Emit(int count);
  bool IsPlaying() const;
};

// Presses and drags on an area of the interface, at canvas points (y up), for views that the player turns by hand.
class TouchArea : public Widget {
 public:
  Event<glm::vec2> PointerDown;
  Event<glm::vec2> PointerDragged;
  Event<glm::vec2> PointerUp;

 protected:
  void Awake() override;

 private:
  glm::vec2 Pointer() const;
};

// Watches presses on the area it covers without taking them, so that what lies under it still gets every press.
class PressWatch : public Widget {
 public:
  // The last pointer on it has lifted.
  Event<> Released;

  // Whether a pointer is down on it.
  bool IsHeld() const;
  // Whether a mouse pointer is over it; a touch is over it only while it is down.
  bool IsHovered() const;
  // How long what lies under it stays still after a pointer lifts from it, so that a touch's second tap lands where
  // its first one did.
  static constexpr double HoldAfterRelease = 1.5;

  // Whether what lies under it must stay where the player sees it: a pointer is down on it or a mouse is over it, or
  // a pointer lifted from it less than `HoldAfterRelease` ago.
  bool HoldsStill() const;

 protected:
  void Awake() override;

 private:
  // The loop's real time of the last lift; none yet.
  std::optional<double> releasedAt;
};

// The widget for a control's kind, in the order they are tried; null for a kind that needs none.
std::unique_ptr<Widget> MakeWidget(std::string_view kind);

}  // namespace Tavrin
