// A server graph plugin serves one node type of the episode: it makes the entity of a spawned node from the node's
// authored text and keeps it in its own table, runs the step-end actions on it and says whether a step end is valid,
// hands its entities out as JSON, and removes them when a graph goes. The graph service owns the graph itself.
//
// `AServerGraphPlugin` is the base of every plugin: a table of actions by id, the node text read as the plugin's node
// record, and entities written as plugin data. Each action says which entity a payload names before it runs, so that
// the graph service can check the graph, the node and the definition first and change nothing when one is missing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/json.h"
#include "framework/services/log_manager.h"
#include "model/episode/graph.h"
#include "server/session/session.h"

namespace Tavrin::Lumex {

// The entity of an active node, found by its id and the graph it belongs to.
struct GraphEntityKey {
  Tavrin::Id Id = 0;
  Tavrin::Id GraphId = 0;
};

// The outcome of a step-end action: an error refuses the step end; otherwise the entity whose node ends, and what the
// plugin wants to choose the following nodes by (an onboarding step's end key).
struct GraphStepResult {
  std::string Error;
  std::optional<GraphEntityKey> GraphPluginEntity;
  std::string CustomParams;

  bool HasError() const { return !Error.empty(); }
};

struct CreateGraphNodeResult {
  std::string Error;
  Tavrin::Id EntityId = 0;
  std::string Type;

  bool HasError() const { return !Error.empty(); }
};

class IServerGraphPlugin {
 public:
  virtual ~IServerGraphPlugin() = default;

  virtual std::string_view GetPluginType() const = 0;
  // Makes and stores the entity of a spawned node from its authored text.
  virtual CreateGraphNodeResult Create(const Session& session, const std::string& nodeDefinitionData, Id graphId,
                                       Id stepId) = 0;
  // The error of an action the plugin lacks, or nothing.
  virtual std::optional<std::string> CheckAction(std::uint8_t action) const = 0;
  // The entity that a step end names, changing nothing; nothing when the payload names none of the plugin's.
  virtual std::optional<GraphEntityKey> FindTarget(const PluginData& pluginData) const = 0;
  virtual GraphStepResult ProcessRequest(Context& context, const PluginData& pluginData) = 0;
  // The nodes that follow the ended node, in order.
  virtual std::vector<GraphStepConnectionDefinition> GetConnections(const GraphStepResult& completed,
                                                                    const std::string& nodeDefinitionData) const = 0;
  // Appends the entity, as JSON ("null" when there is none).
  virtual void GetStepData(Id entityId, std::vector<PluginData>& pluginDatas) const = 0;
  virtual void GetActualStepData(const std::vector<GraphNode>& graphNodes, std::vector<PluginData>& pluginDatas) const {
    for (const GraphNode& node : graphNodes) {
      GetStepData(node.EntityId, pluginDatas);
    }
  }
  // Removes the nodes' entities and saves the plugin's table once.
  virtual void ClearData(const std::vector<GraphNode>& graphNodes) = 0;
};

// `Node` derives from GraphNodeDefinition; `Entity` has an `Id` and a `GraphId`, and is stored in `Repository`, an
// ADataRepository<Entity>.
template <typename Node, typename Entity, typename Repository>
class AServerGraphPlugin : public IServerGraphPlugin {
 public:
  using Action = std::function<GraphStepResult(Context&, const std::string& data)>;
  // The id of the entity that an action's payload names; 0 when it names none.
  using Target = std::function<Id(const std::string& data)>;

  CreateGraphNodeResult Create(const Session& session, const std::string& nodeDefinitionData, Id graphId,
                               Id stepId) final {
    return OnCreate(session, FromJson<Node>(nodeDefinitionData), graphId, stepId);
  }

  std::optional<std::string> CheckAction(std::uint8_t action) const final {
    if (actions.contains(action)) {
      return std::nullopt;
    }
    std::string message = GraphTexts::NoAction(GetPluginType(), action);
    logger.Error(message);
    return message;
  }

  std::optional<GraphEntityKey> FindTarget(const PluginData& pluginData) const final {
    const auto found = actions.find(pluginData.Action);
    if (found == actions.end()) {
      return std::nullopt;
    }
    Id entityId = 0;
    try {
      entityId = found->second.target(pluginData.Data);
    } catch (const JsonError& error) {
      logger.Warning("Unreadable step end for {Plugin}: {Error}", GetPluginType(), error.what());
      return std::nullopt;
    }
    const auto entity = entityId == 0 ? nullptr : repository.Get(entityId);
    if (entity == nullptr) {
      return std::nullopt;
    }
    return GraphEntityKey{entity->Id, entity->GraphId};
  }

  GraphStepResult ProcessRequest(Context& context, const PluginData& pluginData) final {
    if (auto error = CheckAction(pluginData.Action)) {
      return {.Error = std::move(*error)};
    }
    return actions.at(pluginData.Action).perform(context, pluginData.Data);
  }

  std::vector<GraphStepConnectionDefinition> GetConnections(const GraphStepResult& /*completed*/,
                                                            const std::string& nodeDefinitionData) const override {
    return FromJson<Node>(nodeDefinitionData).StepConnections;
  }

  void GetStepData(Id entityId, std::vector<PluginData>& pluginDatas) const final {
    const auto entity = repository.Get(entityId);
    pluginDatas.push_back({.Type = std::string(GetPluginType()), .Data = entity ? ToJson(*entity) : "null"});
  }

  void ClearData(const std::vector<GraphNode>& graphNodes) final {
    for (const GraphNode& node : graphNodes) {
      repository.Remove(node.EntityId);
    }
    repository.Save();
  }

 protected:
  AServerGraphPlugin(Repository& repository, Logger logger) : repository(repository), logger(std::move(logger)) {}

  virtual CreateGraphNodeResult OnCreate(const Session& session, const Node& node, Id graphId, Id stepId) = 0;

  // The first registration of an id stays.
  void RegisterAction(std::uint8_t actionId, Target target, Action action) {
    if (actions.contains(actionId)) {
      logger.Error("There is already registered action with id: {ActionId} in {Plugin}.", actionId, GetPluginType());
      return;
    }
    actions.emplace(actionId, Registered{std::move(target), std::move(action)});
  }

  Repository& repository;
  Logger logger;

 private:
  struct Registered {
    Target target;
    Action perform;
  };

  std::map<std::uint8_t, Registered> actions;
};

}  // namespace Tavrin::Lumex
