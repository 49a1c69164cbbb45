// The elements that the tester overlay builds its sections from: each the object of one of its small prefabs, where
// what is added into it goes, and the controls it has; and the progress bar and the status lamp, which redraw through
// their prefab's properties.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "base/async/event.h"
#include "base/types/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"
#include "sdk/tester/tester_gui.h"

namespace Ombrel {

// The interface item of one of the overlay's objects; throws for an object that is none.
Tavrin::InterfaceNode& Ui(Tavrin::SceneObject& object);

struct OverlayElement;

// Every element of a show is kept until the next, with the subscriptions that its controls call through, and every
// factory of the show, to tell it when the overlay hides.
struct ShownElements {
  std::vector<std::shared_ptr<OverlayElement>> elements;
  std::vector<std::weak_ptr<IElementFactory>> factories;

  void Drop(const OverlayElement* element) {
    std::erase_if(elements, [element](const auto& kept) { return kept.get() == element; });
  }
};

// One element that the overlay's factory made: the object of its prefab, where what is added into it goes, and the
// controls it has.
struct OverlayElement final : TesterElement, std::enable_shared_from_this<OverlayElement> {
  Tavrin::Ref<Tavrin::SceneObject> object;
  Tavrin::Ref<Tavrin::SceneObject> container;
  Tavrin::Ref<Tavrin::Label> label;
  Tavrin::Ref<Tavrin::Button> button;
  Tavrin::Ref<Tavrin::Toggle> toggle;
  Tavrin::Ref<Tavrin::Slider> slider;
  Tavrin::Ref<Tavrin::Label> sliderValue;
  Tavrin::Ref<Tavrin::TextField> field;
  Tavrin::Ref<Tavrin::Dropdown> choice;
  std::string title;
  std::string fieldText;
  bool expanded = false;
  bool foldout = false;
  // A row's caption is its label, hidden while empty.
  bool row = false;
  std::weak_ptr<ShownElements> shown;
  Tavrin::Subscription pressed;
  Tavrin::Subscription switched;
  Tavrin::Subscription slid;
  Tavrin::Subscription typed;
  Tavrin::Subscription chosen;

  void SetEnabled(bool enabled) override {
    if (button) {
      button->SetInteractable(enabled);
    }
    if (toggle) {
      toggle->SetInteractable(enabled);
    }
    if (slider) {
      slider->SetInteractable(enabled);
    }
    if (field) {
      field->SetInteractable(enabled);
    }
    if (choice) {
      choice->SetInteractable(enabled);
    }
  }

  void SetValue(float value) override {
    if (slider) {
      slider->SetValue(std::clamp(value, slider->Minimum(), slider->Maximum()), Tavrin::Notify::No);
      ShowNumber();
    } else if (toggle) {
      toggle->SetIsOn(value > 0.5F, Tavrin::Notify::No);
    }
  }

  void ShowNumber() {
    if (slider && sliderValue) {
      sliderValue->SetText(fmt::format("{}", slider->Value()));
    }
  }

  std::string GetText() const override {
    if (foldout) {
      return title;
    }
    if (button) {
      return button->Text();
    }
    return label ? label->Text() : std::string();
  }

  void SetText(const std::string& text) override {
    if (foldout) {
      title = text;
      ShowTitle();
    } else if (button) {
      button->SetText(text);
    } else if (label) {
      label->SetText(text);
      if (row) {
        label->Object().SetActive(!text.empty());
      }
    }
  }

  bool IsFoldout() const override { return foldout; }
  bool IsExpanded() const override { return foldout && expanded; }

  void SetExpanded(bool value) override {
    if (!foldout) {
      return;
    }
    const bool changed = value != expanded;
    expanded = value;
    if (container) {
      container->SetActive(value);
    }
    ShowTitle();
    if (changed && ExpandedChanged) {
      ExpandedChanged(value);
    }
  }

  void SetOpacity(float opacity) override {
    if (object) {
      Ui(*object).SetProperty("opacity", static_cast<double>(std::clamp(opacity, 0.0F, 1.0F)));
    }
  }

  void SetVisible(bool visible) override {
    if (object) {
      object->SetActive(visible);
    }
  }

  void Remove() override {
    if (object) {
      object->SetActive(false);
      object->Destroy();
    }
    if (const auto kept = shown.lock()) {
      kept->Drop(this);
    }
  }

  void MoveFirst() override {
    if (object) {
      object->SetAsFirstSibling();
    }
  }

  void Clear() override {
    if (!container) {
      return;
    }
    std::vector<Tavrin::SceneObject*> children;
    for (const auto& child : container->Children()) {
      children.push_back(child.get());
    }
    // A row keeps its caption, which stands beside what it holds.
    for (auto* child : children) {
      child->SetActive(false);
      child->Destroy();
    }
  }

  void AddToHeader(std::shared_ptr<TesterElement> control) override;

  void ShowTitle() {
    if (button && foldout) {
      button->SetText((expanded ? "\u25BE  " : "\u25B8  ") + title);
    }
  }
};

// The element as the overlay made it; throws for one that it did not make.
std::shared_ptr<OverlayElement> AsOverlay(const TesterElementPtr& element);

// The bar's prefab binds its fill and colours to these properties.
class OverlayProgressBar final : public DisplayOnElement<IProgressBar, OverlayElement> {
 public:
  using DisplayOnElement::DisplayOnElement;

 protected:
  void Redraw() override {
    auto& item = Ui(*element->object);
    item.SetProperty("caption", Text());
    item.SetProperty("fill", static_cast<double>(FillPercent() / 100));
    item.SetProperty("fromRight", RightToLeft());
    item.SetProperty("warning", IsWarning());
    item.SetProperty("opacity", IsActive() ? 1.0 : 0.4);
  }
};

class OverlayBoolStatus final : public DisplayOnElement<IBoolStatusDisplay, OverlayElement> {
 public:
  using DisplayOnElement::DisplayOnElement;

 protected:
  void Redraw() override { Ui(*element->object).SetProperty("lit", Value()); }
};

}  // namespace Ombrel
