// The data container that stores each property record by itself, under the record's key.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sdk/data/data_containers.h"

namespace Ombrel {

// A record that cannot be deserialized does not cost the others in a full load, while one that
// cannot be serialized stops the whole save.
class DictionaryDataContainer final : public DataContainer {
 public:
  using DataContainer::DataContainer;

  std::string_view ClassName() const override { return "DictionaryDataContainer"; }
  using DataContainer::SetupProvider;
  // This override would hide the base overloads of the same name, hence the using declaration
  // above.
  bool SetupProvider(std::shared_ptr<IDataProvider> provider, const std::string& formatterTypeName,
                     const std::string& dataSerializerTypeName) override;

  bool TryLoadAll(PropertyDataMap& properties, const DeserializationErrorHandler& handler) override;
  bool TryLoad(const std::string& key, PropertyDataPointer& property) override;
  // The map is the method's own, but its records are shared, so each is saved with the value it
  // has when its turn comes.
  void SaveAll(PropertyDataMap properties, bool force, DataCallback callback) override;
  void SaveProperties(PropertyDataMap properties, bool force, DataCallback callback) override;
  void SaveProperty(PropertyDataPointer property, bool force, PropertySaveCallback callback) override;
  void DeleteProperty(const std::string& key, bool force, DataCallback callback) override;
  void DeleteProperties(const std::vector<std::string>& keys, bool force, DataCallback callback) override;

 private:
  // Serializes the records one after another; none when one fails, which is logged.
  void SerializeEach(std::shared_ptr<PropertyDataMap> records, std::shared_ptr<TextMap> texts, std::size_t next,
                     bool force, std::function<void(std::shared_ptr<TextMap>)> done);

  // The new container gets only the types; its formatter is null until its own SetupProvider has
  // run.
  std::unique_ptr<DataContainer> NewOfSameClass() const override {
    return std::make_unique<DictionaryDataContainer>(types);
  }

  // Not freed by this class, and used without a null check by the methods that load, save and
  // delete.
  DictionaryContainerFormatter* formatter = nullptr;
};

}  // namespace Ombrel
