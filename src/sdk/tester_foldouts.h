// The tester overlay's sections. A module of the library adds a section by implementing `ITesterGUIFoldout` and
// listing its class in `TesterFoldoutTypes` (tester_foldouts.cpp). The overlay creates the types that its
// configuration lets it show, sorted by class name, and hands each a fresh `IElementFactory` to fill on every show.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Ombrel {

// Something a factory made: a label, a button, a value row or a foldout. The overlay backs it with its widgets.
class TesterElement {
 public:
  virtual ~TesterElement() = default;

  // A button, toggle or field that takes no input greys.
  virtual void SetEnabled(bool enabled) = 0;
  // A label's or a button's text, a toggle's caption, a foldout's title.
  virtual void SetText(const std::string& text) = 0;
  // A foldout's open state; nothing for any other element.
  virtual void SetExpanded(bool expanded) = 0;
  // Moves a slider (within its range) or switches a toggle (on above 0.5) without telling its listener.
  virtual void SetValue(float value) = 0;
};
using TesterElementPtr = std::shared_ptr<TesterElement>;

// A bar that fills to a fraction, from the left or from the right, green or in the warning's yellow, dimmed when
// inactive. The overlay draws it; the values are kept here, so that every factory's bar behaves alike.
class IProgressBar {
 public:
  virtual ~IProgressBar() = default;

  virtual TesterElementPtr GetVisualElement() = 0;

  // An empty caption hides it.
  const std::string& Text() const { return text; }
  void SetText(std::string caption);
  bool RightToLeft() const { return rightToLeft; }
  void SetRightToLeft(bool value);
  bool IsWarning() const { return warning; }
  void SetIsWarning(bool value);
  // The fraction times 100, to the nearest whole number, halves to the even neighbour.
  int Percent() const;
  void SetPercent(int percent) { SetNormalizedValue(static_cast<float>(percent) / 100); }
  float NormalizedValue() const { return normalizedValue; }
  // Kept within 0 to 1.
  void SetNormalizedValue(float value);
  bool IsActive() const { return active; }
  void SetIsActive(bool value);

  // The fill's width in percent of the track, and whether it stands at the right edge.
  float FillPercent() const { return rightToLeft ? 100 - normalizedValue * 100 : normalizedValue * 100; }

 protected:
  // Draws what changed.
  virtual void Redraw() = 0;

 private:
  std::string text;
  bool rightToLeft = false;
  bool warning = false;
  float normalizedValue = 0;
  bool active = true;
};

// The overlay's element builder. A factory adds into one element, its `Content`.
class IElementFactory {
 public:
  virtual ~IElementFactory() = default;

  virtual TesterElementPtr Content() const = 0;
  // Appends the element to `Content`.
  virtual void Add(TesterElementPtr element) = 0;
  // Appends a line with the message to the section, and writes "[section] message" to the log.
  virtual void LogResult(const std::string& message) = 0;

  // A closed, titled sub-foldout and a factory that adds into it; the sub-foldout is not added anywhere.
  virtual std::shared_ptr<IElementFactory> GetSubFactory(const std::string& name) = 0;
  // A factory that adds into the given element.
  virtual std::shared_ptr<IElementFactory> GetFactory(TesterElementPtr element) = 0;

  virtual TesterElementPtr GetLabel(const std::string& text) = 0;
  virtual TesterElementPtr GetButton(const std::string& text, std::function<void()> pressed) = 0;
  // A captioned switch that starts at `value` and tells each change the tester makes.
  virtual TesterElementPtr GetToggle(const std::string& text, bool value, std::function<void(bool)> changed) = 0;
  // A captioned slider over the range that shows its value and tells each change the tester makes.
  virtual TesterElementPtr GetSlider(const std::string& text, float minimum, float maximum, float value,
                                     std::function<void(float)> changed) = 0;
  // A closed foldout with the title.
  virtual TesterElementPtr GetSubFoldout(const std::string& name) = 0;
  // A bar captioned with the name, empty and active.
  virtual std::shared_ptr<IProgressBar> GetProgressBar(const std::string& name) = 0;
  // The label over the value, with a "Copy" button when copyable; "no value" and no button when there is none.
  virtual TesterElementPtr GetValueLabel(const std::string& label, const std::optional<std::string>& value,
                                         bool copyable) = 0;

  TesterElementPtr GetCopiableValue(const std::string& label, const std::optional<std::string>& value) {
    return GetValueLabel(label, value, true);
  }
};

// Each creates its element through the factory, appends it to the factory's `Content` and returns it.
TesterElementPtr AddLabel(IElementFactory& factory, const std::string& text);
TesterElementPtr AddButton(IElementFactory& factory, const std::string& text, std::function<void()> pressed);
TesterElementPtr AddToggle(IElementFactory& factory, const std::string& text, bool value,
                           std::function<void(bool)> changed);
TesterElementPtr AddSlider(IElementFactory& factory, const std::string& text, float minimum, float maximum, float value,
                           std::function<void(float)> changed);
TesterElementPtr AddSubFoldout(IElementFactory& factory, const std::string& name);
std::shared_ptr<IProgressBar> AddProgressBar(IElementFactory& factory, const std::string& name);
TesterElementPtr AddCopiableValue(IElementFactory& factory, const std::string& label,
                                  const std::optional<std::string>& value);

// One section of the overlay.
class ITesterGUIFoldout {
 public:
  virtual ~ITesterGUIFoldout() = default;

  // The section's title; the overlay remembers the open section by it.
  virtual std::string Name() const = 0;
  // Called on every show, with a new, empty factory each time.
  virtual void FillContent(IElementFactory& factory) = 0;
};

struct TesterFoldoutType {
  // Without namespace: the overlay's configuration ("foldoutStatus", "foldoutName") switches a type by this name.
  std::string_view ClassName;
  // Whether the type shows when the configuration does not name it.
  bool EnabledByDefault = true;
  std::unique_ptr<ITesterGUIFoldout> (*Create)() = nullptr;
};

template <typename Foldout>
constexpr TesterFoldoutType DeclareFoldout(std::string_view className, bool enabledByDefault = true) {
  return {.ClassName = className,
          .EnabledByDefault = enabledByDefault,
          .Create = []() -> std::unique_ptr<ITesterGUIFoldout> { return std::make_unique<Foldout>(); }};
}

// Every section of the program, in order of class name.
const std::vector<TesterFoldoutType>& TesterFoldoutTypes();

}  // namespace Ombrel
