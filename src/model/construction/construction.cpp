/*
 * Looks up a site's stages by index and forwards its progress questions to the shared assignment
 * functions, handing them the site's own stage and trains.
 */
#include "model/construction/construction.h"

#include <fmt/format.h>

namespace Tavrin::Lumex {

const ConstructionTaskDefinition* ConstructionDefinition::Task(std::int64_t index) const {
  // Both sides are signed, so -1, the index after the last stage, is refused too. With three
  // stages, 2 answers the last and 3 null.
  if (index < 0 || index >= static_cast<std::int64_t>(TaskDefinitions.size())) {
    return nullptr;
  }
  return &TaskDefinitions[static_cast<std::size_t>(index)];
}

std::int32_t GetCurrentTaskProgress(Construction& construction, DateTime now) {
  return GetCurrentTaskProgress(construction.CurrentConstructionTask, construction.Assignment, now);
}

std::int32_t GetTaskAssignmentProgress(const Construction& construction, DateTime now) {
  return GetTaskAssignmentProgress(construction.Assignment, now);
}

void IncreaseTaskProgress(Construction& construction, Id trainId) {
  IncreaseTaskProgress(construction.CurrentConstructionTask, construction.Assignment, trainId);
}

std::string GetVisitedKey(const Construction& construction) {
  return fmt::format("Construction_{}_WasVisited", construction.Id);
}

}  // namespace Tavrin::Lumex
