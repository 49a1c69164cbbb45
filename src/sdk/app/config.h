// The library's configuration tree. A module asks it for its node: the subtree under the node's key read into a
// settings record. The tree keeps a weak hold on every node it hands out, hands the same one out while someone holds
// it, and writes a later patch into it field by field, so that the modules holding it see the change and are told.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/types/type_info.h"
#include "sdk/core/log.h"
#include "sdk/core/reflection.h"
#include "sdk/data/property_tree.h"

namespace Ombrel {

// Where the editing tools imported a node's values from: the spreadsheet's address, its sheets' names and ids, and
// the sheet chosen.
struct GoogleSheetsCache {
  std::string url;
  std::vector<std::string> sheetsNames;
  std::vector<std::string> sheetsGuids;
  std::string preferredSheet;

  // The id of the chosen sheet; empty when it is not among the names or has no id.
  std::string PreferredSheetGuid() const;
};
BOOST_DESCRIBE_STRUCT(GoogleSheetsCache, (), (url, sheetsNames, sheetsGuids, preferredSheet))

// Told when the tree that a node was made from changes: as a container, and as a property tree.
class IContainerUpdateWatcher {
 public:
  virtual ~IContainerUpdateWatcher() = default;
  virtual void OwnerContainerUpdated() = 0;
};

class IPropertyTreeUpdateWatcher {
 public:
  virtual ~IPropertyTreeUpdateWatcher() = default;
  virtual void OwnerPropertyTreeUpdated() = 0;
};

// The base of settings records. A derived node is described, and names its key in `ConfigKey`.
class ConfigNode {
 public:
  ConfigNode() = default;
  ConfigNode(const ConfigNode&) = delete;
  ConfigNode& operator=(const ConfigNode&) = delete;
  virtual ~ConfigNode() = default;

  // Raised after a patch has changed the node.
  Tavrin::Event<> UpdatedExternally;

  virtual const Tavrin::TypeInfo& Type() const = 0;
  // This node as the record that `Type` describes.
  virtual void* Record() = 0;
  virtual bool WantsExternalUpdates() const { return true; }
  // Keys of the node's subtree that its module reads from the tree itself.
  virtual std::span<const std::string_view> KeysReadElsewhere() const { return {}; }
  virtual bool IsValid() const { return true; }
  // True when it fixed something.
  virtual bool Validate() { return false; }

  void NotifyUpdatedExternally() {
    OnContentExternallyUpdated();
    UpdatedExternally.Raise();
  }

  // For the editing tools: whether this node feeds the configuration file and matches it, and where its values were
  // imported from.
  bool useThisConfig = true;
  bool isUpToDateWithConfig = true;
  GoogleSheetsCache googleSheetsCache;

 protected:
  virtual void OnContentExternallyUpdated() {}
};

template <typename Self>
class ConfigNodeOf : public ConfigNode {
 public:
  const Tavrin::TypeInfo& Type() const override { return Tavrin::TypeOf<Self>(); }
  void* Record() override { return static_cast<Self*>(this); }
};

// "A.B, Unit, Version=1.0.0.0, Culture=neutral" as "A.B, Unit".
std::string StripQualifiedTypeName(std::string_view name);

// A node that carries free-form values beside its fields: `serializedGenericData` as JSON, parsed at first use.
class SerializedConfigNode : public ConfigNode, public Json::IGenericDataProvider {
 public:
  std::string serializedGenericData;

  PropertyTree& GenericData() override;
  // Follows the parts of a "/" path; none as soon as one is missing.
  std::shared_ptr<PropertyTree> GetGenericData(std::string_view path) const override;
  // The same, adding an empty tree for each missing part.
  std::shared_ptr<PropertyTree> GetOrCreateGenericData(std::string_view path) override;
  void MarkDirty() override;
  // Writes the parsed values back to their JSON once they changed; the editing tools call it before they store.
  void UpdateIfDirty() override;

 private:
  const std::shared_ptr<PropertyTree>& Parsed() const;

