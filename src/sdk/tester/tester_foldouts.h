// The tester overlay's sections. A module of the library adds a section by listing it in `TesterFoldoutTypes`
// (tester_foldouts.cpp): a class implementing `ITesterGUIFoldout` where the section keeps something between shows, and
// otherwise its title and the function that fills it. The overlay creates the types that its
// configuration lets it show, sorted by class name, and hands each a fresh `IElementFactory` to fill on every show.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/async/event.h"

namespace Ombrel {

// Something a factory made: a label, a button, a value row or a foldout. The overlay backs it with its widgets.
class TesterElement {
 public:
  virtual ~TesterElement() = default;

  // A button, toggle or field that takes no input greys.
  virtual void SetEnabled(bool enabled) = 0;
  // A label's or a button's text, a toggle's caption, a foldout's title.
  virtual std::string GetText() const = 0;
  virtual void SetText(const std::string& text) = 0;
  // Whether it is a foldout, and its open state; setting the state does nothing for any other element.
  virtual bool IsFoldout() const = 0;
  virtual bool IsExpanded() const = 0;
  virtual void SetExpanded(bool expanded) = 0;
  // Moves a slider (within its range) or switches a toggle (on above 0.5) without telling its listener.
  virtual void SetValue(float value) = 0;
  virtual void SetOpacity(float opacity) = 0;
  // A hidden element takes no room.
  virtual void SetVisible(bool visible) = 0;
  // Takes the element, with what it holds, out of the element that holds it.
  virtual void Remove() = 0;
  // Moves it before the other elements of the one that holds it.
  virtual void MoveFirst() = 0;
  // Removes everything added into it.
  virtual void Clear() = 0;
  // A foldout's title row takes a small control beside the title; any other element appends it.
  virtual void AddToHeader(std::shared_ptr<TesterElement> control) = 0;

  // Told of every change of a foldout's open state, the tester's or the code's.
  std::function<void(bool)> ExpandedChanged;
  // What works for the element while it shows, such as a periodic call, dropped with it.
  std::vector<std::shared_ptr<void>> Kept;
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

// A yes/no marker with a caption, lit while its value is true.
class IBoolStatusDisplay {
 public:
  virtual ~IBoolStatusDisplay() = default;

  virtual TesterElementPtr GetVisualElement() = 0;
  bool Value() const { return value; }
  void SetValue(bool lit) {
    value = lit;
    Redraw();
  }

 protected:
  virtual void Redraw() = 0;

 private:
  bool value = false;
};

// A bar or a marker drawn on one element that a factory made, which is what it shows as: `Display` is the kind of
// display, `Element` the factory's element.
template <typename Display, typename Element>
class DisplayOnElement : public Display {
 public:
  explicit DisplayOnElement(std::shared_ptr<Element> element) : element(std::move(element)) {}
  TesterElementPtr GetVisualElement() override { return element; }

 protected:
  std::shared_ptr<Element> element;
};

class ILogFoldout;

// The overlay's element builder. A factory adds into one element, its `Content`, and may make further factories: on
// a sub-foldout, on any element, or on a row.
class IElementFactory : public std::enable_shared_from_this<IElementFactory> {
 public:
  IElementFactory() = default;
  IElementFactory(IElementFactory&&) = default;
  virtual ~IElementFactory() = default;

  virtual TesterElementPtr Content() const = 0;
  // The factory that made this one; none for a section's own.
  virtual IElementFactory* Parent() const = 0;
  // Appends the element to `Content`.
  virtual void Add(TesterElementPtr element) = 0;
  // Appends a line with the message to the section, and writes "[section] message" to the log.
  virtual void LogResult(const std::string& message) = 0;

  // A closed, titled sub-foldout and a factory that adds into it; the sub-foldout is not added anywhere.
  virtual std::shared_ptr<IElementFactory> GetSubFactory(const std::string& name) = 0;
  // A factory that adds into the given element.
  virtual std::shared_ptr<IElementFactory> GetFactory(TesterElementPtr element) = 0;
  // A factory over a new row, laid out left to right, that starts with its caption; an empty caption hides it.
  virtual std::shared_ptr<IElementFactory> GetRow(const std::string& name) = 0;

