/*
 * Fills typed config objects from property trees and hands them out as shared nodes. ApplyTree
 * walks a tree beside the type description of the object: subtrees descend through UpdateFromTree
 * and UpdateObject, text properties end in ReadValue or ResetToDefault. Config::GetNode uses it to
 * read a whole section over a new node, and Config::Update to lay a patch over nodes still in use.
 * Config holds its nodes weakly, keyed by the address of their subtree, so callers share one
 * object while any of them keeps it. SerializedConfigNode keeps a tree and its JSON text side by
 * side, with isDirty telling that the text lags behind.
 */
#include "sdk/app/config.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <ranges>
#include <utility>
#include <vector>

#include <boost/json/serialize.hpp>
#include <fmt/format.h>

#include "sdk/core/reflection.h"
#include "sdk/data/property_tree_json.h"

namespace Ombrel {

using Tavrin::FieldInfo;
using Tavrin::TypeInfo;
using Tavrin::TypeKind;

// Gives the zero value of the kind, not the initial value that a class declares for a member: an
// int field declared as 5 becomes 0. Records are reset field by field, and kinds without a case
// keep their value.
void ResetToDefault(const TypeInfo& type, void* object) {
  switch (type.Kind) {
    case TypeKind::Bool:
      *static_cast<bool*>(object) = false;
      return;
    case TypeKind::Integer:
    case TypeKind::Enum:
      type.Integer.Set(object, 0);
      return;
    case TypeKind::Float:
      *static_cast<float*>(object) = 0;
      return;
    case TypeKind::Double:
      *static_cast<double*>(object) = 0;
      return;
    case TypeKind::Text:
      static_cast<std::string*>(object)->clear();
      return;
    case TypeKind::DateTime:
      *static_cast<Tavrin::DateTime*>(object) = {};
      return;
    case TypeKind::TimeSpan:
      *static_cast<Tavrin::TimeSpan*>(object) = {};
      return;
    case TypeKind::Json:
      *static_cast<Tavrin::JsonValue*>(object) = nullptr;
      return;
    case TypeKind::Nullable:
      type.Nullable.Reset(object);
      return;
    case TypeKind::List:
    case TypeKind::Map:
      type.Collection.Clear(object);
      return;
    case TypeKind::Record:
      for (const FieldInfo& field : type.Fields) {
        ResetToDefault(field.Type(), field.In(object));
      }
      return;
    default:
      return;
  }
}

namespace {

// Reads one value into an object of its type. A value that does not fit is logged and leaves the object as it was.
void ReadValue(const TypeInfo& type, void* object, Tavrin::JsonValue json, std::string_view name) {
  try {
    // Works on this function's own copy of the JSON, so the caller's value is not changed.
    Json::ToProgramMarkers(json);
    Tavrin::ReadJson(type, object, json);
  } catch (const Tavrin::JsonError&) {
    Log::ErrorFormat("Can't parse and match type for field: {} with value '{}'", name,
                     json.is_string() ? std::string(json.get_string()) : boost::json::serialize(json));
  }
}

void UpdateObject(const TypeInfo& type, void* object, const PropertyTree& tree, std::string_view name,
                  TreeApplication application, std::span<const std::string_view> skipped = {});

// A subtree goes into an object that the holder has: updated in place where it holds one, read whole where not.
void UpdateFromTree(const TypeInfo& type, void* object, const PropertyTree& tree, std::string_view name,
                    TreeApplication application) {
  switch (type.Kind) {
    case TypeKind::Record:
    case TypeKind::List:
    case TypeKind::Map:
      UpdateObject(type, object, tree, name, application);
      return;
    case TypeKind::Nullable:
      // A nullable that holds a value is updated inside, which keeps the fields the tree leaves
      // out. An empty one has nothing to update, so it falls through to ReadValue and is read as a
      // whole.
      if (const void* held = type.Nullable.Get(object)) {
        UpdateFromTree(type.Element(), const_cast<void*>(held), tree, name, application);
        return;
      }
      break;
    default:
      break;
  }
  // Sequential trees must become a JSON array here; as an object with numbered names they would
  // not read into a list type.
  ReadValue(type, object,
            tree.HasSequentialLayout ? Tavrin::JsonValue(Json::ToJsonArray(tree)) : Json::ToJsonValue(tree), name);
}

// A text property goes into an object: "null" empties what can be empty and gives anything else its default.
void UpdateFromProperty(const TypeInfo& type, void* object, const JsonProperty& property, std::string_view name) {
  // Null is handled before any reading, because kinds such as numbers have no JSON null to read
  // and would only log an error.
  if (property.IsNull()) {
    ResetToDefault(type, object);
  } else {
    ReadValue(type, object, Json::ToJsonValue(property), name);
  }
}

// The elements of a list in their order, extended with defaults so that position `last` exists.
std::vector<void*> ListElements(const TypeInfo& type, void* list, std::size_t last) {
  std::vector<void*> elements;
  type.Collection.ForEach(list,
                          [&](const void*, const void* element) { elements.push_back(const_cast<void*>(element)); });
  if (elements.size() > last) {
    return elements;
  }
  // The nulls only count the additions: with 2 elements and `last` at 4, three are added to reach
  // 5. They are thrown away before the real addresses are collected.
  while (elements.size() <= last) {
    type.Collection.Add(list, [](void*, void*) { return true; });
    elements.push_back(nullptr);
  }
  // Growing may have moved the elements.
  elements.clear();
  type.Collection.ForEach(list,
                          [&](const void*, const void* element) { elements.push_back(const_cast<void*>(element)); });
  return elements;
}

// Works in two passes. The first finds the highest position named, so that the list grows once and
// the element addresses stay good during the second. For a list of 2 and the keys "0" and "3", the
// list grows to 4: element 0 and 3 are updated, 1 keeps its value and 2 is a default. The list
// never shrinks.
void UpdateSequence(const TypeInfo& type, void* list, const PropertyTree& tree, TreeApplication application) {
  std::optional<std::size_t> last;
  const auto position = [](const std::string& key) -> std::optional<std::size_t> {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    // The whole key must be a number: "1x" stops early, "-1" does not fit an unsigned value, and a
    // number too large reports an error. Each gives none.
    if (error != std::errc() || end != key.data() + key.size()) {
      return std::nullopt;
    }
    return value;
  };
  const auto consider = [&](const std::string& key) {
    if (const auto found = position(key)) {
      last = std::max(last.value_or(0), *found);
    } else {
      Log::ErrorFormat("Could not find field `{}` for object of type <{}>", key, "List<" + type.Element().Name() + ">");
    }
  };
  for (const auto& [key, child] : tree.PropertyTrees()) {
    consider(key);
  }
  for (const auto& [key, property] : tree.Properties()) {
    consider(key);
  }
  // No key was a position, so there is nothing to grow or update.
  if (!last) {
    return;
  }
  const std::vector<void*> elements = ListElements(type, list, *last);
  const TypeInfo& element = type.Element();
  for (const auto& [key, child] : tree.PropertyTrees()) {
    // Keys that are no position were already logged in the first pass and are skipped silently
    // here.
    if (const auto found = position(key)) {
      UpdateFromTree(element, elements[*found], *child, key, application);
    }
  }
  for (const auto& [key, property] : tree.Properties()) {
    if (const auto found = position(key)) {
      UpdateFromProperty(element, elements[*found], *property, key);
    }
  }
}

// A map's key as the text it is named by in a tree; none for a key type that a name cannot stand for.
std::optional<std::string> KeyName(const TypeInfo& keyType, const void* key) {
  switch (keyType.Kind) {
    case TypeKind::Text:
      return *static_cast<const std::string*>(key);
    case TypeKind::Integer:
      return std::to_string(keyType.Integer.Get(key));
    case TypeKind::Enum: {
      const std::int64_t value = keyType.Integer.Get(key);
      // The first enumerator with the value gives the name; a value that has no enumerator goes by
      // its number, which ParseKey also accepts.
      for (const Tavrin::Enumerator& each : keyType.Enumerators) {
        if (each.Value == value) {
          return std::string(each.Name);
        }
      }
      return std::to_string(value);
    }
    case TypeKind::Bool:
      return *static_cast<const bool*>(key) ? "true" : "false";
    default:
      return std::nullopt;
  }
}

// Sets a map's key from the name it goes by in a tree; false when the name is no such key.
bool ParseKey(const TypeInfo& keyType, const std::string& name, void* key) {
  switch (keyType.Kind) {
    case TypeKind::Text:
      *static_cast<std::string*>(key) = name;
      return true;
    case TypeKind::Bool:
      if (name != "true" && name != "false") {
        return false;
      }
      *static_cast<bool*>(key) = name == "true";
      return true;
    case TypeKind::Enum:
      for (const Tavrin::Enumerator& each : keyType.Enumerators) {
        if (each.Name == name) {
          keyType.Integer.Set(key, each.Value);
          return true;
        }
      }
      // A name that matches no enumerator may still be the number of one, so "2" is tried as an
      // integer.
      [[fallthrough]];
    case TypeKind::Integer: {
      std::int64_t value = 0;
      const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
      if (error != std::errc() || end != name.data() + name.size()) {
        return false;
      }
      keyType.Integer.Set(key, value);
      return true;
    }
    default:
      return false;
  }
}

// The entries the map has are updated in place. Those that the tree names and the map lacks are added when a node is
// read, but not when it is patched.
void UpdateDictionary(const TypeInfo& type, void* map, const PropertyTree& tree, TreeApplication application) {
  const bool addingEntries = application == TreeApplication::Read;
  const TypeInfo& keyType = type.Key();
  const bool keyFits = keyType.Kind == TypeKind::Text || keyType.Kind == TypeKind::Integer ||
                       keyType.Kind == TypeKind::Enum || keyType.Kind == TypeKind::Bool;
  if (!keyFits) {
    Log::ErrorFormat(
        "Can't update contents in dictionary of type <{}>. The key needs to be a string, enum, or a primitive",
        type.Element().Name());
    return;
  }
  // Searches the map anew for each name, so no element address is kept across an Add, which might
  // move elements. The first match wins.
  const auto entry = [&](const std::string& name) -> void* {
    void* found = nullptr;
    type.Collection.ForEach(map, [&](const void* key, const void* element) {
      const std::optional<std::string> keyName = KeyName(keyType, key);
      // An enum key can be named in the tree by its enumerator or by its number. KeyName gives
      // only one of the two, so the number is compared as well; otherwise "2" would miss an entry
      // whose key has a named value of 2.
      const bool sameNumber = keyType.Kind == TypeKind::Enum && name == std::to_string(keyType.Integer.Get(key));
      if (!found && ((keyName && *keyName == name) || sameNumber)) {
        found = const_cast<void*>(element);
      }
    });
    return found;
  };
  for (const auto& [name, child] : tree.PropertyTrees()) {
    if (void* element = entry(name)) {
      UpdateFromTree(type.Element(), element, *child, name, application);
    } else if (addingEntries) {
      type.Collection.Add(map, [&](void* key, void* added) {
        // The key is parsed before the value is filled, so a name that is no key of this type
        // leaves without reading its subtree.
        if (!ParseKey(keyType, name, key)) {
          return false;
        }
        UpdateFromTree(type.Element(), added, *child, name, application);
        return true;
      });
    }
  }
  for (const auto& [name, property] : tree.Properties()) {
    if (void* element = entry(name)) {
      UpdateFromProperty(type.Element(), element, *property, name);
    } else if (addingEntries) {
      type.Collection.Add(map, [&](void* key, void* added) {
        if (!ParseKey(keyType, name, key)) {
          return false;
        }
        UpdateFromProperty(type.Element(), added, *property, name);
        return true;
      });
    }
  }
}

// Sends lists and maps to their own functions and matches a record's fields by name. Only the
// outermost record sees `skipped`: the nested calls do not pass it on, so a field of the same name
// deeper down is still updated. Fields the tree does not name are left alone.
void UpdateObject(const TypeInfo& type, void* object, const PropertyTree& tree, std::string_view name,
                  TreeApplication application, std::span<const std::string_view> skipped) {
  if (type.Kind == TypeKind::List) {
    UpdateSequence(type, object, tree, application);
    return;
  }
  if (type.Kind == TypeKind::Map) {
    UpdateDictionary(type, object, tree, application);
    return;
  }
  // This cannot loop: UpdateFromTree sends back only records, lists and maps, and those are
  // handled in this function.
  if (type.Kind != TypeKind::Record) {
    UpdateFromTree(type, object, tree, name, application);
    return;
  }
  // An object stored with its own class is made anew when it is read, never changed in place.
  if (tree.ContainsPropertyKey(Json::EncodedTypeKey)) {
    return;
  }
  const auto findField = [&](const std::string& fieldName) -> const FieldInfo* {
    // A skipped name is passed over without a log line, since the node lists it as read elsewhere;
    // an unknown name is logged.
    if (std::ranges::find(skipped, fieldName) != skipped.end()) {
      return nullptr;
    }
    const FieldInfo* field = type.FindField(fieldName);
    if (!field) {
      Log::ErrorFormat("Could not find field `{}` for object of type <{}>", fieldName, type.Name());
    }
    return field;
  };
  for (const auto& [fieldName, child] : tree.PropertyTrees()) {
    if (const FieldInfo* field = findField(fieldName)) {
      UpdateFromTree(field->Type(), field->In(object), *child, fieldName, application);
    }
  }
  for (const auto& [fieldName, property] : tree.Properties()) {
    if (const FieldInfo* field = findField(fieldName)) {
      UpdateFromProperty(field->Type(), field->In(object), *property, fieldName);
    }
  }
}

}  // namespace

void ApplyTree(const TypeInfo& type, void* object, const PropertyTree& tree, std::span<const std::string_view> skipped,
               TreeApplication application) {
  UpdateObject(type, object, tree, type.Name(), application, skipped);
}

std::string StripQualifiedTypeName(std::string_view name) {
  return ReflectionUtility::StripAssemblyFullyQualifiedTypeName(name);
}

// The two lists are parallel: the position of the preferred name in sheetsNames picks the entry in
// sheetsGuids. With the names "A", "B" and "B" preferred, position 1 is used. An unknown name or a
// shorter list of guids gives an empty text.
std::string GoogleSheetsCache::PreferredSheetGuid() const {
  const auto found = std::ranges::find(sheetsNames, preferredSheet);
  if (found == sheetsNames.end()) {
    return {};
  }
  const auto position = static_cast<std::size_t>(found - sheetsNames.begin());
  return position < sheetsGuids.size() ? sheetsGuids[position] : std::string();
}

// Parses the text on first use and keeps the tree, so later changes to serializedGenericData are
// not seen while genericData is set. Empty or unreadable text gives an empty tree, so callers
// never get a null pointer.
const std::shared_ptr<PropertyTree>& SerializedConfigNode::Parsed() const {
  if (!genericData) {
    genericData = serializedGenericData.empty() ? std::make_shared<PropertyTree>()
                                                : Json::GetPropertyTreeFromJson(serializedGenericData);
    if (!genericData) {
      genericData = std::make_shared<PropertyTree>();
    }
  }
  return genericData;
}

PropertyTree& SerializedConfigNode::GenericData() {
  return *Parsed();
}

// Follows the path one name at a time, so "a/b" is the tree "b" inside the tree "a". The first
// missing step gives null, and nothing is created.
std::shared_ptr<PropertyTree> SerializedConfigNode::GetGenericData(std::string_view path) const {
  std::shared_ptr<PropertyTree> current = Parsed();
  for (const auto part : std::views::split(path, '/')) {
    current = current->GetPropertyTree(std::string_view(part.begin(), part.end()));
    if (!current) {
      return nullptr;
    }
  }
  return current;
}

// Same walk as GetGenericData, but each missing step is added to its parent. It does not set
// isDirty; a caller that changes the tree has to call MarkDirty for the text to follow.
std::shared_ptr<PropertyTree> SerializedConfigNode::GetOrCreateGenericData(std::string_view path) {
  std::shared_ptr<PropertyTree> current = Parsed();
  for (const auto part : std::views::split(path, '/')) {
    const std::string_view name(part.begin(), part.end());
    std::shared_ptr<PropertyTree> next = current->GetPropertyTree(name);
    if (!next) {
      next = std::make_shared<PropertyTree>();
      current->AddPropertyTree(name, next);
    }
    current = std::move(next);
  }
  return current;
}

void SerializedConfigNode::MarkDirty() {
  isDirty = true;
  isUpToDateWithConfig = false;
}

// Writes the tree back to text only after MarkDirty. If the tree was never parsed, the text is
// still the only copy and stays as it is. isUpToDateWithConfig is not restored here.
void SerializedConfigNode::UpdateIfDirty() {
  if (!isDirty) {
    return;
  }
  if (genericData) {
    serializedGenericData = Json::GetJsonFromPropertyTree(*genericData);
  }
  isDirty = false;
}

void Config::OnSubtreeChanged(const PropertyTree* subtree) {
  const auto found = deserializedObjects.find(subtree);
  // A subtree without a node, or whose node has been released, gives null; both casts then give
  // null too and nobody is told.
  const std::shared_ptr<ConfigNode> node = found == deserializedObjects.end() ? nullptr : found->second.lock();
  if (auto* container = dynamic_cast<IContainerUpdateWatcher*>(node.get())) {
    container->OwnerContainerUpdated();
  }
  if (auto* tree = dynamic_cast<IPropertyTreeUpdateWatcher*>(node.get())) {
    tree->OwnerPropertyTreeUpdated();
  }
}

Config::Config(const PropertyTree& parsed) {
  HasSequentialLayout = parsed.HasSequentialLayout;
  PropertyTree::Update(parsed);
}

std::shared_ptr<ConfigNode> Config::GetNode(const TypeInfo& type, std::string_view key, Factory make) {
  // The subtree's address is the cache key, so nodes are found again only as long as the config
  // keeps the same subtree object.
  const TreePointer subtree = GetPropertyTree(key);
  if (!subtree) {
    return DefaultNode(key, make);
  }
  std::weak_ptr<ConfigNode>& cached = deserializedObjects[subtree.get()];
  if (auto alive = cached.lock()) {
    // A cached node is shared only for the same type. For another type the mismatch is logged, a
    // new node is read, and it takes over the cache entry; the old one lives on with its holders
    // but no longer gets updates.
    if (alive->Type().Identity == type.Identity) {
      return alive;
    }
    Log::ErrorFormat(
        "Requested property tree as type '{}' is incompatible with instance cache (type '{}'). This error might be "
        "caused because an incorrect type or property tree key was selected for getting a deserialized property "
        "tree from Config.",
        type.Name(), alive->Type().Name());
  }
  std::shared_ptr<ConfigNode> node = make();
  // Reading runs code of the node's type, which may throw. The half-filled node is then dropped
  // without being cached, and the caller gets a default node.
  try {
    // Over the node's own defaults, as a later patch is: what the tree leaves out keeps the value the node was made
    // with, element by element.
    ApplyTree(type, node->Record(), *subtree, node->KeysReadElsewhere(), TreeApplication::Read);
    if (type.OnDeserialize) {
      type.OnDeserialize(node->Record());
    }
  } catch (const std::exception& error) {
    Log::ErrorFormat("Json deserialization exception.\n{}", error.what());
    Log::ErrorFormat("Error while deserializing config for key {}:\n{}\n{}\n{}. Defaulting values", key,
                     Tavrin::ShortTypeName(typeid(error)), error.what(), "");
    return DefaultNode(key, make);
  }
  // Cached only after a complete read, and weakly: once the last caller lets go, the next request
  // reads the tree again.
  cached = node;
  // One subscription per subtree is enough, because OnSubtreeChanged looks up whichever node is
  // cached at that time. A second one would notify the node twice.
  if (!subtreeChanges.contains(subtree.get())) {
    subtreeChanges.emplace(subtree.get(), subtree->ObjectChanged.Subscribe(
                                              [this, changed = subtree.get()] { OnSubtreeChanged(changed); }));
  }
  return node;
}

// Default nodes are cached by key, since there is no subtree address to use. While a caller holds
// one, later requests for the key share it, and the log line appears only when a new one is made.
std::shared_ptr<ConfigNode> Config::DefaultNode(std::string_view key, Factory make) {
  auto found = defaultObjects.find(key);
  if (found != defaultObjects.end()) {
    if (auto alive = found->second.lock()) {
      return alive;
    }
  }
  Log::InfoFormat("Could not find property tree data under {}. Defaulting values!", key);
  std::shared_ptr<ConfigNode> node = make();
  defaultObjects.insert_or_assign(std::string(key), node);
  return node;
}

// Merges the patch into the config's own tree first, then goes through the sections it names. A
// node is changed in place, so its holders see the new values without asking again. A node that
// does not want external updates keeps its old values while it lives.
void Config::Update(const PropertyTree& patch) {
  PropertyTree::Update(patch);
  for (const auto& [key, child] : patch.PropertyTrees()) {
    const TreePointer mine = GetPropertyTree(key);
    if (!mine) {
      continue;
    }
    const auto cached = deserializedObjects.find(mine.get());
    const auto node = cached == deserializedObjects.end() ? nullptr : cached->second.lock();
    if (!node || !node->WantsExternalUpdates()) {
      continue;
    }
    // The patch's own subtree, so that what it leaves out keeps the value the node has.
    ApplyTree(node->Type(), node->Record(), *child, node->KeysReadElsewhere(), TreeApplication::Patch);
    // Comes after ApplyTree, so that the node reacts to its new values.
    node->NotifyUpdatedExternally();
  }
}

// Forgets the nodes read from subtrees together with the subscriptions that serve them. Nodes
// still held stay valid for their holders, but later patches no longer reach them, and the next
// GetNode makes a new one. Default nodes stay cached.
void Config::ClearWeakReferences() {
  deserializedObjects.clear();
  subtreeChanges.clear();
}

}  // namespace Ombrel