  // Parsed at first use, also by a reader.
  mutable std::shared_ptr<PropertyTree> genericData;
  bool isDirty = false;
};

// The base of nodes that are plain objects rather than assets. Their key is the class's qualified name, which a
// derived node gives in `AssemblyQualifiedName`.
class JsonConfigNode {
 public:
  virtual ~JsonConfigNode() = default;
};

template <typename Self>
class JsonConfigNodeOf : public ConfigNodeOf<Self>, public JsonConfigNode {};

// A JSON node's key: its qualified name without version, culture and key token. None for any other node.
template <typename Node>
std::optional<std::string> GetConfigNodeKey() {
  if constexpr (std::is_base_of_v<JsonConfigNode, Node> && requires { Node::AssemblyQualifiedName; }) {
    return StripQualifiedTypeName(Node::AssemblyQualifiedName);
  } else {
    return std::nullopt;
  }
}

// Writes a tree into a described object in place, field by field: a record, a list element or a map entry that the
// object holds is updated from its subtree, so that what the tree leaves out keeps its value; a list grows with
// defaults up to the highest position named, and a map gains no entries. A key without a field is logged and passed
// over; the value null gives a field its type's default. Used for nodes and for their live updates alike.
// A node read from its subtree takes the map entries the subtree names; a patch only changes those the node has.
enum class TreeApplication { Read, Patch };

void ApplyTree(const Tavrin::TypeInfo& type, void* object, const PropertyTree& tree,
               std::span<const std::string_view> skipped = {}, TreeApplication application = TreeApplication::Patch);

// Gives the object the default of its type: zero, empty, or none.
void ResetToDefault(const Tavrin::TypeInfo& type, void* object);

class Config : public PropertyTree {
 public:
  Config() = default;

  // Takes over the contents of a parsed tree.
  explicit Config(const PropertyTree& parsed);

  // The node under its own key: `ConfigKey`, or the key of a JSON node. None, with an error, for a node without.
  template <typename Node>
  std::shared_ptr<Node> GetConfigNode() {
    if constexpr (requires { Node::ConfigKey; }) {
      return GetConfigNode<Node>(Node::ConfigKey);
    } else {
      const std::optional<std::string> key = GetConfigNodeKey<Node>();
      if (!key) {
        Log::ErrorFormat(
            "Unable to retrieve config node key for config node of type '{}'. Please provide config node explicitly "
            "for this type.",
            Tavrin::TypeOf<Node>().Name());
        return nullptr;
      }
      return GetConfigNode<Node>(*key);
    }
  }

  // The node under the key; one with its defaults when the key is missing or cannot be read.
  template <typename Node>
  std::shared_ptr<Node> GetConfigNode(std::string_view key) {
    std::shared_ptr<ConfigNode> node = GetNode(
        Tavrin::TypeOf<Node>(), key, [] { return std::static_pointer_cast<ConfigNode>(std::make_shared<Node>()); });
    auto typed = std::dynamic_pointer_cast<Node>(node);
    if (!typed) {
      throw std::bad_cast();
    }
    return typed;
  }

  // Merges the patch, then writes it into the live nodes of its top-level keys.
  void Update(const PropertyTree& patch) override;

  // Forgets the nodes made from subtrees, so that the next request makes new ones. Default nodes stay.
  void ClearWeakReferences();

 protected:
  // Tells a living node made from the changed subtree, when it watches its tree.
  void OnSubtreeChanged(const PropertyTree* subtree);

 private:
  using Factory = std::shared_ptr<ConfigNode> (*)();

  std::shared_ptr<ConfigNode> GetNode(const Tavrin::TypeInfo& type, std::string_view key, Factory make);
  std::shared_ptr<ConfigNode> DefaultNode(std::string_view key, Factory make);

  std::map<const PropertyTree*, std::weak_ptr<ConfigNode>> deserializedObjects;
  std::map<const PropertyTree*, Tavrin::Subscription> subtreeChanges;
  std::map<std::string, std::weak_ptr<ConfigNode>, std::less<>> defaultObjects;
};

}  // namespace Ombrel
