/*
 * Shows the tester overlay and builds its sections from prefabs. `Update` follows the current
 * tester service, feeds the launcher and places the frame-rate graph; while the overlay shows, it
 * also fades the status line and redraws the console rows when needed. `Bind` restores the stored
 * settings and lets each foldout fill a new factory, whose elements start in a hidden scratch
 * object and move into the toolbar. The view owns one list of elements per show; factories and
 * elements point back to it weakly, so hiding the overlay can let them go.
 */
#include "sdk/tester_overlay.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "base/file_system.h"
#include "base/json.h"
#include "engine/assets/asset_catalog.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "sdk/core.h"
#include "sdk/log.h"
#include "sdk/metadata.h"
#include "sdk/tester_fps.h"

namespace Ombrel {

using Tavrin::Ref;
using Tavrin::SceneObject;

namespace {

// The height of one console row. It turns the panel's height into a number of rows and a drag's
// distance into a number of lines.
constexpr float LineHeight = 26;
// The rows are made once, in `Awake`, and reused, so this limits how many lines can show at a time
// however tall the panel is.
constexpr std::size_t MostRows = 80;
// Fade phase per second: at 2, the phase runs from 0 to 1 in half a second.
constexpr float FadeSpeed = 2;
constexpr float TargetOpacity = 0.4F;
// The status line's colour; its green is above 1 and shows as full green.
constexpr TesterColor StatusColor{0, 9, 0.2F, 1};

// Throws instead of returning null, so callers can set properties on the result directly; the
// message names the object that did not fit.
Tavrin::InterfaceNode& Ui(SceneObject& object) {
  auto* node = dynamic_cast<Tavrin::InterfaceNode*>(&object.Node());
  if (node == nullptr) {
    throw std::runtime_error("The tester overlay's " + object.Name() + " is no interface item");
  }
  return *node;
}

// Limits the components only at this last step, so that colours above 1 can be mixed first: a
// green of 9 comes out as 1.
Tavrin::Colour ToColour(TesterColor color) {
  const auto clamp = [](float value) { return std::clamp(value, 0.0F, 1.0F); };
  return {clamp(color.r), clamp(color.g), clamp(color.b), clamp(color.a)};
}

struct OverlayElement;

// Every element of a show is kept until the next, with the subscriptions that its controls call through, and every
// factory of the show, to tell it when the overlay hides.
struct ShownElements {
  std::vector<std::shared_ptr<OverlayElement>> elements;
  // Weak, so that this list alone keeps no factory alive; one that has already gone is skipped
  // when the overlay hides.
  std::vector<std::weak_ptr<IElementFactory>> factories;

  void Drop(const OverlayElement* element) {
    std::erase_if(elements, [element](const auto& kept) { return kept.get() == element; });
  }
};

// One element that the overlay's factory made: the object of its prefab, where what is added into it goes, and the
// controls it has.
struct OverlayElement final : TesterElement, std::enable_shared_from_this<OverlayElement> {
  Ref<SceneObject> object;
  // Where added elements go: the element's own object unless the prefab of a foldout, row or box
  // offers its "content" instead.
  Ref<SceneObject> container;
  Ref<Tavrin::Label> label;
  Ref<Tavrin::Button> button;
  Ref<Tavrin::Toggle> toggle;
  Ref<Tavrin::Slider> slider;
  Ref<Tavrin::Label> sliderValue;
  Ref<Tavrin::TextField> field;
  Ref<Tavrin::Dropdown> choice;
  // The bare title. The button's text has an arrow in front of it, so the title cannot be read
  // back from there.
  std::string title;
  // The text as of the last change, which the listener is given as the previous value.
  std::string fieldText;
  bool expanded = false;
  bool foldout = false;
  // A row's caption is its label, hidden while empty.
  bool row = false;
  // Weak because the list owns the element; a strong pointer back would form a cycle that keeps
  // both alive.
  std::weak_ptr<ShownElements> shown;
  // The subscriptions belong to the element because several of their callbacks capture it as a raw
  // pointer and must not run after it is gone.
  Tavrin::Subscription pressed;
  Tavrin::Subscription switched;
  Tavrin::Subscription slid;
  Tavrin::Subscription typed;
  Tavrin::Subscription chosen;

  // An element has only the controls that its prefab gave it, so each is tested by itself; a plain
  // label has none and nothing happens.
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
      // Clamped to the slider's own range: with a range of 0 to 10, 12 is set as 10. As the
      // listener is not told, the number beside the slider has to be updated here.
      slider->SetValue(std::clamp(value, slider->Minimum(), slider->Maximum()), Tavrin::Notify::No);
      ShowNumber();
    } else if (toggle) {
      // Exactly 0.5 switches the toggle off; only a larger value switches it on.
      toggle->SetIsOn(value > 0.5F, Tavrin::Notify::No);
    }
  }

