#include "sdk/tester/recording_element_factory.h"

#include <stdexcept>

namespace Ombrel {

namespace {

std::shared_ptr<RecordedElement> Recorded(const TesterElementPtr& element) {
  auto recorded = std::dynamic_pointer_cast<RecordedElement>(element);
  if (!recorded) {
    throw std::invalid_argument("an element that the recording factory did not make");
  }
  return recorded;
}

std::shared_ptr<RecordedElement> Make(RecordedElement::Kind type, std::string text) {
  auto element = std::make_shared<RecordedElement>();
  element->Type = type;
  element->Text = std::move(text);
  return element;
}

void CollectTexts(const RecordedElement& element, std::vector<std::string>& texts) {
  if (element.Type == RecordedElement::Kind::ValueLabel) {
    texts.push_back(element.Text + ": " + element.Value.value_or("no value"));
  } else if (element.Type != RecordedElement::Kind::Container && element.Type != RecordedElement::Kind::Box &&
             (element.Type != RecordedElement::Kind::Row || element.CaptionShown)) {
    texts.push_back(element.Text);
  }
  for (const auto& child : element.Children) {
    CollectTexts(*child, texts);
  }
}

std::shared_ptr<RecordedElement> FindIn(const std::shared_ptr<RecordedElement>& element, RecordedElement::Kind kind,
                                        const std::string& text) {
  if (element->Type == kind && element->Text == text) {
    return element;
  }
  for (const auto& child : element->Children) {
    if (auto found = FindIn(child, kind, text)) {
      return found;
    }
  }
  return nullptr;
}

}  // namespace

RecordingElementFactory::RecordingElementFactory()
    : RecordingElementFactory(Make(RecordedElement::Kind::Container, {})) {}

RecordingElementFactory::RecordingElementFactory(std::shared_ptr<RecordedElement> content, IElementFactory* parent)
    : content(std::move(content)), parent(parent), parentHold(parent ? parent->weak_from_this().lock() : nullptr) {}

void RecordedElement::SetExpanded(bool expanded) {
  if (Type != Kind::SubFoldout) {
    return;
  }
  const bool changed = expanded != Expanded;
  Expanded = expanded;
  if (changed && ExpandedChanged) {
    ExpandedChanged(expanded);
  }
}

void RecordedElement::Remove() {
  if (Holder == nullptr) {
    return;
  }
  auto& siblings = Holder->Children;
  std::erase_if(siblings, [this](const auto& child) { return child.get() == this; });
  Holder = nullptr;
}

void RecordedElement::MoveFirst() {
  if (Holder == nullptr) {
    return;
  }
  auto& siblings = Holder->Children;
  const auto found = std::ranges::find_if(siblings, [this](const auto& child) { return child.get() == this; });
  if (found != siblings.end()) {
    std::rotate(siblings.begin(), found, found + 1);
  }
}

void RecordedElement::Clear() {
  for (const auto& child : Children) {
    child->Holder = nullptr;
  }
  Children.clear();
}

void RecordedElement::AddToHeader(std::shared_ptr<TesterElement> control) {
  auto recorded = Recorded(control);
  recorded->Holder = nullptr;
  if (Type == Kind::SubFoldout) {
    Header.push_back(std::move(recorded));
  } else {
    recorded->Holder = this;
    Children.push_back(std::move(recorded));
  }
}

void RecordingElementFactory::Add(TesterElementPtr element) {
  auto recorded = Recorded(element);
  recorded->Remove();
  recorded->Holder = content.get();
  content->Children.push_back(std::move(recorded));
}

void RecordingElementFactory::LogResult(const std::string& message) {
  Results->push_back(message);
  // Only a section's own factory writes into the section; any other writes into the section it stands in.
  IElementFactory* target = this;
  while (target->Parent() != nullptr) {
    target = target->Parent();
  }
  target->Add(Make(RecordedElement::Kind::Label, message));
}

std::shared_ptr<IElementFactory> RecordingElementFactory::GetSubFactory(const std::string& name) {
  return GetFactory(GetSubFoldout(name));
}

std::shared_ptr<IElementFactory> RecordingElementFactory::GetFactory(TesterElementPtr element) {
  auto factory = std::make_shared<RecordingElementFactory>(Recorded(element), this);
  factory->Results = Results;
  return factory;
}

std::shared_ptr<IElementFactory> RecordingElementFactory::GetRow(const std::string& name) {
  auto row = Make(RecordedElement::Kind::Row, {});
  row->SetText(name);
  return GetFactory(row);
}

TesterElementPtr RecordingElementFactory::GetTextField(
    const std::string& text, const std::string& value,
    std::function<void(const std::string&, const std::string&)> changed) {
  auto field = Make(RecordedElement::Kind::TextField, text);
  field->Entry = value;
  field->Typed = std::move(changed);
  return field;
}

TesterElementPtr RecordingElementFactory::GetDropdownField(const std::string& text,
                                                           std::function<void(const std::string&)> changed,
                                                           std::vector<std::string> choices) {
  auto dropdown = Make(RecordedElement::Kind::Dropdown, text);
  dropdown->Entry = choices.empty() ? std::string() : choices.front();
  dropdown->Choices = std::move(choices);
  dropdown->Chosen = std::move(changed);
  return dropdown;
}

TesterElementPtr RecordingElementFactory::GetRoundedBox() {
  return Make(RecordedElement::Kind::Box, {});
}

bool RecordingElementFactory::Type(const std::string& text, const std::string& value) const {
  const auto field = Find(RecordedElement::Kind::TextField, text);
  if (field == nullptr || !field->Enabled) {
    return false;
  }
  const auto previous = std::exchange(field->Entry, value);
  if (field->Typed && previous != value) {
    field->Typed(value, previous);
  }
  return true;
}

TesterElementPtr RecordingElementFactory::GetLabel(const std::string& text) {
  return Make(RecordedElement::Kind::Label, text);
}

TesterElementPtr RecordingElementFactory::GetButton(const std::string& text, std::function<void()> pressed) {
  auto button = Make(RecordedElement::Kind::Button, text);
  button->Pressed = std::move(pressed);
  return button;
}

TesterElementPtr RecordingElementFactory::GetToggle(const std::string& text, bool value,
                                                    std::function<void(bool)> changed) {
  auto toggle = Make(RecordedElement::Kind::Toggle, text);
  toggle->On = value;
  toggle->Changed = std::move(changed);
  return toggle;
}

TesterElementPtr RecordingElementFactory::GetSlider(const std::string& text, float minimum, float maximum, float value,
                                                    std::function<void(float)> changed) {
  auto slider = Make(RecordedElement::Kind::Slider, text);
  slider->Minimum = minimum;
  slider->Maximum = maximum;
  slider->Number = std::clamp(value, minimum, maximum);
  slider->Moved = std::move(changed);
  return slider;
}

namespace {

// Keeps the bar's caption on its element, where `Texts` reads it.
class RecordedProgressBar final : public DisplayOnElement<IProgressBar, RecordedElement> {
 public:
  using DisplayOnElement::DisplayOnElement;

