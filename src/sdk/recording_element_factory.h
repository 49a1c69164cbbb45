// An element factory that keeps what a section adds, so that tests read a section's texts and press its buttons
// without the overlay.
#pragma once

#include <string>
#include <vector>

#include "sdk/tester_foldouts.h"

namespace Ombrel {

struct RecordedElement final : TesterElement {
  enum class Kind { Container, Label, Button, SubFoldout, ValueLabel };

  Kind Type = Kind::Container;
  // A label's or a button's text, a foldout's title, a value row's label.
  std::string Text;
  std::optional<std::string> Value;
  bool Copyable = false;
  std::function<void()> Pressed;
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
  TesterElementPtr GetSubFoldout(const std::string& name) override;
  TesterElementPtr GetValueLabel(const std::string& label, const std::optional<std::string>& value,
                                 bool copyable) override;

  const RecordedElement& Root() const { return *content; }
  // The texts of every element under the content, depth first; a value row gives "label: value" or
  // "label: no value".
  std::vector<std::string> Texts() const;
  // Presses the first button with the text under the content, depth first; false when there is none.
  bool Press(const std::string& text) const;

  // What `LogResult` wrote, this factory's and its sub-factories'.
  std::shared_ptr<std::vector<std::string>> Results = std::make_shared<std::vector<std::string>>();

 private:
  std::shared_ptr<RecordedElement> content;
};

}  // namespace Ombrel
