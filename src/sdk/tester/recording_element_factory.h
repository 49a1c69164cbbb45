// An element factory that keeps what a section adds, so that tests read a section's texts and press its buttons
// without the overlay.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "sdk/tester/tester_foldouts.h"

namespace Ombrel {

struct RecordedElement final : TesterElement {
  enum class Kind {
    Container,
    Label,
    Button,
    Toggle,
    Slider,
    SubFoldout,
    ValueLabel,
    ProgressBar,
    TextField,
    Dropdown,
    Row,
    BoolStatus,
    Box
  };

  void SetEnabled(bool enabled) override { Enabled = enabled; }
  std::string GetText() const override { return Text; }
  void SetText(const std::string& text) override {
    Text = text;
    if (Type == Kind::Row) {
      CaptionShown = !text.empty();
    }
  }
  bool IsFoldout() const override { return Type == Kind::SubFoldout; }
  bool IsExpanded() const override { return Type == Kind::SubFoldout && Expanded; }
  void SetExpanded(bool expanded) override;
  void SetValue(float value) override {
    Number = std::clamp(value, Minimum, Maximum);
    On = value > 0.5F;
  }
  void SetOpacity(float opacity) override { Opacity = opacity; }
  void SetVisible(bool visible) override { Visible = visible; }
  void Remove() override;
  void MoveFirst() override;
  void Clear() override;
  void AddToHeader(std::shared_ptr<TesterElement> control) override;

  Kind Type = Kind::Container;
  // A label's or a button's text, a foldout's title, a value row's label, a row's caption.
  std::string Text;
  std::optional<std::string> Value;
  bool Copyable = false;
  std::function<void()> Pressed;
  bool Enabled = true;
  bool Expanded = false;
  bool Visible = true;
  bool CaptionShown = true;
  float Opacity = 1;
  // A toggle's state, and what it tells of a change.
  bool On = false;
  std::function<void(bool)> Changed;
  // A slider's range and value, and what it tells of a change.
  float Minimum = 0;
  float Maximum = 1;
  float Number = 0;
  std::function<void(float)> Moved;
  // A text field's text, or a drop-down's choice, and what they tell of a change.
  std::string Entry;
  std::function<void(const std::string&, const std::string&)> Typed;
  std::vector<std::string> Choices;
  std::function<void(const std::string&)> Chosen;
  std::vector<std::shared_ptr<RecordedElement>> Children;
  // What stands in a foldout's title row.
  std::vector<std::shared_ptr<RecordedElement>> Header;
  RecordedElement* Holder = nullptr;
};

class RecordingElementFactory final : public IElementFactory {
 public:
  // A factory over a new, empty container.
  RecordingElementFactory();
  explicit RecordingElementFactory(std::shared_ptr<RecordedElement> content, IElementFactory* parent = nullptr);

  TesterElementPtr Content() const override { return content; }
  IElementFactory* Parent() const override { return parent; }
  void Add(TesterElementPtr element) override;
  void LogResult(const std::string& message) override;
  std::shared_ptr<IElementFactory> GetSubFactory(const std::string& name) override;
  std::shared_ptr<IElementFactory> GetFactory(TesterElementPtr element) override;
  std::shared_ptr<IElementFactory> GetRow(const std::string& name) override;
  TesterElementPtr GetLabel(const std::string& text) override;
  TesterElementPtr GetButton(const std::string& text, std::function<void()> pressed) override;
  TesterElementPtr GetToggle(const std::string& text, bool value, std::function<void(bool)> changed) override;
  TesterElementPtr GetSlider(const std::string& text, float minimum, float maximum, float value,
                             std::function<void(float)> changed) override;
  TesterElementPtr GetTextField(const std::string& text, const std::string& value,
                                std::function<void(const std::string&, const std::string&)> changed) override;
  TesterElementPtr GetDropdownField(const std::string& text, std::function<void(const std::string&)> changed,
                                    std::vector<std::string> choices) override;
  TesterElementPtr GetSubFoldout(const std::string& name) override;
  std::shared_ptr<IProgressBar> GetProgressBar(const std::string& name) override;
  std::shared_ptr<IBoolStatusDisplay> GetBoolStatus(const std::string& name, bool value) override;
  TesterElementPtr GetValueLabel(const std::string& label, const std::optional<std::string>& value,
                                 bool copyable) override;
  TesterElementPtr GetRoundedBox() override;

  using IElementFactory::GetSlider;
  using IElementFactory::GetToggle;

  const RecordedElement& Root() const { return *content; }
  // The texts of every element under the content, depth first; a value row gives "label: value" or
  // "label: no value".
  std::vector<std::string> Texts() const;
  // Presses the first button with the text under the content, depth first; false when there is none or it takes no
  // input.
  bool Press(const std::string& text) const;
  // Switches the first toggle with the caption as a tester would; false when there is none or it takes no input.
  bool Switch(const std::string& text, bool on) const;
  // Drags the first slider with the caption to the value, as a tester would; false when there is none.
  bool Slide(const std::string& text, float value) const;
  // Types the text into the first field with the caption, as a tester would; false when there is none or it takes no
  // input.
  bool Type(const std::string& text, const std::string& value) const;
  // The first element of that kind and text, depth first; null when there is none.
  std::shared_ptr<RecordedElement> Find(RecordedElement::Kind kind, const std::string& text) const;

  // What `LogResult` wrote, this factory's and its sub-factories'.
  std::shared_ptr<std::vector<std::string>> Results = std::make_shared<std::vector<std::string>>();

 private:
  std::shared_ptr<RecordedElement> content;
  // A shared parent is held, so that the branch can be followed up; one that is not outlives this factory.
  IElementFactory* parent = nullptr;
  std::shared_ptr<IElementFactory> parentHold;
};

}  // namespace Ombrel
