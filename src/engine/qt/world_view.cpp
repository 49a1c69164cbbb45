#include "engine/qt/world_view.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include <QColor>
#include <QLineF>
#include <QMetaProperty>
#include <QQmlComponent>
#include <QQmlListReference>
#include <QQuaternion>
#include <QQuick3DInstancing>
#include <QQuick3DObject>
#include <QQuickGraphicsConfiguration>
#include <QQuickWindow>
#include <QVector3D>
#include <QVector4D>
#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "base/paths.h"
#include "base/report.h"
#include "engine/qt/mesh_geometry.h"
#include "engine/qt/quick_node.h"
#include "engine/scene/scene_object.h"

namespace Tavrin {

// How the view's models are drawn at the chosen quality, which their nodes follow.
struct ModelDrawing {
  // Models in their own colours, untinted and opaque, may share this material lit once a corner (plain_lit.vert).
  QPointer<QObject> PlainMaterial;
  // The same for the parts of a model of copies, each copy lit where its placement puts it (plain_lit_copies.vert).
  QPointer<QObject> PlainCopiesMaterial;
  // No shadow falls, so the plain material looks as the lit one does, and what lies out of the camera's sight casts
  // nothing into it: large models are drawn in squares of the ground, of which Qt leaves out those out of sight.
  bool Shadowless = false;
  Event<> Changed;
};

namespace {

constexpr const char* ViewQml = R"(
import QtQuick
import QtQuick3D

View3D {
    // Window pixels to a unit of the host: the view draws its picture at the size it is shown at and is scaled back
    // to fill the host.
    property real pixelScale: 1
    // Set while the view is hidden: Qt keeps a view's picture and depth at its size for as long as the view lives,
    // shown or not, and a view on a card is hidden more than it is shown.
    property bool resting: false
    // Set for the map, which lies under the whole interface: it draws straight into the window, before the interface
    // over it, rather than into a picture of its own, which would cost a window-sized colour and depth target and
    // drawing that picture again every frame.
    property bool underInterface: false
    renderMode: underInterface ? View3D.Underlay : View3D.Offscreen
    transformOrigin: Item.TopLeft
    width: resting ? 1 : parent ? parent.width * pixelScale : 0
    height: resting ? 1 : parent ? parent.height * pixelScale : 0
    scale: 1 / pixelScale
    camera: camera
    environment: SceneEnvironment {
        objectName: "environment"
        backgroundMode: SceneEnvironment.Color
        clearColor: "#9cc9de"
        antialiasingMode: SceneEnvironment.NoAA
        antialiasingQuality: SceneEnvironment.High
    }
    PerspectiveCamera {
        id: camera
        objectName: "camera"
        fieldOfViewOrientation: PerspectiveCamera.Vertical
    }
    DirectionalLight {
        objectName: "sun"
        shadowMapQuality: Light.ShadowMapQualityHigh
        shadowFactor: 75
        // The shadow map's depths are rounded, so a lit face that is its own nearest caster reads as barely behind
        // itself and darkens in blotches (flat grass most of all). This much of the light's depth range takes that
        // away; five times as much lifts the shadows of low things off the ground.
        shadowBias: 0.002
    }
    Node { objectName: "world" }
}
)";

constexpr const char* NodeQml = "import QtQuick3D\nNode {}\n";

// Smoke and the like: seen through, so it neither casts nor takes shadows.
constexpr const char* InstancedModelQml = R"(
import QtQuick3D
Model {
    castsShadows: false
    receivesShadows: false
    materials: DefaultMaterial {
        vertexColorsEnabled: true
        specularAmount: 0
    }
}
)";

// `lit` is its own material, which takes its look; the view may draw it with its plain one instead.
constexpr const char* ModelQml = R"(
import QtQuick3D
Model {
    property DefaultMaterial lit: DefaultMaterial {
        vertexColorsEnabled: true
        specularAmount: 0
    }
    castsShadows: true
    receivesShadows: true
    materials: [lit]
}
)";

// The lowest quality's material for models drawn in their own colours, lit once a corner: see plain_lit.vert.
constexpr const char* PlainMaterialQml = R"(
import QtQuick
import QtQuick3D
CustomMaterial {
    shadingMode: CustomMaterial.Unshaded
    property vector3d ambientLight
    property vector3d sunLight
    property vector3d towardsSun
}
)";

QColor ToColour(Rgb colour) {
  return QColor::fromRgbF(colour.r, colour.g, colour.b);
}

// The Qt node of a node that this view made; null for any other.
QQuick3DObject* ItemOf(SceneNode* node);

// A property of a 3D node, found by its index once: a lookup by name walks every property of the node's classes, and
// the trains move each of their cars in every frame.
class NodeProperty {
 public:
  explicit NodeProperty(const char* propertyName) : name(propertyName) {}

  QVariant Read(const QObject& object) const {
    const QMetaProperty found = Find(object);
    return found.isValid() ? found.read(&object) : object.property(name);
  }
  void Write(QObject& object, const QVariant& value) const {
    if (const QMetaProperty found = Find(object); found.isValid()) {
      found.write(&object, value);
    } else {
      object.setProperty(name, value);
    }
  }

 private:
  QMetaProperty Find(const QObject& object) const {
    if (index == Unknown) {
      index = object.metaObject()->indexOfProperty(name);
    }
    return index >= 0 ? object.metaObject()->property(index) : QMetaProperty();
  }

  static constexpr int Unknown = -2;
  const char* name;
  mutable int index = Unknown;
};

// A 3D node of the view as a scene object's node: a model, or a model drawn many times over.
template <typename Base>
class WorldNodeOf : public Base {
 public:
  WorldNodeOf(QQuick3DObject* made, QQuick3DObject* worldRoot) : node(made), root(worldRoot) {}
  WorldNodeOf(const WorldNodeOf&) = delete;
  WorldNodeOf& operator=(const WorldNodeOf&) = delete;
  ~WorldNodeOf() override { delete node.data(); }

