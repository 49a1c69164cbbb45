#include "sdk/data/data_saving.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "sdk/core/log.h"

namespace Ombrel {

namespace {

std::string_view TrueFalse(bool value) {
  return value ? "True" : "False";
}

// What follows "DataService failed to save data container '" or "DataService failed to save property '".
std::string SaveErrorText(std::string_view opening, const std::string& key, const DataOperationResult& result) {
  return fmt::format("{}{}' with error:\n{}. Error details: '{}'", opening, key, result.Code(), result.Details());
}

// Raises the finished event with the result, and then the success or the failure event.
void RaiseOutcome(const std::string& key, const DataOperationResult& result,
                  Tavrin::Event<const std::string&, const DataOperationResult&>& finished,
                  Tavrin::Event<const std::string&>& succeeded, Tavrin::Event<const std::string&>& failed) {
  finished.Raise(key, result);
  (result.IsSuccess() ? succeeded : failed).Raise(key);
}

}  // namespace

SaveRequestBatcher::SaveRequestBatcher(Window window, DataContainerControllers& controllers, DataSaveController& saves,
                                       FrameHostSource frameHost)
    : window(window), controllers(controllers), saves(saves), frameHost(std::move(frameHost)) {}

SaveRequestBatcher::~SaveRequestBatcher() {
  for (auto& [key, info] : containerBatchInfos) {
    CancelBatch(info);
  }
}

void SaveRequestBatcher::Initialize() {
  for (const auto& [key, controller] : controllers.Controllers()) {
    containerBatchInfos[key] = {.resolveAutomatically = controller->Configuration().enableSaveBatching,
                                .batchDuration = controller->Configuration().saveBatchingDuration};
  }
}

void SaveRequestBatcher::Deinitialize() {
  std::vector<std::string> containers;
  for (const auto& [key, callbacks] : batchedSaveContainerCalls) {
    containers.push_back(key);
  }
  for (const std::string& key : containers) {
    SaveBatchedRequestsForContainer(key, true);
  }
  std::vector<PendingProperty> pending;
  for (auto& [identity, entry] : batchedSavePropertyCalls) {
    pending.push_back(std::move(entry));
  }
  batchedSavePropertyCalls.clear();
  SavePendingProperties(std::move(pending), true);
}

void SaveRequestBatcher::SavePendingProperties(std::vector<PendingProperty> pending, bool isImmediate) {
  if (pending.empty()) {
    return;
  }
  std::vector<PropertyDataPointer> list;
  for (const PendingProperty& entry : pending) {
    list.push_back(entry.property);
  }
  saves.SavePropertiesExplicit(std::move(list), isImmediate, [pending](const DataOperationResult& result) {
    for (const PendingProperty& entry : pending) {
      for (const KeyedDataCallback& callback : entry.callbacks) {
        Answer(callback, entry.property->Key, result);
      }
    }
  });
}

void SaveRequestBatcher::ChangeContainerConfiguration(const std::string& key,
                                                      const DataContainerConfigurationChange& change) {
  Log::InfoFormat("Save Request Batcher change configuration of '{}'", key);
  const auto found = containerBatchInfos.find(key);
  if (found == containerBatchInfos.end()) {
    Log::ErrorFormat("Unknown Data Container '{}'", key);
    return;
  }
  found->second.batchDuration = change.SaveBatchingDuration;
}

void SaveRequestBatcher::OpenWindowIfNeeded(const std::string& key) {
  BatchInfo& info = containerBatchInfos[key];
  if (!info.resolveAutomatically || info.isBatchInProgress) {
    return;
  }
  const std::shared_ptr<IFrameHostService> host = frameHost ? frameHost() : nullptr;
  if (!host) {
    return;
  }
  info.isBatchInProgress = true;
  const double seconds =
      window == Window::Task ? std::trunc(double(info.batchDuration) * 1000) / 1000 : double(info.batchDuration);
  info.window = host->InvokeAfterRealtime(
      [this, watch = std::weak_ptr<int>(alive), key] {
        if (watch.expired()) {
          return;
        }
        BatchInfo& ended = containerBatchInfos[key];
        ended.window = 0;
        if (!ended.isBatchInProgress) {
          return;
        }
        ended.isBatchInProgress = false;
        try {
          SaveBatchedRequestsForContainer(key, false);
        } catch (const std::exception& error) {
          // A window of its own ends where nobody waits for it, so its failure is logged; a frame routine's goes to
          // the frame host, as every routine's does.
          if (window != Window::Task) {
            throw;
          }
          Log::ErrorFormat("Exception while starting data save batch:\n{}", error.what());
        }
      },
      seconds);
}

void SaveRequestBatcher::CancelBatch(BatchInfo& info) {
  if (info.window != 0) {
    if (const std::shared_ptr<IFrameHostService> host = frameHost ? frameHost() : nullptr) {
      host->CancelInvokeAfter(info.window);
    }
    info.window = 0;
    if (window == Window::Task) {
      Log::WarningFormat("The batching task cancellation exception occured: '{}'", "A task was canceled.");
    }
  }
  info.isBatchInProgress = false;
}

void SaveRequestBatcher::QueueContainer(const std::string& key, KeyedDataCallback callback) {
  std::vector<KeyedDataCallback>& callbacks = batchedSaveContainerCalls[key];
  if (callback) {
    callbacks.push_back(std::move(callback));
  }
}

void SaveRequestBatcher::QueueProperty(const PropertyDataPointer& property, KeyedDataCallback callback) {
  PendingProperty& entry = batchedSavePropertyCalls[property.get()];
  entry.property = property;
  if (callback) {
    entry.callbacks.push_back(std::move(callback));
  }
}

void SaveRequestBatcher::BatchContainerSave(DataContainerController& controller, KeyedDataCallback callback) {
  Log::InfoFormat("Batching save container request for container '{}'", controller.Key());
  OpenWindowIfNeeded(controller.Key());
  QueueContainer(controller.Key(), std::move(callback));
}

void SaveRequestBatcher::BatchPropertySave(const PropertyDataPointer& property, KeyedDataCallback callback) {
  Log::InfoFormat("Batching save property request for property '{}'", property->Key);
  OpenWindowIfNeeded(property->CurrentDataContainerKey());
  QueueProperty(property, std::move(callback));
}

void SaveRequestBatcher::SaveContainerImmediate(DataContainerController& controller, KeyedDataCallback callback) {
  Log::InfoFormat("Saving all batched request immediately for container '{}'", controller.Key());
  QueueContainer(controller.Key(), std::move(callback));
  CancelBatchAndSave(controller.Key());
}

void SaveRequestBatcher::SavePropertyImmediate(const PropertyDataPointer& property, KeyedDataCallback callback) {
  Log::InfoFormat("Saving all batched request immediately for container of property '{}'", property->Key);
  QueueProperty(property, std::move(callback));
  CancelBatchAndSave(property->CurrentDataContainerKey());
}

void SaveRequestBatcher::CancelBatchAndSave(const std::string& key) {
  if (const auto found = containerBatchInfos.find(key);
      found != containerBatchInfos.end() && found->second.isBatchInProgress) {
    CancelBatch(found->second);
  }
  SaveBatchedRequestsForContainer(key, true);
}

std::vector<SaveRequestBatcher::PendingProperty> SaveRequestBatcher::TakePendingProperties(const std::string& key) {
  std::vector<PendingProperty> taken;
  std::vector<PropertyData*> identities;
  for (auto& [identity, entry] : batchedSavePropertyCalls) {
    if (entry.property->CurrentDataContainerKey() == key) {
      taken.push_back(std::move(entry));
      identities.push_back(identity);
    }
  }
  for (PropertyData* identity : identities) {
    batchedSavePropertyCalls.erase(identity);
  }
  return taken;
}

void SaveRequestBatcher::SaveBatchedRequestsForContainer(const std::string& key, bool isImmediate) {
  if (batchedSaveContainerCalls.contains(key)) {
    std::vector<KeyedDataCallback> callbacks = std::move(batchedSaveContainerCalls.at(key));
    batchedSaveContainerCalls.erase(key);
    Log::InfoFormat("Executing batched save call for container '{}'", key);
    std::vector<PendingProperty> taken = TakePendingProperties(key);
    DataContainerController* controller = controllers.Find(key);
    if (!controller) {
      return;
    }
    saves.SaveContainerExplicit(*controller, isImmediate,
                                [taken = std::move(taken), callbacks = std::move(callbacks)](
                                    const std::string& savedKey, const DataOperationResult& result) {
                                  for (const PendingProperty& entry : taken) {
                                    for (const KeyedDataCallback& callback : entry.callbacks) {
                                      Answer(callback, entry.property->Key, result);
                                    }
                                  }
                                  for (const KeyedDataCallback& callback : callbacks) {
                                    Answer(callback, savedKey, result);
                                  }
                                });
    return;
  }
  SavePendingProperties(TakePendingProperties(key), isImmediate);
}

void AddBatcherTypes(DataTypes& types, FrameHostSource frameHost) {
  const auto add = [&](std::string_view name, SaveRequestBatcher::Window window) {
    types.AddBatcher(std::string(name),
                     [window, frameHost](DataContainerControllers& controllers, DataSaveController& saves) {
                       return std::make_unique<SaveRequestBatcher>(window, controllers, saves, frameHost);
                     });
  };
  add(DataTypeNames::TaskSaveRequestBatcher, SaveRequestBatcher::Window::Task);
  add(DataTypeNames::FrameSaveRequestBatcher, SaveRequestBatcher::Window::Frame);
}

DataSaveController::DataSaveController(Properties& properties, DataContainerControllers& controllers,
                                       const DataTypes& types, FrameHostSource frameHost)
    : properties(properties), controllers(controllers), types(types), frameHost(std::move(frameHost)) {}

DataSaveController::~DataSaveController() = default;

bool DataSaveController::Initialize(std::optional<std::string> internalKey, const std::string& batcherTypeName) {
  internalContainerKey = std::move(internalKey);
  const DataTypes::BatcherFactory* factory = types.FindBatcher(batcherTypeName);
  if (!factory) {
    Exceptions::Throw(std::runtime_error("Could not find type '" + batcherTypeName + "'."));
    return false;
  }
  saveRequestBatcher = (*factory)(controllers, *this);
  if (!saveRequestBatcher) {
    Exceptions::Throw(
        std::runtime_error("Could not create instance of save request batcher of type '" + batcherTypeName + "'."));
    return false;
  }
  saveRequestBatcher->Initialize();
  return true;
}

void DataSaveController::Deinitialize() {
  if (std::unique_ptr<SaveRequestBatcher> batcher = std::move(saveRequestBatcher)) {
    batcher->Deinitialize();
  }
}

void DataSaveController::ChangeConfiguration(const std::string& key, const DataContainerConfigurationChange& change) {
  if (saveRequestBatcher) {
    saveRequestBatcher->ChangeContainerConfiguration(key, change);
  }
}

bool DataSaveController::IsSavingContainer(const std::string& key) const {
  const auto found = containerSaveInfo.find(key);
  return found != containerSaveInfo.end() && found->second.IsLocked();
}

bool DataSaveController::IsSavingProperty(const PropertyData& property) const {
  const auto found = propertiesSaveInfo.find(&property);
  return found != propertiesSaveInfo.end() && found->second.IsLocked();
}

bool DataSaveController::IsSavingPropertyInContainer(const std::string& key) const {
  const auto found = propertiesInContainerSave.find(key);
  return found != propertiesInContainerSave.end() && found->second.IsLocked();
}

bool DataSaveController::GoesToBatcher(const std::string& containerKey, const PropertyData* property) const {
  if (!saveRequestBatcher) {
    return false;
  }
  const DataContainerController* controller = controllers.Find(containerKey);
  return (controller && controller->Configuration().enableSaveBatching) || IsSavingContainer(containerKey) ||
         IsSavingPropertyInContainer(containerKey) || (property && IsSavingProperty(*property));
}

void DataSaveController::SetContainerStatus(const std::string& key, bool isImmediate, bool raise) {
  Semaphore& status = containerSaveInfo[key];
  raise ? status.Raise() : status.Release();
  Log::InfoFormat("Set save status of '{}' to '{}'. Total '{}'.", key, TrueFalse(isImmediate), status.Value());
}

void DataSaveController::SetPropertyStatus(const PropertyDataPointer& property, bool isImmediate, bool raise) {
  Semaphore& status = propertiesSaveInfo[property.get()];
  raise ? status.Raise() : status.Release();
  Log::InfoFormat("Set save status of '{}' to '{}'. Total '{}'.", property->Key, TrueFalse(isImmediate),
                  status.Value());
  if (!status.IsLocked()) {
    propertiesSaveInfo.erase(property.get());
  }
  Semaphore& container = propertiesInContainerSave[property->CurrentDataContainerKey()];
  raise ? container.Raise() : container.Release();
}

void DataSaveController::SaveContainer(const std::string& key, bool isImmediate, KeyedDataCallback callback) {
  Log::InfoFormat("Save Data Container '{}'", key);
  DataContainerController* controller = controllers.Find(key);
  if (!controller) {
    Log::ErrorFormat("Unknown Data Container '{}'", key);
    Answer(callback, key, DataOperationResult::Failure(DataErrorCodes::ContainerNotFound));
    return;
  }
  if (!GoesToBatcher(key, nullptr)) {
    SaveContainerExplicit(*controller, isImmediate, std::move(callback));
  } else if (isImmediate) {
    saveRequestBatcher->SaveContainerImmediate(*controller, std::move(callback));
  } else {
    saveRequestBatcher->BatchContainerSave(*controller, std::move(callback));
  }
}

void DataSaveController::SaveProperty(const std::string& key, bool isImmediate, KeyedDataCallback callback) {
  Log::InfoFormat("Save Data Property '{}'", key);
  const PropertyDataPointer property = properties.GetPropertyData(key);
  if (!property) {
    Log::WarningFormat("Property '{}' not found.", key);
    Answer(callback, key, DataOperationResult::Failure(DataErrorCodes::PropertyNotFound));
    return;
  }
  const std::string& containerKey = property->CurrentDataContainerKey();
  if (containerKey.empty()) {
    const std::string message = fmt::format("Property '{}' is a temporary property and as such cannot be saved.", key);
    Log::Warning(message);
    Answer(callback, key, DataOperationResult::Failure(DataErrorCodes::CannotSaveData, message));
    return;
  }
  DataContainerController* controller = controllers.Find(containerKey);
  if (!controller) {
    Log::ErrorFormat("Cannot save property '{}' because data container '{}' does not exist.", key, containerKey);
    Answer(callback, key, DataOperationResult::Failure(DataErrorCodes::ContainerNotFound));
    return;
  }
  if (!GoesToBatcher(containerKey, property.get())) {
    SavePropertyExplicit(property, *controller, isImmediate, std::move(callback));
  } else if (isImmediate) {
    saveRequestBatcher->SavePropertyImmediate(property, std::move(callback));
  } else {
    saveRequestBatcher->BatchPropertySave(property, std::move(callback));
  }
}

void DataSaveController::ReportContainerResult(const std::string& key, const DataOperationResult& result) {
  RaiseOutcome(key, result, SavingContainerFinished, SavingContainerSucceeded, SavingContainerFailed);
}

void DataSaveController::SaveAllContainerProperties(DataContainerController& controller, bool isImmediate,
                                                    KeyedDataCallback callback) {
  const std::string key = controller.Key();
  WillSaveContainer.Raise(key);
  SetContainerStatus(key, isImmediate, true);
  controller.SaveAllProperties(isImmediate, [this, watch = std::weak_ptr<int>(alive), key, isImmediate,
                                             callback = std::move(callback)](const DataOperationResult& result) {
    if (watch.expired()) {
      return;
    }
    SetContainerStatus(key, isImmediate, false);
    ReportContainerResult(key, result);
    if (!result.IsSuccess()) {
      DataSaveError.Raise(SaveErrorText("DataService failed to save data container '", key, result));
    }
    Answer(callback, key, result);
  });
}

void DataSaveController::SaveContainerExplicit(DataContainerController& controller, bool isImmediate,
                                               KeyedDataCallback callback) {
  const std::string key = controller.Key();
  Log::InfoFormat("Save Data Container Explicit '{}'", key);
  const auto afterwards = [this, watch = std::weak_ptr<int>(alive), key, isImmediate] {
    if (!watch.expired() && saveRequestBatcher) {
      saveRequestBatcher->SaveBatchedRequestsForContainer(key, isImmediate);
    }
  };
  if (!properties.WasPropertyMovedToOrFromContainer(key)) {
    SaveAllContainerProperties(
        controller, isImmediate,
        [callback = std::move(callback), afterwards](const std::string& saved, const DataOperationResult& result) {
          Answer(callback, saved, result);
          afterwards();
        });
    return;
  }
  PerformMovedPropertiesSave(
      isImmediate, [this, key, callback = std::move(callback), afterwards](const DataOperationResult& result) {
        ReportContainerResult(key, result);
        Answer(callback, key, result);
        afterwards();
      });
}

void DataSaveController::SignalProperty(const std::string& key, const DataOperationResult& result) {
  RaiseOutcome(key, result, SavingPropertyFinished, SavingPropertySucceeded, SavingPropertyFailed);
}

void DataSaveController::SavePropertyExplicit(const PropertyDataPointer& property, DataContainerController& controller,
                                              bool isImmediate, KeyedDataCallback callback) {
  const std::string key = property->Key;
  Log::InfoFormat("Save Property Explicit '{}'", key);
  WillSaveProperty.Raise(key);
  if (properties.WasPropertyMovedToOrFromContainer(property->CurrentDataContainerKey())) {
    PerformMovedPropertiesSave(isImmediate,
                               [this, key, callback = std::move(callback)](const DataOperationResult& result) {
                                 SignalProperty(key, result);
                                 Answer(callback, key, result);
                               });
    return;
  }
  controller.SaveProperty(property, isImmediate,
                          [this, watch = std::weak_ptr<int>(alive), key, isImmediate, callback = std::move(callback)](
                              const PropertyDataPointer& saved, const DataOperationResult& result) {
                            if (watch.expired()) {
                              return;
                            }
                            SignalProperty(key, result);
                            Answer(callback, key, result);
                            if (!result.IsSuccess()) {
                              DataSaveError.Raise(SaveErrorText("DataService failed to save property '", key, result));
                            }
                            if (saveRequestBatcher) {
                              saveRequestBatcher->SaveBatchedRequestsForContainer(saved->CurrentDataContainerKey(),
                                                                                  isImmediate);
                            }
                          });
}

void DataSaveController::SavePropertiesExplicit(std::vector<PropertyDataPointer> list, bool isImmediate,
                                                DataCallback callback) {
  std::vector<PropertyDataPointer> moved;
  std::vector<PropertyDataPointer> remaining;
  for (const PropertyDataPointer& property : list) {
    (properties.WasPropertyMovedToOrFromContainer(property->CurrentDataContainerKey()) ? moved : remaining)
        .push_back(property);
  }
  if (moved.empty()) {
    SaveByGroups(std::move(list), isImmediate, std::move(callback));
    return;
  }
  for (const PropertyDataPointer& property : list) {
    WillSaveProperty.Raise(property->Key);
  }
  PerformMovedPropertiesSave(isImmediate, [this, list, moved, remaining, isImmediate,
                                           callback = std::move(callback)](const DataOperationResult& result) {
    if (!result.IsSuccess()) {
      for (const PropertyDataPointer& property : list) {
        SignalProperty(property->Key, result);
      }
      Answer(callback, result);
      return;
    }
    for (const PropertyDataPointer& property : moved) {
      SignalProperty(property->Key, result);
    }
    if (remaining.empty()) {
      Answer(callback, result);
      return;
    }
    SaveByGroups(remaining, isImmediate, callback);
  });
}

void DataSaveController::SaveByGroups(std::vector<PropertyDataPointer> list, bool isImmediate, DataCallback callback) {
  Tavrin::OrderedMap<std::string, std::vector<PropertyDataPointer>> groups;
  for (const PropertyDataPointer& property : list) {
    groups[property->CurrentDataContainerKey()].push_back(property);
    SetPropertyStatus(property, isImmediate, true);
  }
  struct Combined {
    std::size_t done = 0;
    bool success = true;
    std::string details;
  };
  auto combined = std::make_shared<Combined>();
  const std::size_t count = groups.size();
  for (const auto& [key, group] : groups) {
    DataContainerController* controller = controllers.Find(key);
    if (!controller) {
      // Such a group can never save: it counts as done, as a failure, and lets its properties go.
      Log::Error("Data container with key '" + key + "' does not exist.");
      for (const PropertyDataPointer& property : group) {
        SetPropertyStatus(property, isImmediate, false);
        SignalProperty(property->Key, DataOperationResult::Failure(DataErrorCodes::ContainerNotFound));
      }
      ++combined->done;
      if (combined->success) {
        combined->details = "Save properties failed with details:\n";
      }
      combined->success = false;
      combined->details += "Data container with key '" + key + "' does not exist.\n";
      if (combined->done == count) {
        Answer(callback, DataOperationResult(false, DataErrorCodes::CombinedOperationFailed, combined->details));
      }
      continue;
    }
    for (const PropertyDataPointer& property : group) {
      WillSaveProperty.Raise(property->Key);
    }
    Log::InfoFormat("Saving '{}' {} in container '{}'", group.size(), group.size() == 1 ? "property" : "properties",
                    key);
    controller->SaveProperties(
        group, isImmediate,
        [this, watch = std::weak_ptr<int>(alive), group, key, isImmediate, combined, count,
         callback](const DataOperationResult& result) {
          if (watch.expired()) {
            return;
          }
          for (const PropertyDataPointer& property : group) {
            SetPropertyStatus(property, isImmediate, false);
            SignalProperty(property->Key, result);
          }
          ++combined->done;
          if (!result.IsSuccess()) {
            if (combined->success) {
              combined->details = "Save properties failed with details:\n";
            }
            combined->success = false;
            combined->details += std::string(result.Details()) + "\n";
          }
          if (combined->done == count) {
            Answer(callback, combined->success ? DataOperationResult::Success()
                                               : DataOperationResult(false, DataErrorCodes::CombinedOperationFailed,
                                                                     combined->details));
          }
          if (saveRequestBatcher) {
            saveRequestBatcher->SaveBatchedRequestsForContainer(key, isImmediate);
          }
        });
  }
}

void DataSaveController::SaveAll(bool isImmediate, DataCallback callback) {
  std::vector<DataContainerController*> list;
  for (const auto& [key, controller] : controllers.Controllers()) {
    if (!internalContainerKey || key != *internalContainerKey) {
      list.push_back(controller.get());
    }
  }
  struct Combined {
    std::size_t reported = 0;
    std::size_t expected = 0;
    bool success = true;
    std::string details;
    bool answered = false;
  };
  auto combined = std::make_shared<Combined>();
  combined->expected = list.size();
  const KeyedDataCallback handler = [this, watch = std::weak_ptr<int>(alive), combined, isImmediate, callback](
                                        const std::string& key, const DataOperationResult& result) {
    if (!result.IsSuccess()) {
      if (combined->success) {
        combined->details = "Save containers failed with details:\n";
      }
      combined->success = false;
      combined->details += fmt::format("Saving container '{}' failed with error '{}'. Error details: {}.\n", key,
                                       result.Code(), result.Details());
    }
    ++combined->reported;
    if (combined->reported == combined->expected && !combined->answered) {
      combined->answered = true;
      Answer(callback, combined->success
                           ? DataOperationResult::Success()
                           : DataOperationResult(false, DataErrorCodes::CombinedOperationFailed, combined->details));
    }
    if (!watch.expired() && saveRequestBatcher) {
      saveRequestBatcher->SaveBatchedRequestsForContainer(key, isImmediate);
    }
  };
  for (std::size_t index = list.size(); index-- > 0;) {
    DataContainerController* controller = list[index];
    if (!GoesToBatcher(controller->Key(), nullptr)) {
      continue;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    if (isImmediate) {
      saveRequestBatcher->SaveContainerImmediate(*controller, handler);
    } else {
      saveRequestBatcher->BatchContainerSave(*controller, handler);
    }
  }
  std::vector<DataContainerController*> plain;
  std::size_t withMoves = 0;
  for (DataContainerController* controller : list) {
    if (properties.WasPropertyMovedToOrFromContainer(controller->Key())) {
      ++withMoves;
    } else {
      plain.push_back(controller);
    }
  }
  combined->expected -= withMoves;
  const auto saveRest = [this, plain, isImmediate, handler, combined, callback] {
    Log::Info("Save all properties");
    for (DataContainerController* controller : plain) {
      SaveAllContainerProperties(*controller, isImmediate, handler);
    }
    if (combined->expected == 0 && !combined->answered) {
      combined->answered = true;
      Answer(callback, DataOperationResult::Success());
    }
  };
  if (withMoves == 0) {
    saveRest();
    return;
  }
  PerformMovedPropertiesSave(isImmediate, [saveRest, callback](const DataOperationResult& result) {
    if (!result.IsSuccess()) {
      Answer(callback, result);
      return;
    }
    saveRest();
  });
}

void DataSaveController::PerformMovedPropertiesSave(bool isImmediate, DataCallback callback) {
  std::vector<std::string> concerned;
  for (const auto& [key, controller] : controllers.Controllers()) {
    if (properties.WasPropertyMovedToOrFromContainer(key)) {
      concerned.push_back(key);
    }
  }
  // A container is written after every container that its moved-out properties now belong to.
  auto order = std::make_shared<std::vector<std::string>>();
  std::set<std::string> reached;
  std::function<void(const std::string&)> visit = [&](const std::string& key) {
    if (!reached.insert(key).second) {
      return;
    }
    for (const PropertyDataPointer& moved : properties.MovedProperties) {
      if (moved->LoadingDataContainerKey == key && moved->CurrentDataContainerKey() != key) {
        visit(moved->CurrentDataContainerKey());
      }
    }
    order->push_back(key);
  };
  for (const std::string& key : concerned) {
    visit(key);
  }
  for (const std::string& key : *order) {
    SetContainerStatus(key, isImmediate, true);
  }
  SaveMovedInOrder(order, 0, isImmediate,
                   [this, watch = std::weak_ptr<int>(alive), order, isImmediate,
                    callback = std::move(callback)](const DataOperationResult& result) {
                     if (!watch.expired()) {
                       if (result.IsSuccess()) {
                         properties.MovedProperties.clear();
                       }
                       for (const std::string& key : *order) {
                         SetContainerStatus(key, isImmediate, false);
                       }
                     }
                     Answer(callback, result);
                   });
}

void DataSaveController::SaveMovedInOrder(std::shared_ptr<std::vector<std::string>> order, std::size_t next,
                                          bool isImmediate, DataCallback callback) {
  if (next == order->size()) {
    Answer(callback, DataOperationResult::Success());
    return;
  }
  DataContainerController* controller = controllers.Find((*order)[next]);
  if (!controller) {
    // A property moved to a container without a controller stays where it was loaded: nothing leaves its store.
    Answer(callback, DataOperationResult::Failure(DataErrorCodes::ContainerNotFound,
                                                  "Data container '" + (*order)[next] + "' does not exist."));
    return;
  }
  controller->CanSave([this, controller, order, next, isImmediate, callback](const DataOperationResult& canSave) {
    if (!canSave.IsSuccess()) {
      Answer(callback, canSave);
      return;
    }
    SaveAllContainerProperties(
        *controller, isImmediate,
        [this, order, next, isImmediate, callback](const std::string&, const DataOperationResult& result) {
          if (!result.IsSuccess()) {
            Answer(callback, result);
            return;
          }
          SaveMovedInOrder(order, next + 1, isImmediate, callback);
        });
  });
}

AutomaticSaveController::AutomaticSaveController(Properties* properties, DataContainerControllers& controllers,
                                                 DataSaveController& saves, FrameHostSource frameHost)
    : properties(properties), controllers(controllers), saves(saves), frameHost(std::move(frameHost)) {}

void AutomaticSaveController::AttachSaveEvents() {
  Log::Info("Attaching automatic save events..");
  minimalDataContainerControllers.clear();
  aggressiveDataContainerControllers.clear();
  for (const auto& [key, controller] : controllers.Controllers()) {
    switch (controller->Configuration().savingMode) {
      case SavingMode::Aggresive:
        aggressiveDataContainerControllers[key] = controller.get();
        [[fallthrough]];
      case SavingMode::Minimal:
        minimalDataContainerControllers.push_back(controller.get());
        break;
      case SavingMode::ManualOnly:
        break;
    }
  }
  if (minimalDataContainerControllers.empty() && aggressiveDataContainerControllers.empty()) {
    return;
  }
  Log::InfoFormat("Attaching automatic save events for '{}' minimal containers.",
                  minimalDataContainerControllers.size());
  if (const std::shared_ptr<IFrameHostService> host = frameHost ? frameHost() : nullptr) {
    frameEvents.push_back(host->ApplicationPause.Subscribe([this](bool paused) {
      if (paused) {
        SaveMinimalContainers();
      }
    }));
    frameEvents.push_back(host->ApplicationQuit.Subscribe([this] { SaveMinimalContainers(); }));
  }
  if (!properties || aggressiveDataContainerControllers.empty()) {
    return;
  }
  Log::InfoFormat("Attaching automatic save events for '{}' aggressive containers.",
                  aggressiveDataContainerControllers.size());
  registryEvents.push_back(properties->PropertyCreated.Subscribe([this](const PropertyDataPointer& property) {
    if (!IsAggressive(*property)) {
      return;
    }
    Log::InfoFormat("Saving property '{}' in container '{}' because it was just created.", property->Key,
                    property->CurrentDataContainerKey());
    saves.SaveProperty(property->Key, true, nullptr);
    WatchProperty(property);
  }));
  registryEvents.push_back(properties->PropertyRemoved.Subscribe([this](const PropertyDataPointer& property) {
    if (IsAggressive(*property)) {
      propertyEvents.erase(property.get());
    }
  }));
  for (const auto& [key, controller] : aggressiveDataContainerControllers) {
    for (const auto& [propertyKey, property] : controller->GetContainerProperties()) {
      WatchProperty(property);
    }
  }
}

void AutomaticSaveController::DetachSaveEvents() {
  frameEvents.clear();
  registryEvents.clear();
  propertyEvents.clear();
}

void AutomaticSaveController::UpdateConfigSettings() {
  bool changed = false;
  for (const auto& [key, controller] : controllers.Controllers()) {
    const bool inList =
        std::ranges::find(minimalDataContainerControllers, controller.get()) != minimalDataContainerControllers.end();
    const bool inMap = aggressiveDataContainerControllers.contains(key);
    switch (controller->Configuration().savingMode) {
      case SavingMode::ManualOnly:
        changed = changed || inList || inMap;
        break;
      case SavingMode::Minimal:
        changed = changed || !inList;
        break;
      case SavingMode::Aggresive:
        changed = changed || !inMap;
        break;
    }
  }
  if (changed) {
    DetachSaveEvents();
    AttachSaveEvents();
  }
}

void AutomaticSaveController::DetachPropertiesEvents(const std::vector<PropertyDataPointer>& detached) {
  for (const PropertyDataPointer& property : detached) {
    if (IsAggressive(*property)) {
      propertyEvents.erase(property.get());
    }
  }
}

void AutomaticSaveController::SaveMinimalContainers() {
  for (DataContainerController* controller : minimalDataContainerControllers) {
    saves.SaveContainer(controller->Key(), true, nullptr);
  }
}

void AutomaticSaveController::WatchProperty(const PropertyDataPointer& property) {
  propertyEvents[property.get()] = property->PropertyUpdated.Subscribe([this, weak = std::weak_ptr(property)] {
    if (const PropertyDataPointer changed = weak.lock()) {
      Log::InfoFormat("Saving property '{}' in container '{}' because its value changed.", changed->Key,
                      changed->CurrentDataContainerKey());
      saves.SaveProperty(changed->Key, true, nullptr);
    }
  });
}

bool AutomaticSaveController::IsAggressive(const PropertyData& property) const {
  return aggressiveDataContainerControllers.contains(property.CurrentDataContainerKey());
}

}  // namespace Ombrel
