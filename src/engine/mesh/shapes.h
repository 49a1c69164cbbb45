#pragma once

#include <optional>

#include "engine/mesh/mesh.h"

namespace Tavrin {

enum class ShapeKind { Box, Cylinder, Cone, Prism, Roof, Arch, Wedge, Sphere, Dome, Rock };
enum class Axis { X, Y, Z };

// One of the primitives that models are made of. docs/models.md shows what each option does to each kind.
struct Shape {
  ShapeKind Kind = ShapeKind::Box;
  glm::vec3 Size{1};
  std::optional<Axis> Along;
  std::optional<int> Sides;
  glm::vec2 Taper{1};
  glm::vec2 Shift{0};
  float Bevel = 0;
  int Seed = 0;
};

// The shape, filling a box of its size round the origin.
Mesh MakeShape(const Shape& shape, Rgb colour);

// A bar between two points: square with four sides, a pipe with more.
Mesh MakeBeam(glm::vec3 from, glm::vec3 to, float thickness, Rgb colour, int sides = 4);

}  // namespace Tavrin
