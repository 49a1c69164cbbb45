// The client sees an episode through its plugins, one per node type: each keeps the entities of its active nodes and
// sends its step ends through the episode API, which hands the entities of newly spawned nodes to their plugins before
// the sending plugin sees the answer. `AClientGraphPlugin` is the base of every plugin.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/task.h"
#include "base/json/json.h"
#include "framework/services/log_manager.h"
#include "model/episode/graph.h"

namespace Tavrin::Lumex {

class IClientPluginRequestSender {
 public:
  virtual ~IClientPluginRequestSender() = default;
  virtual Task<PluginResponseData> StepEndRequest(PluginData data) = 0;
};

class IClientGraphPlugin {
 public:
  virtual ~IClientGraphPlugin() = default;

  virtual std::string_view GetPluginType() const = 0;
  bool AreDataRecognized(std::string_view type) const { return type == GetPluginType(); }
  // Stores and announces each entity in turn; an unreadable one ("null") is logged and skipped.
  virtual Task<> LoadData(std::vector<PluginData> value, const EpisodeDefinition* graphDefinition) = 0;
  // Drops every entity.
  virtual void Clear() = 0;
};

template <typename Entity>
class AClientGraphPlugin : public IClientGraphPlugin {
 public:
  Task<> LoadData(std::vector<PluginData> value, const EpisodeDefinition* definition) final {
    graphDefinition = definition;
    for (const PluginData& record : value) {
      const JsonValue json = ParseJson(record.Data);
      if (json.is_null()) {
        logger.Error("Error during parsing entity in {Plugin} with data: {Data}", GetPluginType(), record.Data);
        continue;
      }
      auto entity = FromJsonValue<Entity>(json);
      const Id id = entity.Id;
      if (!data.try_emplace(id, std::move(entity)).second) {
        logger.Error("{Plugin} holds the entity with id {Id} already", GetPluginType(), id);
        continue;
      }
      co_await OnEntityReceived(data.at(id));
    }
  }

  void Clear() final {
    data.clear();
    OnClear();
  }

  // The entities of the plugin's active nodes, by id.
  const std::map<Id, Entity>& Entities() const { return data; }
  // The definition of the episode the entities belong to, when the client has it.
  const EpisodeDefinition* GraphDefinition() const { return graphDefinition; }

 protected:
  AClientGraphPlugin(IClientPluginRequestSender& sender, Logger logger) : logger(std::move(logger)), sender(sender) {}

  // Reacts to a new entity, after it was stored.
  virtual Task<> OnEntityReceived(Entity entity) = 0;
  // Drops the plugin's own state when every entity is dropped.
  virtual void OnClear() = 0;

  template <typename Request>
  Task<PluginResponseData> StepEndRequest(std::uint8_t action, const Request& request) {
    return sender.StepEndRequest({.Type = std::string(GetPluginType()), .Data = ToJson(request), .Action = action});
  }

  struct EndedStep {
    PluginResponseData Answer;
    // The entity dropped once the server accepted its end; none when it was refused.
    std::optional<Entity> Ended;
  };

  // Ends the step of a held entity and drops the entity once the server accepts. A refusal is logged and keeps the
  // entity; an entity that a load replaced while the answer was on its way is reported as `missing`.
  template <typename Request>
  Task<EndedStep> EndStep(Id entityId, std::uint8_t action, Request request, std::string missing) {
    EndedStep result{.Answer = co_await StepEndRequest(action, request)};
    if (result.Answer.HasError()) {
      logger.Error(result.Answer.Error);
      co_return result;
    }
    const auto found = data.find(entityId);
    if (found == data.end()) {
      logger.Error(missing);
      result.Answer = PluginResponseData(std::move(missing));
      co_return result;
    }
    result.Ended = std::move(found->second);
    data.erase(found);
    co_return result;
  }

  // A plugin removes the entity its own step end completed.
  std::map<Id, Entity> data;
  Logger logger;

 private:
  IClientPluginRequestSender& sender;
  const EpisodeDefinition* graphDefinition = nullptr;
};

}  // namespace Tavrin::Lumex
