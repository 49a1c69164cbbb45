/*
 * Builds flat-shaded triangle lists. Each face gets vertices of its own, all with the face's
 * normal, and is cut into a fan from its first corner; appending copies whole meshes through a
 * placement. New vertices go in through AddVertex, which keeps the bounds in step with them. The
 * free functions join placed copies, measure them without joining, or sort triangles into ground
 * squares.
 */
#include "engine/mesh/mesh.h"

#include <cmath>
#include <map>
#include <optional>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

namespace Tavrin {
namespace {

// Compared with the length from AreaNormal, which is twice the area.
constexpr float SmallestArea = 1e-8f;
// The y of a unit normal: below this a face looks down to within about 18 degrees of the vertical.
constexpr float StraightDown = -0.95f;

// The face's normal, twice as long as the face is large.
glm::vec3 AreaNormal(std::span<const Vertex> corners) {
  // Sums the cross products of the fan's triangles. A unit square has two, each of length 1, which
  // gives 2; fewer than three corners, or corners in one line, give zero.
  glm::vec3 sum(0);
  for (std::size_t index = 2; index < corners.size(); ++index) {
    const glm::vec3 origin = corners.front().Position;
    sum += glm::cross(corners[index - 1].Position - origin, corners[index].Position - origin);
  }
  return sum;
}

}  // namespace

void Mesh::AddFace(std::span<const glm::vec3> corners, glm::vec3 outwards, Rgb colour) {
  std::vector<Vertex> distinct;
  distinct.reserve(corners.size());
  for (std::size_t index = 0; index < corners.size(); ++index) {
    // Drops a corner that equals the next one, the last being compared with the first, so a quad
    // with two corners in one place becomes a clean triangle instead of leaving an empty one in
    // the fan.
    if (corners[index] != corners[(index + 1) % corners.size()]) {
      distinct.push_back({.Position = corners[index], .Colour = colour});
    }
  }
  AddFace(distinct, outwards);
}

void Mesh::AddFace(std::span<const Vertex> corners, glm::vec3 outwards) {
  const glm::vec3 area = AreaNormal(corners);
  if (glm::length(area) < SmallestArea) {
    return;
  }

  // Corners may come in either order. When their normal points against `outwards`, it is negated
  // and the corners are read backwards, which keeps winding and normal in agreement.
  const bool isReversed = glm::dot(area, outwards) < 0;
  const glm::vec3 normal = glm::normalize(isReversed ? -area : area);
  const auto first = static_cast<std::uint32_t>(vertices.size());
  for (std::size_t index = 0; index < corners.size(); ++index) {
    const Vertex& corner = corners[isReversed ? corners.size() - 1 - index : index];
    AddVertex({corner.Position, normal, corner.Colour});
  }
  // Four corners give the triangles 0, 1, 2 and 0, 2, 3. Such a fan covers the face exactly only
  // when it is convex.
  for (std::uint32_t index = 2; index < corners.size(); ++index) {
    indices.insert(indices.end(), {first, first + index - 1, first + index});
  }
}

void Mesh::Append(const Mesh& other, const glm::mat4& placement, Rgb tint) {
  const glm::mat3 linear(placement);
  // The inverse transpose keeps normals at right angles to their faces under an uneven stretch,
  // where the plain matrix would tilt them. The placement must therefore be invertible, with no
  // axis scaled to zero.
  const glm::mat3 normalPlacement = glm::transpose(glm::inverse(linear));
  const auto first = static_cast<std::uint32_t>(vertices.size());
  // The other mesh must not be this one, since its vertices are read while this list grows.
  for (const Vertex& vertex : other.vertices) {
    const glm::vec3 position = placement * glm::vec4(vertex.Position, 1);
    AddVertex({position, glm::normalize(normalPlacement * vertex.Normal), vertex.Colour * tint});
  }

  // A mirror turns every triangle inside out, which swapping two corners undoes.
  const std::size_t swap = glm::determinant(linear) < 0 ? 1 : 0;
  for (std::size_t index = 0; index < other.indices.size(); index += 3) {
    indices.push_back(first + other.indices[index]);
    indices.push_back(first + other.indices[index + 1 + swap]);
    indices.push_back(first + other.indices[index + 2 - swap]);
  }
}

void Mesh::Reserve(std::size_t moreVertices, std::size_t moreIndices) {
  // The vector's own reserve takes a total, so what is already held is added.
  vertices.reserve(vertices.size() + moreVertices);
  indices.reserve(indices.size() + moreIndices);
}

void Mesh::ShrinkToFit() {
  vertices.shrink_to_fit();
  indices.shrink_to_fit();
}

Mesh Mesh::WithoutUndersides() const {
  Mesh result;
  // Maps each old vertex to its copy, made on first use, so shared vertices stay shared and unused
  // ones stay out of the new bounds. Testing index by index drops whole triangles only because the
  // three corners of a face carry the same normal.
  std::vector<std::optional<std::uint32_t>> copies(vertices.size());
  for (const std::uint32_t index : indices) {
    if (vertices[index].Normal.y < StraightDown) {
      continue;
    }
    if (!copies[index]) {
      copies[index] = result.AddVertex(vertices[index]);
    }
    result.indices.push_back(*copies[index]);
  }
  return result;
}

std::uint32_t Mesh::AddVertex(const Vertex& vertex) {
  vertices.push_back(vertex);
  bounds.Include(vertex.Position);
  return static_cast<std::uint32_t>(vertices.size() - 1);
}

glm::mat4 Placed(glm::vec3 position, float degrees, glm::vec3 scale) {
  // The matrix applies from right to left: scale, turn, move. With scale 2, 90 degrees and
  // position (5, 0, 0), the point (0, 0, 1) goes to (0, 0, 2), (2, 0, 0) and then (7, 0, 0).
  const glm::mat4 moved = glm::translate(glm::mat4(1), position);
  return glm::scale(glm::rotate(moved, glm::radians(degrees), glm::vec3(0, 1, 0)), scale);
}

Mesh Merged(std::span<const MeshCopies> copies) {
  // Counting first lets the lists take their full size once instead of growing with each copy.
  std::size_t vertexCount = 0;
  std::size_t indexCount = 0;
  for (const MeshCopies& entry : copies) {
    if (entry.Shape) {
      vertexCount += entry.Shape->Vertices().size() * entry.Placements.size();
      indexCount += entry.Shape->Indices().size() * entry.Placements.size();
    }
  }
  Mesh merged;
  merged.Reserve(vertexCount, indexCount);
  for (const MeshCopies& entry : copies) {
    for (const glm::mat4& placement : entry.Placements) {
      if (entry.Shape) {
        merged.Append(*entry.Shape, placement);
      }
    }
  }
  return merged;
}

Bounds BoundsOf(std::span<const MeshCopies> copies) {
  // Without any vertices the box stays empty.
  Bounds bounds;
  for (const MeshCopies& entry : copies) {
    if (!entry.Shape || entry.Shape->IsEmpty()) {
      continue;
    }
    for (const glm::mat4& placement : entry.Placements) {
      for (const Vertex& vertex : entry.Shape->Vertices()) {
        bounds.Include(glm::vec3(placement * glm::vec4(vertex.Position, 1)));
      }
    }
  }
  return bounds;
}

std::vector<std::vector<std::uint32_t>> TrianglesBySquare(const Mesh& mesh, float side) {
  // The ordered map, keyed by z and then x, gives the result its order.
  std::map<std::pair<int, int>, std::vector<std::uint32_t>> squares;
  const auto& corners = mesh.Indices();
  for (std::size_t triangle = 0; triangle * 3 + 2 < corners.size(); ++triangle) {
    const glm::vec3 middle =
        (mesh.Vertices()[corners[triangle * 3]].Position + mesh.Vertices()[corners[triangle * 3 + 1]].Position +
         mesh.Vertices()[corners[triangle * 3 + 2]].Position) /
        3.0f;
    // Rounds down rather than towards zero: with a side of 10, a middle at -5 falls in square -1
    // and one at 5 in square 0, where a plain cast would put both in 0. The side must be above
    // zero.
    const std::pair square(static_cast<int>(std::floor(middle.z / side)),
                           static_cast<int>(std::floor(middle.x / side)));
    squares[square].push_back(static_cast<std::uint32_t>(triangle));
  }
  std::vector<std::vector<std::uint32_t>> result;
  result.reserve(squares.size());
  for (auto& [square, triangles] : squares) {
    result.push_back(std::move(triangles));
  }
  return result;
}

}  // namespace Tavrin
