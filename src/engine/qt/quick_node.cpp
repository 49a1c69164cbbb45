#include "engine/qt/quick_node.h"

#include <optional>

#include <QColor>
#include <QHash>
#include <QJSValue>
#include <QMatrix4x4>
#include <QMetaMethod>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTransform>
#include <QVector4D>
#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/scene_object.h"
#include "engine/ui/drawn_changes.h"

namespace Tavrin {

namespace {

QHash<const QQuickItem*, SceneObject*>& Objects() {
  static QHash<const QQuickItem*, SceneObject*> objects;
  return objects;
}

void Polish(QQuickItem* item) {
  for (auto* child : item->childItems()) {
    Polish(child);
  }
  item->ensurePolished();
}

}  // namespace

QVariant ToVariant(const PropertyValue& value) {
  return std::visit(
      [](const auto& held) -> QVariant {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>) {
          return {};
        } else if constexpr (std::is_same_v<Held, std::string>) {
          return QString::fromStdString(held);
        } else if constexpr (std::is_same_v<Held, Colour>) {
          return QColor::fromRgbF(held.r, held.g, held.b, held.a);
        } else if constexpr (std::is_same_v<Held, std::vector<std::string>>) {
          QStringList list;
          for (const auto& entry : held) {
            list.push_back(QString::fromStdString(entry));
          }
          return list;
        } else {
          return QVariant::fromValue(held);
        }
      },
      value);
}

PropertyValue FromVariant(const QVariant& value) {
  if (value.canConvert<QJSValue>() && value.typeId() == qMetaTypeId<QJSValue>()) {
    return FromVariant(value.value<QJSValue>().toVariant());
  }
  switch (value.typeId()) {
    case QMetaType::Bool:
      return value.toBool();
    case QMetaType::QString:
    case QMetaType::QUrl:
      return value.toString().toStdString();
    case QMetaType::QColor: {
      const auto colour = value.value<QColor>();
      return Colour(colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF());
    }
    case QMetaType::QVector4D: {
      const auto vector = value.value<QVector4D>();
      return glm::vec4(vector.x(), vector.y(), vector.z(), vector.w());
    }
    case QMetaType::QStringList: {
      std::vector<std::string> list;
      for (const auto& entry : value.toStringList()) {
        list.push_back(entry.toStdString());
      }
      return list;
    }
    default:
      break;
  }
  if (value.typeId() == QMetaType::QVariantList) {
    std::vector<std::string> list;
    for (const auto& entry : value.toList()) {
      list.push_back(entry.toString().toStdString());
    }
    return list;
  }
  bool isNumber = false;
  const auto number = value.toDouble(&isNumber);
  if (isNumber) {
    return number;
  }
  return std::monostate();
}

QuickNode::QuickNode(QQuickItem* quickItem, QQuickItem* canvasItem, const AssetCatalog* assets)
    : item(quickItem), canvas(canvasItem), catalog(assets) {}

QuickNode::~QuickNode() {
  Objects().remove(key);
  signalRelays.clear();
  if (!item) {
    return;
  }
  // An item whose parent goes too goes with it, so that the bindings of the parent never see half of it.
  const auto* parentObject = ObjectOf(item->parentItem());
  if (parentObject && parentObject->IsDestroying()) {
    // An item placed under the parent after it was made is not among the parent's own objects: it is made one, so
    // that it is deleted with the parent rather than left behind.
    if (item->parent() == nullptr || item->parent() != item->parentItem()) {
      item->setParent(item->parentItem());
    }
    return;
  }
  item->setVisible(false);
  item->deleteLater();
}

SceneObject* QuickNode::ObjectOf(const QQuickItem* item) {
  for (; item; item = item->parentItem()) {
    if (auto* object = Objects().value(item)) {
      return object;
    }
  }
  return nullptr;
}

void QuickNode::Bind(SceneObject& object) {
  key = item.data();
  Objects().insert(key, &object);
  // An item that Qt deletes first, as a closing window does, must not leave its address behind for a new one.
  QObject::connect(item.data(), &QObject::destroyed, [gone = key] { Objects().remove(gone); });
}

std::string QuickNode::Describe() const {
  auto* object = Objects().value(key);
  return object ? object->Path() : (item ? item->objectName().toStdString() : std::string("(gone)"));
}

