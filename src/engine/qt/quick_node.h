// An interface item of Qt Quick as a scene object's node. Placement is converted here between the game's axes (y up,
// centres relative to the parent's centre) and Qt's (y down, corners relative to the parent's corner).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <QObject>
#include <QPointer>
#include <QQuickItem>

#include "engine/ui/interface_node.h"

namespace Tavrin {

class SceneObject;

// Raises an event when the signal it is connected to is emitted.
class SignalRelay : public QObject {
  Q_OBJECT

 public:
  Event<> Raised;

 public Q_SLOTS:
  void Fire() { Raised.Raise(); }
};

// Counts the changes to what an item and the items below it draw, through the signals of each of them. Items that
// come below it later are not watched: once the tree changed, a new watch takes its place.
class DrawnWatch : public QObject {
 public:
  // Counts on from `counted`.
  DrawnWatch(QQuickItem& root, std::uint64_t counted);

  std::uint64_t Changes() const { return changes; }
  bool TreeChanged() const { return treeChanged; }

 private:
  void Watch(QQuickItem& item, bool isRoot);

  std::uint64_t changes;
  bool treeChanged = false;
};

class QuickNode final : public InterfaceNode {
 public:
  // `canvas` is where the item goes when its object has no parent.
  QuickNode(QQuickItem* item, QQuickItem* canvas, const AssetCatalog* catalog);
  ~QuickNode() override;

  QQuickItem* Item() const { return item; }

  // The scene object of an item, or of the nearest item above it that has one.
  static SceneObject* ObjectOf(const QQuickItem* item);
  void Bind(SceneObject& object);

  glm::vec3 LocalPosition() const override;
  void SetLocalPosition(glm::vec3 value) override;
  glm::quat LocalRotation() const override;
  void SetLocalRotation(glm::quat value) override;
  glm::vec3 LocalScale() const override;
  void SetLocalScale(glm::vec3 value) override;
  void SetShown(bool shown) override;
  void Attach(SceneNode* parent, std::size_t index) override;

  std::string Kind() const override;
  PropertyValue Property(std::string_view name) const override;
  void SetProperty(std::string_view name, const PropertyValue& value) override;
  Event<>& Signal(std::string_view name) override;
  void Invoke(std::string_view function, const std::vector<PropertyValue>& arguments) override;
  bool IsDrawn() const override;
  glm::vec2 Size() const override;
  InterfaceRect DrawnBounds() const override;
  InterfaceRect LaidOutBounds() const override;
  std::uint64_t DrawnChanges() const;
  void SetSize(glm::vec2 size) override;
  void ForceLayout() override;
  const AssetCatalog* Catalog() const override { return catalog; }

 private:
  std::string Describe() const;
  // The rectangle that positions are measured in: the parent item's, or the canvas's for an object at the top.
  QSizeF ReferenceSize() const;
  bool IsTop() const { return top; }

  QPointer<QQuickItem> item;
  // The item's address as the table of objects knows it, which outlives the item.
  const QQuickItem* key = nullptr;
  QPointer<QQuickItem> canvas;
  const AssetCatalog* catalog;
  bool top = true;
  std::map<std::string, std::unique_ptr<SignalRelay>, std::less<>> signalRelays;
  // Made the first time the changes are asked for, as only some items are measured again and again.
  mutable std::unique_ptr<DrawnWatch> drawnWatch;
};

QVariant ToVariant(const PropertyValue& value);
PropertyValue FromVariant(const QVariant& value);

}  // namespace Tavrin
