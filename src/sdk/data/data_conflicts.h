// Data conflicts: a provider that finds two copies of a profile's data (the one in use and another) leaves the choice
// to the application. `DataConflictController` gathers the conflicts of every container until all providers have
// finished checking, starts the read-only containers over both copies, and hands the application one `DataConflict`
// over all affected containers; the application answers each container with the current data, the alternative data
// or failure, and once every provider has applied its answer the controller reports the outcome.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/event.h"
#include "base/types/ordered_map.h"
#include "sdk/core/exceptions.h"
#include "sdk/data/data_config.h"
#include "sdk/data/data_containers.h"
#include "sdk/data/data_properties.h"

namespace Ombrel {

class DataContainerController;

// The conflict of one container: both sides per profile and the provider's three answers, of which the first counts.
class DataContainerConflict {
 public:
  DataContainerConflict(const Profiles& profiles, ConflictingDataContainersMap conflictingDataContainers,
                        ConflictAnswer useCurrentContainer, ConflictAnswer useAlternativeContainer,
                        ConflictAnswer conflictResolutionFailed);

  bool IsResolved() const { return isResolved; }
  void UseCurrentData() { Answer(useCurrentContainer); }
  void UseAlternativeData() { Answer(useAlternativeContainer); }
  void ConflictResolutionFailed() { Answer(conflictResolutionFailed); }

  // The sides of a container without profiles; with a profile key, that profile's. None when there is no such side.
  IReadonlyDataContainer* GetCurrentReadOnlyDataContainer() const;
  IReadonlyDataContainer* GetCurrentReadOnlyDataContainer(const std::string& profileKey) const;
  IReadonlyDataContainer* GetAlternativeReadOnlyDataContainer() const;
  IReadonlyDataContainer* GetAlternativeReadOnlyDataContainer(const std::string& profileKey) const;
  bool ProfileConflictExists(const std::string& profileKey) const;

  // By profile unique identifier.
  const ConflictingDataContainersMap& ConflictingDataContainers() const { return conflictingDataContainers; }

 private:
  void Answer(const ConflictAnswer& answer);
  // The sides of a configured profile; none, logged, for a profile key that is not configured.
  const Ombrel::ConflictingDataContainers* FindProfileSides(const std::string& profileKey, bool& profileExists) const;
  const Ombrel::ConflictingDataContainers* FindSides(const std::string& profileIdentifier) const;

  const Profiles& profiles;
  ConflictingDataContainersMap conflictingDataContainers;
  ConflictAnswer useCurrentContainer;
  ConflictAnswer useAlternativeContainer;
  ConflictAnswer conflictResolutionFailed;
  bool isResolved = false;
};

// The conflict over all affected containers, by container key.
class DataConflict {
 public:
  Tavrin::OrderedMap<std::string, std::shared_ptr<DataContainerConflict>> DataContainersConflicts;

  // True when every container conflict is answered, also when there are none.
  bool IsResolved() const;
  // Each gives that answer to every container conflict not answered yet, in order.
  void UseCurrentData();
  void UseAlternativeData();
  void ConflictResolutionFailed();

  IReadonlyDataContainer* GetCurrentReadOnlyDataContainer(const std::string& dataContainerKey) const;
  IReadonlyDataContainer* GetCurrentReadOnlyDataContainer(const std::string& dataContainerKey,
                                                          const std::string& profileKey) const;
  IReadonlyDataContainer* GetAlternativeReadOnlyDataContainer(const std::string& dataContainerKey) const;
  IReadonlyDataContainer* GetAlternativeReadOnlyDataContainer(const std::string& dataContainerKey,
                                                              const std::string& profileKey) const;

 private:
  DataContainerConflict* Find(const std::string& dataContainerKey) const;
};

// The progress and outcome of one resolution: one report per container of the conflict.
class DataConflictResolutionStatus {
 public:
  explicit DataConflictResolutionStatus(std::vector<std::string> conflictingDataContainersKeys)
      : conflictingDataContainersKeys(std::move(conflictingDataContainersKeys)) {}

