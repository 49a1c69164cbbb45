/*
 * Builds refusal texts about mines, their trains and a full warehouse by putting one value into a
 * fixed English sentence. Each function returns a new string and keeps no state.
 * `AlreadyFinishedAssignment` takes a train's name, while the others take an id.
 */
#include "model/mine/mine_messages.h"

#include <fmt/format.h>

namespace Tavrin::Lumex::MineTexts {

std::string MineNotFound(Id mineId) {
  return fmt::format("Mine with id {} was not found", mineId);
}

std::string MineDefinitionNotFound(Id definitionId) {
  return fmt::format("Mine Definition with id {} was not found", definitionId);
}

std::string FullWarehouse(Id mapId) {
  return fmt::format("This map with id:{} have full warehouse capacity", mapId);
}

std::string AlreadyFinishedAssignment(std::string_view trainName) {
  return fmt::format("{} already finished assignment", trainName);
}

std::string NoAssigneeData(Id trainId) {
  return fmt::format("Train with id {} could not find assignee data", trainId);
}

std::string NotAMineTrip(Id trainId) {
  return fmt::format("Train with id {} is not on a trip to a mine", trainId);
}

}  // namespace Tavrin::Lumex::MineTexts
