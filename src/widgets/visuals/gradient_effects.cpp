/*
 * Adds a gradient-coloured shadow or outline to a mesh by turning the existing vertices into
 * shifted copies and appending the untouched originals after them. Awake reads the authored
 * distance and colours; without a gradient the mesh passes through unchanged. The setters store a
 * value and call Rebuild, which mirrors the state to the scene node, while ModifyMesh does the
 * vertex work from the same fields.
 */
#include "widgets/visuals/gradient_effects.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {
namespace {

// The value of keyed channel values at `time`: linear between neighbours, held beyond the ends.
template <typename Key, typename Value, typename Read>
Value Blend(const std::vector<Key>& keys, float time, Value none, Read read) {
  if (keys.empty()) {
    return none;
  }
  // Sorting pointers leaves the caller's keys in their own order.
  std::vector<const Key*> sorted;
  sorted.reserve(keys.size());
  for (const Key& key : keys) {
    sorted.push_back(&key);
  }
  // Keys of one time keep their order.
  std::ranges::sort(sorted, [](const Key* first, const Key* second) {
    // Comparing addresses within one vector is comparing indices, which gives equal times a fixed
    // order without a stable sort.
    return first->Time != second->Time ? first->Time < second->Time : first < second;
  });
  if (time <= sorted.front()->Time) {
    return read(*sorted.front());
  }
  for (std::size_t index = 1; index < sorted.size(); ++index) {
    const Key& before = *sorted[index - 1];
    const Key& after = *sorted[index];
    // The first key at or after the time closes the segment. Between 0.2 at time 0 and 0.8 at time
    // 0.5, time 0.25 has share 0.5 and gives 0.5. Two keys of one time make a hard step: the first
    // holds at that very time, the second just after it.
    if (time <= after.Time) {
      const float span = after.Time - before.Time;
      const float share = span > 0 ? (time - before.Time) / span : 1.0f;
      return read(before) + (read(after) - read(before)) * share;
    }
  }
  return read(*sorted.back());
}

bool Approximately(glm::vec2 first, glm::vec2 second) {
  const glm::vec2 difference = first - second;
  // The squared length is compared, so this means a distance below 0.00001.
  return glm::dot(difference, difference) < 1e-10f;
}

}  // namespace

Colour ColourGradient::Evaluate(float time) const {
  // Without colour keys the result is white, without alpha keys opaque. The alpha inside a colour
  // key is ignored; only the alpha keys count.
  const glm::vec3 colour =
      Blend(ColourKeys, time, glm::vec3(1), [](const GradientColourKey& key) { return glm::vec3(key.Value); });
  const float alpha = Blend(AlphaKeys, time, 1.0f, [](const GradientAlphaKey& key) { return key.Alpha; });
  return {colour, alpha};
}

glm::u8vec4 ToBytes(Colour colour) {
  glm::u8vec4 bytes;
  for (int channel = 0; channel < 4; ++channel) {
    // nearbyint rounds halves to even under the default rounding mode.
    bytes[channel] = static_cast<std::uint8_t>(std::nearbyint(std::clamp(colour[channel], 0.0f, 1.0f) * 255.0f));
  }
  return bytes;
}

void ShadowGradient::Awake() {
  auto* item = dynamic_cast<InterfaceNode*>(&Object().Node());
  if (item == nullptr) {
    return;
  }
  const auto number = [&](const char* name, float fallback) {
    const PropertyValue value = item->Property(name);
    // A property that is absent or not a number keeps the field's present value.
    return std::holds_alternative<double>(value) ? static_cast<float>(std::get<double>(value)) : fallback;
  };
  effectDistance = glm::clamp(glm::vec2(number("distanceX", effectDistance.x), number("distanceY", effectDistance.y)),
                              -MaxEffectDistance, MaxEffectDistance);
  const PropertyValue bottom = item->Property("bottomColour");
  const PropertyValue top = item->Property("topColour");
  // Both colours are needed; with only one, the gradient stays as it was. Their alpha goes into
  // separate keys because Evaluate reads it from there.
  if (std::holds_alternative<Colour>(bottom) && std::holds_alternative<Colour>(top)) {
    const Colour from = std::get<Colour>(bottom);
    const Colour to = std::get<Colour>(top);
    linearGradient = ColourGradient{.ColourKeys = {{.Value = from, .Time = 0}, {.Value = to, .Time = 1}},
                                    .AlphaKeys = {{.Alpha = from.a, .Time = 0}, {.Alpha = to.a, .Time = 1}}};
  }
}

void ShadowGradient::SetEffectColor(Colour colour) {
  effectColor = colour;
  Rebuild();
}