  bool IsCoreRestartRequired() const { return isCoreRestartRequired; }
  bool IsSuccessful() const {
    return conflictResolutionErrors.empty() && ResolvedConflictsCount() == conflictingDataContainersKeys.size();
  }
  const std::vector<std::string>& ConflictingDataContainersKeys() const { return conflictingDataContainersKeys; }
  bool IsDataContainerConflictResolutionSuccessful(const std::string& dataContainerKey) const {
    return !conflictResolutionErrors.contains(dataContainerKey);
  }
  std::optional<std::string> GetDataContainerConflictResolutionError(const std::string& dataContainerKey) const;

  std::size_t ResolvedConflictsCount() const { return resolvedConflictsCount; }
  bool IsComplete() const { return resolvedConflictsCount == conflictingDataContainersKeys.size(); }
  void AddReport(const std::string& dataContainerKey, bool requiresCoreRestart, const std::string& error);

 private:
  std::map<std::string, std::string> conflictResolutionErrors;
  std::size_t resolvedConflictsCount = 0;
  bool isCoreRestartRequired = false;
  std::vector<std::string> conflictingDataContainersKeys;
};

// The handler of `DataConflictLegacy`, called once per container: its key, the current profile's two sides, and the
// answers to keep the current data or take the alternative.
using DataConflictDelegate =
    std::function<void(const std::string& dataContainerKey, IReadonlyDataContainer* currentContainer,
                       IReadonlyDataContainer* alternativeContainer, const ConflictAnswer& useCurrentContainer,
                       const ConflictAnswer& useAlternativeContainer)>;

class DataConflictController {
 public:
  // `currentProfileKey` names the profile in use, which the older handler is told about.
  DataConflictController(const Profiles& profiles, std::function<std::optional<std::string>()> currentProfileKey);
  DataConflictController(const DataConflictController&) = delete;
  DataConflictController& operator=(const DataConflictController&) = delete;

  Tavrin::Event<const std::shared_ptr<Ombrel::DataConflict>&> DataConflict;
  Tavrin::Event<const std::shared_ptr<DataConflictResolutionStatus>&> DataConflictResolutionFinished;
  Tavrin::Event<const std::string&, IReadonlyDataContainer*, IReadonlyDataContainer*, const ConflictAnswer&,
                const ConflictAnswer&>
      DataConflictLegacy;

  bool IsResolvingConflict() const { return pendingDataConflictResolutionStatus != nullptr; }

  // The full container list, in configuration order, at each start.
  void Initialize(std::vector<DataContainerConfiguration> configurations);
  void InitializeConflictResolution(DataContainerController& controller);
  void DeinitializeConflictResolution(const DataContainerController& controller);

 private:
  void OnWillCheckDataConflict();
  void OnDataConflictChecked();
  void OnDataConflict(const std::string& key, const ConflictingDataContainersMap& sides,
                      const ConflictAnswer& useCurrent, const ConflictAnswer& useAlternative,
                      const ConflictAnswer& failed);
  void OnDataConflictResolutionFinished(const std::string& key, bool requiresCoreRestart, const std::string& error);
  void SignalPendingDataConflict();
  // The sides of the containers configured to start them, not started yet, alternative before current.
  std::vector<std::shared_ptr<DataContainer>> ConflictingContainersToStart(const Ombrel::DataConflict& conflict) const;
  void SignalDataConflictLegacy(const std::shared_ptr<Ombrel::DataConflict>& conflict);

  Semaphore dataConflictCheck;
  const Profiles& profiles;
  std::function<std::optional<std::string>()> currentProfileKey;
  std::vector<DataContainerConfiguration> dataContainerConfigurations;
  std::shared_ptr<Ombrel::DataConflict> pendingDataConflict;
  std::shared_ptr<DataConflictResolutionStatus> pendingDataConflictResolutionStatus;
  std::map<std::string, std::vector<Tavrin::Subscription>> controllerSubscriptions;
  // Containers started after this object is gone find it expired.
  std::shared_ptr<int> alive = std::make_shared<int>();
};

}  // namespace Ombrel