  glm::vec3 LocalPosition() const override {
    return node ? FromQt(positionProperty.Read(*node).value<QVector3D>()) : glm::vec3(0);
  }
  void SetLocalPosition(glm::vec3 value) override {
    if (node) {
      positionProperty.Write(*node, ToQt(value));
    }
  }
  glm::quat LocalRotation() const override {
    return node ? FromQt(rotationProperty.Read(*node).value<QQuaternion>()) : glm::quat(1, 0, 0, 0);
  }
  void SetLocalRotation(glm::quat value) override {
    if (node) {
      rotationProperty.Write(*node, ToQt(value));
    }
  }
  glm::vec3 LocalScale() const override {
    if (!node) {
      return glm::vec3(1);
    }
    const auto scale = scaleProperty.Read(*node).value<QVector3D>();
    return {scale.x(), scale.y(), scale.z()};
  }
  void SetLocalScale(glm::vec3 value) override {
    if (node) {
      scaleProperty.Write(*node, QVector3D(value.x, value.y, value.z));
    }
  }
  void SetShown(bool shown) override {
    if (node) {
      visibleProperty.Write(*node, shown);
    }
  }
  void Attach(SceneNode* parent, std::size_t) override {
    if (node) {
      QQuick3DObject* parentItem = ItemOf(parent);
      node->setParentItem(parentItem ? parentItem : root.data());
    }
  }

  QQuick3DObject* Item() const { return node; }

 protected:
  QPointer<QQuick3DObject> node;
  QPointer<QQuick3DObject> root;
  // Of this node alone, whose type never changes.
  NodeProperty positionProperty{"position"};
  NodeProperty rotationProperty{"rotation"};
  NodeProperty scaleProperty{"scale"};
  NodeProperty visibleProperty{"visible"};
};

QQuick3DObject* ItemOf(SceneNode* node) {
  if (auto* model = dynamic_cast<WorldNodeOf<ModelNode>*>(node)) {
    return model->Item();
  }
  if (auto* instanced = dynamic_cast<WorldNodeOf<InstancedModelNode>*>(node)) {
    return instanced->Item();
  }
  return nullptr;
}

// The placements of a part of a model of copies, handed to Qt as its table: white, so that the mesh keeps its colours.
class PlacementTable final : public QQuick3DInstancing {
 public:
  explicit PlacementTable(std::vector<glm::mat4> value) : placements(std::move(value)) {}

 protected:
  QByteArray getInstanceBuffer(int* instanceCount) override {
    QByteArray table(static_cast<qsizetype>(placements.size() * sizeof(InstanceTableEntry)), Qt::Uninitialized);
    auto* entries = reinterpret_cast<InstanceTableEntry*>(table.data());
    // Qt's axes mirror z, so a placement is seen through the mirror on both sides: a mirrored corner is mirrored
    // back, placed, and mirrored again.
    const glm::mat4 mirror = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1));
    for (const glm::mat4& placement : placements) {
      const glm::mat4 seen = mirror * placement * mirror;
      const auto row = [&seen](int at) { return QVector4D(seen[0][at], seen[1][at], seen[2][at], seen[3][at]); };
      *entries++ = {row(0), row(1), row(2), QVector4D(1, 1, 1, 1), QVector4D()};
    }
    if (instanceCount != nullptr) {
      *instanceCount = static_cast<int>(placements.size());
    }
    return table;
  }

 private:
  std::vector<glm::mat4> placements;
};

// One form of a model's mesh, made the first time it is shown: the whole mesh where shadows fall, and where none
// fall its simpler form or, for a large mesh, that form's squares. A quality draws only some of them, and each form
// made holds a copy of its geometry in Qt's keeping; the form never shown is never made.
class ModelForm {
 public:
  using Maker = std::function<std::vector<QQuick3DObject*>()>;

  ModelForm() = default;
  explicit ModelForm(Maker maker) : make(std::move(maker)) {}

  bool Exists() const { return make != nullptr || !parts.empty(); }

  // The form's parts, made now when it is to be shown for the first time; none for a form not made.
  const std::vector<QPointer<QQuick3DObject>>& Parts(bool shown) {
    if (shown && make) {
      for (QQuick3DObject* part : std::exchange(make, nullptr)()) {
        parts.emplace_back(part);
      }
    }
    return parts;
  }

 private:
  Maker make;
  std::vector<QPointer<QQuick3DObject>> parts;
};

class WorldNode final : public WorldNodeOf<ModelNode> {
 public:
  using WorldNodeOf::WorldNodeOf;

  // A model of the view's own (ModelQml) that holds the mesh's forms, each a model of its own under it. Once made, a
  // form keeps its geometry, and only its visibility follows the quality: Qt 6.4 forgets a geometry's data when a
  // model lets it go, and draws nothing when it is given back. `lowestForm` does not exist when the whole mesh is
  // also drawn where no shadow falls; `squareForm` exists for a large mesh, whose squares are drawn there instead.
  // `seenThroughForm`, where it exists, is drawn in place of all three while the look is seen through.
  WorldNode(QQuick3DObject* made, QQuick3DObject* worldRoot, std::shared_ptr<ModelDrawing> modelDrawing,
            ModelForm wholeForm, ModelForm lowestForm, ModelForm squareForm, ModelForm seenThroughForm = ModelForm())
      : WorldNodeOf(made, worldRoot),
        drawing(std::move(modelDrawing)),
        whole(std::move(wholeForm)),
        lowest(std::move(lowestForm)),
        squares(std::move(squareForm)),
        seenThrough(std::move(seenThroughForm)) {
    changed = drawing->Changed.Subscribe([this] { Redraw(); });
    Redraw();
  }

  void SetLook(const ModelLook& value) override {
    ModelNode::SetLook(value);
    Redraw();
  }