  void ShowNumber() {
    if (slider && sliderValue) {
      // The value is read back from the slider, so the number shows what the slider holds. The
      // format "{}" gives the shortest text that reads back as the same float, such as 0.5.
      sliderValue->SetText(fmt::format("{}", slider->Value()));
    }
  }

  std::string GetText() const override {
    // The foldout is tested before the button because a foldout has a button too, whose text
    // includes the arrow.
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
      // Only a row hides its empty caption; a plain label with empty text stays active.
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
    // Compared before the state is overwritten. Container and title are set even without a change,
    // but the listener hears only real changes, and only once both are up to date.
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
    // This comes last: the list may hold the last owner of this element, so no member may be
    // touched once `Drop` has returned.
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
    // The pointers are gathered first, so that the loop which destroys the children does not walk
    // the container's own list.
    std::vector<SceneObject*> children;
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

  // Builds the button's whole text anew from the bare title, so arrows never pile up: pointing
  // down when open, to the right when closed.
  void ShowTitle() {
    if (button && foldout) {
      button->SetText((expanded ? "\u25BE  " : "\u25B8  ") + title);
    }
  }
};

// Brings an interface pointer back to the overlay's own type. A null pointer fails the cast as
// well, so it throws just like an element from another kind of factory.
std::shared_ptr<OverlayElement> AsOverlay(const TesterElementPtr& element) {
  auto made = std::dynamic_pointer_cast<OverlayElement>(element);
  if (!made) {
    throw std::invalid_argument("an element that the overlay did not make");
  }
  return made;
}

void OverlayElement::AddToHeader(std::shared_ptr<TesterElement> control) {
  const auto made = AsOverlay(control);
  // A foldout takes the control into its title bar at a fixed 110 by 36. Any other element, or a
  // foldout without a "header", takes it as the last child of its container and leaves its size
  // alone.
  SceneObject* header = foldout && object ? object->FindDescendant("header") : nullptr;
  SceneObject* into = header != nullptr ? header : container.Get();
  if (made->object && into != nullptr) {
    made->object->SetParent(into, Tavrin::Placement::KeepLocal);
    made->object->SetAsLastSibling();
    if (header != nullptr) {
      Ui(*made->object).SetProperty("width", 110.0);
      Ui(*made->object).SetProperty("height", 36.0);
    }
  }
}

// The bar's prefab binds its fill and colours to these properties.
class OverlayProgressBar final : public IProgressBar {
 public:
  explicit OverlayProgressBar(std::shared_ptr<OverlayElement> element) : element(std::move(element)) {}
  TesterElementPtr GetVisualElement() override { return element; }

 protected:
  // Writes all values on every change, so the setters need not say which one changed. The property
  // "fill" is a fraction: a normalized value of 0.25 filling from the left gives 25 percent and so
  // 0.25.
  void Redraw() override {
    auto& item = Ui(*element->object);
    item.SetProperty("caption", Text());
    item.SetProperty("fill", static_cast<double>(FillPercent() / 100));
    item.SetProperty("fromRight", RightToLeft());
    item.SetProperty("warning", IsWarning());
    item.SetProperty("opacity", IsActive() ? 1.0 : 0.4);
  }

 private:
  std::shared_ptr<OverlayElement> element;
};

class OverlayBoolStatus final : public IBoolStatusDisplay {
 public:
  explicit OverlayBoolStatus(std::shared_ptr<OverlayElement> element) : element(std::move(element)) {}
  TesterElementPtr GetVisualElement() override { return element; }

 protected:
  void Redraw() override { Ui(*element->object).SetProperty("lit", Value()); }

 private:
  std::shared_ptr<OverlayElement> element;
};

// Builds elements from the overlay's small prefabs. An element is made in the factory's scratch object and moves
// into `Content` when it is added; what a section never adds is gone with the scratch at the next show.
class OverlayElementFactory final : public IElementFactory {
 public:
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

  void Add(TesterElementPtr element) override {
    const auto made = AsOverlay(element);
    // If either side is missing, the call does nothing and reports nothing.
    if (made->object && content->container) {
      made->object->SetParent(content->container.Get(), Tavrin::Placement::KeepLocal);
      // Placed last, so that elements stand in the order in which they were added; adding one a
      // second time moves it to the end.
      made->object->SetAsLastSibling();
    }
  }

