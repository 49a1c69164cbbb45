/*
 * Turns requests for labels, buttons, sliders and other controls into instances of prefabs and
 * wires their events to the caller's functions. Make instantiates the prefab and enters the
 * element in the show's list; the method that asked for it then finds the widgets by name, sets
 * their first values and only after that subscribes, so that building a control reports no change.
 * Factories nest: GetFactory makes one that adds into a given element, and LogResult climbs from
 * there back to the section. Factories hold the show's list weakly, because the list owns elements
 * whose callbacks may own factories, and a strong hold would close a ring.
 */
#include "sdk/tester/tester_overlay_factory.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/scene/frame_loop.h"
#include "sdk/core/log.h"

namespace Ombrel {

using Tavrin::SceneObject;

namespace {

// Builds elements from the overlay's small prefabs. An element is made in the factory's scratch object and moves
// into `Content` when it is added; what a section never adds is gone with the scratch at the next show.
class OverlayElementFactory final : public IElementFactory {
 public:
  // Factories made from this one receive the same `section`, so a message logged at any depth
  // carries the section's name. A null `parent` marks the section's own factory.
  OverlayElementFactory(SceneObject& scratch, std::shared_ptr<OverlayElement> content, std::string section,
                        Tavrin::IClipboard* clipboard, std::shared_ptr<ShownElements> shown,
                        IElementFactory* parent = nullptr)
      : scratch(scratch),
        content(std::move(content)),
        section(std::move(section)),
        clipboard(clipboard),
        shown(shown),
        parent(parent) {}

  TesterElementPtr Content() const override { return content; }
  IElementFactory* Parent() const override { return parent; }

  // Elements stand in the order they are added, not the order they were made. An element whose
  // object is gone, or a content without a container, is passed over silently.
  void Add(TesterElementPtr element) override {
    const auto made = AsOverlay(element);
    if (made->object && content->container) {
      made->object->SetParent(content->container.Get(), Tavrin::Placement::KeepLocal);
      made->object->SetAsLastSibling();
    }
  }

  // From a row inside a sub-foldout of a section "Ads", "done" is logged as "[Ads] done"; the
  // climb then goes from row to sub-foldout to section, whose parent is null, and the label is
  // written there.
  void LogResult(const std::string& message) override {
    Log::Info("[" + section + "] " + message);
    // Only a section's own factory writes into the section; any other writes into the section it stands in.
    IElementFactory* target = this;
    while (target->Parent() != nullptr) {
      target = target->Parent();
    }
    AddLabel(*target, message);
  }

  // The foldout is made but not added: it stays in the scratch object until the new factory's
  // Content() is given to Add. Asking twice for one name makes two foldouts.
  std::shared_ptr<IElementFactory> GetSubFactory(const std::string& name) override {
    return GetFactory(GetSubFoldout(name));
  }

  std::shared_ptr<IElementFactory> GetFactory(TesterElementPtr element) override {
    auto made =
        std::make_shared<OverlayElementFactory>(scratch, AsOverlay(element), section, clipboard, shown.lock(), this);
    // The list keeps a weak reference, so it does not prolong the factory's life.
    if (const auto kept = shown.lock()) {
      kept->factories.push_back(made);
    }
    // A factory holds its parent, so that its branch can be followed up.
    made->parentHold = weak_from_this().lock();
    return made;
  }

  // `row` and `label` have to be set before SetText, which hides the caption of a row when the
  // text is empty. The container is narrowed to "content", so that what is added stands beside the
  // caption and clearing the row leaves the caption in place.
  std::shared_ptr<IElementFactory> GetRow(const std::string& name) override {
    auto element = Make("TesterRow");
    element->row = true;
    element->label = Find<Tavrin::Label>(*element->object, "caption");
    element->container = element->object->FindDescendant("content");
    element->SetText(name);
    return GetFactory(element);
  }

  TesterElementPtr GetLabel(const std::string& text) override {
    auto element = Make("TesterLabel");
    element->label = element->object->Get<Tavrin::Label>();
    element->label->SetText(text);
    return element;
  }

  TesterElementPtr GetButton(const std::string& text, std::function<void()> pressed) override {
    auto element = Make("TesterButton");
    element->button = element->object->Get<Tavrin::Button>();
    element->button->SetText(text);
    // The element owns the subscription, so the handler lasts as long as the element does. An
    // empty function is allowed and makes a button that does nothing.
    element->pressed = element->button->Clicked.Subscribe([pressed = std::move(pressed)] {
      if (pressed) {
        pressed();
      }
    });
    return element;
  }