QSizeF QuickNode::ReferenceSize() const {
  const auto* parent = item ? item->parentItem() : nullptr;
  return parent ? parent->size() : QSizeF();
}

glm::vec3 QuickNode::LocalPosition() const {
  if (!item) {
    return glm::vec3(0);
  }
  const auto reference = ReferenceSize();
  const double centreX = item->x() + item->width() / 2;
  const double centreY = item->y() + item->height() / 2;
  if (top) {
    return {centreX, reference.height() - centreY, item->z()};
  }
  return {centreX - reference.width() / 2, reference.height() / 2 - centreY, item->z()};
}

void QuickNode::SetLocalPosition(glm::vec3 value) {
  if (!item) {
    return;
  }
  const auto reference = ReferenceSize();
  if (top) {
    item->setX(value.x - item->width() / 2);
    item->setY(reference.height() - value.y - item->height() / 2);
  } else {
    item->setX(value.x + reference.width() / 2 - item->width() / 2);
    item->setY(reference.height() / 2 - value.y - item->height() / 2);
  }
  item->setZ(value.z);
}

glm::quat QuickNode::LocalRotation() const {
  return item ? glm::angleAxis(glm::radians(-static_cast<float>(item->rotation())), glm::vec3(0, 0, 1))
              : glm::quat(1, 0, 0, 0);
}

void QuickNode::SetLocalRotation(glm::quat value) {
  if (item) {
    item->setRotation(-glm::degrees(glm::roll(value)));
  }
}

glm::vec3 QuickNode::LocalScale() const {
  const auto scale = item ? static_cast<float>(item->scale()) : 1.0f;
  return {scale, scale, 1};
}

void QuickNode::SetLocalScale(glm::vec3 value) {
  if (item) {
    item->setScale(value.x);
  }
}

void QuickNode::SetShown(bool shown) {
  if (item) {
    item->setVisible(shown);
  }
}

void QuickNode::Attach(SceneNode* parent, std::size_t index) {
  if (!item) {
    return;
  }
  auto* parentNode = dynamic_cast<QuickNode*>(parent);
  top = parentNode == nullptr;
  auto* parentItem = parentNode ? parentNode->item.data() : canvas.data();
  if (!parentItem) {
    return;
  }
  if (item->parentItem() != parentItem) {
    item->setParentItem(parentItem);
  }
  // Items stack, and lay out, in the order of their objects among their siblings.
  QList<QQuickItem*> siblings;
  for (auto* child : parentItem->childItems()) {
    if (child != item && Objects().contains(child)) {
      siblings.push_back(child);
    }
  }
  if (siblings.isEmpty()) {
    return;
  }
  const auto children = parentItem->childItems();
  const auto place = children.indexOf(item.data());
  if (index < static_cast<std::size_t>(siblings.size())) {
    auto* next = siblings[static_cast<qsizetype>(index)];
    const bool inPlace = children.indexOf(next) > place &&
                         (index == 0 || children.indexOf(siblings[static_cast<qsizetype>(index) - 1]) < place);
    if (!inPlace) {
      item->stackBefore(next);
    }
  } else if (children.indexOf(siblings.back()) > place) {
    item->stackAfter(siblings.back());
  }
}

std::string QuickNode::Kind() const {
  return item ? item->property("kind").toString().toStdString() : std::string();
}

PropertyValue QuickNode::Property(std::string_view name) const {
  if (!item) {
    return std::monostate();
  }
  return FromVariant(item->property(std::string(name).c_str()));
}

void QuickNode::SetProperty(std::string_view name, const PropertyValue& value) {
  if (!item) {
    return;
  }
  const auto key = std::string(name);
  const int index = item->metaObject()->indexOfProperty(key.c_str());
  if (index < 0) {
    throw std::logic_error(fmt::format("{} has no property \"{}\"", Describe(), name));
  }
  auto variant = ToVariant(value);
  const QMetaProperty property = item->metaObject()->property(index);
  // Four numbers are a colour, unless the property holds a vector, as a material's do.
  if (const auto* four = std::get_if<Colour>(&value); four && property.metaType().id() == QMetaType::QVector4D) {
    variant = QVariant::fromValue(QVector4D(four->x, four->y, four->z, four->w));
  }
  // Written through the property found above: setting it by name would look it up a second time.
  if (!property.write(item, variant)) {
    throw std::logic_error(fmt::format("{} does not take that value for \"{}\"", Describe(), name));
  }
}

