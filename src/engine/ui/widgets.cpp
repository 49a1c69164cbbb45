/*
 * Turns the typed calls of game code into property writes, property reads and function calls on
 * the interface item beneath each widget. Most state lives in the item and is read afresh on every
 * call; the widgets keep only what the item cannot give back, such as a text with its tags or an
 * image's key. Player input comes the other way: Awake subscribes to the item's signals, and the
 * handlers raise the widget's own events with the value read at that moment. MakeWidget picks the
 * class for a control's kind.
 */
#include "engine/ui/widgets.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include <fmt/format.h>

#include "base/report.h"
#include "engine/assets/asset_catalog.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/game_text.h"

namespace Tavrin {

InterfaceNode& Widget::Item() const {
  auto* item = dynamic_cast<InterfaceNode*>(&Object().Node());
  if (!item) {
    throw std::logic_error(fmt::format("{} is no interface item, so it cannot be a {}", Object().Path(), TypeName()));
  }
  return *item;
}

float Widget::Opacity() const {
  return static_cast<float>(Item().Number("opacity"));
}

void Widget::SetOpacity(float opacity) {
  Item().SetProperty("opacity", static_cast<double>(std::clamp(opacity, 0.0f, 1.0f)));
}

bool Widget::Interactable() const {
  return Item().Flag("enabled");
}

void Widget::SetInteractable(bool interactable) {
  // Setting the state it already has raises no event. Otherwise the property is written first, so
  // listeners that ask Interactable get the new answer.
  if (interactable == Interactable()) {
    return;
  }
  Item().SetProperty("enabled", interactable);
  InteractableChanged.Raise(interactable);
}

void Label::SetText(std::string value) {
  Item().SetProperty("text", GameTextToMarkup(value));
  // Moved only after the markup has been made from it. The item holds the markup, this field the
  // game's own tags.
  text = std::move(value);
}

Colour Label::TextColour() const {
  const auto value = Item().Property("color");
  const auto* colour = std::get_if<Colour>(&value);
  // Opaque black when the item gives no colour.
  return colour ? *colour : Colour(0, 0, 0, 1);
}

void Label::SetTextColour(Colour colour) {
  Item().SetProperty("color", colour);
}

float Label::FontSize() const {
  return static_cast<float>(Item().Number("fontSize"));
}

void Label::SetFontSize(float pixels) {
  Item().SetProperty("fontSize", static_cast<double>(pixels));
}

bool Image::SetImage(std::string_view newKey) {
  const auto* catalog = Item().Catalog();
  const auto found = catalog ? catalog->Find(newKey, AssetKind::Image) : std::nullopt;
  if (!found) {
    // Reported before Clear, because newKey may be a view of this image's own key, which Clear
    // empties.
    ReportError(fmt::format("{}: there is no image \"{}\"", Object().Path(), newKey));
    Clear();
    return false;
  }
  // Key and file are stored before the source is written, so that a "failed" raised by that write
  // already names the new picture.
  key = std::string(newKey);
  file = found->Entry->File.string();
  Item().SetProperty("source", "file://" + file);
  Item().SetProperty("variants", found->Variants);
  return true;
}

// Takes away the picture only; the mask, tint, fill and grey stay as they were.
void Image::Clear() {
  key.clear();
  file.clear();
  Item().SetProperty("source", std::string());
  Item().SetProperty("variants", std::vector<std::string>());
}

void Image::Awake() {
  Item().Signal("failed").Subscribe(*this, [this] {
    ReportError(fmt::format("{}: the image \"{}\" ({}) cannot be read", Object().Path(), key, file));
  });
}

void Image::SetTint(Colour colour) {
  Item().SetProperty("tint", colour);
}

Colour Image::Tint() const {
  const auto value = Item().Property("tint");
  const auto* colour = std::get_if<Colour>(&value);
  // White when the item gives no tint.
  return colour ? *colour : Colour(1);
}

void Image::SetFill(float amount) {
  Item().SetProperty("fill", static_cast<double>(std::clamp(amount, 0.0f, 1.0f)));
}

float Image::Fill() const {
  return static_cast<float>(Item().Number("fill"));
}

void Image::SetGrey(bool grey) {
  Item().SetProperty("grey", grey);
}

bool Image::SetMask(std::string_view maskKey) {
  // An empty key is a request to unmask, so it counts as success and is not looked up.
  if (maskKey.empty()) {
    mask.clear();
    Item().SetProperty("mask", std::string());
    return true;
  }
  const auto* catalog = Item().Catalog();
  const auto found = catalog ? catalog->Find(maskKey, AssetKind::Image) : std::nullopt;
  if (!found) {
    ReportError(fmt::format("{}: there is no mask \"{}\"", Object().Path(), maskKey));
    mask.clear();
    Item().SetProperty("mask", std::string());
    return false;
  }
  mask = std::string(maskKey);
  Item().SetProperty("mask", "file://" + found->Entry->File.string());
  return true;
}

void Image::SetMaterialVector(std::string_view name, glm::vec4 value) {
  Item().SetProperty(name, value);
}

glm::vec4 Image::MaterialVector(std::string_view name) const {
  const auto value = Item().Property(name);
  // Colour is the same type as glm::vec4, so a material vector travels as the colour alternative
  // of PropertyValue. Anything else there reads as zeros.
  const auto* vector = std::get_if<glm::vec4>(&value);
  return vector ? *vector : glm::vec4(0);
}

std::string Button::Text() const {
  // The optional tells a caption set to empty, which reads as empty, from one never set, for which
  // the item's own text is read.
  return caption ? GameTextToPlain(*caption) : Item().Text("text");
}

void Button::SetText(const std::string& text) {
  Item().SetProperty("text", GameTextToMarkup(text));
  caption = text;
}

void Button::Awake() {
  Item().Signal("clicked").Subscribe(*this, [this] { Clicked.Raise(); });
}

// Raises Clicked directly and not through the item's signal, so the control itself sees no press.
// A button that is inactive, disabled or not interactable does nothing.
void Button::Click() {
  if (IsActiveAndEnabled() && Interactable()) {
    Clicked.Raise();
  }
}

void Toggle::Awake() {
  Item().Signal("userToggled").Subscribe(*this, [this] { Changed.Raise(IsOn()); });
}

bool Toggle::IsOn() const {
  return Item().Flag("checked");
}

void Toggle::SetIsOn(bool on, Notify notify) {
  Change("checked", on, IsOn(), notify, Changed);
}

void Slider::Awake() {
  Item().Signal("moved").Subscribe(*this, [this] { Changed.Raise(Value()); });
}

float Slider::Value() const {
  return static_cast<float>(Item().Number("value"));
}

float Slider::Minimum() const {
  return static_cast<float>(Item().Number("from"));
}

float Slider::Maximum() const {
  return static_cast<float>(Item().Number("to"));
}

void Slider::SetValue(float value, Notify notify) {
  // A slider may run backwards, and std::clamp needs its bounds in order. From 10 to 0, a value of
  // 12 becomes 10.
  const auto low = std::min(Minimum(), Maximum());
  const auto high = std::max(Minimum(), Maximum());
  Change("value", std::clamp(value, low, high), Value(), notify, Changed);
}

void Dropdown::Awake() {
  Item().Signal("activated").Subscribe(*this, [this] { Changed.Raise(Index()); });
}

std::vector<std::string> Dropdown::Options() const {
  const auto value = Item().Property("model");
  const auto* options = std::get_if<std::vector<std::string>>(&value);
  return options ? *options : std::vector<std::string>();
}

void Dropdown::SetOptions(std::vector<std::string> options) {
  // Counted before the list is moved away.
  const auto count = static_cast<int>(options.size());
  Item().SetProperty("model", std::move(options));
  // Keeps the index inside a shorter list without telling listeners: with index 4 and three new
  // options it becomes 2, and with an empty list -1.
  if (Index() >= count) {
    SetIndex(count - 1, Notify::No);
  }
}

bool Dropdown::IsOpen() const {
  return Item().Flag("open");
}

void Dropdown::Close() {
  Item().SetProperty("open", false);
}

int Dropdown::Index() const {
  return static_cast<int>(Item().Number("currentIndex"));
}

void Dropdown::SetIndex(int index, Notify notify) {
  // -1 is the lowest index and the only one an empty list allows; with three options, 7 becomes 2.
  // The size is made an int before the subtraction, since an unsigned zero less one would wrap.
  Change("currentIndex", std::clamp(index, -1, static_cast<int>(Options().size()) - 1), Index(), notify, Changed);
}

void TextField::Awake() {
  Item().Signal("textEdited").Subscribe(*this, [this] { Changed.Raise(Text()); });
  Item().Signal("accepted").Subscribe(*this, [this] { Submitted.Raise(Text()); });
}

std::string TextField::Text() const {
  return Item().Text("text");
}

// Does the work of Change by hand, because Change writes anything but a bool as a double.
void TextField::SetText(std::string text, Notify notify) {
  if (text == Text()) {
    return;
  }
  Item().SetProperty("text", text);
  if (notify == Notify::Yes) {
    Changed.Raise(text);
  }
}

glm::vec2 ScrollView::ContentSize() const {
  return {Item().Number("contentWidth"), Item().Number("contentHeight")};
}

// The room is how far the content can scroll, and contentY counts down from the top, so y is
// turned over. Content 1000 high in a view of 400 has 600 of room; a contentY of 150 gives 1 -
// 0.25 = 0.75. An axis whose content fits reads 0, and content dragged past its end is clamped.
glm::vec2 ScrollView::NormalizedPosition() const {
  const auto room = ContentSize() - Size();
  const auto x = room.x > 0 ? Item().Number("contentX") / room.x : 0.0;
  const auto y = room.y > 0 ? 1 - Item().Number("contentY") / room.y : 0.0;
  return {std::clamp(x, 0.0, 1.0), std::clamp(y, 0.0, 1.0)};
}

void ScrollView::SetNormalizedPosition(glm::vec2 position) {
  // Content smaller than the view would give negative room; taken as 0, it puts the content at 0
  // on that axis. With 600 of room, a y of 0.75 writes a contentY of 150, the reverse of
  // NormalizedPosition.
  const auto room = glm::max(ContentSize() - Size(), glm::vec2(0));
  const auto clamped = glm::clamp(position, glm::vec2(0), glm::vec2(1));
  Item().SetProperty("contentX", static_cast<double>(clamped.x * room.x));
  Item().SetProperty("contentY", static_cast<double>((1 - clamped.y) * room.y));
}

glm::vec2 ScrollView::Velocity() const {
  return {Item().Number("horizontalVelocity"), -Item().Number("verticalVelocity")};
}

void ScrollView::SetVelocity(glm::vec2 velocity) {
  // The control measures y downwards, so the sign turns here and turns back in Velocity.
  Item().Invoke("setVelocity", {static_cast<double>(velocity.x), static_cast<double>(-velocity.y)});
}

// contentX grows as the content moves left, hence the minus: 30 reads as -30. contentY already
// grows as the content moves up. Neither is clamped, here or in the setter.
glm::vec2 ScrollView::ContentPosition() const {
  return {-Item().Number("contentX"), Item().Number("contentY")};
}

void ScrollView::SetContentPosition(glm::vec2 position) {
  Item().SetProperty("contentX", static_cast<double>(-position.x));
  Item().SetProperty("contentY", static_cast<double>(position.y));
}

void ScrollView::StopMovement() {
  Item().Invoke("stopMovement");
}

bool Group::BlocksInput() const {
  return Item().Flag("blocksInput");
}

void Group::SetBlocksInput(bool blocks) {
  Item().SetProperty("blocksInput", blocks);
}

void Particles::Play() {
  Item().SetProperty("playing", true);
}

void Particles::Stop() {
  Item().SetProperty("playing", false);
}

void Particles::Emit(int count) {
  // PropertyValue has no integer alternative, so the count goes as a double.
  Item().Invoke("burst", {static_cast<double>(count)});
}

bool Particles::IsPlaying() const {
  return Item().Flag("playing");
}

void TouchArea::Awake() {
  Item().Signal("pointerDown").Subscribe(*this, [this] { PointerDown.Raise(Pointer()); });
  Item().Signal("pointerDragged").Subscribe(*this, [this] { PointerDragged.Raise(Pointer()); });
  Item().Signal("pointerUp").Subscribe(*this, [this] { PointerUp.Raise(Pointer()); });
}

glm::vec2 TouchArea::Pointer() const {
  // The area reports its pointer from its top left corner, y down; its object is placed by its centre, y up.
  const auto size = Size();
  // In an area of 200 by 100, a pointer at (150, 20) becomes (50, 30) from the centre. The final 1
  // lets the matrix apply the object's position as well as its turn and scale.
  const auto local = glm::vec4(Item().Number("mouseX") - size.x / 2, size.y / 2 - Item().Number("mouseY"), 0, 1);
  return glm::vec2(Object().WorldMatrix() * local);
}

void PressWatch::Awake() {
  Item().Signal("released").Subscribe(*this, [this] {
    // Noted before the event is raised, so a listener that asks HoldsStill already counts this
    // lift.
    releasedAt = Time().RealTime;
    Released.Raise();
  });
}

bool PressWatch::IsHeld() const {
  return Item().Flag("held");
}

bool PressWatch::IsHovered() const {
  return Item().Flag("hovered");
}

bool PressWatch::HoldsStill() const {
  // Without a lift so far only the pointer counts. After a lift at 10.0 it holds at 11.4 and no
  // longer at 11.5.
  return IsHeld() || IsHovered() || (releasedAt && Time().RealTime < *releasedAt + HoldAfterRelease);
}

std::unique_ptr<Widget> MakeWidget(std::string_view kind) {
  using Maker = std::function<std::unique_ptr<Widget>()>;
  // Built once, on the first call. Names must match exactly, case included, and a new widget class
  // needs a row here to be made from a prefab's kind.
  static const std::pair<std::string_view, Maker> Kinds[] = {
      {"Label", [] { return std::make_unique<Label>(); }},
      {"Image", [] { return std::make_unique<Image>(); }},
      {"Button", [] { return std::make_unique<Button>(); }},
      {"Toggle", [] { return std::make_unique<Toggle>(); }},
      {"Slider", [] { return std::make_unique<Slider>(); }},
      {"Dropdown", [] { return std::make_unique<Dropdown>(); }},
      {"TextField", [] { return std::make_unique<TextField>(); }},
      {"ScrollView", [] { return std::make_unique<ScrollView>(); }},
      {"Group", [] { return std::make_unique<Group>(); }},
      {"Particles", [] { return std::make_unique<Particles>(); }},
      {"TouchArea", [] { return std::make_unique<TouchArea>(); }},
      {"PressWatch", [] { return std::make_unique<PressWatch>(); }},
  };
  for (const auto& [name, make] : Kinds) {
    if (name == kind) {
      return make();
    }
  }
  return nullptr;
}

}  // namespace Tavrin
