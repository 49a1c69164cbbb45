// An element factory that keeps what a section adds, so that tests read a section's texts and press its buttons
// without the overlay.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "sdk/tester_foldouts.h"

namespace Ombrel {

struct RecordedElement final : TesterElement {
  enum class Kind { Container, Label, Button, Toggle, Slider, SubFoldout, ValueLabel, ProgressBar };

  void SetEnabled(bool enabled) override { Enabled = enabled; }
  void SetText(const std::string& text) override { Text = text; }
  void SetExpanded(bool expanded) override { Expanded = expanded; }
  void SetValue(float value) override {
    Number = std::clamp(value, Minimum, Maximum);
    On = value > 0.5F;
  }

  Kind Type = Kind::Container;
  // A label's or a button's text, a foldout's title, a value row's label.
  std::string Text;
  std::optional<std::string> Value;
  bool Copyable = false;
  std::function<void()> Pressed;
  bool Enabled = true;
  bool Expanded = false;
  // A toggle's state, and what it tells of a change.
  bool On = false;
  std::function<void(bool)> Changed;
  // A slider's range and value, and what it tells of a change.
  float Minimum = 0;
  float Maximum = 1;
  float Number = 0;
  std::function<void(float)> Moved;
  std::vector<std::shared_ptr<RecordedElement>> Children;
};

class RecordingElementFactory final : public IElementFactory {
 public:
  // A factory over a new, empty container.
  RecordingElementFactory();
  explicit RecordingElementFactory(std::shared_ptr<RecordedElement> content);

  TesterElementPtr Content() const override { return content; }
  void Add(TesterElementPtr element) override;
  void LogResult(const std::string& message) override;
  std::shared_ptr<IElementFactory> GetSubFactory(const std::string& name) override;
  std::shared_ptr<IElementFactory> GetFactory(TesterElementPtr element) override;
  TesterElementPtr GetLabel(const std::string& text) override;
  TesterElementPtr GetButton(const std::string& text, std::function<void()> pressed) override;
  TesterElementPtr GetToggle(const std::string& text, bool value, std::function<void(bool)> changed) override;
  TesterElementPtr GetSlider(const std::string& text, float minimum, float maximum, float value,
                             std::function<void(float)> changed) override;
  TesterElementPtr GetSubFoldout(const std::string& name) override;
  std::shared_ptr<IProgressBar> GetProgressBar(const std::string& name) override;
  TesterElementPtr GetValueLabel(const std::string& label, const std::optional<std::string>& value,
                                 bool copyable) override;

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
  // The first element of that kind and text, depth first; null when there is none.
  std::shared_ptr<RecordedElement> Find(RecordedElement::Kind kind, const std::string& text) const;

  // What `LogResult` wrote, this factory's and its sub-factories'.
  std::shared_ptr<std::vector<std::string>> Results = std::make_shared<std::vector<std::string>>();

 private:
  std::shared_ptr<RecordedElement> content;
};

}  // namespace Ombrel