  void LogResult(const std::string& message) override {
    Log::Info("[" + section + "] " + message);
    // Only a section's own factory writes into the section; any other writes into the section it stands in.
    IElementFactory* target = this;
    // For a row's factory made by a sub-foldout's factory, the climb takes two steps to reach the
    // section's own, which has no parent.
    while (target->Parent() != nullptr) {
      target = target->Parent();
    }
    AddLabel(*target, message);
  }

  std::shared_ptr<IElementFactory> GetSubFactory(const std::string& name) override {
    // The caller reaches the new sub-foldout through the returned factory's `Content`, and has to
    // add that for it to appear.
    return GetFactory(GetSubFoldout(name));
  }

  std::shared_ptr<IElementFactory> GetFactory(TesterElementPtr element) override {
    auto made =
        std::make_shared<OverlayElementFactory>(scratch, AsOverlay(element), section, clipboard, shown.lock(), this);
    // Registered so that `HideDocument` can raise the factory's `Destroyed`. Once the show's list
    // is gone, `lock` gives null and the factory is registered nowhere.
    if (const auto kept = shown.lock()) {
      kept->factories.push_back(made);
    }
    // A factory holds its parent, so that its branch can be followed up.
    made->parentHold = weak_from_this().lock();
    return made;
  }

  std::shared_ptr<IElementFactory> GetRow(const std::string& name) override {
    auto element = Make("TesterRow");
    element->row = true;
    element->label = Find<Tavrin::Label>(*element->object, "caption");
    element->container = element->object->FindDescendant("content");
    // `row` and `label` must be set before this call, which writes the caption and hides it when
    // the name is empty.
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
    // The callback is wrapped because callers may pass an empty function, and calling an empty
    // `std::function` throws. The other controls test theirs in the same way.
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
    // Set before the subscription and without notification, so the starting state is not reported
    // as a change made by the tester.
    element->toggle->SetIsOn(value, Tavrin::Notify::No);
    element->switched = element->toggle->Changed.Subscribe([changed = std::move(changed)](bool on) {
      if (changed) {
        changed(on);
      }
    });
    return element;
  }

