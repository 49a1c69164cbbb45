// A mesh as Qt Quick 3D geometry. Qt's z points the other way than the game's, and its vertex colours are linear.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <QByteArray>
#include <QQuick3DGeometry>

#include "engine/mesh/mesh.h"

namespace Tavrin {

// A geometry's buffers as Qt takes them, with its box in the game's axes. Packing one touches nothing of Qt's but
// its byte arrays, so it may be done on any thread and the geometry made of it later at little cost.
struct GeometryData {
  QByteArray Vertices;
  QByteArray Indices;
  Bounds Box;
};

GeometryData PackGeometry(const Mesh& mesh);
// Only those of the mesh's triangles, by their numbers, with the corners that they use.
GeometryData PackGeometry(const Mesh& mesh, std::span<const std::uint32_t> triangles);
// The parts one after another as one geometry. `leadingCorners`, where given, holds for each part how many of its
// first corners are left out: those of triangles that another form draws instead.
GeometryData JoinGeometry(std::span<const GeometryData* const> parts, std::span<const std::size_t> leadingCorners = {});

class MeshGeometry final : public QQuick3DGeometry {
 public:
  explicit MeshGeometry(GeometryData data, QQuick3DObject* parent = nullptr);
  explicit MeshGeometry(const Mesh& mesh, QQuick3DObject* parent = nullptr);
  // Only those of the mesh's triangles, by their numbers, with the corners that they use.
  MeshGeometry(const Mesh& mesh, std::span<const std::uint32_t> triangles, QQuick3DObject* parent = nullptr);
  // The parts, such as the squares of one mesh, one after another as one geometry. `leadingCorners`, where given, holds
  // for each part how many of its first corners are left out: those of triangles that another form draws instead.
  MeshGeometry(std::span<const MeshGeometry* const> parts, std::span<const std::size_t> leadingCorners = {},
               QQuick3DObject* parent = nullptr);

  // The box, in the game's axes, that the renderer takes it to fill: Qt leaves a model out of sight by it.
  void SetBox(const Bounds& bounds);

 private:
  void Fill(GeometryData data);
};

// The game's axes to Qt's and back: z is mirrored.
QVector3D ToQt(glm::vec3 point);
QQuaternion ToQt(glm::quat rotation);
glm::vec3 FromQt(QVector3D point);
glm::quat FromQt(QQuaternion rotation);

// A written colour as the light it stands for.
glm::vec3 LinearFromSrgb(Rgb colour);
Rgb SrgbFromLinear(glm::vec3 light);

}  // namespace Tavrin
