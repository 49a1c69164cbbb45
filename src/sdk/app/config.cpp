#include "sdk/app/config.h"

#include <boost/json/serialize.hpp>
#include <fmt/format.h>

#include "sdk/data/property_tree_json.h"

namespace Ombrel {

using Tavrin::FieldInfo;
using Tavrin::TypeInfo;
using Tavrin::TypeKind;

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

void ReadValue(const TypeInfo& type, void* object, const Tavrin::JsonValue& json, std::string_view name) {
  try {
    Tavrin::ReadJson(type, object, json);
  } catch (const Tavrin::JsonError&) {
    Log::ErrorFormat("Can't parse and match type for field: {} with value '{}'", name,
                     json.is_string() ? std::string(json.get_string()) : boost::json::serialize(json));
  }
}

}  // namespace

void ApplyTree(const TypeInfo& type, void* object, const PropertyTree& tree,
               std::span<const std::string_view> skipped) {
  const auto findField = [&](const std::string& name) -> const FieldInfo* {
    if (std::ranges::find(skipped, name) != skipped.end()) {
      return nullptr;
    }
    const FieldInfo* field = type.FindField(name);
    if (!field) {
      Log::ErrorFormat("Could not find field `{}` for object of type <{}>", name, type.Name());
    }
    return field;
  };
  for (const auto& [name, child] : tree.PropertyTrees()) {
    const FieldInfo* field = findField(name);
    if (!field) {
      continue;
    }
    const TypeInfo& fieldType = field->Type();
    if (fieldType.Kind == TypeKind::Record) {
      ApplyTree(fieldType, field->In(object), *child);
    } else if (fieldType.Kind == TypeKind::List) {
      ReadValue(fieldType, field->In(object), Json::ToJsonArray(*child), name);
    } else {
      ReadValue(fieldType, field->In(object), Json::ToJsonValue(*child), name);
    }
  }
  for (const auto& [name, property] : tree.Properties()) {
    const FieldInfo* field = findField(name);
    if (!field) {
      continue;
    }
    if (property->IsNull()) {
      ResetToDefault(field->Type(), field->In(object));
    } else {
      ReadValue(field->Type(), field->In(object), Json::ToJsonValue(*property), name);
    }
  }
}

Config::Config(const PropertyTree& parsed) {
  HasSequentialLayout = parsed.HasSequentialLayout;
  PropertyTree::Update(parsed);
}

std::shared_ptr<ConfigNode> Config::GetNode(const TypeInfo& type, std::string_view key, Factory make) {
  const TreePointer subtree = GetPropertyTree(key);
  if (!subtree) {
    return DefaultNode(key, make);
  }
  std::weak_ptr<ConfigNode>& cached = deserializedObjects[subtree.get()];
  if (auto alive = cached.lock()) {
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
  ApplyTree(type, node->Record(), *subtree, node->KeysReadElsewhere());
  cached = node;
  return node;
}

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
    // The merged subtree, not the patch alone, so that a list that the patch extends comes out whole.
    ApplyTree(node->Type(), node->Record(), *mine, node->KeysReadElsewhere());
    node->NotifyUpdatedExternally();
  }
}

void Config::ClearWeakReferences() {
  deserializedObjects.clear();
}

}  // namespace Ombrel
