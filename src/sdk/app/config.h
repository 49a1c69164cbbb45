// The library's configuration tree. A module asks it for its node: the subtree under the node's key read into a
// settings record. The tree keeps a weak hold on every node it hands out, hands the same one out while someone holds
// it, and writes a later patch into it field by field, so that the modules holding it see the change and are told.
#pragma once

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/types/type_info.h"
#include "sdk/core/log.h"
#include "sdk/data/property_tree.h"

namespace Ombrel {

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

 protected:
  virtual void OnContentExternallyUpdated() {}
};

template <typename Self>
class ConfigNodeOf : public ConfigNode {
 public:
  const Tavrin::TypeInfo& Type() const override { return Tavrin::TypeOf<Self>(); }
  void* Record() override { return static_cast<Self*>(this); }
};

// Writes a tree into a described object, field by field. A key without a field is logged and passed over; the value
// null gives a field its type's default. Used for nodes and for their live updates alike.
void ApplyTree(const Tavrin::TypeInfo& type, void* object, const PropertyTree& tree,
               std::span<const std::string_view> skipped = {});

// Gives the object the default of its type: zero, empty, or none.
void ResetToDefault(const Tavrin::TypeInfo& type, void* object);

class Config : public PropertyTree {
 public:
  Config() = default;

  // Takes over the contents of a parsed tree.
  explicit Config(const PropertyTree& parsed);

  // The node under the key; one with its defaults when the key is missing or cannot be read.
  template <typename Node>
  std::shared_ptr<Node> GetConfigNode(std::string_view key = Node::ConfigKey) {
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

 private:
  using Factory = std::shared_ptr<ConfigNode> (*)();

  std::shared_ptr<ConfigNode> GetNode(const Tavrin::TypeInfo& type, std::string_view key, Factory make);
  std::shared_ptr<ConfigNode> DefaultNode(std::string_view key, Factory make);

  std::map<const PropertyTree*, std::weak_ptr<ConfigNode>> deserializedObjects;
  std::map<std::string, std::weak_ptr<ConfigNode>, std::less<>> defaultObjects;
};

}  // namespace Ombrel
