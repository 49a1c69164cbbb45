#include "sdk/data/data_container_utility.h"

#include "sdk/core/log.h"
#include "sdk/data/data_dictionary_container.h"
#include "sdk/data/data_string_container.h"

namespace Ombrel {

namespace {

using ContainerList = std::vector<std::shared_ptr<DataContainer>>;

void InitializeFrom(std::shared_ptr<ContainerList> containers, std::size_t next, bool readOnly, DataCallback callback) {
  while (next < containers->size() && !(*containers)[next]) {
    ++next;
  }
  if (next == containers->size()) {
    Answer(callback, DataOperationResult::Success());
    return;
  }
  DataContainer& container = *(*containers)[next];
  container.Initialize(readOnly, [containers, next, readOnly, callback](const DataOperationResult& result) {
    if (!result.IsSuccess()) {
      Answer(callback, result);
      return;
    }
    InitializeFrom(containers, next + 1, readOnly, callback);
  });
}

}  // namespace

std::unique_ptr<DataContainer> DataContainerUtility::CreateDataContainer(const DataTypes& types,
                                                                         std::string_view formatterTypeName) {
  const std::shared_ptr<DictionaryProviderFormatter> formatter = types.CreateFormatter(formatterTypeName);
  if (!formatter) {
    Log::Error("Invalid formatter type.");
    return nullptr;
  }
  if (dynamic_cast<StringContainerToDictionaryProviderFormatter*>(formatter.get())) {
    return std::make_unique<StringSerializedDataContainer>(types);
  }
  if (dynamic_cast<DictionaryContainerFormatter*>(formatter.get())) {
    return std::make_unique<DictionaryDataContainer>(types);
  }
  return nullptr;
}

std::shared_ptr<IReadonlyDataContainer> DataContainerUtility::CreateAndSetupDataContainer(
    const DataTypes& types, const std::shared_ptr<DataConfigNode>& node, const std::string& dataContainerKey,
    std::shared_ptr<IDataProvider> provider) {
  const DataContainerConfiguration* configuration = nullptr;
  for (const DataContainerSlot& each : GetAllDataContainers(node)) {
    if (each->key == dataContainerKey) {
      configuration = &*each;
      break;
    }
  }
  if (!configuration) {
    Log::ErrorFormat("Data Container Config with key '{0}' not found.", dataContainerKey);
    return nullptr;
  }
  const DataContainerDefinition* definition = configuration->CurrentDataContainerDefinition();
  std::shared_ptr<DataContainer> created =
      definition ? CreateDataContainer(types, definition->formatterTypeName) : nullptr;
  if (!created ||
      !created->SetupProvider(std::move(provider), definition->formatterTypeName, definition->dataSerializerTypeName)) {
    Log::Error("Could not create data container from provided config.");
    return nullptr;
  }
  return created;
}

std::vector<std::shared_ptr<DataContainer>> DataContainerUtility::SelectUninitializedDataContainers(
    const ConflictingDataContainersMap& conflictingDataContainers) {
  std::vector<std::shared_ptr<DataContainer>> taken;
  for (const auto& [profileIdentifier, sides] : conflictingDataContainers) {
    for (const std::shared_ptr<DataContainer>& side : {sides.AlternativeDataContainer, sides.CurrentDataContainer}) {
      if (side && !side->IsInitialized()) {
        taken.push_back(side);
      }
    }
  }
  return taken;
}

void DataContainerUtility::InitializeContainersSequentially(std::vector<std::shared_ptr<DataContainer>> containers,
                                                            bool readOnly, DataCallback callback) {
  InitializeFrom(std::make_shared<ContainerList>(std::move(containers)), 0, readOnly, std::move(callback));
}

}  // namespace Ombrel