  TesterElementPtr GetToggle(const std::string& text, bool value, std::function<void(bool)> changed) override {
    auto element = Make("TesterToggle");
    element->label = Find<Tavrin::Label>(*element->object, "caption");
    element->toggle = Find<Tavrin::Toggle>(*element->object, "switch");
    element->label->SetText(text);
    element->toggle->SetIsOn(value, Tavrin::Notify::No);
    element->switched = element->toggle->Changed.Subscribe([changed = std::move(changed)](bool on) {
      if (changed) {
        changed(on);
      }
    });
    return element;
  }

  // The range goes in before the value, so that the value meets the caller's limits and not the
  // prefab's. The value is set without notice, which is why the number beside the slider is
  // written by hand here and again at each move.
  TesterElementPtr GetSlider(const std::string& text, float minimum, float maximum, float value,
                             std::function<void(float)> changed) override {
    auto element = Make("TesterSlider");
    element->label = Find<Tavrin::Label>(*element->object, "caption");
    element->slider = Find<Tavrin::Slider>(*element->object, "slider");
    element->sliderValue = Find<Tavrin::Label>(*element->object, "value");
    element->label->SetText(text);
    Ui(element->slider->Object()).SetProperty("from", static_cast<double>(minimum));
    Ui(element->slider->Object()).SetProperty("to", static_cast<double>(maximum));
    element->slider->SetValue(value, Tavrin::Notify::No);
    element->ShowNumber();
    // The handler takes a raw pointer because the element owns this subscription; a shared one
    // would make the element keep itself alive.
    element->slid = element->slider->Changed.Subscribe([raw = element.get(), changed = std::move(changed)](float now) {
      raw->ShowNumber();
      if (changed) {
        changed(now);
      }
    });
    return element;
  }

  TesterElementPtr GetTextField(const std::string& text, const std::string& value,
                                std::function<void(const std::string&, const std::string&)> changed) override {
    auto element = Make("TesterTextField");
    element->label = Find<Tavrin::Label>(*element->object, "caption");
    element->field = Find<Tavrin::TextField>(*element->object, "field");
    // Named by its caption, so that tools find the field to type into.
    element->field->Object().SetName(text);
    element->label->SetText(text);
    element->field->SetText(value, Tavrin::Notify::No);
    element->fieldText = value;
    element->typed =
        element->field->Changed.Subscribe([raw = element.get(), changed = std::move(changed)](const std::string& now) {
          // The stored text is replaced before the caller is told, so a change made from within
          // the callback already sees the right previous text. With "ab" stored, typing "c" calls
          // changed("abc", "ab"); an event that repeats the same text calls nothing.
          const auto previous = std::exchange(raw->fieldText, now);
          if (changed && now != previous) {
            changed(now, previous);
          }
        });
    return element;
  }

  TesterElementPtr GetDropdownField(const std::string& text, std::function<void(const std::string&)> changed,
                                    std::vector<std::string> choices) override {
    auto element = Make("TesterDropdown");
    element->label = Find<Tavrin::Label>(*element->object, "caption");
    element->choice = Find<Tavrin::Dropdown>(*element->object, "choice");
    element->label->SetText(text);
    element->choice->SetOptions(choices);
    // The first choice is shown without being reported, so a caller that needs it at the start
    // must take it from its own list.
    if (!choices.empty()) {
      element->choice->SetIndex(0, Tavrin::Notify::No);
    }
    // `choices` is moved into the handler last, after the options and the emptiness test have used
    // it. The handler turns an index back into its text: of three choices, 2 gives the third,
    // while -1 or 3 is ignored.
    element->chosen =
        element->choice->Changed.Subscribe([choices = std::move(choices), changed = std::move(changed)](int index) {
          if (changed && index >= 0 && static_cast<std::size_t>(index) < choices.size()) {
            changed(choices[static_cast<std::size_t>(index)]);
          }
        });
    return element;
  }

  TesterElementPtr GetSubFoldout(const std::string& name) override { return MakeFoldout(name, "TesterSubFoldout"); }

  // No widgets are looked up here, as the bar draws its caption, fill and colours through the
  // prefab's properties.
  std::shared_ptr<IProgressBar> GetProgressBar(const std::string& name) override {
    auto bar = std::make_shared<OverlayProgressBar>(Make("TesterProgressBar"));
    bar->SetText(name);
    return bar;
  }

  std::shared_ptr<IBoolStatusDisplay> GetBoolStatus(const std::string& name, bool value) override {
    auto element = Make("TesterBoolStatus");
    element->label = Find<Tavrin::Label>(*element->object, "caption");
    element->label->SetText(name);
    auto status = std::make_shared<OverlayBoolStatus>(element);
    status->SetValue(value);
    return status;
  }

