#include "engine/qt/prefab_loader.h"

#include <algorithm>
#include <set>

#include <QFile>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QQmlContext>
#include <QRegularExpression>
#include <QSizeF>
#include <QUrl>
#include <fmt/format.h>

#include "base/json/json.h"
#include "base/report.h"
#include "engine/animation/animator.h"
#include "engine/animation/timeline.h"
#include "engine/qt/qml_types.h"
#include "engine/qt/quick_node.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/widgets.h"

namespace Tavrin {

namespace {

// The ids that a QML file declares, read from its text. A name that is only a word in a comment or a string is never
// an id of its context, so it finds no object there and does no harm.
const QStringList& IdsDeclaredIn(const QUrl& file, std::map<QUrl, QStringList>& known) {
  const auto found = known.find(file);
  if (found != known.end()) {
    return found->second;
  }
  QStringList ids;
  QFile source(file.toLocalFile());
  if (source.open(QIODevice::ReadOnly)) {
    static const QRegularExpression declared(QStringLiteral(R"((?<![\w.])id\s*:\s*([A-Za-z_]\w*))"));
    const auto text = QString::fromUtf8(source.readAll());
    for (auto match = declared.globalMatch(text); match.hasNext();) {
      ids.push_back(match.next().captured(1));
    }
  }
  return known.emplace(file, std::move(ids)).first->second;
}

// The name QML gives an item in its context: its id, else the property of the context's object (its file's root)
// that holds it, as a control's "contentItem". Only the properties that can hold such an item are read: reading the
// others would make the parts that the root makes on first use (its anchors, its layer) for every item without an id.
QString NameInContext(const QQuickItem& item, const QQmlContext& context, std::map<QUrl, QStringList>& ids) {
  auto* self = const_cast<QQuickItem*>(&item);
  for (const auto& id : IdsDeclaredIn(context.baseUrl(), ids)) {
    if (context.objectForName(id) == self) {
      return id;
    }
  }
  const auto* root = context.contextObject();
  if (!root) {
    return {};
  }
  const auto* meta = root->metaObject();
  for (int index = 0; index < meta->propertyCount(); ++index) {
    const auto property = meta->property(index);
    const auto type = property.metaType();
    if (!(type.flags() & QMetaType::PointerToQObject)) {
      continue;
    }
    if (const auto* held = type.metaObject(); held && !item.metaObject()->inherits(held)) {
      continue;
    }
    if (property.read(root).value<QObject*>() == self) {
      return QString::fromUtf8(property.name());
    }
  }
  return {};
}

std::string NameOf(const QQuickItem& item, std::map<QUrl, QStringList>& ids) {
  if (!item.objectName().isEmpty()) {
    return item.objectName().toStdString();
  }
  if (const auto* context = qmlContext(&item)) {
    const auto id = NameInContext(item, *context, ids);
    if (!id.isEmpty()) {
      return id.toStdString();
    }
  }
  return item.property("kind").toString().toStdString();
}

JsonValue ToJson(const QVariant& value) {
  if (value.typeId() == qMetaTypeId<QJSValue>()) {
    return ToJson(value.value<QJSValue>().toVariant());
  }
  const auto wrapped = QJsonArray{QJsonValue::fromVariant(value)};
  const auto text = QJsonDocument(wrapped).toJson(QJsonDocument::Compact).toStdString();
  return ParseJson(text).as_array().at(0);
}

// Builds the objects of one prefab, then attaches what its Scripts, Animators and Timelines ask for.
class Builder {
 public:
  Builder(std::string where, QQuickItem* canvas, const AssetCatalog& catalog, const BehaviourTypes& behaviours,
          bool skipUnknown, std::map<QUrl, QStringList>& ids)
      : where(std::move(where)),
        canvas(canvas),
        catalog(catalog),
        behaviours(behaviours),
        skipUnknown(skipUnknown),
        ids(ids) {}

  // Notes which items the prefab hides itself. It runs before the prefab's root is placed under its parent: below a
  // hidden parent every item reads as hidden, and what the prefab hid could no longer be told from what it showed.
  // A root without a size of its own, as one that fills its parent, is surveyed at the size it will take there: a
  // part that shows only once it has a size, such as the pictures of a card's box, is no part that the prefab hides.
  void Survey(QQuickItem& rootItem, QSizeF placed) {
    const bool unsized = rootItem.width() <= 0 && rootItem.height() <= 0;
    if (unsized) {
      rootItem.setSize(placed);
    }
    rootShown = rootItem.isVisible();
    FindHidden(rootItem);
    if (unsized) {
      rootItem.resetWidth();
      rootItem.resetHeight();
    }
  }

