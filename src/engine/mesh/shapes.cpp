/*
 * Makes the mesh of each kind of shape, and of beams between two points. MakeShape picks a
 * function that lays out rings of corners round the origin, and Join turns the rings into faces.
 * Many outlines are laid out in handy units first, and Fitted then stretches them to the wanted
 * size. Rings passed to Join need equally many corners, so a tip is a ring whose corners all
 * coincide.
 */
#include "engine/mesh/shapes.h"

#include <algorithm>
#include <array>
#include <numbers>

#include "engine/mesh/noise.h"

// Every shape is a stack of rings with equally many corners, joined by faces and closed at both ends.
namespace Tavrin {
namespace {

using Ring = std::vector<glm::vec3>;
using Rings = std::vector<Ring>;

constexpr float Pi = std::numbers::pi_v<float>;
constexpr int CylinderSides = 10;
constexpr int SphereSides = 8;
constexpr int ArchSides = 6;
constexpr int RockSides = 7;

// Flat faces have four corners, which must lie in one plane. Broken splits them into two
// triangles, for rings whose corners are scattered.
enum class Facets { Flat, Broken };

// The points must not be empty, as the sum is divided by their number.
glm::vec3 Middle(std::span<const glm::vec3> points) {
  glm::vec3 sum(0);
  for (const glm::vec3 point : points) {
    sum += point;
  }
  return sum / static_cast<float>(points.size());
}

// Each face is added with the direction from the middle of the shape to the face, so rings may run
// either way round. This needs a shape whose faces all look away from that middle point.
Mesh Join(const Rings& rings, Rgb colour, Facets facets = Facets::Flat) {
  Mesh mesh;
  const glm::vec3 inside = (Middle(rings.front()) + Middle(rings.back())) * 0.5f;
  const auto addFace = [&](std::span<const glm::vec3> corners) {
    mesh.AddFace(corners, Middle(corners) - inside, colour);
  };

  for (std::size_t level = 1; level < rings.size(); ++level) {
    const Ring& lower = rings[level - 1];
    const Ring& upper = rings[level];
    for (std::size_t corner = 0; corner < lower.size(); ++corner) {
      // The last corner is joined to the first.
      const std::size_t next = (corner + 1) % lower.size();
      if (facets == Facets::Flat) {
        addFace(std::array{lower[corner], lower[next], upper[next], upper[corner]});
      } else {
        addFace(std::array{lower[corner], lower[next], upper[corner]});
        addFace(std::array{lower[next], upper[next], upper[corner]});
      }
    }
  }
  addFace(rings.front());
  addFace(rings.back());
  return mesh;
}

// Always gives eight corners, so that rings with different cuts can be joined. Half sizes of (2,
// 1) cut by 0.5 put corners at (2, 0.5) and (1.5, 1); without a cut, the corners coincide in
// pairs.
Ring Rectangle(glm::vec2 half, float height, glm::vec2 centre, float cutCorner) {
  const glm::vec2 inner = glm::max(half - cutCorner, 0.0f);
  Ring ring;
  for (const glm::vec2 corner :
       {glm::vec2(half.x, inner.y), glm::vec2(inner.x, half.y), glm::vec2(-inner.x, half.y),
        glm::vec2(-half.x, inner.y), glm::vec2(-half.x, -inner.y), glm::vec2(-inner.x, -half.y),
        glm::vec2(inner.x, -half.y), glm::vec2(half.x, -inner.y)}) {
    ring.emplace_back(centre.x + corner.x, height, centre.y + corner.y);
  }
  return ring;
}

// Angles start at +z. Starting half a side on puts the middle of a side there instead of a corner,
// so four sides give a square parallel to the axes.
Ring Circle(int sides, float radius, float height, float startInSides = 0.5f) {
  Ring ring;
  for (int corner = 0; corner < sides; ++corner) {
    const float angle = (static_cast<float>(corner) + startInSides) * 2 * Pi / static_cast<float>(sides);
    ring.emplace_back(radius * std::sin(angle), height, radius * std::cos(angle));
  }
  return ring;
}

// Exchanges the upright axis with the given one.
Rings LaidAlong(Axis axis, Rings rings) {
  for (Ring& ring : rings) {
    for (glm::vec3& point : ring) {
      // For the Y axis this swaps a value with itself and changes nothing. The other swaps mirror
      // the ring, which Join does not mind.
      std::swap(point.y, point[static_cast<int>(axis)]);
    }
  }
  return rings;
}

// Stretches the rings until they fill a box of that size round the origin.
Rings Fitted(glm::vec3 size, Rings rings) {
  Bounds bounds;
  for (const Ring& ring : rings) {
    std::ranges::for_each(ring, [&](glm::vec3 point) { bounds.Include(point); });
  }
  for (Ring& ring : rings) {
    for (glm::vec3& point : ring) {
      // The rings need some extent along each axis, as it is the divisor. A square from a circle
      // of radius 1 reaches only 0.707 each way; fitted to a size of 2, it reaches 1.
      point = (point - bounds.Centre()) / bounds.Size() * size;
    }
  }
  return rings;
}

Rings BoxRings(glm::vec3 size, glm::vec2 taper, glm::vec2 shift = glm::vec2(0), float bevel = 0) {
  const glm::vec2 half = glm::vec2(size.x, size.z) * 0.5f;
  const float top = size.y * 0.5f;
  Rings rings{Rectangle(half, -top, glm::vec2(0), bevel)};
  if (bevel > 0) {
    // The share of the height at which the bevel begins: a bevel of 0.2 on a height of 2 gives
    // 0.9, so the shoulder lies at 0.8, which is 0.2 below the top. Taper and shift count by the
    // same share, which keeps the sides straight up to there.
    const float shoulder = std::max(1 - bevel / size.y, 0.0f);
    const glm::vec2 shoulderHalf = half * glm::mix(glm::vec2(1), taper, shoulder);
    rings.push_back(Rectangle(shoulderHalf, glm::mix(-top, top, shoulder), shift * shoulder, bevel));
  }
  // The limit of 0 keeps a small or fully tapered top from turning inside out.
  rings.push_back(Rectangle(glm::max(half * taper - bevel, 0.0f), top, shift, bevel * 0.4f));
  return rings;
}

Rings CylinderRings(const Shape& shape, float taper) {
  const int sides = shape.Sides.value_or(CylinderSides);
  const Axis axis = shape.Along.value_or(Axis::Y);

  // The size is that of the untapered end, so a funnel may flare beyond it.
  Rings rings = Fitted(shape.Size, LaidAlong(axis, {Circle(sides, 1, -1), Circle(sides, 1, 1)}));
  glm::vec3 narrowing(taper);
  // The length must not shrink along with the width, so the factor along the axis is 1. A taper of
  // 0 draws the far end to a point on the axis.
  narrowing[static_cast<int>(axis)] = 1;
  for (glm::vec3& point : rings.back()) {
    point *= narrowing;
  }
  return rings;
}

// Draws an outline given as (across, up) through the shape's length.
Rings Extruded(const std::vector<glm::vec2>& outline, Axis axis, float length) {
  // The two rings are the ends, so Join's closing faces become the outline itself. An axis other
  // than X counts as Z.
  Rings rings(2);
  for (const glm::vec2 point : outline) {
    for (const int end : {0, 1}) {
      const float along = (static_cast<float>(end) - 0.5f) * length;
      rings[end].push_back(axis == Axis::X ? glm::vec3(along, point.y, point.x) : glm::vec3(point.x, point.y, along));
    }
  }
  return rings;
}

Rings ArchRings(const Shape& shape) {
  const int sides = shape.Sides.value_or(ArchSides);
  std::vector<glm::vec2> outline;
  // Six sides take seven corners, 30 degrees apart, from one foot to the other. The side from the
  // last corner back to the first is the flat underside.
  for (int corner = 0; corner <= sides; ++corner) {
    const float angle = static_cast<float>(corner) * Pi / static_cast<float>(sides);
    outline.emplace_back(std::cos(angle), std::sin(angle));
  }
  return Fitted(shape.Size, Extruded(outline, shape.Along.value_or(Axis::Z), 1));
}

Mesh MakeRoof(const Shape& shape, Rgb colour) {
  const Axis ridge = shape.Along.value_or(Axis::X);
  const float length = ridge == Axis::X ? shape.Size.x : shape.Size.z;
  const float eaves = (ridge == Axis::X ? shape.Size.z : shape.Size.x) * 0.5f;
  const float top = shape.Size.y * 0.5f;
  // Limited for low roofs: a height of 2 gives 0.3, a height of 0.8 gives 0.2.
  const float thickness = std::min(0.3f, top * 0.5f);

  Mesh mesh;
  // Each slope is a slab of its own, joined separately, because the middle of a bent roof would
  // lie outside its material and turn faces the wrong way.
  for (const float side : {-eaves, eaves}) {
    const std::vector<glm::vec2> slab{{0, top}, {side, thickness - top}, {side, -top}, {0, top - thickness}};
    mesh.Append(Join(Extruded(slab, ridge, length), colour));
  }
  return mesh;
}

// Rings from a latitude, in half turns from the equator, up to the pole.
Rings GlobeRings(const Shape& shape, float lowestLatitude) {
  const int sides = shape.Sides.value_or(SphereSides);
  const float span = 0.5f - lowestLatitude;
  // Ties the rings to the number of sides: with 8 sides a sphere spans 1 and gets 5 steps, while a
  // dome spans 0.5 and gets 3.
  const int steps = std::max(2, static_cast<int>(std::ceil(static_cast<float>(sides) * span * 0.6f)));

  Rings rings;
  for (int step = 0; step < steps; ++step) {
    const float latitude = (lowestLatitude + span * static_cast<float>(step) / static_cast<float>(steps)) * Pi;
    // At the lower pole, rounding can make the cosine slightly negative, hence the limit.
    rings.push_back(Circle(sides, std::max(std::cos(latitude), 0.0f), std::sin(latitude)));
  }
  rings.push_back(Circle(sides, 0, 1));
  return Fitted(shape.Size, rings);
}

Rings RockRings(const Shape& shape) {
  const int sides = shape.Sides.value_or(RockSides);
  // Each ring starts half a side further on than the one below, so the facets interlock.
  Rings rings{Circle(sides, 0.85f, 0, 0), Circle(sides, 1, 0.38f, 0.5f), Circle(sides, 0.62f, 0.82f, 1)};
  for (int level = 0; level < std::ssize(rings); ++level) {
    for (int corner = 0; corner < sides; ++corner) {
      // Moves a corner outwards or inwards by up to 18 percent. The height below varies by up to
      // 12 percent, so the middle ring stays under 0.43 and the upper one between 0.72 and 0.92,
      // and the rings never cross. The lowest ring has height 0 and stays level.
      const float bulge = 0.82f + 0.36f * Scatter(level, corner, shape.Seed);
      const float rise = 0.88f + 0.24f * Scatter(corner, -level, shape.Seed + 1);
      rings[level][corner] *= glm::vec3(bulge, rise, bulge);
    }
  }
  rings.push_back(Circle(sides, 0, 1));
  return Fitted(shape.Size, rings);
}

}  // namespace

Mesh MakeShape(const Shape& shape, Rgb colour) {
  switch (shape.Kind) {
    case ShapeKind::Box:
      return Join(BoxRings(shape.Size, shape.Taper, shape.Shift, shape.Bevel), colour);
    case ShapeKind::Cylinder:
      return Join(CylinderRings(shape, shape.Taper.x), colour);
    case ShapeKind::Cone:
      // A cone is a cylinder tapered to nothing, whatever taper the shape names.
      return Join(CylinderRings(shape, 0), colour);
    case ShapeKind::Prism:
      // The top is drawn together across one direction, which leaves a ridge along Z if that is
      // asked for, and otherwise along X.
      return Join(BoxRings(shape.Size, shape.Along == Axis::Z ? glm::vec2(0, 1) : glm::vec2(1, 0)), colour);
    case ShapeKind::Roof:
      return MakeRoof(shape, colour);
    case ShapeKind::Arch:
      return Join(ArchRings(shape), colour);
    case ShapeKind::Wedge:
      // Along X, the outline's first value is z, so the wedge has its full height at -z and slopes
      // down to nothing at +z.
      return Join(Fitted(shape.Size, Extruded({{-1, -1}, {1, -1}, {-1, 1}}, Axis::X, 1)), colour);
    case ShapeKind::Sphere:
      return Join(GlobeRings(shape, -0.5f), colour);
    case ShapeKind::Dome:
      return Join(GlobeRings(shape, 0), colour);
    case ShapeKind::Rock:
      return Join(RockRings(shape), colour, Facets::Broken);
  }
  return {};
}

Mesh MakeBeam(glm::vec3 from, glm::vec3 to, float thickness, Rgb colour, int sides) {
  // A beam without length has no direction, and normalizing it would divide by zero.
  if (from == to) {
    return {};
  }

  const glm::vec3 along = glm::normalize(to - from);
  // The cross product needs a direction that is not nearly parallel to the beam, so steep beams
  // use x instead of y.
  const glm::vec3 reference = std::abs(along.y) > 0.99f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  const glm::vec3 right = glm::normalize(glm::cross(reference, along));
  const glm::vec3 up = glm::cross(along, right);
  // Thickness is measured across flat sides, but the circle needs the distance to its corners.
  // Four sides and a thickness of 1 give 0.5 / 0.707 = 0.707. There must be at least 3 sides.
  const float radius = thickness * 0.5f / std::cos(Pi / static_cast<float>(sides));

  Rings rings(2);
  // The circle lies in x and z, which become the beam's right and up, so one flat side faces up.
  for (const glm::vec3 corner : Circle(sides, radius, 0)) {
    rings[0].push_back(from + right * corner.x + up * corner.z);
    rings[1].push_back(to + right * corner.x + up * corner.z);
  }
  return Join(rings, colour);
}

}  // namespace Tavrin
