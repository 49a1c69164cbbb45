/*
 * Turns engine meshes into the byte arrays that Qt Quick 3D draws, and converts points, rotations
 * and colours between the two. The engine's z axis points the other way from Qt's, so positions,
 * normals, windings and boxes are all mirrored. PackGeometry makes the bytes for a whole mesh or
 * for chosen triangles, and JoinGeometry puts packed parts together. Each MeshGeometry constructor
 * ends in Fill, which hands the bytes to Qt. A GeometryData's Box stays in engine coordinates
 * until SetBox mirrors it.
 */
#include "engine/qt/mesh_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include <QQuaternion>
#include <QVector3D>

namespace Tavrin {
namespace {

// The layout of one corner in the vertex bytes. Fill describes it to Qt by its size and offsets,
// and JoinGeometry divides by its size to count corners, so a new field needs an attribute in
// Fill.
struct PackedVertex {
  float Position[3];
  float Normal[3];
  float Colour[4];
};

}  // namespace

QVector3D ToQt(glm::vec3 point) {
  return {point.x, point.y, -point.z};
}

// Mirroring z turns a rotation about x or y the other way, and one about z the same way.
QQuaternion ToQt(glm::quat rotation) {
  return {rotation.w, -rotation.x, -rotation.y, rotation.z};
}

glm::vec3 FromQt(QVector3D point) {
  return {point.x(), point.y(), -point.z()};
}

// Mirroring twice changes nothing, so the same signs lead back.
glm::quat FromQt(QQuaternion rotation) {
  return {rotation.scalar(), -rotation.x(), -rotation.y(), rotation.z()};
}

// Undoes the sRGB curve channel by channel: 0.5 becomes about 0.214. SrgbFromLinear is the way
// back.
glm::vec3 LinearFromSrgb(Rgb colour) {
  const auto channel = [](float value) {
    return value <= 0.04045f ? value / 12.92f : std::pow((value + 0.055f) / 1.055f, 2.4f);
  };
  return {channel(colour.r), channel(colour.g), channel(colour.b)};
}

Rgb SrgbFromLinear(glm::vec3 light) {
  const auto channel = [](float value) {
    return value <= 0.0031308f ? value * 12.92f : 1.055f * std::pow(value, 1 / 2.4f) - 0.055f;
  };
  return {channel(light.r), channel(light.g), channel(light.b)};
}

namespace {

// Turns a mesh's corners into Qt's, each colour into linear terms. The corners of a face, and mostly the faces of a
// part, share one colour, so the last one turned is kept: three powers a corner were most of the packing.
class Packer {
 public:
  PackedVertex operator()(const Vertex& vertex) {
    // Without hasLast, a first corner whose colour happened to equal the initial lastWritten would
    // be given the initial lastLinear instead of its own.
    if (!hasLast || vertex.Colour != lastWritten) {
      lastWritten = vertex.Colour;
      lastLinear = LinearFromSrgb(vertex.Colour);
      hasLast = true;
    }
    return {{vertex.Position.x, vertex.Position.y, -vertex.Position.z},
            {vertex.Normal.x, vertex.Normal.y, -vertex.Normal.z},
            {lastLinear.r, lastLinear.g, lastLinear.b, 1}};
  }

