/*
 * Holds properties and child trees under text keys and resolves paths such as "a/b/c" through the
 * children. A lookup tries the whole key in this node first, then splits it at the first slash and
 * passes the rest to the child of that name. Adding and removing work on this node with the key as
 * given; only the lookup with a default value builds missing trees along a path. Changes raise
 * ObjectChanged, except that Update merges a whole patch first and sends its events at the end.
 */
#include "sdk/data/property_tree.h"

#include <stdexcept>

#include <fmt/format.h>

#include "sdk/core/exceptions.h"
#include "sdk/core/log.h"

namespace Ombrel {

namespace {

constexpr char Separator = '/';

// "a/b/c" gives "a" and "b/c". Callers check for a slash first: without one, both parts would be
// the whole key and a descent would never get shorter.
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view key) {
  const auto slash = key.find(Separator);
  return {key.substr(0, slash), key.substr(slash + 1)};
}

void RefuseDuplicateProperty(std::string_view key) {
  // Throw may come back instead of throwing, which is why the callers still return a failure after
  // it.
  Exceptions::Throw(std::invalid_argument(fmt::format(
      "A property with the same key '{}' already exists in the property tree. Consider using AddOrUpdateProperty "
      "method if you want different behaviour.",
      key)));
}

}  // namespace

bool PropertyTree::ContainsKey(std::string_view key) const {
  return ContainsPropertyKey(key) || ContainsPropertyTreeKey(key);
}

bool PropertyTree::ContainsPropertyKey(std::string_view key) const {
  return GetProperty(key) != nullptr;
}

bool PropertyTree::ContainsPropertyTreeKey(std::string_view key) const {
  if (trees.empty()) {
    return false;
  }
  if (trees.contains(std::string(key))) {
    return true;
  }
  if (key.find(Separator) == std::string_view::npos) {
    return false;
  }
  const auto [first, rest] = SplitFirst(key);
  const TreePointer* child = trees.Find(std::string(first));
  return child && (*child)->ContainsPropertyTreeKey(rest);
}

PropertyTree::TreePointer PropertyTree::GetPropertyTree(std::string_view key) const {
  if (const TreePointer* child = trees.Find(std::string(key))) {
    return *child;
  }
  if (key.find(Separator) == std::string_view::npos) {
    return nullptr;
  }
  const auto [first, rest] = SplitFirst(key);
  const TreePointer* child = trees.Find(std::string(first));
  if (!child) {
    // Only a missing tree before the last step is logged. For "a/b", a missing "a" warns, while an
    // "a" without "b" gives null silently.
    Log::WarningFormat("Requested path {} cannot be resolved in property tree ", key);
    return nullptr;
  }
  return (*child)->GetPropertyTree(rest);
}

PropertyTree::PropertyPointer PropertyTree::GetProperty(std::string_view key) const {
  if (const PropertyPointer* property = properties.Find(std::string(key))) {
    return *property;
  }
  if (key.find(Separator) == std::string_view::npos) {
    return nullptr;
  }
  const auto [first, rest] = SplitFirst(key);
  const TreePointer* child = trees.Find(std::string(first));
  return child ? (*child)->GetProperty(rest) : nullptr;
}

PropertyTree::PropertyPointer PropertyTree::GetProperty(std::string_view key, std::string_view defaultValue) {
  if (PropertyPointer existing = GetProperty(key)) {
    return existing;
  }
  // Builds the path one step per call. For "a/b" in an empty tree, "a" is added here as a tree,
  // then the call on it adds "b" with the default. If "a" is already a property here, the tree is
  // refused and the result is null.
  if (key.find(Separator) != std::string_view::npos) {
    const auto [first, rest] = SplitFirst(key);
    TreePointer child = GetPropertyTree(first);
    if (!child) {
      child = std::make_shared<PropertyTree>();
      if (!AddPropertyTree(first, child)) {
        return nullptr;
      }
    }
    return child->GetProperty(rest, defaultValue);
  }
  return AddProperty(key, std::string(defaultValue));
}

