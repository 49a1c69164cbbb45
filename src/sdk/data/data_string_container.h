// The data container that stores the records of each tag together as one text, and rewrites every tag on each write.
// It keeps the records it last read or wrote.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/data/data_containers.h"

namespace Ombrel {

class StringSerializedDataContainer final : public DataContainer {
 public:
  using DataContainer::DataContainer;

  std::string_view ClassName() const override { return "StringSerializedDataContainer"; }
  using DataContainer::SetupProvider;
  bool SetupProvider(std::shared_ptr<IDataProvider> provider, const std::string& formatterTypeName,
                     const std::string& dataSerializerTypeName) override;

  bool TryLoadAll(PropertyDataMap& properties, const DeserializationErrorHandler& handler) override;
  bool TryLoad(const std::string& key, PropertyDataPointer& property) override;
  // Loads every tag again: the cache would answer with the value from before the change.
  bool TryReload(const std::string& key, PropertyDataPointer& property) override;
  void SaveAll(PropertyDataMap properties, bool force, DataCallback callback) override;
  void SaveProperties(PropertyDataMap properties, bool force, DataCallback callback) override;
  void SaveProperty(PropertyDataPointer property, bool force, PropertySaveCallback callback) override;
  void DeleteProperty(const std::string& key, bool force, DataCallback callback) override;
  void DeleteProperties(const std::vector<std::string>& keys, bool force, DataCallback callback) override;
  void DeleteAll(DataCallback callback) override;

 private:
  bool Load(const DeserializationErrorHandler& handler);
  bool IsLoaded() const { return !cache.empty(); }
  void LoadUnlessLoaded();
  // The texts by tag, or the reasons per tag.
  void GroupByTagsAndSerialize(const PropertyDataMap& records, bool force,
                               std::function<void(std::optional<TextMap>, std::string error)> done);
  // Serializes the cache and writes every tag; `failure` is logged when it cannot serialize.
  void WriteCache(std::string_view failure, bool force, DataCallback callback);

  std::unique_ptr<DataContainer> NewOfSameClass() const override {
    return std::make_unique<StringSerializedDataContainer>(types);
  }

  StringContainerToDictionaryProviderFormatter* formatter = nullptr;
  PropertyDataMap cache;
};

}  // namespace Ombrel