  virtual TesterElementPtr GetLabel(const std::string& text) = 0;
  virtual TesterElementPtr GetButton(const std::string& text, std::function<void()> pressed) = 0;
  // A captioned switch that starts at `value` and tells each change the tester makes.
  virtual TesterElementPtr GetToggle(const std::string& text, bool value, std::function<void(bool)> changed) = 0;
  // A captioned slider over the range that shows its value and tells each change the tester makes.
  virtual TesterElementPtr GetSlider(const std::string& text, float minimum, float maximum, float value,
                                     std::function<void(float)> changed) = 0;
  // A captioned field of text that tells each change with the new text and the one before.
  virtual TesterElementPtr GetTextField(const std::string& text, const std::string& value,
                                        std::function<void(const std::string&, const std::string&)> changed) = 0;
  // A captioned choice of texts, the first chosen, that tells each choice the tester makes.
  virtual TesterElementPtr GetDropdownField(const std::string& text, std::function<void(const std::string&)> changed,
                                            std::vector<std::string> choices) = 0;
  // A closed foldout with the title.
  virtual TesterElementPtr GetSubFoldout(const std::string& name) = 0;
  // A bar captioned with the name, empty and active.
  virtual std::shared_ptr<IProgressBar> GetProgressBar(const std::string& name) = 0;
  virtual std::shared_ptr<IBoolStatusDisplay> GetBoolStatus(const std::string& name, bool value) = 0;
  // The label over the value, with a "Copy" button when copyable; "no value" and no button when there is none.
  virtual TesterElementPtr GetValueLabel(const std::string& label, const std::optional<std::string>& value,
                                         bool copyable) = 0;
  // An empty box with rounded corners, for a group of elements.
  virtual TesterElementPtr GetRoundedBox() = 0;

  TesterElementPtr GetCopiableValue(const std::string& label, const std::optional<std::string>& value) {
    return GetValueLabel(label, value, true);
  }

  // The title of `Content` when it is a foldout, a button's text, a toggle's caption; empty otherwise.
  std::string Text() const { return Content()->GetText(); }
  void SetText(const std::string& text) { Content()->SetText(text); }
  // The open state of `Content` when it is a foldout; false otherwise, and setting it does nothing.
  bool IsExpanded() const { return Content()->IsFoldout() && Content()->IsExpanded(); }
  void SetExpanded(bool expanded) { Content()->SetExpanded(expanded); }
  // `Content` and the contents of every factory above this one are open foldouts.
  bool IsBranchExpanded() const;
  // `Content` when it is a foldout.
  TesterElementPtr Foldout() const { return Content()->IsFoldout() ? Content() : nullptr; }
  void Clear() { Content()->Clear(); }

  // A switch kept in the preferences under `prefKey`: it starts from the stored value, or `value` when none is
  // stored, and each change is told first and stored then.
  TesterElementPtr GetToggle(const std::string& text, const std::string& prefKey, std::function<void(bool)> changed,
                             bool value);
  // A slider over 0 to 1 kept in the preferences under `prefKey`; each change is stored first and told then.
  TesterElementPtr GetSlider(const std::string& text, const std::string& prefKey, float value,
                             std::function<void(float)> changed);
  // A closed sub-foldout holding "Cancel", which closes it, and "Confirm", which runs the action and leaves it open.
  TesterElementPtr GetConfirmation(const std::string& name, std::function<void()> confirmed);
  // A row captioned "name : True" or "name : False" with an "On" and an "Off" button; the button of the state shown
  // is opaque and the other dimmed. `value` sets the look once without running either action.
  TesterElementPtr GetOnOffToggle(const std::string& name, bool value, std::function<void()> on,
                                  std::function<void()> off);
  // A closed log of the newest lines, titled with the name and the number logged.
  std::shared_ptr<ILogFoldout> GetLogFoldout(const std::string& name);