 private:
  // Shows the form of the quality, each part with the lit material in the look or with the plain one.
  void Redraw() {
    // The view that makes the forms is gone with the model.
    if (!node) {
      return;
    }
    const bool atLowest = drawing && drawing->Shadowless;
    const bool inSquares = atLowest && squares.Exists();
    const auto show = [this](ModelForm& form, bool shown) {
      for (const QPointer<QQuick3DObject>& part : form.Parts(shown)) {
        if (part) {
          part->setProperty("visible", shown);
          DrawPart(*part);
        }
      }
    };
    const bool throughShown = seenThrough.Exists() && Look().Opacity < 1;
    show(seenThrough, throughShown);
    if (throughShown) {
      show(whole, false);
      show(lowest, false);
      show(squares, false);
      return;
    }
    if (lowest.Exists()) {
      show(whole, !atLowest);
      show(lowest, atLowest && !inSquares);
    } else {
      show(whole, !inSquares);
    }
    show(squares, inSquares);
  }

  void DrawPart(QQuick3DObject& part) const {
    auto* lit = part.property("lit").value<QObject*>();
    if (lit == nullptr) {
      return;
    }
    lit->setProperty("diffuseColor", ToColour(Look().Tint));
    lit->setProperty("opacity", Look().Opacity);
    QObject* chosen = lit;
    if (drawing && drawing->Shadowless && Look() == ModelLook()) {
      const bool copies = part.property("instancing").value<QQuick3DInstancing*>() != nullptr;
      QObject* plain = copies ? drawing->PlainCopiesMaterial : drawing->PlainMaterial;
      chosen = plain ? plain : lit;
    }
    QQmlListReference materials(&part, "materials");
    if (materials.count() == 1 && materials.at(0) == chosen) {
      return;
    }
    materials.clear();
    materials.append(chosen);
  }

  std::shared_ptr<ModelDrawing> drawing;
  ModelForm whole;
  ModelForm lowest;
  ModelForm squares;
  ModelForm seenThrough;
  Subscription changed;
};

// The copies of an instanced model, handed to Qt as its table: white, so that the mesh keeps its colours, with the
// copy's opacity for alpha.
class InstanceTable final : public QQuick3DInstancing {
 public:
  void SetInstances(const std::vector<ModelInstance>& value) {
    instances = value;
    setHasTransparency(true);
    markDirty();
  }

 protected:
  QByteArray getInstanceBuffer(int* instanceCount) override {
    QByteArray table;
    table.resize(static_cast<qsizetype>(instances.size() * sizeof(InstanceTableEntry)));
    auto* entries = reinterpret_cast<InstanceTableEntry*>(table.data());
    for (const ModelInstance& instance : instances) {
      *entries++ = calculateTableEntry(ToQt(instance.Position), QVector3D(1, 1, 1) * instance.Scale, QVector3D(),
                                       QColor::fromRgbF(1, 1, 1, instance.Opacity));
    }
    if (instanceCount != nullptr) {
      *instanceCount = static_cast<int>(instances.size());
    }
    return table;
  }

 private:
  std::vector<ModelInstance> instances;
};

class InstancedWorldNode final : public WorldNodeOf<InstancedModelNode> {
 public:
  // `ownGeometry` is the model's alone, so that its box can follow the copies; null for an empty mesh.
  //
  // Qt readies a material the first time that it draws it, and smoke's is of its own: made when the first puff shows,
  // it would stall that frame. Until its first copies come, the model draws one copy that is wholly seen through, in
  // sight wherever the camera looks, so that its material is readied with the first frame that draws the view.
  InstancedWorldNode(QQuick3DObject* made, QQuick3DObject* worldRoot, InstanceTable* instanceTable,
                     MeshGeometry* ownGeometry, const Bounds& meshBounds)
      : WorldNodeOf(made, worldRoot), table(instanceTable), geometry(ownGeometry), copied(meshBounds) {
    if (table && geometry && !copied.IsEmpty() && node) {
      table->SetInstances({{.Opacity = 0}});
      geometry->SetBox({.Min = glm::vec3(-Everywhere), .Max = glm::vec3(Everywhere)});
      node->setProperty("visible", true);
      readying = true;
    }
  }

  void SetInstances(std::vector<ModelInstance> value) override {
    // The unseen copy stays until there is a copy to show.
    if (readying && value.empty()) {
      InstancedModelNode::SetInstances(std::move(value));
      return;
    }
    readying = false;
    if (table) {
      table->SetInstances(value);
    }
    // Qt judges whether a model is in sight by its geometry's box alone, wherever the copies stand.
    if (geometry && !copied.IsEmpty()) {
      Bounds covered;
      for (const ModelInstance& instance : value) {
        covered.Include(instance.Position + copied.Min * instance.Scale);
        covered.Include(instance.Position + copied.Max * instance.Scale);
      }
      geometry->SetBox(covered);
    }
    // Qt draws one copy for an empty table, so a model without copies is hidden.
    if (node) {
      node->setProperty("visible", !value.empty());
    }
    InstancedModelNode::SetInstances(std::move(value));
  }

 private:
  static constexpr float Everywhere = 1e6f;
  QPointer<InstanceTable> table;
  QPointer<MeshGeometry> geometry;
  Bounds copied;
  bool readying = false;
};

std::unique_ptr<QQmlComponent> CompiledComponent(QQmlEngine& engine, const char* qml, const char* name) {
  auto component = std::make_unique<QQmlComponent>(&engine);
  component->setData(qml, QUrl::fromLocalFile(name));
  return component;
}

}  // namespace