  SceneObject& Build(QQuickItem& rootItem, Scene& scene, SceneObject* parent) {
    auto& root = Make(rootItem, scene, parent);
    // Nothing awakes before the whole prefab is made and bound.
    root.SetActive(false);
    try {
      for (auto* child : rootItem.childItems()) {
        Walk(*child, root);
      }
      Collect(rootItem, root);
      AttachAnimations();
      AttachScripts();
      for (auto& [object, behaviour] : pending) {
        object->AddBehaviour(std::move(behaviour));
      }
    } catch (...) {
      root.Destroy();
      throw;
    }
    root.SetActive(rootShown);
    return root;
  }

 private:
  struct Pending {
    SceneObject* Object;
    std::unique_ptr<Behaviour> Made;
  };

  SceneObject& Make(QQuickItem& item, Scene& scene, SceneObject* parent) {
    auto node = std::make_unique<QuickNode>(&item, canvas, &catalog);
    auto* quick = node.get();
    auto& object = parent ? parent->CreateChild(NameOf(item, ids), std::move(node))
                          : scene.CreateObject(NameOf(item, ids), std::move(node));
    quick->Bind(object);
    objects[&item] = &object;
    if (auto widget = MakeWidget(item.property("kind").toString().toStdString())) {
      object.AddBehaviour(std::move(widget));
    }
    return object;
  }

  // Items that the prefab hides itself, found before the whole prefab is hidden while it is made. Below an item that
  // the prefab hides nothing can tell, so those count as shown.
  void FindHidden(QQuickItem& item) {
    for (auto* child : item.childItems()) {
      if (!child->isVisible() && item.isVisible()) {
        hidden.insert(child);
      }
      FindHidden(*child);
    }
  }

  void Walk(QQuickItem& item, SceneObject& parent) {
    const bool shown = !hidden.contains(&item);
    auto& object = Make(item, parent.OwnerScene(), &parent);
    for (auto* child : item.childItems()) {
      Walk(*child, object);
    }
    Collect(item, object);
    if (!shown) {
      object.SetActive(false);
    }
  }

  void Collect(QQuickItem& item, SceneObject& object) {
    for (auto* child : item.children()) {
      if (auto* script = qobject_cast<ScriptObject*>(child)) {
        scripts.emplace_back(&object, script);
      } else if (auto* animator = qobject_cast<AnimatorObject*>(child)) {
        animators.emplace_back(&object, animator);
      } else if (auto* timeline = qobject_cast<TimelineObject*>(child)) {
        timelines.emplace_back(&object, timeline);
      }
    }
  }

  [[noreturn]] void Fail(const std::string& problem) const { throw PrefabError(fmt::format("{}: {}", where, problem)); }

  void AttachAnimations() {
    for (auto [object, declared] : animators) {
      JsonObject json;
      json["Parameters"] = ToJson(declared->parameters);
      json["Layers"] = ToJson(declared->layers);
      json["Events"] = ToJson(declared->events);
      std::unique_ptr<Animator> animator;
      try {
        animator = std::make_unique<Animator>(FromJsonValue<AnimatorDefinition>(json, UnknownMembers::Refuse), where);
      } catch (const JsonError& failure) {
        Fail(fmt::format("the animator of {} is malformed: {}", object->Path(), failure.what()));
      } catch (const std::invalid_argument& failure) {
        throw PrefabError(failure.what());
      }
      QPointer<AnimatorObject> look(declared);
      animator->Published = [look](std::size_t layer, const AnimatorStateInfo& state) {
        if (look) {
          look->Show(layer, state.Name, state.Tag, state.NormalizedTime);
        }
      };
      made[declared] = animator.get();
      pending.push_back({object, std::move(animator)});
    }
    for (auto [object, declared] : timelines) {
      auto timeline = std::make_unique<Timeline>(where);
      if (declared->definition.isValid()) {
        try {
          timeline->SetDefinition(
              FromJsonValue<TimelineDefinition>(ToJson(declared->definition), UnknownMembers::Refuse));
        } catch (const JsonError& failure) {
          Fail(fmt::format("the timeline of {} is malformed: {}", object->Path(), failure.what()));
        }
      }
      QPointer<TimelineObject> look(declared);
      timeline->Published = [look](double time, double progress, bool playing) {
        if (look) {
          look->Show(time, progress, playing);
        }
      };
      made[declared] = timeline.get();
      pending.push_back({object, std::move(timeline)});
    }
  }

