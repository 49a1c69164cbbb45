// What the hub does with answers beyond returning them. Message processors see each answered request once its answer
// is decoded; the context-data processor hands each record that an answer carries back to the client actions
// registered for the record's exact class. Server-message handlers take the frames a server sends on its own.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "base/async/task.h"
#include "base/date_time.h"
#include "framework/host/frames.h"
#include "framework/protocol/records.h"
#include "framework/services/log_manager.h"

namespace Tavrin {

class IMessageProcessor {
 public:
  virtual ~IMessageProcessor() = default;

  // `answer` is null when the decoded model is not a Result.
  virtual void Process(const BinaryRequest& request, const BinaryResponse& response, const Result* answer) = 0;
};

class ContextDataMessageProcessor final : public IMessageProcessor {
 public:
  // Runs for every record of exactly class T, after the actions registered before it.
  template <typename T>
    requires std::is_base_of_v<ContextData, T>
  void RegisterContextDataAction(std::function<void(const T&)> action) {
    Add(typeid(T), [action = std::move(action)](const ContextData& record) { action(static_cast<const T&>(record)); });
  }

  void Process(const BinaryRequest& request, const BinaryResponse& response, const Result* answer) override;

 private:
  using Action = std::function<void(const ContextData&)>;
  using Actions = std::vector<Action>;

  void Add(std::type_index type, Action action);

  Logger logger = LogManager::GetLogger("ContextDataMessageProcessor");
  std::mutex mutex;
  // Each list is replaced, never changed, so that a dispatch keeps the one it found.
  std::map<std::type_index, std::shared_ptr<const Actions>> actions;
};

// Calls and round-trip times per service and action.
struct CallStats {
  int Service = 0;
  int Action = 0;
  int Count = 0;
  TimeSpan Duration;

  bool operator==(const CallStats&) const = default;
  std::string ToString() const;
};

class StatsMessageProcessor final : public IMessageProcessor {
 public:
  void Process(const BinaryRequest& request, const BinaryResponse& response, const Result* answer) override;

  std::vector<CallStats> GetReportAndReset();
  void Dump();

 private:
  Logger logger = LogManager::GetLogger("StatsMessageProcessor");
  std::mutex mutex;
  std::map<std::string, CallStats> callStats;
};

class IServerMessageHandler {
 public:
  virtual ~IServerMessageHandler() = default;

  virtual Task<> HandleMessage(BinaryResponse frame) = 0;
};

class ISubMessageHandler {
 public:
  virtual ~ISubMessageHandler() = default;

  virtual int ServiceId() const = 0;
  virtual Task<> HandleMessage(std::string message) = 0;
};

// Routes a server's push by its service id.
class MasterMessageHandler final : public IServerMessageHandler {
 public:
  // False, keeping the first, when the id is taken.
  bool TryRegisterSubHandler(std::shared_ptr<ISubMessageHandler> handler);

  Task<> HandleMessage(BinaryResponse frame) override;

 private:
  Logger logger = LogManager::GetLogger("MasterMessageHandler");
  std::map<int, std::shared_ptr<ISubMessageHandler>> subMessageHandlers;
};

// Only logs a server's push.
class SimpleMessageHandler final : public IServerMessageHandler {
 public:
  Task<> HandleMessage(BinaryResponse frame) override;

 private:
  Logger logger = LogManager::GetLogger("SimpleMessageHandler");
};

// The push of a frame; a frame without payload is "{}". Throws JsonError for text that does not parse.
BroadcastMessage ReadBroadcast(const BinaryResponse& frame);

}  // namespace Tavrin