WorldView::WorldView(QQmlEngine& qmlEngine, QQuickItem& host, Layer layer) : engine(qmlEngine) {
  QQmlComponent component(&engine);
  component.setData(ViewQml, QUrl::fromLocalFile("world_view.qml"));
  QObject* made = component.createWithInitialProperties({{"underInterface", layer == Layer::Under}});
  view = qobject_cast<QQuickItem*>(made);
  if (!view) {
    throw std::runtime_error("The world view cannot be made: " + component.errorString().toStdString());
  }
  view->setParent(&host);
  view->setParentItem(&host);
  view->setZ(layer == Layer::Under ? -1 : 0);
  // The interface's opaque items would be tested against the depths that the map left in the window and hidden
  // behind its hills and buildings: over the map, the interface is drawn in its order, without depths.
  if (QQuickWindow* window = host.window();
      window && layer == Layer::Under && window->graphicsConfiguration().isDepthBufferEnabledFor2D()) {
    QQuickGraphicsConfiguration configuration = window->graphicsConfiguration();
    configuration.setDepthBufferFor2D(false);
    window->setGraphicsConfiguration(configuration);
  }
  if (layer == Layer::Over) {
    FollowShownScale();
  }
  camera = view->findChild<QObject*>("camera");
  sun = view->findChild<QObject*>("sun");
  environment = view->findChild<QObject*>("environment");
  root = view->findChild<QQuick3DObject*>("world");
  MakePlainMaterial();
  SetLighting({});
  // The map's view starts at the lowest quality, as the game does until its rules choose: a frame drawn with shadows
  // makes a shadow map, which Qt 6.4 keeps once the shadows are turned off (8 MB at 1024 texels a side).
  SetQuality(layer == Layer::Under ? QualityLevel::Low : QualityLevel::Medium);
}

// A host in the interface is laid out on the canvas, which is scaled to the window: the view would draw its picture
// at the canvas's size, larger than the window at most sizes, and have it shrunk. Each frame, before it is drawn, the
// view takes the host's scale on the window.
void WorldView::FollowShownScale() {
  QQuickItem* shown = view;
  const auto follow = [shown] {
    const QQuickItem* host = shown->parentItem();
    if (!host || !shown->isVisible()) {
      return;
    }
    const double scale = QLineF(host->mapToScene(QPointF(0, 0)), host->mapToScene(QPointF(0, 1))).length();
    if (scale > 0 && std::abs(scale - shown->property("pixelScale").toDouble()) > 1e-6) {
      shown->setProperty("pixelScale", scale);
    }
  };
  auto frames = std::make_shared<QMetaObject::Connection>();
  const auto watch = [shown, follow, frames](QQuickWindow* window) {
    QObject::disconnect(*frames);
    if (window) {
      *frames = QObject::connect(window, &QQuickWindow::afterAnimating, shown, follow);
    }
  };
  QObject::connect(view, &QQuickItem::windowChanged, view, watch);
  watch(view->window());
  // A hidden view keeps a picture of one pixel, and takes its size again as it is shown, before its next frame.
  QObject::connect(view, &QQuickItem::visibleChanged, view,
                   [shown] { shown->setProperty("resting", !shown->isVisible()); });
}

WorldView::~WorldView() {
  delete view.data();
}

void WorldView::MakePlainMaterial() {
  drawing = std::make_shared<ModelDrawing>();
  const auto shaders = ContentFolder() / "ui" / "Lumex" / "shaders";
  QQmlComponent component(&engine);
  component.setData(PlainMaterialQml, QUrl::fromLocalFile("world_plain_material.qml"));
  const auto make = [&](const char* vertexShader) {
    QObject* made = component.create();
    if (!made) {
      throw std::runtime_error("The world's plain material cannot be made: " + component.errorString().toStdString());
    }
    made->setParent(view);
    made->setProperty("vertexShader", QUrl::fromLocalFile(QString::fromStdString((shaders / vertexShader).string())));
    made->setProperty("fragmentShader",
                      QUrl::fromLocalFile(QString::fromStdString((shaders / "plain_lit.frag").string())));
    return made;
  };
  drawing->PlainMaterial = make("plain_lit.vert");
  drawing->PlainCopiesMaterial = make("plain_lit_copies.vert");
}

QQuick3DObject* WorldView::Create(QQmlComponent& component) {
  if (!view || !root) {
    return nullptr;
  }
  auto* made = qobject_cast<QQuick3DObject*>(component.create());
  if (!made) {
    throw std::runtime_error("A world node cannot be made: " + component.errorString().toStdString());
  }
  made->setParent(view);
  made->setParentItem(root);
  return made;
}

QQuick3DObject* WorldView::CreateModel() {
  if (!modelComponent) {
    modelComponent = CompiledComponent(engine, ModelQml, "world_model.qml");
  }
  return Create(*modelComponent);
}

std::unique_ptr<SceneNode> WorldView::MakeNode() {
  if (!nodeComponent) {
    nodeComponent = CompiledComponent(engine, NodeQml, "world_node.qml");
  }
  QQuick3DObject* node = Create(*nodeComponent);
  if (!node) {
    return std::make_unique<SceneNode>();
  }
  return std::make_unique<WorldNode>(node, root);
}

namespace {

// A map's ground of 560 x 280 units makes some sixty squares, of which the map's camera sees a dozen. Each square in
// sight costs a draw call, and the renderer works every corner of it through, whether the corner shows or not: on the
// fullest map, squares of this side cost nine draw calls more than squares twice as wide, and a fifth fewer corners.
constexpr float SquareSide = 50;
// Only a model wider or deeper than this is cut.
constexpr float LargestUncut = 200;

bool IsCutInSquares(const Bounds& bounds) {
  const glm::vec3 size = bounds.Size();
  return size.x > LargestUncut || size.z > LargestUncut;
}

bool IsCutInSquares(const Mesh& mesh) {
  return IsCutInSquares(mesh.GetBounds());
}

}  // namespace

WorldView::SharedGeometry& WorldView::SharedOf(const std::shared_ptr<const Mesh>& mesh) {
  SharedGeometry& shared = geometries[mesh.get()];
  // A mesh that went may leave its place to a new one: what was made of the old one stays with its models.
  if (shared.Source.owner_before(mesh) || mesh.owner_before(shared.Source)) {
    shared = SharedGeometry{.Source = mesh};
  }
  return shared;
}