Event<>& QuickNode::Signal(std::string_view name) {
  if (const auto found = signalRelays.find(name); found != signalRelays.end()) {
    return found->second->Raised;
  }
  const auto* meta = item ? item->metaObject() : nullptr;
  for (int index = 0; meta && index < meta->methodCount(); ++index) {
    const auto method = meta->method(index);
    if (method.methodType() == QMetaMethod::Signal && method.name() == QByteArray(name.data(), name.size())) {
      auto relay = std::make_unique<SignalRelay>();
      const auto fire = relay->metaObject()->method(relay->metaObject()->indexOfSlot("Fire()"));
      QObject::connect(item.data(), method, relay.get(), fire);
      auto& raised = relay->Raised;
      signalRelays.emplace(std::string(name), std::move(relay));
      return raised;
    }
  }
  throw std::logic_error(fmt::format("{} has no signal \"{}\"", Describe(), name));
}

void QuickNode::Invoke(std::string_view function, const std::vector<PropertyValue>& arguments) {
  if (!item) {
    return;
  }
  const auto name = std::string(function);
  QVariant values[2];
  if (arguments.size() > 2) {
    throw std::logic_error(fmt::format("{}: \"{}\" is called with too many arguments", Describe(), function));
  }
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    values[index] = ToVariant(arguments[index]);
  }
  bool done = false;
  switch (arguments.size()) {
    case 0:
      done = QMetaObject::invokeMethod(item.data(), name.c_str());
      break;
    case 1:
      done = QMetaObject::invokeMethod(item.data(), name.c_str(), Q_ARG(QVariant, values[0]));
      break;
    default:
      done =
          QMetaObject::invokeMethod(item.data(), name.c_str(), Q_ARG(QVariant, values[0]), Q_ARG(QVariant, values[1]));
  }
  if (!done) {
    throw std::logic_error(fmt::format("{} has no function \"{}\"", Describe(), function));
  }
}

bool QuickNode::IsDrawn() const {
  if (!item || !item->isVisible()) {
    return false;
  }
  for (const auto* shown = item.data(); shown; shown = shown->parentItem()) {
    if (shown->opacity() <= 0) {
      return false;
    }
  }
  return true;
}

namespace {

// How the items below count: as drawn now, or at rest, by their places alone.
enum class Measured { Drawn, AtRest };

// The transform from a child's coordinates into those of `reference`, given its parent's, composed as Qt composes an
// item's: its place, then its scale and rotation about its origin. None for a child with transforms of its own, which
// Qt applies between those two; that child and the items below it are mapped by Qt itself. At rest its place and
// those transforms of its own, which the prefab sets, without the scale and rotation that the looks animate.
std::optional<QTransform> ChildToReference(const QQuickItem& child, const std::optional<QTransform>& parentToReference,
                                           Measured measured) {
  if (!parentToReference) {
    return std::nullopt;
  }
  QTransform composed = *parentToReference;
  if (child.x() != 0 || child.y() != 0) {
    composed.translate(child.x(), child.y());
  }
  QQmlListProperty<QQuickTransform> transforms = const_cast<QQuickItem&>(child).transform();
  const qsizetype count = transforms.count != nullptr ? transforms.count(&transforms) : 0;
  if (measured == Measured::AtRest) {
    if (count > 0 && transforms.at != nullptr) {
      QMatrix4x4 own;
      for (qsizetype index = count - 1; index >= 0; --index) {
        transforms.at(&transforms, index)->applyTo(&own);
      }
      composed = own.toTransform() * composed;
    }
    return composed;
  }
  if (count > 0) {
    return std::nullopt;
  }
  if (child.scale() != 1 || child.rotation() != 0) {
    const QPointF origin = child.transformOriginPoint();
    composed.translate(origin.x(), origin.y());
    composed.scale(child.scale(), child.scale());
    composed.rotate(child.rotation());
    composed.translate(-origin.x(), -origin.y());
  }
  return composed;
}

// Adds what `drawn` and the items below it draw to `bounds`, in the coordinates of `reference`. The transform is
// carried down the tree: Qt's own mapping walks up to the window from each item, and a pin's items are many and deep.
void AddDrawn(const QQuickItem& drawn, const QQuickItem& reference, const std::optional<QTransform>& toReference,
              Measured measured, QRectF& bounds) {
  if (!drawn.isVisible() || drawn.opacity() <= 0) {
    return;
  }
  if (measured == Measured::AtRest && &drawn != &reference && drawn.scale() == 0) {
    return;
  }
  if (drawn.flags().testFlag(QQuickItem::ItemHasContents) && drawn.width() > 0 && drawn.height() > 0) {
    const QRectF rect(0, 0, drawn.width(), drawn.height());
    const QRectF own = toReference ? toReference->mapRect(rect) : drawn.mapRectToItem(&reference, rect);
    bounds = bounds.isNull() ? own : bounds.united(own);
  }
  for (const auto* child : drawn.childItems()) {
    AddDrawn(*child, reference, ChildToReference(*child, toReference, measured), measured, bounds);
  }
}

InterfaceRect BoundsBelow(const QQuickItem& item, Measured measured) {
  QRectF bounds;
  AddDrawn(item, item, QTransform(), measured, bounds);
  if (bounds.isNull()) {
    return {};
  }
  // Qt measures from the item's top left corner, y down; the game from its centre, y up.
  const double centreX = item.width() / 2;
  const double centreY = item.height() / 2;
  return {.Min = {bounds.left() - centreX, centreY - bounds.bottom()},
          .Max = {bounds.right() - centreX, centreY - bounds.top()}};
}

}  // namespace