 protected:
  void Redraw() override { element->Text = Text(); }
};

class RecordedBoolStatus final : public DisplayOnElement<IBoolStatusDisplay, RecordedElement> {
 public:
  using DisplayOnElement::DisplayOnElement;

 protected:
  void Redraw() override { element->On = Value(); }
};

}  // namespace

std::shared_ptr<IBoolStatusDisplay> RecordingElementFactory::GetBoolStatus(const std::string& name, bool value) {
  auto status = std::make_shared<RecordedBoolStatus>(Make(RecordedElement::Kind::BoolStatus, name));
  status->SetValue(value);
  return status;
}

std::shared_ptr<IProgressBar> RecordingElementFactory::GetProgressBar(const std::string& name) {
  auto bar = std::make_shared<RecordedProgressBar>(Make(RecordedElement::Kind::ProgressBar, name));
  bar->SetText(name);
  return bar;
}

TesterElementPtr RecordingElementFactory::GetSubFoldout(const std::string& name) {
  return Make(RecordedElement::Kind::SubFoldout, name);
}

TesterElementPtr RecordingElementFactory::GetValueLabel(const std::string& label,
                                                        const std::optional<std::string>& value, bool copyable) {
  auto row = Make(RecordedElement::Kind::ValueLabel, label);
  row->Value = value;
  row->Copyable = copyable && value.has_value();
  return row;
}

bool RecordingElementFactory::Slide(const std::string& text, float value) const {
  const auto slider = Find(RecordedElement::Kind::Slider, text);
  if (slider == nullptr || !slider->Enabled) {
    return false;
  }
  const float moved = std::clamp(value, slider->Minimum, slider->Maximum);
  if (moved != slider->Number) {
    slider->Number = moved;
    if (slider->Moved) {
      slider->Moved(moved);
    }
  }
  return true;
}

std::vector<std::string> RecordingElementFactory::Texts() const {
  std::vector<std::string> texts;
  CollectTexts(*content, texts);
  return texts;
}

std::shared_ptr<RecordedElement> RecordingElementFactory::Find(RecordedElement::Kind kind,
                                                               const std::string& text) const {
  return FindIn(content, kind, text);
}

bool RecordingElementFactory::Press(const std::string& text) const {
  const auto button = Find(RecordedElement::Kind::Button, text);
  if (button == nullptr || !button->Enabled) {
    return false;
  }
  if (button->Pressed) {
    button->Pressed();
  }
  return true;
}

bool RecordingElementFactory::Switch(const std::string& text, bool on) const {
  const auto toggle = Find(RecordedElement::Kind::Toggle, text);
  if (toggle == nullptr || !toggle->Enabled) {
    return false;
  }
  if (toggle->On != on) {
    toggle->On = on;
    if (toggle->Changed) {
      toggle->Changed(on);
    }
  }
  return true;
}

}  // namespace Ombrel
