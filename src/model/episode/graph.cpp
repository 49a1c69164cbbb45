/*
 * Hands out step ids from a counter kept in the graph definition, and finds node texts by plugin
 * type, then step id.
 */
#include "model/episode/graph.h"

namespace Tavrin::Lumex {

// Counts up before returning, so the first id after a reset is 1, not 0.
std::int16_t CreateStepId(GraphDefinition& definition) {
  ++definition.HighestUsedId;
  return definition.HighestUsedId;
}

void ResetStepIds(GraphDefinition& definition) {
  definition.HighestUsedId = 0;
}

// The result points into `Data`, so it holds only while that entry stays in place.
const std::string* FindNodeText(const GraphDefinition& definition, std::string_view pluginType, Id stepId) {
  const auto nodes = definition.Data.find(std::string(pluginType));
  if (nodes == definition.Data.end()) {
    return nullptr;
  }
  const auto node = nodes->second.find(stepId);
  return node == nodes->second.end() ? nullptr : &node->second;
}

}  // namespace Tavrin::Lumex
