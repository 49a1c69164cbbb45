/*
 * Decides whether a train can gain its next star level, and answers either the price row and chart
 * row for it or a text saying why not. The tests run in order and the first to fail returns,
 * leaving both pointers null.
 */
#include "model/train/train_messages.h"

#include <fmt/format.h>

#include "model/level/level_helper.h"

namespace Tavrin::Lumex {

StarLevelStep NextStarLevel(const Train& train, const TrainDefinition& definition, const TrainStatusDefinition* status,
                            const StarLevelChartDefinition* chart) {
  if (status == nullptr) {
    return {.Error = fmt::format("Can't find ITrainStatusDefinition with id {} for train with id {}",
                                 definition.StatusDefinitionId.DefinitionId, train.Id)};
  }
  // Tested before the chart, so a train with no further price row gets this answer even when the
  // chart is missing.
  const StarLevelPriceDefinition* price = FindNextLevel(status->UpgradeLevelPriceDefinitions, train.StarLevel);
  if (price == nullptr) {
    return {.Error = std::string(NextLevelDoesNotExist)};
  }
  if (chart == nullptr) {
    return {.Error = fmt::format("Star level chart definition with id {} could not be found",
                                 definition.StarLevelChartDefinitionId.DefinitionId)};
  }
  const StarLevelDefinition* next = FindNextLevel(chart->StarLevels, train.StarLevel);
  // The chart must also hold a row for the current level, though only the next one is returned.
  if (FindLevel(chart->StarLevels, train.StarLevel) == nullptr || next == nullptr) {
    return {.Error = fmt::format("Level Definition for Level {} could not be found", train.StarLevel)};
  }
  // An equal level passes: a row that requires evolution 2 refuses a train at 1 and admits one at
  // 2.
  if (train.Evolution.Level < next->RequiredEvolutionLevel) {
    return {.Error =
                fmt::format("Can't upgrade to level {} at evolution level {}", next->Level, train.Evolution.Level)};
  }
  return {.Price = price, .Next = next};
}

}  // namespace Tavrin::Lumex