  TesterElementPtr GetSlider(const std::string& text, float minimum, float maximum, float value,
                             std::function<void(float)> changed) override {
    auto element = Make("TesterSlider");
    element->label = Find<Tavrin::Label>(*element->object, "caption");
    element->slider = Find<Tavrin::Slider>(*element->object, "slider");
    element->sliderValue = Find<Tavrin::Label>(*element->object, "value");
    element->label->SetText(text);
    // The range goes in before the value, so that the starting value meets this slider's limits
    // and not those that the prefab came with.
    Ui(element->slider->Object()).SetProperty("from", static_cast<double>(minimum));
    Ui(element->slider->Object()).SetProperty("to", static_cast<double>(maximum));
    element->slider->SetValue(value, Tavrin::Notify::No);
    element->ShowNumber();
    element->slid = element->slider->Changed.Subscribe([raw = element.get(), changed = std::move(changed)](float now) {
      // The number follows the slider even when the caller gave no listener, and is already up to
      // date when the listener runs.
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
    // Seeded with the starting value, so that the first edit reports it as the previous text.
    element->fieldText = value;
    element->typed =
        element->field->Changed.Subscribe([raw = element.get(), changed = std::move(changed)](const std::string& now) {
          // Stores the new text and takes out the old in one step. Starting from "a", typing "ab"
          // calls the listener with "ab" and "a"; being told "ab" again calls nothing.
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
    // The options are set while `choices` is still whole; the list moves into the callback below,
    // which needs it to turn an index back into its text.
    element->choice->SetOptions(choices);
    if (!choices.empty()) {
      element->choice->SetIndex(0, Tavrin::Notify::No);
    }
    element->chosen =
        element->choice->Changed.Subscribe([choices = std::move(choices), changed = std::move(changed)](int index) {
          // An index outside the list is ignored. The test for negative values comes before the
          // cast, which would turn -1 into a huge unsigned number.
          if (changed && index >= 0 && static_cast<std::size_t>(index) < choices.size()) {
            changed(choices[static_cast<std::size_t>(index)]);
          }
        });
    return element;
  }

  TesterElementPtr GetSubFoldout(const std::string& name) override { return MakeFoldout(name, "TesterSubFoldout"); }

  std::shared_ptr<IProgressBar> GetProgressBar(const std::string& name) override {
    auto bar = std::make_shared<OverlayProgressBar>(Make("TesterProgressBar"));
    // Setting the caption also causes the first `Redraw`, which writes the bar's other starting
    // values, empty and active, to the prefab.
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

  TesterElementPtr GetValueLabel(const std::string& label, const std::optional<std::string>& value,
                                 bool copyable) override {
    auto element = Make("TesterValue");
    Find<Tavrin::Label>(*element->object, "name")->SetText(label);
    auto* shown = Find<Tavrin::Label>(*element->object, "value");
    shown->SetText(value.value_or("no value"));
    // `label` is the value's label and not the name's, so a later `SetText` replaces the value and
    // leaves the name as it is.
    element->label = shown;
    auto* copy = Find<Tavrin::Button>(*element->object, "copy");
    // The button is hidden for a missing value even in a copyable row. An empty string still
    // counts as a value here.
    copy->Object().SetActive(copyable && value.has_value());
    if (copyable && value) {
      // The callback owns a copy of the text, so it does not depend on the caller's string, which
      // may be gone by the time of the click.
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
    // A new element is already marked closed, so this is no change and no listener runs; the call
    // is needed to hide the container and write the first title with its arrow.
    element->SetExpanded(false);
    element->pressed = element->button->Clicked.Subscribe([raw = element.get()] { raw->SetExpanded(!raw->expanded); });
    return element;
  }

 private:
  // Throws when the named object or its widget is missing, so a prefab that does not match fails
  // while the element is being built and not later, at a click.
  template <typename T>
  static T* Find(SceneObject& object, std::string_view name) {
    auto* found = object.FindDescendant(name);
    T* widget = found ? found->Get<T>() : nullptr;
    if (widget == nullptr) {
      throw std::runtime_error(fmt::format("The tester element {} has no {}", object.Name(), name));
    }
    return widget;
  }

  // Makes the prefab inside the scratch object and records the element in the show's list. That
  // entry keeps the element and its subscriptions alive after the caller has dropped its pointer.
  std::shared_ptr<OverlayElement> Make(std::string_view key) {
    auto element = std::make_shared<OverlayElement>();
    element->object = &scratch.Loop().Instantiate(key, &scratch);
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
  // Null marks a section's own factory. For the others, `parentHold` owns the same parent and
  // keeps this raw pointer valid.
  IElementFactory* parent;

 public:
  std::shared_ptr<IElementFactory> parentHold;
};

}  // namespace

// Hides the panel, makes the console rows and connects the controls. The callbacks look the
// service up at every event, because `FollowService` can replace it long after these subscriptions
// were made.
void TesterOverlayView::Awake() {
  panel->Object().SetActive(false);
  for (std::size_t index = 0; index < MostRows; ++index) {
    auto& row = Loop().Instantiate("TesterLine", lines.Get());
    rows.emplace_back(row.Get<Tavrin::Label>());
  }
  closed = closeButton->Clicked.Subscribe([this] {
    if (const auto found = service.lock()) {
      found->Hide();
    }
  });
  autoScrolled = autoScrollToggle->Changed.Subscribe([this](bool on) {
    if (const auto found = service.lock()) {
      found->Console().SetAutoScroll(on);
      // The offset is reset whichever way the toggle goes, so the next drawing starts from the
      // newest lines.
      scrolledBack = 0;
    }
  });
  more = moreButton->Clicked.Subscribe([this] {
    // `Bind` clears this function on each show and sets it again only when it meets a console
    // section; without one, the press only logs an error.
    if (const auto found = service.lock(); found && found->Console().OpenConsoleSection) {
      found->Console().OpenConsoleSection();
    } else {
      Log::Error("[TesterGUI:GetConsoleTop] Console Foldout not enabled? Exception ");
    }
  });
  dragStarted = linesTouch->PointerDown.Subscribe([this](glm::vec2 at) {
    dragFrom = at;
    // The offset at the start of the drag is remembered and each move is measured from there, so
    // rounding to whole rows does not add up over many small moves.
    dragBack = scrolledBack;
  });
  dragged = linesTouch->PointerDragged.Subscribe([this](glm::vec2 at) {
    // Canvas y grows upwards: a finger moving down pulls older lines into view.
    const auto rows = static_cast<long>(std::lround((dragFrom.y - at.y) / LineHeight));
    // Summed as signed numbers, because dragging upwards gives negative rows, and then held at 0,
    // the newest line. The upper limit is applied in `DrawRows`.
    scrolledBack = static_cast<std::size_t>(std::max(0L, static_cast<long>(dragBack) + rows));
    // Looking at older lines switches auto scroll off; otherwise the next scroll request in
    // `Update` would set the offset back to 0. The toggle is moved silently, as its own listener
    // would reset the offset too.
    if (const auto found = service.lock(); found && scrolledBack > 0) {
      found->Console().SetAutoScroll(false);
      autoScrollToggle->SetIsOn(false, Tavrin::Notify::No);
    }
    DrawRows();
  });
  cleared = clearButton->Clicked.Subscribe([this] {
    if (const auto found = service.lock()) {
      found->Console().Clear();
    }
  });
}

void TesterOverlayView::Attach(Inputs given) {
  inputs = std::move(given);
  if (inputs.Pointer != nullptr) {
    keys = inputs.Pointer->KeyPressed.Subscribe([this](Tavrin::FunctionKey key) {
      const auto found = service.lock();
      // The configuration is read at every key press, and only after the service is known to
      // exist.
      if (key == Tavrin::FunctionKey::F12 && found && !found->Config()->generalConfiguration.disableTesterGUI) {
        found->Show();
      }
    });
    // The pointer may outlive the overlay, as the window does at the end.
    inputs.Pointer->TakeBack = [this, alive = std::weak_ptr<bool>(alive)] {
      // `alive` has to be tested first: `showing` is a member of the view and may be read only
      // while the view exists. The result is true only when the overlay was showing and this call
      // closed it.
      if (alive.expired() || !showing) {
        return false;
      }
      CloseByKey();
      return true;
    };
  }
}

// The service is told to drop its pointer to this view, and resetting `alive` makes `TakeBack`
// return false from now on.
void TesterOverlayView::OnDestroy() {
  if (const auto found = service.lock()) {
    found->SetDocument(nullptr);
  }
  alive.reset();
}

void TesterOverlayView::OnQuit() {
  if (const auto found = service.lock()) {
    found->Console().Finish();
  }
}

void TesterOverlayView::FollowService() {
  const auto found = FindTesterGUIService();
  // Most updates end here, as the service has not changed. Two empty pointers also compare equal,
  // so nothing happens while there is no service.
  if (found == service.lock()) {
    return;
  }
  if (const auto previous = service.lock()) {
    previous->SetDocument(nullptr);
  }
  service = found;
  if (found) {
    found->Console().SetClipboard([clipboard = inputs.Clipboard](const std::string& text) {
      if (clipboard != nullptr) {
        clipboard->SetText(text);
      }
    });
    found->SetApplication(inputs.Application);
    found->Clipboard = [clipboard = inputs.Clipboard](const std::string& text) {
      if (clipboard != nullptr) {
        clipboard->SetText(text);
      }
    };
    found->Quit = [this] { Loop().Quit(); };
    // Set last, so that the clipboard, the application's data and the quit function are in place
    // by the time the service gets this view.
    found->SetDocument(this);
  }
}

bool TesterOverlayView::CheckDocument() {
  // Only success is remembered. After a failure the settings are looked up and read again at the
  // next attempt to show.
  if (wasChecked) {
    return true;
  }
  const auto found = service.lock();
  const auto config = found ? found->Config() : TesterConfig();
  // Without an asset catalogue the panel settings keep the values they have, and the check still
  // passes.
  if (inputs.Assets != nullptr) {
    const auto& name = config->displayConfiguration.panelSettingsFileName;
    const auto asset = inputs.Assets->Find(name, Tavrin::AssetKind::Data);
    // A missing asset and whatever the reading or parsing throws end in the same catch, which logs
    // it and keeps the overlay closed.
    try {
      if (!asset) {
        throw std::runtime_error("no data asset " + name);
      }
      panelSettings =
          Tavrin::FromJson<TesterPanelSettings>(Tavrin::ReadFile(asset->Entry->File), Tavrin::UnknownMembers::Refuse);
    } catch (const std::exception& error) {
      Log::InfoFormat("[{}:{}] Failed to load panel settings.", "TesterGUIDocumentHandler", "CheckDocument");
      Log::Warning(std::string("[TesterGUI] ") + error.what());
      return false;
    }
  }
  // Drawn above the game's own layers in the configured order.
  Ui(Object()).SetProperty("z", static_cast<double>(config->displayConfiguration.sortingOrder));
  wasChecked = true;
  return true;
}

bool TesterOverlayView::ShowDocument() {
  // The check runs only while the overlay is closed; a call while it is showing changes nothing
  // and returns true.
  if (!showing && !CheckDocument()) {
    return false;
  }
  if (!showing) {
    showing = true;
    panel->Object().SetActive(true);
    panel->SetBlocksInput(true);
  }
  return true;
}

void TesterOverlayView::HideDocument() {
  showing = false;
  panel->Object().SetActive(false);
  // The list leaves the view before any listener runs, and `shown` holds the elements until all
  // factories have been told. A second call finds no list and so raises nothing again.
  if (const auto shown = std::static_pointer_cast<ShownElements>(std::exchange(elements, {}))) {
    for (const auto& made : shown->factories) {
      if (const auto factory = made.lock()) {
        factory->Destroyed.Raise();
      }
    }
    // Section factories are not in the show's list, which holds only those made by `GetFactory`,
    // so they are told separately.
    for (const auto& factory : factories) {
      factory->Destroyed.Raise();
    }
  }
  factories.clear();
}

void TesterOverlayView::CloseByKey() {
  // Closing goes through the service while it counts itself as visible; otherwise the view hides
  // itself, so the key works in both cases.
  if (const auto found = service.lock(); found && found->IsVisible()) {
    found->Hide();
  } else {
    HideDocument();
  }
}

void TesterOverlayView::Bind(TesterGUIService& bound) {
  auto& preferences = bound.Preferences();
  const auto config = bound.Config();
  auto& console = bound.Console();

  if (appHeader) {
    const auto metadata = Core::GetService<IApplicationMetadataService>();
    appHeader->SetText(inputs.Application.ProductName + " " + inputs.Application.Version + " \n" +
                       (metadata ? metadata->StoreApplicationIdentifier() : std::string()) + "  ");
  }
  const float luma = 0.14F;
  Ui(*background)
      .SetProperty("color", Tavrin::Colour(luma, luma, luma,
                                           std::clamp(config->displayConfiguration.backgroundOpacity, 0.0F, 1.0F)));

  layout = std::make_unique<FloatParam>(preferences, LayoutScaleKey, DefaultLayout);
  // The previous show's subscription ends before the slider is set, and the new one starts
  // afterwards, so restoring the stored value is not taken for a change by the tester.
  splitMoved.Reset();
  // A stored value of 95 puts the slider at 80; the stored value itself is not rewritten until the
  // slider is moved.
  consolePosSlider->SetValue(std::clamp(layout->Value(), 20.0F, 80.0F), Tavrin::Notify::No);
  splitMoved = consolePosSlider->Changed.Subscribe([this](float value) {
    layout->SetValue(value);
    ApplySplit(value);
    DisplayStatus(fmt::format("Layout split {}", value));
  });
  ApplySplit(layout->Value());

  dpi = std::make_unique<FloatParam>(preferences, DPIKey, DefaultDPI);
  scaleMoved.Reset();
  screenScaleSlider->SetValue(std::clamp(dpi->Value(), 60.0F, 300.0F), Tavrin::Notify::No);
  scaleMoved = screenScaleSlider->Changed.Subscribe([this](float value) {
    dpi->SetValue(value);
    ApplyScale(value);
    DisplayStatus(fmt::format("Setting dpi: {}", value));
  });
  ApplyScale(dpi->Value());

  autoScrollToggle->Object().SetActive(config->displayConfiguration.showAutoScrollOnMain);
  autoScrollToggle->SetIsOn(console.AutoScroll(), Tavrin::Notify::No);
  console.SetVisible(config->console.showConsole);
  outputPanel->SetActive(console.IsVisible());
  console.Refresh();
  scrolledBack = 0;

  // Each show builds every section again, from the stored open section on.
  factories.clear();
  auto shown = std::make_shared<ShownElements>();
  // If there was no hide since the last show, this assignment releases the view's hold on the
  // earlier elements.
  elements = shown;
  for (const auto& child : std::vector<SceneObject*>([&] {
         std::vector<SceneObject*> children;
         for (const auto& owned : toolbarContent->Children()) {
           children.push_back(owned.get());
         }
         return children;
       }())) {
    child->Destroy();
  }
  auto& scratch = Object().CreateChild("TesterScratch");
  // Inactive, so elements made in it stay out of sight until they are moved below an active
  // parent.
  scratch.SetActive(false);
  openSection = std::make_unique<StringParam>(preferences, "FoldoutPref", std::string());
  console.OpenConsoleSection = nullptr;
  for (const auto& foldout : bound.Foldouts()) {
    if (!foldout) {
      continue;
    }
    const auto name = foldout->Name();
    // This first factory only makes the foldout, so its content is an element without an object.
    // The second one, `section`, adds into that foldout.
    auto maker = std::make_shared<OverlayElementFactory>(scratch, std::make_shared<OverlayElement>(), name,
                                                         inputs.Clipboard, shown);
    const auto sectionElement = maker->MakeFoldout(name, "TesterFoldout");
    auto section = std::make_shared<OverlayElementFactory>(scratch, sectionElement, name, inputs.Clipboard, shown);
    // Opened before the listener below is attached, so restoring the stored section does not write
    // the preference again.
    sectionElement->SetExpanded(name == openSection->Value());
    sectionElement->ExpandedChanged = [this, name](bool open) {
      // Only opening is stored. The section opened last is therefore open at the next show even if
      // it was closed in between.
      if (open) {
        openSection->SetValue(name);
      }
    };
    if (dynamic_cast<ConsoleFoldout*>(foldout.get()) != nullptr) {
      console.OpenConsoleSection = [raw = sectionElement.get()] { raw->SetExpanded(!raw->expanded); };
    }
    // A section that throws is logged and left out, and the remaining ones are still built.
    try {
      foldout->FillContent(*section);
    } catch (const std::exception& error) {
      Log::ErrorFormat("[TesterGUI] Exception while getting foldout content for {}: {}", name, error.what());
      sectionElement->object->Destroy();
      continue;
    }
    // A section that added nothing gets no title in the toolbar either.
    if (sectionElement->container->Children().empty()) {
      sectionElement->object->Destroy();
      continue;
    }
    // The foldout leaves the scratch only after it was filled without an exception, so a
    // half-filled section never reaches the toolbar.
    sectionElement->object->SetParent(toolbarContent.Get(), Tavrin::Placement::KeepLocal);
    sectionElement->object->SetAsLastSibling();
    factories.push_back(section);
  }
  // The previous show's scratch and what its sections never added.
  for (const auto& owned : Object().Children()) {
    // Old and new scratch bear the same name, so the one in use is told apart by its address.
    if (owned.get() != &scratch && owned->Name() == "TesterScratch") {
      owned->Destroy();
    }
  }
}

void TesterOverlayView::ApplySplit(float sections) {
  // Clamped here as well, because `Bind` passes the stored value directly: 50 gives a share of
  // 0.5, and 95 gives 0.8.
  const float share = std::clamp(sections, 20.0F, 80.0F) / 100;
  Ui(*toolbarPanel).SetProperty("share", static_cast<double>(share));
}

void TesterOverlayView::ApplyScale(float value) {
  const float clamped = std::clamp(value, 60.0F, 300.0F);
  // A higher value makes the panel smaller: a reference of 120 with a value of 240 gives a zoom of
  // 0.5. The clamp also keeps the divisor away from zero.
  Ui(panel->Object()).SetProperty("zoom", static_cast<double>(panelSettings.referenceDpi / clamped));
}

void TesterOverlayView::DisplayStatus(const std::string& message) {
  if (!statusBar) {
    return;
  }
  statusBar->SetText(message);
  fadePhase = 0;
  // Passing zero seconds paints the message at full strength at once, without waiting for the next
  // update.
  FadeStatus(0);
}

void TesterOverlayView::FadeStatus(float seconds) {
  // Once the fade has ended, later updates write nothing more to the label.
  if (fadePhase >= 1 && seconds > 0) {
    return;
  }
  fadePhase = std::min(1.0F, fadePhase + seconds * FadeSpeed);
  const float p = std::clamp(fadePhase, 0.0F, 1.0F);
  // Mixes from the status colour towards white. Halfway, at 0.5, red is 0.5, blue 0.6 and green 9
  // - 4 = 5, which still shows as 1, so green stays full throughout the fade.
  const TesterColor mixed{StatusColor.r + (1 - StatusColor.r) * p, StatusColor.g + (1 - StatusColor.g) * p,
                          StatusColor.b + (1 - StatusColor.b) * p, StatusColor.a + (1 - StatusColor.a) * p};
  statusBar->SetTextColour(ToColour(mixed));
  // Opacity runs from 1 down to `TargetOpacity`: halfway it is 1 - 0.5 * 0.6 = 0.7.
  statusBar->SetOpacity(1 + p * (TargetOpacity - 1));
}

void TesterOverlayView::DrawRows() {
  const auto found = service.lock();
  if (!found) {
    return;
  }
  auto& console = found->Console();
  const MessageList& shown = console.Shown();
  // Held at zero or above, because the row count below is unsigned and cannot take a negative
  // height.
  const float height = std::max(0.0F, Ui(*lines).Size().y);
  // Only whole rows count: a height of 275 gives 275 / 26 = 10.6 and so 10 rows.
  const auto fits = std::min(MostRows, static_cast<std::size_t>(std::floor(height / LineHeight)));
  // Keeps the view from going past the oldest line: with 100 lines and 10 rows the offset is at
  // most 90, and when all lines fit it is 0.
  scrolledBack = std::min(scrolledBack, shown.Count() > fits ? shown.Count() - fits : 0);
  const std::size_t end = shown.Count() - scrolledBack;
  // The rows show the lines from `begin` up to but not including `end`: 100 lines, 10 rows and an
  // offset of 5 give 85 to 95. With fewer lines than rows `begin` is 0, as the unsigned
  // subtraction would wrap round.
  const std::size_t begin = end > fits ? end - fits : 0;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    auto& row = rows[index];
    const std::size_t line = begin + index;
    // Rows that do not fit or have no line are hidden and kept for a later drawing.
    if (index >= fits || line >= end) {
      row->Object().SetActive(false);
      continue;
    }
    row->Object().SetActive(true);
    // A row is one line: the breaks of a message show as wide gaps.
    auto text = ConsoleLineText(shown[line], console.LineConfig());
    std::ranges::replace(text, '\n', ' ');
    row->SetText(std::move(text));
    row->SetTextColour(ToColour(ConsoleLineColor(shown[line], console.LineConfig())));
  }
  Ui(*outputPanel).SetProperty("framed", console.FrameVisible());
}

void TesterOverlayView::DrawGraph() {
  const auto counter = Core::GetService<FpsCounterService>();
  const bool shown = counter && counter->IsVisible();
  fpsGraph->SetActive(shown);
  if (!shown) {
    return;
  }
  const auto screen = inputs.CanvasSize ? inputs.CanvasSize() : glm::vec2(1920, 1080);
  auto& displayer = counter->Displayer();
  const auto rect = displayer.CurrentRect(screen.x, screen.y);
  auto& graph = Ui(*fpsGraph);
  graph.SetProperty("x", static_cast<double>(rect.x));
  graph.SetProperty("y", static_cast<double>(rect.y));
  graph.SetProperty("width", static_cast<double>(rect.width));
  graph.SetProperty("height", static_cast<double>(rect.height));
  // The position is set on every call, but picture and texts only after the counter has painted.
  // The mark is cleared in the same step; while the graph is hidden the return above leaves it
  // set, so the graph is brought up to date when it shows again.
  if (std::exchange(graphPainted, false)) {
    Ui(*fpsPicture)
        .SetProperty("source",
                     Tavrin::PixelPictures::Publish("fps", displayer.Width(), displayer.Height(), displayer.Pixels()));
    fpsStats1->SetText(displayer.Stats(0));
    fpsStats2->SetText(displayer.Stats(1));
    // The texts are half as strong again as the graph, up to full: an opacity of 0.5 gives 0.75,
    // and 0.8 gives 1.2 and so 1.
    const Tavrin::Colour white(1, 1, 1, std::clamp(displayer.Opacity() * 1.5F, 0.0F, 1.0F));
    fpsStats1->SetTextColour(white);
    fpsStats2->SetTextColour(white);
  }
}

// The graph and the launcher come before the test of `showing`, so both work while the overlay is
// closed. `FollowService` runs first, so the rest uses the current service.
void TesterOverlayView::Update() {
  FollowService();
  // Compared by address, so the subscription is made once per counter and not on every update.
  // When the counter goes away, an empty subscription takes its place.
  if (const auto counter = Core::GetService<FpsCounterService>(); counter.get() != followedCounter) {
    followedCounter = counter.get();
    painted = counter ? counter->Painted.Subscribe([this] { graphPainted = true; }) : Tavrin::Subscription();
  }
  DrawGraph();
  const auto found = service.lock();
  if (!found) {
    return;
  }
  const auto screen = inputs.CanvasSize ? inputs.CanvasSize() : glm::vec2(1920, 1080);
  if (inputs.Devices != nullptr) {
    const bool held = inputs.Devices->IsHeld(Tavrin::MouseButton::Left);
    if (const auto launcher = Core::GetService<TesterGUILauncherService>()) {
      // The first argument is true only in the update in which the button goes down: held now, but
      // not the last time.
      launcher->Feed(held && !mouseWasHeld, held, inputs.Devices->MousePosition(), screen);
    }
    mouseWasHeld = held;
  }
  if (!showing) {
    return;
  }
  FadeStatus(Loop().Time().DeltaTime);
  auto& console = found->Console();
  outputPanel->SetActive(console.IsVisible());
  if (!console.IsVisible()) {
    return;
  }
  const bool scroll = console.TakeScroll();
  // With auto scroll off, a scroll request still redraws the rows below but leaves the tester's
  // place in the list alone.
  if (scroll && console.AutoScroll()) {
    scrolledBack = 0;
  }
  const float height = Ui(*lines).Size().y;
  // `TakeRefresh` stands first so that it is called every time, even when a scroll alone would
  // cause the drawing. A new height counts as well, because it changes how many rows fit.
  if (console.TakeRefresh() || scroll || height != drawnHeight) {
    drawnHeight = height;
    DrawRows();
  }
}

void AddTesterBehaviours(Tavrin::BehaviourTypes& types) {
  types.Add<TesterOverlayView>("TesterOverlayView", {"appHeader"});
}

}  // namespace Ombrel