const std::vector<QPointer<QQuick3DObject>>& WorldView::SquaresOf(const std::shared_ptr<const Mesh>& mesh) {
  SharedGeometry& shared = SharedOf(mesh);
  if (!shared.Squares.empty() || !IsCutInSquares(*mesh)) {
    return shared.Squares;
  }
  for (const std::vector<std::uint32_t>& triangles : TrianglesBySquare(*mesh, SquareSide)) {
    auto* geometry = new MeshGeometry(*mesh, triangles);
    geometry->setParent(view);
    shared.Squares.emplace_back(geometry);
    // The squares' models are made as their form is first shown, maybe after another model of the mesh has gone.
    shared.Keepers.push_back(Keep(*geometry));
  }
  return shared.Squares;
}

QQuick3DObject* WorldView::GeometryOf(const std::shared_ptr<const Mesh>& mesh) {
  SharedGeometry& shared = SharedOf(mesh);
  if (!shared.Geometry) {
    auto* geometry = new MeshGeometry(*mesh);
    geometry->setParent(view);
    shared.Geometry = geometry;
    shared.Keepers.push_back(Keep(*geometry));
  }
  return shared.Geometry;
}

QPointer<QQuick3DObject> WorldView::Keep(QQuick3DGeometry& geometry) {
  if (!modelComponent) {
    return nullptr;
  }
  QQuick3DObject* keeper = Create(*modelComponent);
  if (keeper != nullptr) {
    keeper->setProperty("visible", false);
    keeper->setProperty("geometry", QVariant::fromValue(&geometry));
  }
  return keeper;
}

std::unique_ptr<InstancedModelNode> WorldView::MakeInstancedModel(std::shared_ptr<const Mesh> mesh) {
  if (!instancedComponent) {
    instancedComponent = CompiledComponent(engine, InstancedModelQml, "world_instanced_model.qml");
  }
  QQuick3DObject* model = Create(*instancedComponent);
  if (!model) {
    return std::make_unique<InstancedModelNode>();
  }
  MeshGeometry* geometry = nullptr;
  if (mesh && !mesh->IsEmpty()) {
    geometry = new MeshGeometry(*mesh);
    geometry->setParent(model);
    model->setProperty("geometry", QVariant::fromValue(static_cast<QQuick3DGeometry*>(geometry)));
  }
  auto* table = new InstanceTable;
  table->setParent(model);
  model->setProperty("instancing", QVariant::fromValue(static_cast<QQuick3DInstancing*>(table)));
  model->setProperty("visible", false);
  return std::make_unique<InstancedWorldNode>(model, root, table, geometry, mesh ? mesh->GetBounds() : Bounds());
}

std::unique_ptr<ModelNode> WorldView::MakeModel(std::shared_ptr<const Mesh> mesh) {
  return MakeModelWithSimpler(mesh, mesh);
}

QQuick3DObject* WorldView::MakePart(const QPointer<QQuick3DObject>& owner, QQuick3DObject* geometry) {
  if (geometry == nullptr || !owner) {
    return nullptr;
  }
  QQuick3DObject* made = Create(*modelComponent);
  made->setParent(owner);
  made->setParentItem(owner);
  made->setProperty("geometry", QVariant::fromValue(static_cast<QQuick3DGeometry*>(geometry)));
  return made;
}

std::unique_ptr<ModelNode> WorldView::MakeModelWithSimpler(std::shared_ptr<const Mesh> mesh,
                                                           std::shared_ptr<const Mesh> simpler) {
  QQuick3DObject* model = CreateModel();
  if (!model) {
    return std::make_unique<ModelNode>();
  }
  // A part under the model that draws one geometry for good. The model is the view's child, so a form made while it
  // lives has the view to make it.
  const QPointer<QQuick3DObject> owner(model);
  const auto formOf = [this, owner](std::shared_ptr<const Mesh> shown) {
    if (!shown || shown->IsEmpty()) {
      return ModelForm();
    }
    return ModelForm([this, owner, shown = std::move(shown)]() -> std::vector<QQuick3DObject*> {
      QQuick3DObject* made = MakePart(owner, GeometryOf(shown));
      return made ? std::vector{made} : std::vector<QQuick3DObject*>();
    });
  };
  ModelForm whole = formOf(mesh);
  ModelForm lowest = simpler && simpler != mesh ? formOf(simpler) : ModelForm();
  ModelForm squares;
  const std::shared_ptr<const Mesh>& cut = simpler ? simpler : mesh;
  if (cut && !cut->IsEmpty() && IsCutInSquares(*cut)) {
    // The squares of the whole mesh make the whole too, once they are made: the model then lets the mesh go, which
    // for the map's ground, water and clouds was a copy as large as the geometry that Qt keeps of it.
    struct Held {
      std::shared_ptr<const Mesh> Mesh;
      std::vector<QPointer<QQuick3DObject>> Squares;
    };
    auto held = std::make_shared<Held>(Held{.Mesh = cut});
    if (cut == mesh) {
      whole = ModelForm([this, owner, held]() -> std::vector<QQuick3DObject*> {
        QQuick3DObject* geometry = nullptr;
        if (held->Mesh) {
          geometry = GeometryOf(held->Mesh);
        } else if (owner) {
          std::vector<const MeshGeometry*> parts;
          for (const QPointer<QQuick3DObject>& square : held->Squares) {
            if (const auto* made = dynamic_cast<const MeshGeometry*>(square.data())) {
              parts.push_back(made);
            }
          }
          geometry = new MeshGeometry(parts, {}, owner);
        }
        QQuick3DObject* made = MakePart(owner, geometry);
        return made ? std::vector{made} : std::vector<QQuick3DObject*>();
      });
    }
    squares = ModelForm([this, owner, held] {
      std::vector<QQuick3DObject*> made;
      held->Squares = SquaresOf(std::exchange(held->Mesh, nullptr));
      for (QQuick3DObject* geometry : held->Squares) {
        made.push_back(MakePart(owner, geometry));
      }
      return made;
    });
  }
  return std::make_unique<WorldNode>(model, root, drawing, std::move(whole), std::move(lowest), std::move(squares));
}

