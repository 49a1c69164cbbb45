// How the data service saves. `DataSaveController` carries out every save: all containers, one, one property or a
// set of them. It saves at once, or hands the request to the `SaveRequestBatcher`, which merges the requests of one
// container that arrive within a short window, or while that container is being written, into one save. Containers
// that properties moved between are written together, each after the containers its properties moved to.
// `AutomaticSaveController` saves without being asked, as each container's saving mode says: on pause and quit, and
// for "Aggresive" containers also whenever a property appears or changes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/event.h"
#include "base/types/ordered_map.h"
#include "sdk/core/exceptions.h"
#include "sdk/core/frame_host.h"
#include "sdk/data/data_controllers.h"

namespace Ombrel {

using FrameHostSource = std::function<std::shared_ptr<IFrameHostService>()>;

class DataSaveController;

class SaveRequestBatcher {
 public:
  // The task kind waits whole milliseconds; the frame kind the exact duration. Both wait in real time on the frame
  // loop.
  enum class Window { Task, Frame };

  SaveRequestBatcher(Window window, DataContainerControllers& controllers, DataSaveController& saves,
                     FrameHostSource frameHost);
  ~SaveRequestBatcher();

  void Initialize();
  // Saves everything still pending, immediately.
  void Deinitialize();
  void ChangeContainerConfiguration(const std::string& key, const DataContainerConfigurationChange& change);
  void BatchContainerSave(DataContainerController& controller, KeyedDataCallback callback);
  void BatchPropertySave(const PropertyDataPointer& property, KeyedDataCallback callback);
  void SaveContainerImmediate(DataContainerController& controller, KeyedDataCallback callback);
  void SavePropertyImmediate(const PropertyDataPointer& property, KeyedDataCallback callback);
  void SaveBatchedRequestsForContainer(const std::string& key, bool isImmediate);

 private:
  struct BatchInfo {
    bool resolveAutomatically = false;
    float batchDuration = 0.0333F;
    bool isBatchInProgress = false;
    DelayedCallId window = 0;
  };
  struct PendingProperty {
    PropertyDataPointer property;
    std::vector<KeyedDataCallback> callbacks;
  };

  void OpenWindowIfNeeded(const std::string& key);
  void CancelBatch(BatchInfo& info);
  void CancelBatchAndSave(const std::string& key);
  void QueueContainer(const std::string& key, KeyedDataCallback callback);
  void QueueProperty(const PropertyDataPointer& property, KeyedDataCallback callback);
  std::vector<PendingProperty> TakePendingProperties(const std::string& key);
  void SavePendingProperties(std::vector<PendingProperty> pending, bool isImmediate);

  Window window;
  DataContainerControllers& controllers;
  DataSaveController& saves;
  FrameHostSource frameHost;
  std::map<std::string, BatchInfo> containerBatchInfos;
  Tavrin::OrderedMap<std::string, std::vector<KeyedDataCallback>> batchedSaveContainerCalls;
  Tavrin::OrderedMap<PropertyData*, PendingProperty> batchedSavePropertyCalls;
  // Windows that end after the batcher is gone find this expired.
  std::shared_ptr<int> alive = std::make_shared<int>();
};

class DataSaveController {
 public:
  DataSaveController(Properties& properties, DataContainerControllers& controllers, const DataTypes& types,
                     FrameHostSource frameHost);
  ~DataSaveController();

  Tavrin::Event<const std::string&> WillSaveContainer;
  Tavrin::Event<const std::string&> SavingContainerSucceeded;
  Tavrin::Event<const std::string&> SavingContainerFailed;
  Tavrin::Event<const std::string&, const DataOperationResult&> SavingContainerFinished;
  Tavrin::Event<const std::string&> WillSaveProperty;
  Tavrin::Event<const std::string&> SavingPropertySucceeded;
  Tavrin::Event<const std::string&> SavingPropertyFailed;
  Tavrin::Event<const std::string&, const DataOperationResult&> SavingPropertyFinished;
  Tavrin::Event<const std::string&> DataSaveError;

