// The library's structured value: named text properties and named child trees, both in insertion order. It holds the
// configuration and its patches. A key with "/" in it is a path through child trees when looking up; adding never
// splits a key.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/types/ordered_map.h"
#include "sdk/data/smart_property.h"

namespace Ombrel {

enum class JsonObjectType : std::int32_t { String = 0, Object = 1, Number = 2, Boolean = 3, Array = 4, Null = 5 };

// A text value that remembers what it was in JSON, so that it is written back the same way.
class JsonProperty : public SmartProperty<std::string> {
 public:
  JsonProperty() = default;
  explicit JsonProperty(std::string value, JsonObjectType type = JsonObjectType::String)
      : SmartProperty(std::move(value)), ObjectType(type), EnquoteValue(type == JsonObjectType::String) {}

  JsonObjectType ObjectType = JsonObjectType::String;
  bool EnquoteValue = false;

  bool IsNull() const { return ObjectType == JsonObjectType::Null || Value() == "null"; }
};

class PropertyTree {
 public:
  using PropertyPointer = std::shared_ptr<JsonProperty>;
  using TreePointer = std::shared_ptr<PropertyTree>;

  PropertyTree() = default;
  PropertyTree(const PropertyTree&) = delete;
  PropertyTree& operator=(const PropertyTree&) = delete;
  virtual ~PropertyTree() = default;

  // Raised after a change of this node, but not for each change that a merge makes.
  Tavrin::Event<> ObjectChanged;

  bool HasSequentialLayout = false;

  bool ContainsKey(std::string_view key) const;
  bool ContainsPropertyKey(std::string_view key) const;
  bool ContainsPropertyTreeKey(std::string_view key) const;

  // Null when there is none.
  TreePointer GetPropertyTree(std::string_view key) const;
  PropertyPointer GetProperty(std::string_view key) const;

  // The property at the key, made with the default value (and the trees on its path) when missing.
  PropertyPointer GetProperty(std::string_view key, std::string_view defaultValue);

  // Refused, through the exception policy, when the key names a property or a tree already.
  PropertyPointer AddProperty(std::string_view key, std::string value);
  bool AddProperty(std::string_view key, PropertyPointer property);
  PropertyPointer AddOrUpdateProperty(std::string_view key, std::string value);
  bool RemoveProperty(std::string_view key);
  bool AddPropertyTree(std::string_view key, TreePointer tree);
  bool RemovePropertyTree(std::string_view key);

  const Tavrin::OrderedMap<std::string, PropertyPointer>& Properties() const { return properties; }
  const Tavrin::OrderedMap<std::string, TreePointer>& PropertyTrees() const { return trees; }

  // Merges a patch: its trees merge into ours, its properties replace ours, and the value null replaces a tree. The
  // changed properties raise their events afterwards, then this node raises ObjectChanged once.
  virtual void Update(const PropertyTree& patch);

 protected:
  virtual void OnObjectChanged();

 private:
  void Changed();

  Tavrin::OrderedMap<std::string, PropertyPointer> properties;
  Tavrin::OrderedMap<std::string, TreePointer> trees;
  bool disableEvents = false;
};

}  // namespace Ombrel
