// The data service's settings, the node "data" of the library's configuration: its containers (where values are
// stored, and how), the properties pinned to a container, the profiles, former type names of stored data, and the
// service's switches.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/app/config.h"

namespace Ombrel {

enum class SavingMode { Minimal = 0, Aggresive = 1, ManualOnly = 2 };
BOOST_DESCRIBE_ENUM(SavingMode, Minimal, Aggresive, ManualOnly)

enum class SerializationFormat { Binary = 0, Json = 1 };
BOOST_DESCRIBE_ENUM(SerializationFormat, Binary, Json)

namespace DataTypeNames {
inline constexpr std::string_view PlayerPrefsDataProvider = "Ombrel.Data.PlayerPrefsDataProvider";
inline constexpr std::string_view StringContainerFormatter = "Ombrel.Data.StringContainerToDictionaryProviderFormatter";
inline constexpr std::string_view DictionaryContainerFormatter = "Ombrel.Data.DictionaryContainerFormatter";
inline constexpr std::string_view BinaryDataSerializer = "Ombrel.Data.Serialization.BinaryDataSerializer";
inline constexpr std::string_view JsonDataSerializer = "Ombrel.Data.Serialization.JsonDataSerializer";
inline constexpr std::string_view TaskSaveRequestBatcher = "TaskSaveRequestBatcher";
inline constexpr std::string_view FrameSaveRequestBatcher = "FrameSaveRequestBatcher";
}  // namespace DataTypeNames

struct DataContainerDefinition {
  std::string providerTypeName;
  std::string formatterTypeName;
  // Read only by the node's version upgrade.
  SerializationFormat serializationFormat = SerializationFormat::Binary;
  std::string dataSerializerTypeName = std::string(DataTypeNames::BinaryDataSerializer);
  bool enableProfileSupport = true;
  bool ignoreEmptyPropertiesWhenLoading = false;
};
BOOST_DESCRIBE_STRUCT(DataContainerDefinition, (),
                      (providerTypeName, formatterTypeName, serializationFormat, dataSerializerTypeName,
                       enableProfileSupport, ignoreEmptyPropertiesWhenLoading))

struct PropertyDefinition {
  std::string key;
  // Their number is the property's current format version.
  std::vector<std::string> converters;
};
BOOST_DESCRIBE_STRUCT(PropertyDefinition, (), (key, converters))

struct GeneratedPropertiesDefinition {
  std::string generatorId;
  std::vector<PropertyDefinition> propertiesDefinitions;
};
BOOST_DESCRIBE_STRUCT(GeneratedPropertiesDefinition, (), (generatorId, propertiesDefinitions))

struct DataContainerConfiguration {
  std::string key;
  bool initializeAutomatically = true;
  std::string uniqueDataIdentifier;
  SavingMode savingMode = SavingMode::Minimal;
  bool enableSaveBatching = false;
  float saveBatchingDuration = 0.0333F;
  bool serializeOnThread = true;
  bool initializeConflictingContainers = false;
  std::vector<PropertyDefinition> propertiesDefinitions;
  std::vector<GeneratedPropertiesDefinition> generatedPropertiesDefinitions;
  // The last is the current one; the earlier ones are set-ups that stored data is migrated from.
  std::vector<DataContainerDefinition> dataContainerDefinitionHistory;

  // None without a history.
  const DataContainerDefinition* CurrentDataContainerDefinition() const {
    return dataContainerDefinitionHistory.empty() ? nullptr : &dataContainerDefinitionHistory.back();
  }
};
BOOST_DESCRIBE_STRUCT(DataContainerConfiguration, (),
                      (key, initializeAutomatically, uniqueDataIdentifier, savingMode, enableSaveBatching,
                       saveBatchingDuration, serializeOnThread, initializeConflictingContainers, propertiesDefinitions,
                       generatedPropertiesDefinitions, dataContainerDefinitionHistory))

struct GeneratedDataContainerConfiguration : DataContainerConfiguration {
  std::string generatorId;
};
BOOST_DESCRIBE_STRUCT(GeneratedDataContainerConfiguration, (DataContainerConfiguration), (generatorId))

struct ProfileDefinition {
  std::string key;
  std::string uniqueIdentifier;
};
BOOST_DESCRIBE_STRUCT(ProfileDefinition, (), (key, uniqueIdentifier))

struct FormerTypeNameDefinition {
  std::string typeName;
  std::string formerTypeName;
};
BOOST_DESCRIBE_STRUCT(FormerTypeNameDefinition, (), (typeName, formerTypeName))

// A change of a container's batching window while the game runs.
struct DataContainerConfigurationChange {
  float SaveBatchingDuration = 0.0333F;
};

DataContainerConfiguration DefaultLocalContainer();
DataContainerConfiguration DefaultInternalContainer();

struct DataConfigNode final : ConfigNodeOf<DataConfigNode> {
  static constexpr std::string_view ConfigKey = "data";
  static constexpr int CurrentVersion = 2;
  static constexpr std::string_view DefaultNodeFileName = "Data Config Node";

  // Duplicate keys among the listed containers make the node invalid.
  bool IsValid() const override;
  // Brings a node of an earlier layout up to date; true when it changed something.
  bool UpgradeVersion();

  int version = CurrentVersion;
  bool allowClear = true;
  std::string defaultDataContainerKey = "Local";
  std::string defaultLocalDataContainerKey = "Local";
  std::optional<std::string> defaultCloudDataContainerKey;
  std::vector<DataContainerConfiguration> dataContainers{DefaultLocalContainer()};
  std::vector<GeneratedDataContainerConfiguration> generatedDataContainers;
  std::optional<DataContainerConfiguration> internalDataContainer = DefaultInternalContainer();
  bool reinitializeCoreOnProfileSwitch = true;
  std::vector<ProfileDefinition> profiles;
  bool saveAllDataOnDeinitialization = false;
  std::vector<FormerTypeNameDefinition> formerTypeNameDefinitions;
  std::string saveRequestBatcherTypeName = std::string(DataTypeNames::TaskSaveRequestBatcher);
};
BOOST_DESCRIBE_STRUCT(DataConfigNode, (),
                      (version, allowClear, defaultDataContainerKey, defaultLocalDataContainerKey,
                       defaultCloudDataContainerKey, dataContainers, generatedDataContainers, internalDataContainer,
                       reinitializeCoreOnProfileSwitch, profiles, saveAllDataOnDeinitialization,
                       formerTypeNameDefinitions, saveRequestBatcherTypeName))

// One container's settings, found again in the node at every use: a patch that extends a list moves its elements, so
// a holder keeps the list and the position, never the address.
class DataContainerSlot {
 public:
  enum class List { Internal, Listed, Generated };

  DataContainerSlot(std::shared_ptr<DataConfigNode> node, List list, std::size_t index)
      : node(std::move(node)), list(list), index(index) {}

  const DataContainerConfiguration& operator*() const;
  const DataContainerConfiguration* operator->() const { return &**this; }

 private:
  std::shared_ptr<DataConfigNode> node;
  List list;
  std::size_t index;
};

// Every container of the node: the internal one, the listed ones, then the generated ones. The node is the one of the
// first call with a node, kept for the rest of the run whichever node later calls pass, so that remote changes of it
// show, containers a patch adds among them. Empty without a node.
std::vector<DataContainerSlot> GetAllDataContainers(const std::shared_ptr<DataConfigNode>& node);
// For tests that start over with another configuration.
void ForgetAllDataContainers();

}  // namespace Ombrel
