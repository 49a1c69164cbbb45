#include "sdk/data/data_conflicts.h"

#include <string_view>

#include "sdk/core/log.h"
#include "sdk/data/data_container_utility.h"
#include "sdk/data/data_controllers.h"

namespace Ombrel {

namespace {

constexpr std::string_view ResolutionFinishedName = "DataContainerControllerOnDataConflictResolutionFinished";
constexpr std::string_view LegacyName = "SignalDataConflictLegacy";

void LogNotSubscribed(std::string_view method, std::string_view event) {
  Log::ErrorFormat(
      "{0} {1} Data Conflict occured, but {2} event is not subscribed to. This will cause unexpected "
      "behaviour of data. Make sure you subscribe to {2} event at initialization.",
      "DataService", method, event);
}

}  // namespace

DataContainerConflict::DataContainerConflict(const Profiles& profiles,
                                             ConflictingDataContainersMap conflictingDataContainers,
                                             ConflictAnswer useCurrentContainer, ConflictAnswer useAlternativeContainer,
                                             ConflictAnswer conflictResolutionFailed)
    : profiles(profiles),
      conflictingDataContainers(std::move(conflictingDataContainers)),
      useCurrentContainer(std::move(useCurrentContainer)),
      useAlternativeContainer(std::move(useAlternativeContainer)),
      conflictResolutionFailed(std::move(conflictResolutionFailed)) {}

void DataContainerConflict::Answer(const ConflictAnswer& answer) {
  if (isResolved) {
    return;
  }
  isResolved = true;
  if (answer) {
    answer();
  }
}

const ConflictingDataContainers* DataContainerConflict::FindSides(const std::string& profileIdentifier) const {
  return conflictingDataContainers.Find(profileIdentifier);
}

const ConflictingDataContainers* DataContainerConflict::FindProfileSides(const std::string& profileKey,
                                                                         bool& profileExists) const {
  const ProfileDefinition* profile = profiles.GetProfile(profileKey);
  profileExists = profile != nullptr;
  if (!profile) {
    Log::ErrorFormat("Profile with id '{}' not found. Unable to get container.", profileKey);
    return nullptr;
  }
  return FindSides(profile->uniqueIdentifier);
}

IReadonlyDataContainer* DataContainerConflict::GetCurrentReadOnlyDataContainer() const {
  const auto* sides = FindSides(std::string());
  return sides ? sides->CurrentDataContainer.get() : nullptr;
}

IReadonlyDataContainer* DataContainerConflict::GetCurrentReadOnlyDataContainer(const std::string& profileKey) const {
  bool profileExists = false;
  const auto* sides = FindProfileSides(profileKey, profileExists);
  return sides ? sides->CurrentDataContainer.get() : nullptr;
}

IReadonlyDataContainer* DataContainerConflict::GetAlternativeReadOnlyDataContainer() const {
  const auto* sides = FindSides(std::string());
  return sides ? sides->AlternativeDataContainer.get() : nullptr;
}

IReadonlyDataContainer* DataContainerConflict::GetAlternativeReadOnlyDataContainer(
    const std::string& profileKey) const {
  bool profileExists = false;
  const auto* sides = FindProfileSides(profileKey, profileExists);
  return sides ? sides->AlternativeDataContainer.get() : nullptr;
}

bool DataContainerConflict::ProfileConflictExists(const std::string& profileKey) const {
  bool profileExists = false;
  return FindProfileSides(profileKey, profileExists) != nullptr;
}

bool DataConflict::IsResolved() const {
  for (const auto& [key, conflict] : DataContainersConflicts) {
    if (!conflict->IsResolved()) {
      return false;
    }
  }
  return true;
}

void DataConflict::UseCurrentData() {
  for (const auto& [key, conflict] : DataContainersConflicts) {
    conflict->UseCurrentData();
  }
}

void DataConflict::UseAlternativeData() {
  for (const auto& [key, conflict] : DataContainersConflicts) {
    conflict->UseAlternativeData();
  }
}

void DataConflict::ConflictResolutionFailed() {
  for (const auto& [key, conflict] : DataContainersConflicts) {
    conflict->ConflictResolutionFailed();
  }
}

DataContainerConflict* DataConflict::Find(const std::string& dataContainerKey) const {
  const auto* found = DataContainersConflicts.Find(dataContainerKey);
  return found ? found->get() : nullptr;
}

IReadonlyDataContainer* DataConflict::GetCurrentReadOnlyDataContainer(const std::string& dataContainerKey) const {
  DataContainerConflict* conflict = Find(dataContainerKey);
  return conflict ? conflict->GetCurrentReadOnlyDataContainer() : nullptr;
}

IReadonlyDataContainer* DataConflict::GetCurrentReadOnlyDataContainer(const std::string& dataContainerKey,
                                                                      const std::string& profileKey) const {
  DataContainerConflict* conflict = Find(dataContainerKey);
  return conflict ? conflict->GetCurrentReadOnlyDataContainer(profileKey) : nullptr;
}

IReadonlyDataContainer* DataConflict::GetAlternativeReadOnlyDataContainer(const std::string& dataContainerKey) const {
  DataContainerConflict* conflict = Find(dataContainerKey);
  return conflict ? conflict->GetAlternativeReadOnlyDataContainer() : nullptr;
}

IReadonlyDataContainer* DataConflict::GetAlternativeReadOnlyDataContainer(const std::string& dataContainerKey,
                                                                          const std::string& profileKey) const {
  DataContainerConflict* conflict = Find(dataContainerKey);
  return conflict ? conflict->GetAlternativeReadOnlyDataContainer(profileKey) : nullptr;
}

std::optional<std::string> DataConflictResolutionStatus::GetDataContainerConflictResolutionError(
    const std::string& dataContainerKey) const {
  const auto found = conflictResolutionErrors.find(dataContainerKey);
  return found != conflictResolutionErrors.end() ? std::optional(found->second) : std::nullopt;
}

void DataConflictResolutionStatus::AddReport(const std::string& dataContainerKey, bool requiresCoreRestart,
                                             const std::string& error) {
  ++resolvedConflictsCount;
  if (!error.empty()) {
    conflictResolutionErrors.insert_or_assign(dataContainerKey, error);
  }
  isCoreRestartRequired = isCoreRestartRequired || requiresCoreRestart;
}

DataConflictController::DataConflictController(const Profiles& profiles,
                                               std::function<std::optional<std::string>()> currentProfileKey)
    : profiles(profiles), currentProfileKey(std::move(currentProfileKey)) {}

void DataConflictController::Initialize(std::vector<DataContainerConfiguration> configurations) {
  dataContainerConfigurations = std::move(configurations);
}

void DataConflictController::InitializeConflictResolution(DataContainerController& controller) {
  std::vector<Tavrin::Subscription>& subscribed = controllerSubscriptions[controller.Key()];
  subscribed.clear();
  subscribed.push_back(controller.WillCheckDataConflict.Subscribe([this] { OnWillCheckDataConflict(); }));
  subscribed.push_back(controller.DataConflictChecked.Subscribe([this] { OnDataConflictChecked(); }));
  subscribed.push_back(controller.DataConflict.Subscribe(
      [this](const std::string& key, const ConflictingDataContainersMap& sides, const ConflictAnswer& useCurrent,
             const ConflictAnswer& useAlternative,
             const ConflictAnswer& failed) { OnDataConflict(key, sides, useCurrent, useAlternative, failed); }));
  subscribed.push_back(controller.DataConflictResolutionFinished.Subscribe(
      [this](const std::string& key, bool requiresCoreRestart, const std::string& error) {
        OnDataConflictResolutionFinished(key, requiresCoreRestart, error);
      }));
}

void DataConflictController::DeinitializeConflictResolution(const DataContainerController& controller) {
  controllerSubscriptions.erase(controller.Key());
}

void DataConflictController::OnWillCheckDataConflict() {
  dataConflictCheck.Raise();
}

void DataConflictController::OnDataConflictChecked() {
  const bool wasCounted = dataConflictCheck.IsLocked();
  dataConflictCheck.Release();
  if (wasCounted && !dataConflictCheck.IsLocked()) {
    SignalPendingDataConflict();
  }
}

void DataConflictController::OnDataConflict(const std::string& key, const ConflictingDataContainersMap& sides,
                                            const ConflictAnswer& useCurrent, const ConflictAnswer& useAlternative,
                                            const ConflictAnswer& failed) {
  if (!pendingDataConflict) {
    pendingDataConflict = std::make_shared<Ombrel::DataConflict>();
  }
  pendingDataConflict->DataContainersConflicts.insert_or_assign(
      key, std::make_shared<DataContainerConflict>(profiles, sides, useCurrent, useAlternative, failed));
}

std::vector<std::shared_ptr<DataContainer>> DataConflictController::ConflictingContainersToStart(
    const Ombrel::DataConflict& conflict) const {
  std::vector<std::shared_ptr<DataContainer>> taken;
  for (const DataContainerConfiguration& configuration : dataContainerConfigurations) {
    const auto* containerConflict = conflict.DataContainersConflicts.Find(configuration.key);
    if (!configuration.initializeConflictingContainers || !containerConflict) {
      continue;
    }
    const std::vector<std::shared_ptr<DataContainer>> sides =
        DataContainerUtility::SelectUninitializedDataContainers((*containerConflict)->ConflictingDataContainers());
    taken.insert(taken.end(), sides.begin(), sides.end());
  }
  return taken;
}

void DataConflictController::SignalPendingDataConflict() {
  if (!pendingDataConflict) {
    return;
  }
  std::shared_ptr<Ombrel::DataConflict> conflict = pendingDataConflict;
  DataContainerUtility::InitializeContainersSequentially(
      ConflictingContainersToStart(*conflict), true,
      [this, alive = std::weak_ptr(alive), conflict](const DataOperationResult& started) {
        if (alive.expired()) {
          return;
        }
        std::vector<std::string> keys;
        for (const auto& [key, containerConflict] : conflict->DataContainersConflicts) {
          keys.push_back(key);
        }
        pendingDataConflictResolutionStatus = std::make_shared<DataConflictResolutionStatus>(std::move(keys));
        if (!started.IsSuccess()) {
          Log::Error("Failed to initialize container during conflict resolution.");
          conflict->ConflictResolutionFailed();
          return;
        }
        SignalDataConflictLegacy(conflict);
        if (pendingDataConflict == conflict) {
          pendingDataConflict.reset();
        }
        if (!DataConflict.HasSubscribers()) {
          LogNotSubscribed("SignalPendingDataConflict", "DataConflict");
          return;
        }
        DataConflict.Raise(conflict);
      });
}

void DataConflictController::SignalDataConflictLegacy(const std::shared_ptr<Ombrel::DataConflict>& conflict) {
  if (!DataConflictLegacy.HasSubscribers()) {
    return;
  }
  Log::Info(LegacyName);
  const std::optional<std::string> profileKey = currentProfileKey ? currentProfileKey() : std::nullopt;
  for (const auto& [key, containerConflict] : conflict->DataContainersConflicts) {
    if (!profileKey || !containerConflict->ProfileConflictExists(*profileKey)) {
      Log::Error(
          "Unable to resolve conflict. DataConflictLegacy does not support projects with multiple profiles. "
          "Use DataConflict instead.");
      return;
    }
  }
  std::vector<std::shared_ptr<DataContainer>> containers;
  for (const auto& [key, containerConflict] : conflict->DataContainersConflicts) {
    const std::vector<std::shared_ptr<DataContainer>> sides =
        DataContainerUtility::SelectUninitializedDataContainers(containerConflict->ConflictingDataContainers());
    containers.insert(containers.end(), sides.begin(), sides.end());
  }
  Log::InfoFormat("{} initialize '{}' before signaling DataConflictLegacy.", LegacyName, containers.size());
  DataContainerUtility::InitializeContainersSequentially(
      std::move(containers), true,
      [this, alive = std::weak_ptr(alive), conflict, profile = *profileKey](const DataOperationResult& started) {
        if (alive.expired()) {
          return;
        }
        Log::InfoFormat("{} initialize result is '{}'.", LegacyName, started.IsSuccess() ? "True" : "False");
        if (!started.IsSuccess()) {
          conflict->ConflictResolutionFailed();
        }
        for (const auto& [key, containerConflict] : conflict->DataContainersConflicts) {
          DataContainerConflict* answered = containerConflict.get();
          DataConflictLegacy.Raise(
              key, containerConflict->GetCurrentReadOnlyDataContainer(profile),
              containerConflict->GetAlternativeReadOnlyDataContainer(profile),
              [conflict, answered] { answered->UseCurrentData(); },
              [conflict, answered] { answered->UseAlternativeData(); });
        }
      });
}

void DataConflictController::OnDataConflictResolutionFinished(const std::string& key, bool requiresCoreRestart,
                                                              const std::string& error) {
  Log::InfoFormat("{} called for data container '{}' with error = '{}'", ResolutionFinishedName, key, error);
  if (!pendingDataConflictResolutionStatus) {
    Log::ErrorFormat("{} status object is null. This should never happen", ResolutionFinishedName);
    return;
  }
  DataConflictResolutionStatus& status = *pendingDataConflictResolutionStatus;
  status.AddReport(key, requiresCoreRestart, error);
  Log::InfoFormat("{} status object updated. Resolution status is '{}/{}'.", ResolutionFinishedName,
                  status.ResolvedConflictsCount(), status.ConflictingDataContainersKeys().size());
  if (!status.IsComplete()) {
    return;
  }
  const std::shared_ptr<DataConflictResolutionStatus> finished = std::move(pendingDataConflictResolutionStatus);
  pendingDataConflictResolutionStatus.reset();
  if (!DataConflictResolutionFinished.HasSubscribers()) {
    LogNotSubscribed(ResolutionFinishedName, "DataConflictResolutionFinished");
    return;
  }
  DataConflictResolutionFinished.Raise(finished);
}

}  // namespace Ombrel