namespace {

using MeshList = std::vector<std::shared_ptr<const Mesh>>;

Mesh Merged(const MeshList& meshes) {
  // The room for the whole at once: grown part by part, the map's ground and scenery would be copied many times over.
  std::size_t vertexCount = 0;
  std::size_t indexCount = 0;
  for (const std::shared_ptr<const Mesh>& mesh : meshes) {
    if (mesh) {
      vertexCount += mesh->Vertices().size();
      indexCount += mesh->Indices().size();
    }
  }
  Mesh merged;
  merged.Reserve(vertexCount, indexCount);
  for (const std::shared_ptr<const Mesh>& mesh : meshes) {
    if (mesh) {
      merged.Append(*mesh);
    }
  }
  return merged;
}

Bounds BoundsOf(const MeshList& meshes) {
  Bounds bounds;
  for (const std::shared_ptr<const Mesh>& mesh : meshes) {
    if (mesh && !mesh->IsEmpty()) {
      bounds.Include(mesh->GetBounds().Min);
      bounds.Include(mesh->GetBounds().Max);
    }
  }
  return bounds;
}

QQuick3DObject* OwnedBy(QObject& owner, QQuick3DObject* made) {
  made->setParent(&owner);
  return made;
}

}  // namespace

std::unique_ptr<ModelNode> WorldView::MakeMergedModel(MeshList meshes, MeshList simpler) {
  const bool ownSimpler = !simpler.empty() && simpler != meshes;
  const Bounds cutBounds = BoundsOf(ownSimpler ? simpler : meshes);
  if (!cutBounds.IsEmpty() && IsCutInSquares(cutBounds)) {
    return MakePreparedModel(PrepareMergedModel(std::move(meshes), std::move(simpler)));
  }
  QQuick3DObject* model = CreateModel();
  if (!model) {
    return std::make_unique<ModelNode>();
  }
  // The merged geometry is the model's alone, and goes with it; the merged mesh is let go once Qt holds its copy.
  const QPointer<QQuick3DObject> owner(model);
  const auto formOf = [this, owner](MeshList shown) {
    if (BoundsOf(shown).IsEmpty()) {
      return ModelForm();
    }
    return ModelForm([this, owner, shown = std::move(shown)]() -> std::vector<QQuick3DObject*> {
      QQuick3DObject* made = owner ? MakePart(owner, OwnedBy(*owner, new MeshGeometry(Merged(shown)))) : nullptr;
      return made ? std::vector{made} : std::vector<QQuick3DObject*>();
    });
  };
  ModelForm whole = formOf(std::move(meshes));
  ModelForm lowest = ownSimpler ? formOf(std::move(simpler)) : ModelForm();
  return std::make_unique<WorldNode>(model, root, drawing, std::move(whole), std::move(lowest), ModelForm());
}

namespace {

// A large merged model readied: the squares of the ground that the simpler list's meshes are cut in, and the whole
// list's own meshes merged, packed as Qt takes them. Each square's triangles keep the order of the simpler list, so
// those of its own meshes, which the whole form leaves out, lead.
struct PreparedSquares final : PreparedMergedModel {
  std::vector<GeometryData> Squares;
  std::vector<std::size_t> CutOnlyCorners;
  GeometryData WholeOnly;
};

}  // namespace

std::shared_ptr<const PreparedMergedModel> WorldView::PrepareMergedModel(MeshList meshes, MeshList simpler) const {
  const bool ownSimpler = !simpler.empty() && simpler != meshes;
  const Bounds cutBounds = BoundsOf(ownSimpler ? simpler : meshes);
  if (cutBounds.IsEmpty() || !IsCutInSquares(cutBounds)) {
    return IWorldStage::PrepareMergedModel(std::move(meshes), std::move(simpler));
  }
  // A large model draws in squares at the lowest quality, and from the same squares at the others: none of its meshes
  // is kept, which for the map's ground, water and scenery was a copy as large as the geometry that Qt keeps of them.
  // The squares start with the simpler list's own meshes, then those that both lists hold.
  const MeshList& cut = ownSimpler ? simpler : meshes;
  MeshList wholeOnly;
  MeshList ordered;
  for (const std::shared_ptr<const Mesh>& mesh : meshes) {
    if (std::ranges::find(cut, mesh) == cut.end()) {
      wholeOnly.push_back(mesh);
    }
  }
  for (const std::shared_ptr<const Mesh>& mesh : cut) {
    if (std::ranges::find(meshes, mesh) == meshes.end()) {
      ordered.push_back(mesh);
    }
  }
  std::uint32_t cutOnlyTriangles = 0;
  for (const std::shared_ptr<const Mesh>& mesh : ordered) {
    if (mesh) {
      cutOnlyTriangles += static_cast<std::uint32_t>(mesh->TriangleCount());
    }
  }
  for (const std::shared_ptr<const Mesh>& mesh : cut) {
    if (std::ranges::find(meshes, mesh) != meshes.end()) {
      ordered.push_back(mesh);
    }
  }
  auto prepared = std::make_shared<PreparedSquares>();
  if (!BoundsOf(wholeOnly).IsEmpty()) {
    prepared->WholeOnly = PackGeometry(Merged(wholeOnly));
  }
  const Mesh merged = Merged(ordered);
  // The meshes go here, where nothing else holds them, rather than with the model.
  wholeOnly.clear();
  ordered.clear();
  meshes.clear();
  simpler.clear();
  for (const std::vector<std::uint32_t>& triangles : TrianglesBySquare(merged, SquareSide)) {
    const auto own = std::ranges::lower_bound(triangles, cutOnlyTriangles) - triangles.begin();
    prepared->CutOnlyCorners.push_back(static_cast<std::size_t>(own) * 3);
    prepared->Squares.push_back(PackGeometry(merged, triangles));
  }
  return prepared;
}

