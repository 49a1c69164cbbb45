#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/mesh/bounds.h"
#include "engine/mesh/rgb.h"

namespace Tavrin {

struct Vertex {
  glm::vec3 Position{0};
  glm::vec3 Normal{0, 1, 0};
  Rgb Colour{1};
};

// Flat-shaded, vertex-coloured triangles. The front of a triangle a, b, c is the side that (b - a) x (c - a) points to.
class Mesh {
 public:
  // Adds a flat convex face whose front is the side that `outwards` points to. A face without area adds nothing.
  void AddFace(std::span<const glm::vec3> corners, glm::vec3 outwards, Rgb colour);

  // The same for corners that bring their own colours; their normals are replaced by the face's.
  void AddFace(std::span<const Vertex> corners, glm::vec3 outwards);

  // Adds a copy of another mesh, which the placement may also stretch or mirror, with its colours multiplied by a tint.
  void Append(const Mesh& other, const glm::mat4& placement = glm::mat4(1), Rgb tint = Rgb(1));

  // Makes room for that many more vertices and indices, for a mesh about to be joined from parts of known size.
  void Reserve(std::size_t moreVertices, std::size_t moreIndices);

  // A copy without the faces that look straight down, for things that are only ever seen from above.
  Mesh WithoutUndersides() const;

  // Gives back the room that the lists reserved beyond what they hold. A mesh grows a part at a time, which can leave
  // half of its room spare, and a finished one is kept for as long as anything shows it.
  void ShrinkToFit();

  const std::vector<Vertex>& Vertices() const { return vertices; }
  const std::vector<std::uint32_t>& Indices() const { return indices; }
  const Bounds& GetBounds() const { return bounds; }
  std::size_t TriangleCount() const { return indices.size() / 3; }
  bool IsEmpty() const { return indices.empty(); }

 private:
  std::uint32_t AddVertex(const Vertex& vertex);

  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  Bounds bounds;
};

// One mesh placed many times over, such as the heaps of a zone's clouds. A renderer keeps the mesh once and draws it
// at each placement, which turns, moves and sizes it alike along every axis: a stretch belongs in the mesh.
struct MeshCopies {
  std::shared_ptr<const Mesh> Shape;
  std::vector<glm::mat4> Placements;
};

// The copies as one mesh, those of each entry in turn, and the box that this mesh would fill.
Mesh Merged(std::span<const MeshCopies> copies);
Bounds BoundsOf(std::span<const MeshCopies> copies);

// Moves by `position` after turning `degrees` about the upright axis (+z towards +x) and scaling.
glm::mat4 Placed(glm::vec3 position, float degrees = 0, glm::vec3 scale = glm::vec3(1));

// The mesh's triangles cut into squares of the ground, `side` wide in x and z, by where each triangle's middle lies:
// the numbers of the triangles in each square that holds any, squares in order of z and then x. A large mesh drawn in
// such pieces lets the renderer leave out those that the camera does not see.
std::vector<std::vector<std::uint32_t>> TrianglesBySquare(const Mesh& mesh, float side);

}  // namespace Tavrin