PropertyTree::PropertyPointer PropertyTree::AddProperty(std::string_view key, std::string value) {
  auto property = std::make_shared<JsonProperty>(std::move(value));
  return AddProperty(key, property) ? property : nullptr;
}

bool PropertyTree::AddProperty(std::string_view key, PropertyPointer property) {
  // Trees are searched along the path, but properties only in this node under the whole key.
  if (ContainsPropertyTreeKey(key) || properties.contains(std::string(key))) {
    RefuseDuplicateProperty(key);
    return false;
  }
  properties.insert_or_assign(std::string(key), std::move(property));
  Changed();
  return true;
}

PropertyTree::PropertyPointer PropertyTree::AddOrUpdateProperty(std::string_view key, std::string value) {
  // The search follows the path, so an existing property in a child tree is updated in place. A
  // new one is stored in this node under the whole key, slashes included.
  if (PropertyPointer existing = GetProperty(key)) {
    existing->SetValue(std::move(value));
    Changed();
    return existing;
  }
  return AddProperty(key, std::move(value));
}

bool PropertyTree::RemoveProperty(std::string_view key) {
  // Paths are not followed: "a/b" held as "b" in the child "a" stays, and the result is false.
  if (properties.erase(std::string(key)) == 0) {
    return false;
  }
  Changed();
  return true;
}

bool PropertyTree::AddPropertyTree(std::string_view key, TreePointer tree) {
  // A key may not name both a property and a tree, so properties are checked along the path as
  // well.
  if (ContainsPropertyKey(key) || trees.contains(std::string(key))) {
    Exceptions::Throw(std::invalid_argument(
        fmt::format("A property tree with the same key '{}' already exists in the property tree.", key)));
    return false;
  }
  trees.insert_or_assign(std::string(key), std::move(tree));
  Changed();
  return true;
}

bool PropertyTree::RemovePropertyTree(std::string_view key) {
  if (trees.erase(std::string(key)) == 0) {
    return false;
  }
  Changed();
  return true;
}

void PropertyTree::Changed() {
  if (!disableEvents) {
    OnObjectChanged();
  }
}

void PropertyTree::OnObjectChanged() {
  ObjectChanged.Raise();
}

void PropertyTree::Update(const PropertyTree& patch) {
  disableEvents = true;
  // Changed properties with their former values, kept so that listeners hear of them only after
  // this node is fully merged.
  std::vector<std::pair<PropertyPointer, std::string>> changed;
  for (const auto& [key, child] : patch.trees) {
    if (TreePointer mine = GetPropertyTree(key)) {
      // The child sends its own events at the end of this call, before the properties of this node
      // are merged.
      mine->Update(*child);
    } else {
      // The new tree takes the place of a property with that key. It is shared with the patch, not
      // copied.
      properties.erase(key);
      trees.insert_or_assign(key, child);
    }
  }
  for (const auto& [key, property] : patch.properties) {
    if (trees.contains(key)) {
      // Null is the one value that may replace a tree: a patch with "a" null drops the tree "a",
      // while "a" set to 5 leaves it and logs a warning.
      if (property->IsNull()) {
        trees.erase(key);
        properties.insert_or_assign(key, property);
      } else {
        Log::Warning("The change from PropertyTree to Property is not supported for values other than 'null'!");
      }
    } else if (PropertyPointer mine = GetProperty(key)) {
      // Read before Update overwrites it. The type and quoting are taken over even if Update then
      // reports no change, in which case no update event is sent.
      std::string previous = mine->Value();
      mine->ObjectType = property->ObjectType;
      mine->EnquoteValue = property->EnquoteValue;
      if (mine->Update(property->Value())) {
        changed.emplace_back(mine, std::move(previous));
      }
    } else {
      properties.insert_or_assign(key, property);
    }
  }
  // Events are on again before listeners run, so changes they make to this tree are announced as
  // usual.
  disableEvents = false;
  for (const auto& [property, previous] : changed) {
    property->SendUpdateEvent(previous);
  }
  // Raised once per patch, even if the patch changed nothing.
  OnObjectChanged();
}

}  // namespace Ombrel
