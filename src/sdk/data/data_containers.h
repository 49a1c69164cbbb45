// A data container moves the property records of one configured container between memory and the store. It joins a
// provider (the store), a formatter (the stored layout) and a serializer (records as text), each named by its
// container definition. This is what the two kinds share: `DictionaryDataContainer` stores each record by itself,
// `StringSerializedDataContainer` stores the records of each tag together.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/types/function_ref.h"
#include "base/types/ordered_map.h"
#include "sdk/data/data_config.h"
#include "sdk/data/data_property.h"
#include "sdk/data/data_results.h"
#include "sdk/data/data_serializers.h"
#include "sdk/data/data_storage.h"
#include "sdk/data/data_types.h"

namespace Ombrel {

// Asked about data that could not be read: `respond(true)` has it logged and dumped, `respond(false)` lets it be.
using DeserializationErrorHandler =
    std::function<void(const std::string& error, std::function<void(bool report)> respond)>;
// What conflict handlers and other modules get of a container: reading only.
class IReadonlyDataContainer {
 public:
  virtual ~IReadonlyDataContainer() = default;
  virtual bool IsInitialized() const = 0;
  // Starts the provider for reading only.
  virtual void Initialize(DataCallback callback) = 0;
  virtual bool TryLoad(const std::string& key, PropertyDataPointer& property) = 0;

  // The stored value, or the fallback with the miss logged.
  template <typename T>
  T GetPropertyValue(const std::string& key, T fallback = {}) {
    PropertyDataPointer record;
    if (TryLoad(key, record)) {
      if (const auto* typed = dynamic_cast<const SmartProperty<T>*>(record->Property().get())) {
        return typed->Value();
      }
    }
    Log::Error("Property not found: " + key);
    return fallback;
  }
};

class DataContainer;

// The containers over the two copies of one profile's data.
struct ConflictingDataContainers {
  std::shared_ptr<DataContainer> CurrentDataContainer;
  std::shared_ptr<DataContainer> AlternativeDataContainer;
};
using ConflictingDataContainersMap = Tavrin::OrderedMap<std::string, ConflictingDataContainers>;

using PropertySaveCallback = std::function<void(const PropertyDataPointer&, const DataOperationResult&)>;

class DataContainer : public IReadonlyDataContainer {
 public:
  static constexpr std::string_view DumpFolder = "DataContainerDump/";

  explicit DataContainer(const DataTypes& types) : types(types) {}
  DataContainer(const DataContainer&) = delete;
  DataContainer& operator=(const DataContainer&) = delete;
  ~DataContainer() override = default;

  // "DictionaryDataContainer" or "StringSerializedDataContainer".
  virtual std::string_view ClassName() const = 0;

  // False, with the reason reported through the exception policy, when set-up stopped.
  bool SetupProvider(const std::string& uniqueDataIdentifier, const std::string& profileIdentifier,
                     const DataContainerDefinition* definition);
  virtual bool SetupProvider(std::shared_ptr<IDataProvider> provider, const std::string& formatterTypeName,
                             const std::string& dataSerializerTypeName);

  // The provider's conflict, with containers in place of its providers and its answers unchanged.
  Tavrin::Event<const ConflictingDataContainersMap&, const ConflictAnswer&, const ConflictAnswer&,
                const ConflictAnswer&>
      DataConflict;

  IDataProvider* Provider() const { return provider.get(); }
  const IDataSerializer* Serializer() const { return serializer.get(); }
  // Serialize off the main thread where the serializer can.
  bool SerializeOnThread = false;

  bool IsInitialized() const override { return provider && provider->IsInitialized(); }
  bool IsAvailable() const { return provider && provider->IsAvailable(); }
  void Initialize(DataCallback callback) override { Initialize(true, callback); }
  void Initialize(bool readOnly, const DataCallback& callback);
  void Deinitialize();
  void IsProfileEmpty(const std::string& profileIdentifier, const std::function<void(bool, bool)>& callback);
  void ClearProfileData(const std::string& profileIdentifier, const DataCallback& callback);
  void CanSave(const DataCallback& callback);

  // True when every stored text was read; what could be read is in `properties` either way.
  virtual bool TryLoadAll(PropertyDataMap& properties, const DeserializationErrorHandler& handler) = 0;
  bool TryLoad(const std::string& key, PropertyDataPointer& property) override = 0;
  // As TryLoad, reading the key again from the provider, which has taken in a change to it.
  virtual bool TryReload(const std::string& key, PropertyDataPointer& property) { return TryLoad(key, property); }
  // Writes exactly these records as the whole content.
  virtual void SaveAll(PropertyDataMap properties, bool forceSynchronousSerialization, DataCallback callback) = 0;
  // Writes these records and keeps the others.
  virtual void SaveProperties(PropertyDataMap properties, bool forceSynchronousSerialization,
                              DataCallback callback) = 0;
  virtual void SaveProperty(PropertyDataPointer property, bool forceSynchronousSerialization,
                            PropertySaveCallback callback) = 0;
  virtual void DeleteProperty(const std::string& key, bool forceSynchronousSerialization, DataCallback callback) = 0;
  // All or nothing.
  virtual void DeleteProperties(const std::vector<std::string>& keys, bool forceSynchronousSerialization,
                                DataCallback callback) = 0;
  virtual void DeleteAll(DataCallback callback);