std::unique_ptr<ModelNode> WorldView::MakePreparedModel(std::shared_ptr<const PreparedMergedModel> prepared) {
  auto squares = std::dynamic_pointer_cast<const PreparedSquares>(prepared);
  if (!squares) {
    return IWorldStage::MakePreparedModel(std::move(prepared));
  }
  QQuick3DObject* model = CreateModel();
  if (!model) {
    return std::make_unique<ModelNode>();
  }
  // Each form hands Qt buffers packed ahead; the geometries are the model's alone, and go with it.
  const QPointer<QQuick3DObject> owner(model);
  ModelForm whole([this, owner, squares]() -> std::vector<QQuick3DObject*> {
    if (!owner) {
      return {};
    }
    // The meshes of the whole form's own first, as they stood before the ground in its list.
    std::vector<const GeometryData*> parts{&squares->WholeOnly};
    std::vector<std::size_t> leading{0};
    for (std::size_t square = 0; square < squares->Squares.size(); ++square) {
      parts.push_back(&squares->Squares[square]);
      leading.push_back(squares->CutOnlyCorners[square]);
    }
    QQuick3DObject* made = MakePart(owner, OwnedBy(*owner, new MeshGeometry(JoinGeometry(parts, leading))));
    return made ? std::vector{made} : std::vector<QQuick3DObject*>();
  });
  ModelForm cut([this, owner, squares]() {
    std::vector<QQuick3DObject*> made;
    for (const GeometryData& square : squares->Squares) {
      if (owner) {
        made.push_back(MakePart(owner, OwnedBy(*owner, new MeshGeometry(square))));
      }
    }
    return made;
  });
  return std::make_unique<WorldNode>(model, root, drawing, std::move(whole), ModelForm(), std::move(cut));
}

std::unique_ptr<ModelNode> WorldView::MakeModelOfCopies(std::vector<MeshCopies> copies) {
  QQuick3DObject* model = CreateModel();
  if (!model) {
    return std::make_unique<ModelNode>();
  }
  // A part for each mesh, which holds the mesh once in Qt's keeping and draws it at each placement. The parts go with
  // the model. Qt 6.4 can draw a part seen through at the placements of another, once parts made before have gone, so
  // while the look is seen through, as the clouds' is at the highest level and as they fade, the merged mesh is drawn.
  const QPointer<QQuick3DObject> owner(model);
  ModelForm through([this, owner, copies]() -> std::vector<QQuick3DObject*> {
    QQuick3DObject* made = owner ? MakePart(owner, OwnedBy(*owner, new MeshGeometry(Merged(copies)))) : nullptr;
    return made ? std::vector{made} : std::vector<QQuick3DObject*>();
  });
  ModelForm whole([this, owner, copies = std::move(copies)]() {
    std::vector<QQuick3DObject*> made;
    for (const MeshCopies& entry : copies) {
      if (!owner || !entry.Shape || entry.Shape->IsEmpty() || entry.Placements.empty()) {
        continue;
      }
      auto* geometry = new MeshGeometry(*entry.Shape);
      // Qt judges whether the part is in sight by its geometry's box alone, wherever the copies stand.
      geometry->SetBox(BoundsOf(std::span(&entry, 1)));
      QQuick3DObject* part = MakePart(owner, OwnedBy(*owner, geometry));
      auto* table = new PlacementTable(entry.Placements);
      table->setParent(part);
      part->setProperty("instancing", QVariant::fromValue(static_cast<QQuick3DInstancing*>(table)));
      made.push_back(part);
    }
    return made;
  });
  return std::make_unique<WorldNode>(model, root, drawing, std::move(whole), ModelForm(), ModelForm(),
                                     std::move(through));
}

void WorldView::SetCamera(const CameraView& cameraView) {
  if (!camera) {
    return;
  }
  // Every view's camera is of the one type that the view's QML makes, and it moves in every frame.
  static const NodeProperty position("position");
  static const NodeProperty rotation("rotation");
  static const NodeProperty fieldOfView("fieldOfView");
  static const NodeProperty clipNear("clipNear");
  static const NodeProperty clipFar("clipFar");
  position.Write(*camera, ToQt(cameraView.Placement.Position));
  rotation.Write(*camera, ToQt(cameraView.Placement.Rotation));
  fieldOfView.Write(*camera, cameraView.FieldOfView);
  clipNear.Write(*camera, cameraView.Near);
  clipFar.Write(*camera, cameraView.Far);
}

void WorldView::SetSky(Rgb colour) {
  if (environment) {
    environment->setProperty("clearColor", ToColour(colour));
  }
}

void WorldView::SetLighting(const Lighting& lighting) {
  if (!sun) {
    return;
  }
  // The light shines the way its node faces: from the sun down to the ground.
  sun->setProperty("rotation", ToQt(Pose::Facing({}, -lighting.TowardsSun).Rotation));

  // Model pictures multiply a face's written colour by ambient + sun x facing; Qt adds light in linear terms. The
  // sun is made as strong in linear terms as the two lights together are in written ones, so that a face turned
  // away shows the ambient alone and one turned full to the sun the sum of both, as in the pictures.
  const glm::vec3 ambient = LinearFromSrgb(lighting.Ambient);
  const glm::vec3 sunLight = glm::max(LinearFromSrgb(lighting.Ambient + lighting.Sun) - ambient, glm::vec3(0));
  const float strength = std::max({sunLight.r, sunLight.g, sunLight.b, 0.001f});
  sun->setProperty("color", ToColour(SrgbFromLinear(sunLight / strength)));
  sun->setProperty("brightness", strength);
  sun->setProperty("ambientColor", ToColour(lighting.Ambient));

  // The same light for the plain materials, in the linear terms that the lit material works in.
  for (QObject* plain : {drawing->PlainMaterial.data(), drawing->PlainCopiesMaterial.data()}) {
    if (plain != nullptr) {
      plain->setProperty("ambientLight", QVector3D(ambient.r, ambient.g, ambient.b));
      plain->setProperty("sunLight", QVector3D(sunLight.r, sunLight.g, sunLight.b));
      plain->setProperty("towardsSun", ToQt(glm::normalize(lighting.TowardsSun)));
    }
  }
}