  void AttachScripts() {
    std::vector<std::pair<const BehaviourType*, std::size_t>> bindings;
    std::vector<ScriptObject*> known;
    for (auto [object, script] : scripts) {
      const auto name = script->type.toStdString();
      const auto* type = behaviours.Find(name);
      if (!type && skipUnknown) {
        ReportWarning(fmt::format("{}: the Script on {} names \"{}\", which is left out", where, object->Path(), name));
        continue;
      }
      if (!type) {
        Fail(fmt::format("the Script on {} names \"{}\", which is no behaviour", object->Path(), name));
      }
      known.push_back(script);
      auto behaviour = type->Make();
      made[script] = behaviour.get();
      bindings.emplace_back(type, pending.size());
      pending.push_back({object, std::move(behaviour)});
    }
    for (std::size_t index = 0; index < known.size(); ++index) {
      const auto& [type, place] = bindings[index];
      Bind(*type, *pending[place].Made, known[index]->fields);
    }
  }

  void Bind(const BehaviourType& type, Behaviour& behaviour, const QVariantMap& fields) {
    auto* record = type.Record(behaviour);
    for (auto entry = fields.begin(); entry != fields.end(); ++entry) {
      const auto name = entry.key().toStdString();
      const auto* field = type.Fields ? type.Fields->FindField(name) : nullptr;
      if (!field) {
        Fail(fmt::format("{} has no field \"{}\"", type.Name, name));
      }
      Fill(type.Name + "." + name, field->Type(), field->In(record), entry.value());
    }
    if (!type.Fields) {
      return;
    }
    for (const auto& field : type.Fields->Fields) {
      const auto& fieldType = field.Type();
      if (fieldType.Kind == TypeKind::Reference && !type.IsOptional(field.Name) &&
          !fieldType.Reference.IsSet(field.In(record))) {
        Fail(fmt::format("{} needs its field \"{}\" filled", type.Name, field.Name));
      }
    }
  }

  // What an object of QML can stand for: its scene object, and the behaviours on it.
  std::vector<Lifetime*> Candidates(QObject* declared) {
    if (const auto found = made.find(declared); found != made.end()) {
      return {found->second};
    }
    auto* item = qobject_cast<QQuickItem*>(declared);
    SceneObject* object = nullptr;
    if (const auto found = objects.find(item); found != objects.end()) {
      object = found->second;
    } else if (item) {
      object = QuickNode::ObjectOf(item);
    }
    if (!object) {
      return {};
    }
    std::vector<Lifetime*> candidates{object};
    for (const auto& behaviour : object->Behaviours()) {
      candidates.push_back(behaviour.get());
    }
    for (const auto& waiting : pending) {
      if (waiting.Object == object) {
        candidates.push_back(waiting.Made.get());
      }
    }
    return candidates;
  }

  void Fill(const std::string& field, const TypeInfo& type, void* address, const QVariant& value) {
    if (type.Kind == TypeKind::Reference) {
      auto* declared = value.value<QObject*>();
      for (auto* candidate : Candidates(declared)) {
        if (type.Reference.TryAssign(address, candidate)) {
          return;
        }
      }
      const auto wanted = ShortTypeName(*type.Element().Identity);
      Fail(declared
               ? fmt::format("field \"{}\" wants a {}, which {} lacks", field, wanted,
                             qobject_cast<QQuickItem*>(declared) ? NameOf(*qobject_cast<QQuickItem*>(declared), ids)
                                                                 : declared->metaObject()->className())
               : fmt::format("field \"{}\" wants a {}, but is given none", field, wanted));
    }
    // A record is filled field by field, so that the references it holds find their objects as a behaviour's do.
    if (type.Kind == TypeKind::Record && value.canConvert<QVariantMap>()) {
      const QVariantMap members = value.toMap();
      for (auto entry = members.begin(); entry != members.end(); ++entry) {
        const auto name = entry.key().toStdString();
        const auto member = std::ranges::find(type.Fields, std::string_view(name), &FieldInfo::Name);
        if (member == type.Fields.end()) {
          Fail(fmt::format("field \"{}\" has no member \"{}\"", field, name));
        }
        Fill(field + "." + name, member->Type(), member->In(address), entry.value());
      }
      return;
    }
    if (type.Kind == TypeKind::List &&
        (type.Element().Kind == TypeKind::Reference || type.Element().Kind == TypeKind::Record)) {
      type.Collection.Clear(address);
      for (const auto& entry : value.toList()) {
        type.Collection.Add(address, [&](void*, void* element) {
          Fill(field, type.Element(), element, entry);
          return true;
        });
      }
      return;
    }
    try {
      ReadJson(type, address, ToJson(value), UnknownMembers::Refuse);
    } catch (const JsonError& failure) {
      Fail(fmt::format("field \"{}\" does not take its value: {}", field, failure.what()));
    }
  }

