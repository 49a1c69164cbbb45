#include "sdk/data/data_config.h"

#include <algorithm>
#include <stdexcept>

#include "base/strings.h"
#include "sdk/core/reflection.h"

namespace Ombrel {

namespace {

DataContainerDefinition Definition(std::string_view formatter, std::string_view serializer, bool profiles) {
  return {.providerTypeName = std::string(DataTypeNames::PlayerPrefsDataProvider),
          .formatterTypeName = std::string(formatter),
          .dataSerializerTypeName = std::string(serializer),
          .enableProfileSupport = profiles};
}

struct RetainedContainers {
  std::shared_ptr<DataConfigNode> node;
};

RetainedContainers& Retained() {
  static RetainedContainers retained;
  return retained;
}

}  // namespace

DataContainerConfiguration DefaultLocalContainer() {
  // The first identifier of the library's short identifiers, whose alphabet begins with "0".
  return {.key = "Local",
          .uniqueDataIdentifier = "0",
          .dataContainerDefinitionHistory = {
              Definition(DataTypeNames::StringContainerFormatter, DataTypeNames::BinaryDataSerializer, true)}};
}

DataContainerConfiguration DefaultInternalContainer() {
  return {.key = "Internal",
          .uniqueDataIdentifier = "-1",
          .savingMode = SavingMode::ManualOnly,
          .serializeOnThread = false,
          .dataContainerDefinitionHistory = {
              Definition(DataTypeNames::DictionaryContainerFormatter, DataTypeNames::JsonDataSerializer, false)}};
}

bool DataConfigNode::IsValid() const {
  std::vector<std::string> seen;
  std::vector<std::string> repeated;
  for (const DataContainerConfiguration& container : dataContainers) {
    if (std::ranges::find(seen, container.key) == seen.end()) {
      seen.push_back(container.key);
    } else if (std::ranges::find(repeated, container.key) == repeated.end()) {
      repeated.push_back(container.key);
    }
  }
  if (repeated.empty()) {
    return ConfigNode::IsValid();
  }
  Log::Error("DataConfigNode: Data Container keys must be unique. Found duplicated Data Container keys: " +
             Tavrin::Join(repeated, ", "));
  return false;
}

bool DataConfigNode::UpgradeVersion() {
  if (version >= CurrentVersion) {
    return false;
  }
  std::vector<DataContainerConfiguration*> containers;
  for (DataContainerConfiguration& container : dataContainers) {
    containers.push_back(&container);
  }
  if (internalDataContainer) {
    containers.push_back(&*internalDataContainer);
  }
  if (version <= 0) {
    for (DataContainerConfiguration* container : containers) {
      for (DataContainerDefinition& definition : container->dataContainerDefinitionHistory) {
        const auto* known = Tavrin::TypeRegistry::Global().Find(definition.providerTypeName);
        const auto* resolved = ReflectionUtility::GetTypeIncludingFormerNames(definition.providerTypeName);
        if (!known && resolved) {
          definition.providerTypeName = resolved->Name;
        }
      }
    }
  }
  for (DataContainerConfiguration* container : containers) {
    for (DataContainerDefinition& definition : container->dataContainerDefinitionHistory) {
      Log::InfoFormat("Changing serialization format for Data Container '{}'", container->key);
      if (definition.serializationFormat == SerializationFormat::Binary) {
        definition.dataSerializerTypeName = std::string(DataTypeNames::BinaryDataSerializer);
        Log::InfoFormat("Found current format to be Binary. Changing serializer type to '{}'",
                        definition.dataSerializerTypeName);
      } else if (definition.serializationFormat == SerializationFormat::Json) {
        definition.dataSerializerTypeName = std::string(DataTypeNames::JsonDataSerializer);
        Log::InfoFormat("Found current format to be JSON. Changing serializer type to '{}'",
                        definition.dataSerializerTypeName);
      }
    }
  }
  version = CurrentVersion;
  return true;
}

const DataContainerConfiguration& DataContainerSlot::operator*() const {
  switch (list) {
    case List::Internal:
      if (node->internalDataContainer) {
        return *node->internalDataContainer;
      }
      break;
    case List::Listed:
      if (index < node->dataContainers.size()) {
        return node->dataContainers[index];
      }
      break;
    case List::Generated:
      if (index < node->generatedDataContainers.size()) {
        return node->generatedDataContainers[index];
      }
      break;
  }
  // Patches update and extend the lists, and never take a container away.
  throw std::logic_error("A data container's settings are no longer in the data configuration node");
}

std::vector<DataContainerSlot> GetAllDataContainers(const std::shared_ptr<DataConfigNode>& node) {
  if (!node) {
    return {};
  }
  RetainedContainers& retained = Retained();
  if (!retained.node) {
    retained.node = node;
  }
  const std::shared_ptr<DataConfigNode>& kept = retained.node;
  std::vector<DataContainerSlot> slots;
  if (kept->internalDataContainer) {
    slots.emplace_back(kept, DataContainerSlot::List::Internal, 0);
  }
  for (std::size_t index = 0; index < kept->dataContainers.size(); ++index) {
    slots.emplace_back(kept, DataContainerSlot::List::Listed, index);
  }
  for (std::size_t index = 0; index < kept->generatedDataContainers.size(); ++index) {
    slots.emplace_back(kept, DataContainerSlot::List::Generated, index);
  }
  return slots;
}

void ForgetAllDataContainers() {
  // Services of the earlier start may still point into the node they were given; it lives on for them.
  static std::vector<std::shared_ptr<DataConfigNode>> earlier;
  if (Retained().node) {
    earlier.push_back(std::move(Retained().node));
  }
  Retained() = {};
}

}  // namespace Ombrel