 protected:
  using TextResult = std::function<void(std::optional<std::string> text, std::string error)>;

  // Sets the provider up as the base does and takes its formatter as a `Formatter`; false when either fails, a
  // formatter of another kind reported through the exception policy with `advice` after its name.
  template <typename Formatter>
  bool SetupProviderAs(Formatter*& formatter, std::shared_ptr<IDataProvider> given,
                       const std::string& formatterTypeName, const std::string& dataSerializerTypeName,
                       std::string_view advice) {
    formatter = nullptr;
    if (!DataContainer::SetupProvider(std::move(given), formatterTypeName, dataSerializerTypeName)) {
      return false;
    }
    formatter = dynamic_cast<Formatter*>(provider->FormatterObject().get());
    if (!formatter) {
      ReportWrongFormatter(formatterTypeName, advice);
      return false;
    }
    return true;
  }
  void ReportWrongFormatter(const std::string& formatterTypeName, std::string_view advice) const;

  // Takes every key out of the map, or none when one of them is missing, which is answered as a property not found.
  template <typename Map>
  static bool TryEraseEvery(Map& map, const std::vector<std::string>& keys, const DataCallback& callback) {
    for (const std::string& key : keys) {
      if (!map.contains(key)) {
        Answer(callback, DataOperationResult::Failure(DataErrorCodes::PropertyNotFound));
        return false;
      }
    }
    for (const std::string& key : keys) {
      map.erase(key);
    }
    return true;
  }

  // The text reaches `done` at once, or on the main thread when it is written on another.
  void TrySerialize(const PropertyDataMap& records, bool forceSynchronousSerialization, TextResult done);
  void TrySerialize(const PropertyData& record, bool forceSynchronousSerialization, TextResult done);
  // False, with the error handled as the handler says (or reported at once without one), for text that cannot be
  // read; false without a report for empty text.
  bool TryDeserialize(std::string_view text, PropertyDataPointer& record, const DeserializationErrorHandler& handler);
  void Serialize(bool force, Tavrin::FunctionRef<std::string(IDataSerializer&)> direct,
                 Tavrin::FunctionRef<void(IDataThreadedSerializer&, BinarySerializer::TextCallback)> threaded,
                 TextResult done);
  bool TryDeserialize(std::string_view text, PropertyDataMap& records, const DeserializationErrorHandler& handler);
  void SignalSerializationError(const std::string& error, std::string_view data) const;
  void DumpInvalidData(std::string_view data) const;
  void HandleReadError(const std::string& error, std::string_view text, const DeserializationErrorHandler& handler);
  // Runs `read` over non-empty text; false when the text is empty, or when `read` throws, with the error handled.
  bool TryRead(std::string_view text, const DeserializationErrorHandler& handler, Tavrin::FunctionRef<void()> read);

  // A write's place in the order of snapshots, so that a snapshot that comes back from its thread after a newer one
  // was written is not written over it.
  std::uint64_t TakeSnapshot() { return ++snapshots; }
  // Runs `write` unless a newer snapshot was written already, and answers as that write did.
  void WriteSnapshot(std::uint64_t snapshot, const std::function<void(DataCallback)>& write, DataCallback callback);

  const DataTypes& types;
  std::optional<DataContainerDefinition> containerDefinition;
  std::shared_ptr<IDataProvider> provider;
  std::unique_ptr<IDataSerializer> serializer;

 private:
  // An empty container of this one's class.
  virtual std::unique_ptr<DataContainer> NewOfSameClass() const = 0;
  void OnDataUpdateConflict(const ConflictingDataProvidersMap& alternatives, const ConflictAnswer& useCurrent,
                            const ConflictAnswer& useAlternative, const ConflictAnswer& failed);
  // A container like this one over another provider; none, logged, when it cannot be set up.
  std::shared_ptr<DataContainer> CreateConflictingContainer(std::shared_ptr<IDataProvider> over) const;

  std::string formatterTypeName;
  Tavrin::Subscription conflictSubscription;
  // Threads that report back after the container is gone find this expired.
  std::shared_ptr<int> alive = std::make_shared<int>();
  std::uint64_t snapshots = 0;
  std::uint64_t lastWritten = 0;
  DataOperationResult lastWrittenResult = DataOperationResult::Success();
};

}  // namespace Ombrel