  std::string where;
  QQuickItem* canvas;
  const AssetCatalog& catalog;
  const BehaviourTypes& behaviours;
  bool skipUnknown;
  std::map<QUrl, QStringList>& ids;
  std::map<QQuickItem*, SceneObject*> objects;
  std::set<QQuickItem*> hidden;
  bool rootShown = true;
  std::map<QObject*, Behaviour*> made;
  std::vector<std::pair<SceneObject*, ScriptObject*>> scripts;
  std::vector<std::pair<SceneObject*, AnimatorObject*>> animators;
  std::vector<std::pair<SceneObject*, TimelineObject*>> timelines;
  std::vector<Pending> pending;
};

}  // namespace

PrefabLoader::PrefabLoader(QQmlEngine& qmlEngine, QQuickItem& canvasItem, const AssetCatalog& assets,
                           const BehaviourTypes& types, bool skipUnknownScripts)
    : engine(qmlEngine),
      canvas(&canvasItem),
      catalog(assets),
      behaviours(types),
      skipUnknownScripts(skipUnknownScripts) {}

PrefabLoader::~PrefabLoader() = default;

QQmlComponent& PrefabLoader::ComponentOf(const std::string& key, const std::filesystem::path& file) {
  auto& component = components[file];
  if (!component) {
    component = std::make_unique<QQmlComponent>(&engine, QUrl::fromLocalFile(QString::fromStdString(file.string())),
                                                QQmlComponent::PreferSynchronous);
  }
  if (component->isError()) {
    const auto errors = component->errorString().trimmed().toStdString();
    components.erase(file);
    throw PrefabError(fmt::format("Prefab \"{}\" ({}) is broken: {}", key, file.string(), errors));
  }
  return *component;
}

void PrefabLoader::CompileAhead(std::string_view key) {
  const auto found = catalog.Find(key, AssetKind::Prefab);
  if (!found) {
    return;
  }
  const auto& file = found->Entry->File;
  if (components.contains(file) || ahead.contains(file)) {
    return;
  }
  // Where the component is asked for before its compiling ends, the engine ends it there and then.
  ahead[file] = std::make_unique<QQmlComponent>(&engine, QUrl::fromLocalFile(QString::fromStdString(file.string())),
                                                QQmlComponent::Asynchronous);
}

SceneObject& PrefabLoader::Instantiate(std::string_view key, Scene& scene, SceneObject* parent) {
  const auto found = catalog.Find(key, AssetKind::Prefab);
  if (!found) {
    throw PrefabError(fmt::format("There is no prefab \"{}\"", key));
  }
  const auto& file = found->Entry->File;
  const auto where = fmt::format("Prefab \"{}\" ({})", key, file.string());
  auto& component = ComponentOf(std::string(key), file);

  QObject* made = component.beginCreate(engine.rootContext());
  if (made && made->metaObject()->indexOfProperty("variants") >= 0) {
    QStringList variants;
    for (const auto& variant : found->Variants) {
      variants.push_back(QString::fromStdString(variant));
    }
    component.setInitialProperties(made, {{"variants", variants}});
  }
  component.completeCreate();
  auto* item = qobject_cast<QQuickItem*>(made);
  if (!item) {
    delete made;
    throw PrefabError(fmt::format("{} makes no item: {}", where, component.errorString().trimmed().toStdString()));
  }
  QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
  // The canvas owns every prefab, wherever its object stands, so that none outlives the window.
  item->setParent(canvas.data());
  auto* parentNode = parent ? dynamic_cast<QuickNode*>(&parent->Node()) : nullptr;
  QQuickItem* parentItem = parentNode ? parentNode->Item() : canvas.data();
  Builder builder(where, canvas, catalog, behaviours, skipUnknownScripts, declaredIds);
  builder.Survey(*item, parentItem ? parentItem->size() : QSizeF());
  item->setParentItem(parentItem);

  auto& root = builder.Build(*item, scene, parent);
  root.SetPrefabKey(std::string(key));
  return root;
}

}  // namespace Tavrin
