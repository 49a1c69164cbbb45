// Making data containers from their configuration and starting several together: the kind of container that a
// formatter asks for, a configured container set up over a provider that its caller brings, and a start of containers
// one after another.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/data/data_config.h"
#include "sdk/data/data_containers.h"
#include "sdk/data/data_results.h"
#include "sdk/data/data_storage.h"
#include "sdk/data/data_types.h"

namespace Ombrel {

struct DataContainerUtility {
  // A container of the kind that the formatter's type asks for: chunked texts by tag, or a record a key. None, logged,
  // for an unknown formatter, and none for a formatter of neither kind.
  static std::unique_ptr<DataContainer> CreateDataContainer(const DataTypes& types, std::string_view formatterTypeName);

  // The first of the node's containers with that key, made from its current definition and set up over the provider
  // with that definition's formatter and serializer, for reading. None, logged, for a key the node lacks or a
  // container that cannot be made.
  static std::shared_ptr<IReadonlyDataContainer> CreateAndSetupDataContainer(
      const DataTypes& types, const std::shared_ptr<DataConfigNode>& node, const std::string& dataContainerKey,
      std::shared_ptr<IDataProvider> provider);

  // The sides that have not started, of every profile in turn, the alternative before the current one.
  static std::vector<std::shared_ptr<DataContainer>> SelectUninitializedDataContainers(
      const ConflictingDataContainersMap& conflictingDataContainers);

  // Starts the containers one after another, each once the one before it has started; absent entries are passed
  // over. The first failure ends the run and is answered; success once all have started.
  static void InitializeContainersSequentially(std::vector<std::shared_ptr<DataContainer>> containers, bool readOnly,
                                               DataCallback callback);
};

}  // namespace Ombrel