  // Raised when the overlay hides and what this factory made is gone.
  Tavrin::Event<> Destroyed;
};

// Each creates its element through the factory, appends it to the factory's `Content` and returns it.
TesterElementPtr AddLabel(IElementFactory& factory, const std::string& text);
TesterElementPtr AddButton(IElementFactory& factory, const std::string& text, std::function<void()> pressed);
TesterElementPtr AddToggle(IElementFactory& factory, const std::string& text, bool value,
                           std::function<void(bool)> changed);
// A toggle captioned with the name and kept in the preferences as the BoolParam of that name: it starts from the stored
// value, or `defaultValue` when none is stored, and stores every change.
TesterElementPtr PrefsToggle(IElementFactory& factory, const std::string& name, bool defaultValue);
TesterElementPtr AddSlider(IElementFactory& factory, const std::string& text, float minimum, float maximum, float value,
                           std::function<void(float)> changed);
TesterElementPtr AddTextField(IElementFactory& factory, const std::string& text, const std::string& value = {},
                              std::function<void(const std::string&, const std::string&)> changed = nullptr);
TesterElementPtr AddDropdownField(IElementFactory& factory, const std::string& text,
                                  std::function<void(const std::string&)> changed, std::vector<std::string> choices);
TesterElementPtr AddSubFoldout(IElementFactory& factory, const std::string& name);
TesterElementPtr AddConfirmation(IElementFactory& factory, const std::string& name, std::function<void()> confirmed);
std::shared_ptr<IProgressBar> AddProgressBar(IElementFactory& factory, const std::string& name);
std::shared_ptr<IBoolStatusDisplay> AddBoolStatus(IElementFactory& factory, const std::string& name, bool value);
TesterElementPtr AddCopiableValue(IElementFactory& factory, const std::string& label,
                                  const std::optional<std::string>& value);
TesterElementPtr AddValueLabel(IElementFactory& factory, const std::string& label,
                               const std::optional<std::string>& value, bool copyable = false);
TesterElementPtr AddRoundedBox(IElementFactory& factory);
TesterElementPtr AddOnOffToggle(IElementFactory& factory, const std::string& name, bool value, std::function<void()> on,
                                std::function<void()> off);
std::shared_ptr<ILogFoldout> AddLogFoldout(IElementFactory& factory, const std::string& name);
// The row's `Content` is appended.
std::shared_ptr<IElementFactory> AddRow(IElementFactory& factory, const std::string& name = {});
// The sub-foldout is appended.
std::shared_ptr<IElementFactory> AddSubFactory(IElementFactory& factory, const std::string& name);

// Runs the action every `intervalMs` of real time while the factory's `Content` shows in the overlay; with
// `onlyWhenExpanded`, a run is skipped while the factory's branch is not open.
void ExecuteEvery(IElementFactory& factory, std::function<void()> action, int intervalMs,
                  bool onlyWhenExpanded = false);

// One section of the overlay.
class ITesterGUIFoldout {
 public:
  virtual ~ITesterGUIFoldout() = default;

  // The section's title; the overlay remembers the open section by it.
  virtual std::string Name() const = 0;
  // Called on every show, with a new, empty factory each time.
  virtual void FillContent(IElementFactory& factory) = 0;
};

// A section that wants to hear of the service's start and stop: once after it was created, and when the library
// stops.
class IStartOnTesterGUIServiceInitialize {
 public:
  virtual ~IStartOnTesterGUIServiceInitialize() = default;

  virtual void OnInitialize() = 0;
  virtual void OnDeinitialize() = 0;
};

// What fills a section that keeps nothing between shows.
using FillSection = void (*)(IElementFactory& factory);

struct TesterFoldoutType {
  // Without namespace: the overlay's configuration ("foldoutStatus", "foldoutName") switches a type by this name.
  std::string_view ClassName;
  // Whether the type shows when the configuration does not name it.
  bool EnabledByDefault = true;
  // The section's class; or else its title and filling.
  std::unique_ptr<ITesterGUIFoldout> (*MakeClass)() = nullptr;
  std::string_view Title;
  FillSection Fill = nullptr;

  std::unique_ptr<ITesterGUIFoldout> Create() const;
};

template <typename Foldout>
constexpr TesterFoldoutType DeclareFoldout(std::string_view className, bool enabledByDefault = true) {
  return {.ClassName = className,
          .EnabledByDefault = enabledByDefault,
          .MakeClass = []() -> std::unique_ptr<ITesterGUIFoldout> { return std::make_unique<Foldout>(); }};
}

constexpr TesterFoldoutType DeclareSection(std::string_view className, std::string_view title, FillSection fill) {
  return {.ClassName = className, .Title = title, .Fill = fill};
}

// Every section of the program, in order of class name.
const std::vector<TesterFoldoutType>& TesterFoldoutTypes();

}  // namespace Ombrel