void ShadowGradient::SetEffectDistance(glm::vec2 distance) {
  const glm::vec2 clamped = glm::clamp(distance, -MaxEffectDistance, MaxEffectDistance);
  // Compared after clamping, so asking for a distance further beyond a limit already reached
  // rebuilds nothing.
  if (Approximately(clamped, effectDistance)) {
    return;
  }
  effectDistance = clamped;
  Rebuild();
}

void ShadowGradient::SetUseGraphicAlpha(bool use) {
  useGraphicAlpha = use;
  Rebuild();
}

UiRect ShadowGradient::RectTransform() {
  // Measured on the first call and then kept. An item of 200 by 50 gives left -100 and bottom -25;
  // an object without an interface node gives an empty rectangle.
  if (!rectTransform) {
    const auto* item = dynamic_cast<const InterfaceNode*>(&Object().Node());
    const glm::vec2 size = item != nullptr ? item->Size() : glm::vec2(0);
    // An item's own space has its origin at its centre.
    rectTransform = UiRect{.Left = -size.x / 2, .Bottom = -size.y / 2, .Width = size.x, .Height = size.y};
  }
  return *rectTransform;
}

void ShadowGradient::ApplyShadowZeroAlloc(std::vector<UiVertex>& vertices, Colour /*colour*/, std::size_t start,
                                          std::size_t end, float x, float y) {
  if (!linearGradient || end <= start) {
    return;
  }
  // Room for the whole pass is made up front, so the loop does not reallocate.
  vertices.reserve(vertices.size() + (end - start));
  const UiRect rectangle = RectTransform();
  for (std::size_t index = start; index < end; ++index) {
    // Taken by value, because the slot it comes from is overwritten below. The original goes to
    // the end and its old slot becomes the shadow, so that the shadow is drawn first and lies
    // behind: 6 vertices become 12, with the shadow in 0 to 5 and the originals in 6 to 11.
    const UiVertex source = vertices[index];
    vertices.push_back(source);
    // Where the copy is drawn, from the rectangle's bottom edge (0) to its top (1); a flat rectangle takes the
    // gradient's start.
    const float height = rectangle.Height != 0 ? (source.Position.y + y - rectangle.Bottom) / rectangle.Height : 0.0f;
    UiVertex& copy = vertices[index];
    // With bottom -25 and height 50, a vertex at y 10 shifted by -5 sits at 0.6 of the gradient.
    // Heights outside 0 to 1 take the colour of the nearest end key.
    copy.Position = source.Position + glm::vec3(x, y, 0);
    copy.Colour = ToBytes(linearGradient->Evaluate(height));
  }
}

void ShadowGradient::ModifyMesh(std::vector<UiVertex>& triangles) {
  if (!IsActiveAndEnabled() || !linearGradient) {
    return;
  }
  ApplyShadowZeroAlloc(triangles, effectColor, 0, triangles.size(), effectDistance.x, effectDistance.y);
}

void OutlineGradient::ModifyMesh(std::vector<UiVertex>& triangles) {
  if (!IsActiveAndEnabled() || !linearGradient) {
    return;
  }
  // Read before the list grows, since every pass has to cover exactly one set of source vertices.
  const std::size_t count = triangles.size();
  // Four passes leave five times the vertices, so a multiplier of 5 or more spares the later
  // passes a reallocation. A smaller one costs only speed, as each pass reserves for itself.
  const std::size_t wanted = count * static_cast<std::size_t>(std::max(capacityMultiplicator, 1));
  if (triangles.capacity() < wanted) {
    triangles.reserve(wanted);
  }
  const glm::vec2 distance = effectDistance;
  // Each pass works on what the one before it appended: the untouched source vertices.
  const glm::vec2 corners[] = {
      {distance.x, distance.y}, {distance.x, -distance.y}, {-distance.x, distance.y}, {-distance.x, -distance.y}};
  // With 6 vertices the passes start at 0, 6, 12 and 18. The list ends with 30: four shifted
  // copies, then the originals on top.
  std::size_t start = 0;
  for (const glm::vec2 corner : corners) {
    ApplyShadowZeroAlloc(triangles, effectColor, start, start + count, corner.x, corner.y);
    start += count;
  }
}

void ShadowGradient::Rebuild() {
  // Counted before the node is checked, so a call that finds no matching node counts as well.
  ++rebuilds;
  auto* item = dynamic_cast<InterfaceNode*>(&Object().Node());
  if (item == nullptr || item->Kind() != "GradientEffect") {
    return;
  }
  // These names differ from the ones Awake reads, so the authored values are not overwritten.
  item->SetProperty("shape", std::string(Shape()));
  item->SetProperty("offsetX", static_cast<double>(effectDistance.x));
  item->SetProperty("offsetY", static_cast<double>(effectDistance.y));
  // The same condition under which ModifyMesh does its work.
  item->SetProperty("drawn", IsActiveAndEnabled() && linearGradient.has_value());
}

}  // namespace Tavrin::Lumex