  TesterElementPtr GetRoundedBox() override {
    auto element = Make("TesterBox");
    element->container = element->object->FindDescendant("content");
    return element;
  }

  // The element's label is the value, not the name, so a later SetText replaces the value. A
  // missing value reads "no value" and hides the copy button; an empty string counts as a value
  // and can be copied.
  TesterElementPtr GetValueLabel(const std::string& label, const std::optional<std::string>& value,
                                 bool copyable) override {
    auto element = Make("TesterValue");
    Find<Tavrin::Label>(*element->object, "name")->SetText(label);
    auto* shown = Find<Tavrin::Label>(*element->object, "value");
    shown->SetText(value.value_or("no value"));
    element->label = shown;
    auto* copy = Find<Tavrin::Button>(*element->object, "copy");
    copy->Object().SetActive(copyable && value.has_value());
    if (copyable && value) {
      // Captures the clipboard and the text instead of the factory, so the button does not depend
      // on the factory's life. Without a clipboard a press does nothing.
      element->pressed = copy->Clicked.Subscribe([clipboard = clipboard, text = *value] {
        if (clipboard != nullptr) {
          clipboard->SetText(text);
        }
      });
    }
    return element;
  }

  // A section's own foldout: closed, titled with the section's name.
  std::shared_ptr<OverlayElement> MakeFoldout(const std::string& name, std::string_view key) {
    auto element = Make(key);
    element->foldout = true;
    element->button = Find<Tavrin::Button>(*element->object, "title");
    // Named by its section, so that tools find the title whatever arrow it shows.
    element->button->Object().SetName(name);
    element->container = element->object->FindDescendant("content");
    element->title = name;
    // Needs `foldout`, the button, the container and the title set first: it hides the content and
    // writes the title with its arrow. As `expanded` is already false, ExpandedChanged is not
    // called.
    element->SetExpanded(false);
    element->pressed = element->button->Clicked.Subscribe([raw = element.get()] { raw->SetExpanded(!raw->expanded); });
    return element;
  }

 private:
  // Never returns null, so callers use the result unchecked. A missing object and an object
  // without the wanted widget throw the same error, which names the prefab's object and the part.
  template <typename T>
  static T* Find(SceneObject& object, std::string_view name) {
    auto* found = object.FindDescendant(name);
    T* widget = found ? found->Get<T>() : nullptr;
    if (widget == nullptr) {
      throw std::runtime_error(fmt::format("The tester element {} has no {}", object.Name(), name));
    }
    return widget;
  }

  std::shared_ptr<OverlayElement> Make(std::string_view key) {
    auto element = std::make_shared<OverlayElement>();
    element->object = &scratch.Loop().Instantiate(key, &scratch);
    // By default additions go into the element's own object; prefabs with an inner "content"
    // replace this afterwards.
    element->container = element->object;
    element->shown = shown;
    if (const auto kept = shown.lock()) {
      kept->elements.push_back(element);
    }
    return element;
  }

  SceneObject& scratch;
  std::shared_ptr<OverlayElement> content;
  std::string section;
  Tavrin::IClipboard* clipboard;
  // Owned by the overlay, and through it every element of the show, whose controls hold factories.
  std::weak_ptr<ShownElements> shown;
  // Null for a section's own factory, where LogResult stops climbing; otherwise kept valid by
  // `parentHold`.
  IElementFactory* parent;

 public:
  std::shared_ptr<IElementFactory> parentHold;
};

}  // namespace

// The factory here is a temporary with an empty content, needed only to reach MakeFoldout. It may
// go at once, since the foldout's click handler refers to the element alone. The foldout is left
// in the scratch object for the caller to place.
std::shared_ptr<OverlayElement> MakeSectionFoldout(SceneObject& scratch, const std::string& name,
                                                   Tavrin::IClipboard* clipboard,
                                                   const std::shared_ptr<ShownElements>& shown) {
  OverlayElementFactory maker(scratch, std::make_shared<OverlayElement>(), name, clipboard, shown);
  return maker.MakeFoldout(name, "TesterFoldout");
}

// Has no parent, which makes it the root that messages from all factories nested under it are
// written to.
std::shared_ptr<IElementFactory> MakeSectionFactory(SceneObject& scratch, std::shared_ptr<OverlayElement> section,
                                                    const std::string& name, Tavrin::IClipboard* clipboard,
                                                    const std::shared_ptr<ShownElements>& shown) {
  return std::make_shared<OverlayElementFactory>(scratch, std::move(section), name, clipboard, shown);
}

}  // namespace Ombrel
