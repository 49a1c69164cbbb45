// Step graphs: an authored, directed graph of typed nodes that a player walks through, and the player's running copy of
// it. The episode of each map is the one step graph of the game. A node belongs to a plugin type ("Quest",
// "Onboarding", "Reward"); while a node is active, the plugin of its type keeps an entity for it (a quest, an
// onboarding step, a pending reward), and when the player finishes that entity the node gives way to the nodes it
// connects to.
//
// Node definitions stay JSON texts inside the graph definition, keyed by plugin type and step id; a node becomes its
// plugin's record only when that plugin reads it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/id.h"
#include "base/types/ordered_map.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/common/text_with.h"

namespace Tavrin::Lumex {

// The marker of a graph's end. No plugin serves it, so a connection to it spawns nothing.
inline constexpr std::string_view EndPluginType = "End";

// One following node: the entry of the same graph definition's `Data` under `PluginType` and `StepId`.
struct GraphStepConnectionDefinition {
  Tavrin::Id StepId = 0;
  std::string PluginType;

  friend bool operator==(const GraphStepConnectionDefinition&, const GraphStepConnectionDefinition&) = default;
};
BOOST_DESCRIBE_STRUCT(GraphStepConnectionDefinition, (), (StepId, PluginType))

// What every node definition holds; each plugin's node record derives from it.
struct GraphNodeDefinition {
  Tavrin::Id Id = 0;
  // Where the node stands in the authoring view; the running game does not read it.
  Vector2Serializable Position;
  // In authored order.
  std::vector<GraphStepConnectionDefinition> StepConnections;
};
BOOST_DESCRIBE_STRUCT(GraphNodeDefinition, (), (Id, Position, StepConnections))

// The entry of a graph: its connections name the nodes a new graph starts with.
struct StartNodeDefinition : GraphNodeDefinition {};
BOOST_DESCRIBE_STRUCT(StartNodeDefinition, (GraphNodeDefinition), ())

using GraphNodeTexts = OrderedMap<Tavrin::Id, std::string>;

struct GraphDefinition {
  Tavrin::Id Id = 0;
  // The highest step id handed out in this graph so far.
  std::int16_t HighestUsedId = 0;
  Lumex::StartNodeDefinition StartNodeDefinition;
  // Plugin type, then step id, then the JSON text of that node's definition.
  OrderedMap<std::string, GraphNodeTexts> Data;
  std::string Name;
};
BOOST_DESCRIBE_STRUCT(GraphDefinition, (), (Id, HighestUsedId, StartNodeDefinition, Data, Name))

// The episode of a map: a graph definition with nothing of its own, authored in "EpisodeDefinitions".
struct EpisodeDefinition : GraphDefinition {};
BOOST_DESCRIBE_STRUCT(EpisodeDefinition, (GraphDefinition), ())

// Hands out the graph's next step id, for authoring tools.
std::int16_t CreateStepId(GraphDefinition& definition);
void ResetStepIds(GraphDefinition& definition);

// The node text of that type and step, or null.
const std::string* FindNodeText(const GraphDefinition& definition, std::string_view pluginType, Id stepId);

// An active node: its step, and the entity that its plugin keeps for it.
struct GraphNode {
  Tavrin::Id StepId = 0;
  Tavrin::Id EntityId = 0;

  friend bool operator==(const GraphNode&, const GraphNode&) = default;
};
BOOST_DESCRIBE_STRUCT(GraphNode, (), (StepId, EntityId))

// A player's running graph. A node is active exactly while it stands in `Data`, under the type of the plugin that keeps
// its entity; a type's list stays, possibly empty, after its last node left.
struct Graph {
  Tavrin::Id Id = 0;
  Tavrin::Id DefinitionId = 0;
  OrderedMap<std::string, std::vector<GraphNode>> Data;
  // Kept as stored; nothing sets it.
  bool Completed = false;

  friend bool operator==(const Graph&, const Graph&) = default;
};
BOOST_DESCRIBE_STRUCT(Graph, (), (Id, DefinitionId, Data, Completed))

// The player's episode of one map, a row of "EpisodesTable".
struct Episode : Graph {
  friend bool operator==(const Episode&, const Episode&) = default;
};
BOOST_DESCRIBE_STRUCT(Episode, (Graph), ())

// What passes between a plugin and the graph service: on the way in, a step end's payload and the plugin action to
// run; on the way out, an entity as JSON, with action 0.
struct PluginData {
  std::string Type;
  std::string Data;
  std::uint8_t Action = 0;

  friend bool operator==(const PluginData&, const PluginData&) = default;
};
BOOST_DESCRIBE_STRUCT(PluginData, (), (Type, Data, Action))

struct PluginRequestData {
  Lumex::PluginData PluginData;
};
BOOST_DESCRIBE_STRUCT(PluginRequestData, (), (PluginData))

// The answer of a step end: the entities of the nodes it spawned, in connection order; null with an error.
struct [[nodiscard]] PluginResponseData : Result {
  std::optional<std::vector<PluginData>> PluginDatas = std::vector<PluginData>();

  PluginResponseData() = default;
  explicit PluginResponseData(std::string error) : Result(std::move(error)), PluginDatas(std::nullopt) {}
};
BOOST_DESCRIBE_STRUCT(PluginResponseData, (Result), (PluginDatas))

struct LoadGraphRequestData {
  Tavrin::Id GraphId = 0;
};
BOOST_DESCRIBE_STRUCT(LoadGraphRequestData, (), (GraphId))

// The whole graph, and the current entity of each active node by plugin type; both null with an error.
struct [[nodiscard]] LoadGraphResponseData : Result {
  std::shared_ptr<Episode> GraphObject;
  std::optional<OrderedMap<std::string, std::vector<Lumex::PluginData>>> PluginData;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadGraphResponseData, (Result), (GraphObject, PluginData))

namespace GraphTexts {
inline constexpr TextWith<std::string_view> PluginMissing{"{} doesn't exist"};
inline constexpr TextWith<std::string_view> MissingPluginWhileCreating{"Missing Plugin type while creating Graph: {}"};
inline constexpr TextWith<std::string_view, Id> MissingDataStructure{
    "Missing Data structure for plugin type: {} with id: {}"};
inline constexpr TextWith<std::string_view, Id> MissingStepData{"Missing step data for plugin type: {} with id: {}"};
inline constexpr TextWith<std::string_view, std::uint8_t> NoAction{"There is no action in {} under action id: {}"};
inline constexpr TextWith<Id> GraphNotFound{"Graph with id: {} doesn't exist"};
inline constexpr TextWith<std::string_view> EntityNotFound{"The step end names no {} of the player"};
inline constexpr TextWith<std::string_view, Id> NodeNotActive{"No active {} node holds the entity with id: {}"};
inline constexpr TextWith<Id> DefinitionNotFound{"Graph definition with id: {} doesn't exist"};
}  // namespace GraphTexts

struct EpisodeActions : ServiceActions<12> {
  static constexpr Action<PluginRequestData, PluginResponseData> StepEndRequest{1};
  static constexpr Action<LoadGraphRequestData, LoadGraphResponseData> LoadGraph{2};
};

}  // namespace Tavrin::Lumex
