#include "model/episode/graph.h"

#include <fmt/format.h>

namespace Tavrin::Lumex {

std::int16_t CreateStepId(GraphDefinition& definition) {
  ++definition.HighestUsedId;
  return definition.HighestUsedId;
}

void ResetStepIds(GraphDefinition& definition) {
  definition.HighestUsedId = 0;
}

const std::string* FindNodeText(const GraphDefinition& definition, std::string_view pluginType, Id stepId) {
  const auto nodes = definition.Data.find(std::string(pluginType));
  if (nodes == definition.Data.end()) {
    return nullptr;
  }
  const auto node = nodes->second.find(stepId);
  return node == nodes->second.end() ? nullptr : &node->second;
}

namespace GraphTexts {

std::string PluginMissing(std::string_view type) {
  return fmt::format("{} doesn't exist", type);
}

std::string MissingPluginWhileCreating(std::string_view type) {
  return fmt::format("Missing Plugin type while creating Graph: {}", type);
}

std::string MissingDataStructure(std::string_view type, Id stepId) {
  return fmt::format("Missing Data structure for plugin type: {} with id: {}", type, stepId);
}

std::string MissingStepData(std::string_view type, Id stepId) {
  return fmt::format("Missing step data for plugin type: {} with id: {}", type, stepId);
}

std::string NoAction(std::string_view type, std::uint8_t action) {
  return fmt::format("There is no action in {} under action id: {}", type, action);
}

std::string GraphNotFound(Id graphId) {
  return fmt::format("Graph with id: {} doesn't exist", graphId);
}

std::string EntityNotFound(std::string_view type) {
  return fmt::format("The step end names no {} of the player", type);
}

std::string NodeNotActive(std::string_view type, Id entityId) {
  return fmt::format("No active {} node holds the entity with id: {}", type, entityId);
}

std::string DefinitionNotFound(Id definitionId) {
  return fmt::format("Graph definition with id: {} doesn't exist", definitionId);
}

}  // namespace GraphTexts

}  // namespace Tavrin::Lumex