  // False, with the error reported through the exception policy, for a batcher name that is not known.
  bool Initialize(std::optional<std::string> internalContainerKey, const std::string& batcherTypeName);
  void Deinitialize();
  bool HasBatcher() const { return saveRequestBatcher != nullptr; }
  void ChangeConfiguration(const std::string& key, const DataContainerConfigurationChange& change);

  void SaveAll(bool isImmediate, DataCallback callback);
  void SaveContainer(const std::string& key, bool isImmediate, KeyedDataCallback callback);
  void SaveProperty(const std::string& key, bool isImmediate, KeyedDataCallback callback);
  void SaveContainerExplicit(DataContainerController& controller, bool isImmediate, KeyedDataCallback callback);
  void SavePropertyExplicit(const PropertyDataPointer& property, DataContainerController& controller, bool isImmediate,
                            KeyedDataCallback callback);
  void SavePropertiesExplicit(std::vector<PropertyDataPointer> list, bool isImmediate, DataCallback callback);

  bool IsSavingContainer(const std::string& key) const;
  bool IsSavingProperty(const PropertyData& property) const;
  bool IsSavingPropertyInContainer(const std::string& key) const;

 private:
  bool GoesToBatcher(const std::string& containerKey, const PropertyData* property) const;
  void SaveAllContainerProperties(DataContainerController& controller, bool isImmediate, KeyedDataCallback callback);
  void PerformMovedPropertiesSave(bool isImmediate, DataCallback callback);
  void SaveMovedInOrder(std::shared_ptr<std::vector<std::string>> order, std::size_t next, bool isImmediate,
                        DataCallback callback);
  void SaveByGroups(std::vector<PropertyDataPointer> list, bool isImmediate, DataCallback callback);
  void SignalProperty(const std::string& key, const DataOperationResult& result);
  void ReportContainerResult(const std::string& key, const DataOperationResult& result);
  void SetContainerStatus(const std::string& key, bool isImmediate, bool raise);
  void SetPropertyStatus(const PropertyDataPointer& property, bool isImmediate, bool raise);

  Properties& properties;
  DataContainerControllers& controllers;
  const DataTypes& types;
  FrameHostSource frameHost;
  std::unique_ptr<SaveRequestBatcher> saveRequestBatcher;
  std::map<std::string, Semaphore> containerSaveInfo;
  std::map<std::string, Semaphore> propertiesInContainerSave;
  std::map<const PropertyData*, Semaphore> propertiesSaveInfo;
  std::optional<std::string> internalContainerKey;
  std::shared_ptr<int> alive = std::make_shared<int>();
};

// Makes the two batcher kinds known by name.
void AddBatcherTypes(DataTypes& types, FrameHostSource frameHost);

class AutomaticSaveController {
 public:
  AutomaticSaveController(Properties* properties, DataContainerControllers& controllers, DataSaveController& saves,
                          FrameHostSource frameHost);

  void Initialize() { AttachSaveEvents(); }
  void Deinitialize() { DetachSaveEvents(); }
  void AttachSaveEvents();
  void DetachSaveEvents();
  // Re-attaches when a container's saving mode changed.
  void UpdateConfigSettings();
  void DetachPropertiesEvents(const std::vector<PropertyDataPointer>& detached);

 private:
  void SaveMinimalContainers();
  void WatchProperty(const PropertyDataPointer& property);
  bool IsAggressive(const PropertyData& property) const;

  Properties* properties;
  DataContainerControllers& controllers;
  DataSaveController& saves;
  FrameHostSource frameHost;
  std::vector<DataContainerController*> minimalDataContainerControllers;
  std::map<std::string, DataContainerController*> aggressiveDataContainerControllers;
  std::vector<Tavrin::Subscription> frameEvents;
  std::vector<Tavrin::Subscription> registryEvents;
  std::map<const PropertyData*, Tavrin::Subscription> propertyEvents;
};

}  // namespace Ombrel
