// A drop shadow and an outline for interface graphics, mostly labels, whose colour runs along a vertical gradient
// rather than being one flat colour. Each takes the triangles of its graphic and adds offset copies of every vertex
// under them: `ShadowGradient` one copy, `OutlineGradient` four, one towards each diagonal. A copy's colour is the
// gradient's at the height where the copy is drawn within the graphic's rectangle, so the upper and lower copies of
// one vertex differ.
//
// The behaviour stands on the effect's item of the label controls (`GradientEffect`), which draws the same copies
// from the label's picture. It takes its settings from the item when it wakes (the distance, and the gradient's
// colours at the bottom and the top), and writing a setting hands the item its new look.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/behaviour.h"
#include "engine/ui/interface_node.h"

namespace Tavrin::Lumex {

// One vertex of an interface graphic's triangles; y points up.
struct UiVertex {
  glm::vec3 Position{0};
  glm::u8vec4 Colour{255};
  glm::vec3 Normal{0, 0, -1};
  glm::vec4 Tangent{1, 0, 0, -1};
  glm::vec2 Uv0{0};
  glm::vec2 Uv1{0};

  friend bool operator==(const UiVertex&, const UiVertex&) = default;
};

struct GradientColourKey {
  Colour Value{0, 0, 0, 1};
  float Time = 0;
};

struct GradientAlphaKey {
  float Alpha = 1;
  float Time = 0;
};

// A colour along 0 to 1: colour keys and alpha keys, each blended linearly between its neighbours and held beyond the
// first and the last. Without keys a channel is white, or opaque.
struct ColourGradient {
  std::vector<GradientColourKey> ColourKeys;
  std::vector<GradientAlphaKey> AlphaKeys;

  Colour Evaluate(float time) const;
};

// A graphic's rectangle in its own space, y up.
struct UiRect {
  float Left = 0;
  float Bottom = 0;
  float Width = 0;
  float Height = 0;
};

// A colour of 0 to 1 channels in 8-bit channels: clamped, scaled and rounded to the nearest, halves to even.
glm::u8vec4 ToBytes(Colour colour);

class ShadowGradient : public Behaviour {
 public:
  static constexpr float MaxEffectDistance = 600;

  // Kept for the effect's settings; the copies take their colour from the gradient alone.
  Colour effectColor{0, 0, 0, 0.5f};
  // The copy's offset in interface units, x to the right and y upward.
  glm::vec2 effectDistance{1, -1};
  bool useGraphicAlpha = true;
  // Without a gradient the effect leaves the mesh alone.
  std::optional<ColourGradient> linearGradient;

  Colour EffectColor() const { return effectColor; }
  void SetEffectColor(Colour colour);
  glm::vec2 EffectDistance() const { return effectDistance; }
  // Each component is held within the largest distance; a value equal to the stored one changes nothing.
  void SetEffectDistance(glm::vec2 distance);
  bool UseGraphicAlpha() const { return useGraphicAlpha; }
  void SetUseGraphicAlpha(bool use);

  // The graphic's rectangle, found from its item on first use and kept; one given here is used as it stands.
  UiRect RectTransform();
  void SetRectTransform(UiRect rectangle) { rectTransform = rectangle; }

  // How many times the graphic's look has been rebuilt for a changed setting.
  std::uint64_t Rebuilds() const { return rebuilds; }

  // The colour argument is not used: the gradient gives the copies their colour.
  void ApplyShadow(std::vector<UiVertex>& vertices, Colour colour, std::size_t start, std::size_t end, float x,
                   float y) {
    ApplyShadowZeroAlloc(vertices, colour, start, end, x, y);
  }
  // Appends an untouched copy of each vertex from start to end and turns the vertex itself into the coloured copy
  // moved by (x, y); the list grows once, before the loop.
  void ApplyShadowZeroAlloc(std::vector<UiVertex>& vertices, Colour colour, std::size_t start, std::size_t end, float x,
                            float y);

  // Takes the graphic's triangles (three vertices each) and leaves the copies in front of the source vertices, so
  // that they are drawn underneath. An inactive effect, or one without a gradient, leaves them as they are.
  virtual void ModifyMesh(std::vector<UiVertex>& triangles);

 protected:
  void Awake() override;
  void OnEnable() override { Rebuild(); }
  void OnDisable() override { Rebuild(); }

  // Hands the effect's item its look and counts the rebuild.
  void Rebuild();
  // The item's name for the kind of copies it draws.
  virtual const char* Shape() const { return "shadow"; }

 private:
  std::optional<UiRect> rectTransform;
  std::uint64_t rebuilds = 0;
};

class OutlineGradient final : public ShadowGradient {
 public:
  // How many times the source vertices the list is made to hold at once.
  std::int32_t capacityMultiplicator = 5;

  void ModifyMesh(std::vector<UiVertex>& triangles) override;

 protected:
  const char* Shape() const override { return "outline"; }
};

}  // namespace Tavrin::Lumex