void WorldView::SetQuality(QualityLevel level) {
  SetDrawingQuality(QualityOf(level));
}

void WorldView::SetDrawingQuality(const DrawingQuality& quality) {
  if (sun) {
    sun->setProperty("castsShadow", quality.Shadows);
    // Light's shadow map qualities count 256 texels as 0 and double with each step.
    int mapQuality = 0;
    for (int size = 256; size < quality.ShadowMapSize && mapQuality < 3; size *= 2) {
      ++mapQuality;
    }
    sun->setProperty("shadowMapQuality", mapQuality);
  }
  if (environment) {
    // SceneEnvironment counts NoAA 0 and MSAA 2; of the qualities, Medium 0 takes two samples and High 1 four.
    environment->setProperty("antialiasingMode", quality.Samples > 1 ? 2 : 0);
    environment->setProperty("antialiasingQuality", quality.Samples >= 4 ? 1 : 0);
  }
  if (camera) {
    camera->setProperty("frustumCullingEnabled", !quality.Shadows);
  }
  drawing->Shadowless = !quality.Shadows;
  drawing->Changed.Raise();
}

void WorldView::SetShown(bool shown) {
  shownAsked = shown;
  // A world shown while a frame readies it shows whole at once; one hidden again stays hidden once that frame is drawn.
  if (standIns) {
    if (shown) {
      EndReadying();
    }
  } else if (view) {
    view->setVisible(shown);
  }
}

void WorldView::ReadyFirstFrame() {
  auto* eye = qobject_cast<QQuick3DObject*>(camera.data());
  QQuickWindow* window = view ? view->window() : nullptr;
  if (!window || !root || !eye || view->isVisible() || standIns) {
    return;
  }
  // Qt makes a material's shaders, and the renderer compiles their programs for each way of drawing, the first time
  // that a model draws with them. The world stays hidden while a model of each kind that it draws at this quality
  // stands in for it, too small to be seen and just in front of the camera, so in sight wherever the camera looks.
  if (!nodeComponent) {
    nodeComponent = CompiledComponent(engine, NodeQml, "world_node.qml");
  }
  if (!modelComponent) {
    modelComponent = CompiledComponent(engine, ModelQml, "world_model.qml");
  }
  if (!instancedComponent) {
    instancedComponent = CompiledComponent(engine, InstancedModelQml, "world_instanced_model.qml");
  }
  standIns = Create(*nodeComponent);
  standIns->setParentItem(eye);
  const float distance = std::max(eye->property("clipNear").toFloat(), 0.01f) * 2;
  standIns->setProperty("position", QVector3D(0, 0, -distance));
  standIns->setProperty("scale", QVector3D(1, 1, 1) * distance / 1000);
  Mesh triangle;
  const std::array<glm::vec3, 3> corners{glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)};
  triangle.AddFace(corners, glm::vec3(0, 0, -1), Rgb(1));
  auto* geometry = new MeshGeometry(triangle, standIns);
  const QPointer<QQuick3DObject> owner(standIns);
  const auto part = [&](QObject* material, bool copies) {
    QQuick3DObject* made = MakePart(owner, geometry);
    if (copies) {
      auto* table = new PlacementTable({glm::mat4(1)});
      table->setParent(made);
      made->setProperty("instancing", QVariant::fromValue(static_cast<QQuick3DInstancing*>(table)));
    }
    if (material != nullptr) {
      QQmlListReference materials(made, "materials");
      materials.clear();
      materials.append(material);
    }
    return made;
  };
  // Models in their own colours take the plain materials where no shadow falls, and the lit one elsewhere.
  if (drawing->Shadowless) {
    part(drawing->PlainMaterial, false);
    part(drawing->PlainCopiesMaterial, true);
  } else {
    part(nullptr, false);
    part(nullptr, true);
  }
  // Smoke's models ready their material with the first frame that draws the world, which this one is not.
  QQuick3DObject* smoke = Create(*instancedComponent);
  smoke->setParentItem(standIns);
  smoke->setProperty("geometry", QVariant::fromValue(static_cast<QQuick3DGeometry*>(geometry)));
  auto* table = new InstanceTable;
  table->setParent(smoke);
  table->SetInstances({{.Opacity = 0}});
  smoke->setProperty("instancing", QVariant::fromValue(static_cast<QQuick3DInstancing*>(table)));
  smoke->setParent(standIns);

  root->setProperty("visible", false);
  view->setVisible(true);
  readied =
      QObject::connect(window, &QQuickWindow::frameSwapped, view, [this] { EndReadying(); }, Qt::QueuedConnection);
}

void WorldView::EndReadying() {
  QObject::disconnect(readied);
  delete standIns.data();
  if (root) {
    root->setProperty("visible", true);
  }
  if (view) {
    view->setVisible(shownAsked);
  }
}

std::unique_ptr<IWorldStage> MakeStageInside(SceneObject& interfaceObject) {
  auto* node = dynamic_cast<QuickNode*>(&interfaceObject.Node());
  QQuickItem* item = node ? node->Item() : nullptr;
  QQmlEngine* engine = item ? qmlEngine(item) : nullptr;
  if (!engine) {
    return std::make_unique<UndrawnStage>();
  }
  try {
    return std::make_unique<WorldView>(*engine, *item, WorldView::Layer::Over);
  } catch (const std::exception& failure) {
    ReportError(fmt::format("{} cannot show a scene: {}", interfaceObject.Name(), failure.what()));
    return std::make_unique<UndrawnStage>();
  }
}

}  // namespace Tavrin