 private:
  bool hasLast = false;
  Rgb lastWritten{};
  glm::vec3 lastLinear{};
};

}  // namespace

GeometryData PackGeometry(const Mesh& mesh) {
  // The bytes can start uninitialized because the loop below writes each corner in full.
  QByteArray vertices(static_cast<qsizetype>(mesh.Vertices().size() * sizeof(PackedVertex)), Qt::Uninitialized);
  auto* packed = reinterpret_cast<PackedVertex*>(vertices.data());
  Packer pack;
  for (const Vertex& vertex : mesh.Vertices()) {
    *packed++ = pack(vertex);
  }

  // The mirror turns every triangle over, so each is wound the other way round to keep its front.
  QByteArray indices(static_cast<qsizetype>(mesh.Indices().size() * sizeof(std::uint32_t)), Qt::Uninitialized);
  auto* index = reinterpret_cast<std::uint32_t*>(indices.data());
  // Corners 0, 1, 2 are written as 0, 2, 1. Adding 2 to the corner, rather than taking it from the
  // size, keeps an empty mesh from wrapping below zero.
  for (std::size_t corner = 0; corner + 2 < mesh.Indices().size(); corner += 3) {
    *index++ = mesh.Indices()[corner];
    *index++ = mesh.Indices()[corner + 2];
    *index++ = mesh.Indices()[corner + 1];
  }
  return {.Vertices = std::move(vertices), .Indices = std::move(indices), .Box = mesh.GetBounds()};
}

// Packs the triangles with the given numbers, where triangle 5 has its corners at 15, 16 and 17 of
// the mesh's indices. Corners that none of them use are left out, and the box covers just those
// taken. The triangle numbers must lie within the mesh.
GeometryData PackGeometry(const Mesh& mesh, std::span<const std::uint32_t> triangles) {
  // The mesh's corner numbers to those of this geometry, for the corners taken so far.
  std::unordered_map<std::uint32_t, std::uint32_t> taken;
  std::vector<PackedVertex> vertices;
  std::vector<std::uint32_t> indices;
  indices.reserve(triangles.size() * 3);
  Bounds bounds;
  Packer pack;
  const auto corner = [&](std::uint32_t original) {
    // A new corner gets the number it is about to have in vertices; a known one keeps its old
    // number and is not packed again. A first triangle with corners 40, 41, 42 takes them as 40,
    // 42, 41, numbered 0, 1, 2.
    const auto [at, added] = taken.try_emplace(original, static_cast<std::uint32_t>(vertices.size()));
    if (added) {
      const Vertex& vertex = mesh.Vertices()[original];
      vertices.push_back(pack(vertex));
      bounds.Include(vertex.Position);
    }
    indices.push_back(at->second);
  };
  for (const std::uint32_t triangle : triangles) {
    corner(mesh.Indices()[triangle * 3]);
    corner(mesh.Indices()[triangle * 3 + 2]);
    corner(mesh.Indices()[triangle * 3 + 1]);
  }
  return {.Vertices = QByteArray(reinterpret_cast<const char*>(vertices.data()),
                                 static_cast<qsizetype>(vertices.size() * sizeof(PackedVertex))),
          .Indices = QByteArray(reinterpret_cast<const char*>(indices.data()),
                                static_cast<qsizetype>(indices.size() * sizeof(std::uint32_t))),
          .Box = bounds};
}

// Appends the parts one after another into a single geometry. leadingCorners tells, part by part,
// how many indices to leave out at the start; parts past its end lose none. Three indices make a
// triangle, so a count should be a multiple of three.
GeometryData JoinGeometry(std::span<const GeometryData* const> parts, std::span<const std::size_t> leadingCorners) {
  GeometryData joined;
  qsizetype vertexBytes = 0;
  qsizetype indexBytes = 0;
  for (const GeometryData* part : parts) {
    vertexBytes += part->Vertices.size();
    indexBytes += part->Indices.size();
  }
  joined.Vertices.reserve(vertexBytes);
  joined.Indices.reserve(indexBytes);
  for (std::size_t part = 0; part < parts.size(); ++part) {
    const GeometryData& made = *parts[part];
    // Counted before this part's vertices are added, as its indices must move by the corners
    // already there: after a part of 24 corners, index 3 becomes 27.
    const auto first =
        static_cast<std::uint32_t>(joined.Vertices.size() / static_cast<qsizetype>(sizeof(PackedVertex)));
    joined.Vertices += made.Vertices;
    const auto* index = reinterpret_cast<const std::uint32_t*>(made.Indices.constData());
    const auto corners = made.Indices.size() / static_cast<qsizetype>(sizeof(std::uint32_t));
    const auto skipped = part < leadingCorners.size() ? static_cast<qsizetype>(leadingCorners[part]) : 0;
    // A count beyond the part's indices drops them all. Its vertices and box are still joined in
    // full, so the numbering of the remaining indices holds.
    for (qsizetype at = std::min(skipped, corners); at < corners; ++at) {
      const std::uint32_t shifted = index[at] + first;
      joined.Indices.append(reinterpret_cast<const char*>(&shifted), sizeof(shifted));
    }
    if (!made.Box.IsEmpty()) {
      joined.Box.Include(made.Box.Min);
      joined.Box.Include(made.Box.Max);
    }
  }
  return joined;
}

MeshGeometry::MeshGeometry(GeometryData data, QQuick3DObject* parent) : QQuick3DGeometry(parent) {
  Fill(std::move(data));
}

MeshGeometry::MeshGeometry(const Mesh& mesh, QQuick3DObject* parent) : QQuick3DGeometry(parent) {
  Fill(PackGeometry(mesh));
}

MeshGeometry::MeshGeometry(const Mesh& mesh, std::span<const std::uint32_t> triangles, QQuick3DObject* parent)
    : QQuick3DGeometry(parent) {
  Fill(PackGeometry(mesh, triangles));
}

MeshGeometry::MeshGeometry(std::span<const MeshGeometry* const> parts, std::span<const std::size_t> leadingCorners,
                           QQuick3DObject* parent)
    : QQuick3DGeometry(parent) {
  std::vector<GeometryData> data;
  data.reserve(parts.size());
  for (const MeshGeometry* made : parts) {
    Bounds box;
    if (made->boundsMin().x() <= made->boundsMax().x()) {
      // Qt's box is mirrored back: z from -3 to -1 returns as 3 and 1, with the ends swapped.
      // Including both corners sorts them again.
      box.Include(FromQt(made->boundsMin()));
      box.Include(FromQt(made->boundsMax()));
    }
    data.push_back({.Vertices = made->vertexData(), .Indices = made->indexData(), .Box = box});
  }
  std::vector<const GeometryData*> each;
  for (const GeometryData& part : data) {
    each.push_back(&part);
  }
  Fill(JoinGeometry(each, leadingCorners));
}

// The offsets and the stride must match PackedVertex, and the index type must match the 32-bit
// numbers that the packing writes.
void MeshGeometry::Fill(GeometryData data) {
  setVertexData(data.Vertices);
  setIndexData(data.Indices);
  setStride(sizeof(PackedVertex));
  setPrimitiveType(PrimitiveType::Triangles);
  addAttribute(Attribute::PositionSemantic, offsetof(PackedVertex, Position), Attribute::F32Type);
  addAttribute(Attribute::NormalSemantic, offsetof(PackedVertex, Normal), Attribute::F32Type);
  addAttribute(Attribute::ColorSemantic, offsetof(PackedVertex, Colour), Attribute::F32Type);
  addAttribute(Attribute::IndexSemantic, 0, Attribute::U32Type);
  SetBox(data.Box);
}

void MeshGeometry::SetBox(const Bounds& bounds) {
  if (!bounds.IsEmpty()) {
    // The mirror swaps the ends of z: a box from 1 to 3 becomes -3 to -1, so the lower corner
    // comes from Max.z. For an empty box the bounds are not set at all.
    setBounds(QVector3D(bounds.Min.x, bounds.Min.y, -bounds.Max.z),
              QVector3D(bounds.Max.x, bounds.Max.y, -bounds.Min.z));
  }
}

}  // namespace Tavrin