InterfaceRect QuickNode::DrawnBounds() const {
  if (!item || !IsDrawn()) {
    return {};
  }
  return BoundsBelow(*item, Measured::Drawn);
}

InterfaceRect QuickNode::LaidOutBounds() const {
  if (!item || !IsDrawn()) {
    return {};
  }
  return BoundsBelow(*item, Measured::AtRest);
}

DrawnWatch::DrawnWatch(QQuickItem& root, std::uint64_t counted) : changes(counted) {
  Watch(root, true);
}

void DrawnWatch::Watch(QQuickItem& item, bool isRoot) {
  const auto changed = [this] { ++changes; };
  connect(&item, &QQuickItem::widthChanged, this, changed);
  connect(&item, &QQuickItem::heightChanged, this, changed);
  connect(&item, &QQuickItem::visibleChanged, this, changed);
  connect(&item, &QQuickItem::opacityChanged, this, changed);
  connect(&item, &QQuickItem::childrenChanged, this, [this] {
    ++changes;
    treeChanged = true;
  });
  if (!isRoot) {
    connect(&item, &QQuickItem::xChanged, this, changed);
    connect(&item, &QQuickItem::yChanged, this, changed);
    connect(&item, &QQuickItem::scaleChanged, this, changed);
    connect(&item, &QQuickItem::rotationChanged, this, changed);
    connect(&item, &QQuickItem::transformOriginChanged, this, changed);
  }
  for (QQuickItem* child : item.childItems()) {
    Watch(*child, false);
  }
}

std::uint64_t QuickNode::DrawnChanges() const {
  if (!item) {
    return 0;
  }
  if (!drawnWatch || drawnWatch->TreeChanged()) {
    // The old watch goes with its connections, so that no item is counted twice.
    const std::uint64_t counted = drawnWatch ? drawnWatch->Changes() : 0;
    drawnWatch = std::make_unique<DrawnWatch>(*item, counted + 1);
  }
  return drawnWatch->Changes();
}

std::uint64_t DrawnChanges(const InterfaceNode& item) {
  if (const auto* node = dynamic_cast<const QuickNode*>(&item)) {
    return node->DrawnChanges();
  }
  // The interface lives on the main thread.
  static std::uint64_t asked = 0;
  return ++asked;
}

glm::vec2 QuickNode::Size() const {
  return item ? glm::vec2(item->width(), item->height()) : glm::vec2(0);
}

void QuickNode::SetSize(glm::vec2 size) {
  if (item) {
    item->setSize(QSizeF(size.x, size.y));
  }
}

void QuickNode::ForceLayout() {
  if (item) {
    // A layout inside another settles once the inner one has; a few rounds settle any tree that a screen holds.
    for (int round = 0; round < 3; ++round) {
      Polish(item);
    }
  }
}

}  // namespace Tavrin
