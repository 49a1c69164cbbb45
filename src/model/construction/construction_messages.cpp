/*
 * Builds the refusal texts of construction sites with `fmt::format`, which copies the values into
 * a new string, so the views passed in need to live only for the call.
 */
#include "model/construction/construction_messages.h"

#include <fmt/format.h>

namespace Tavrin::Lumex::ConstructionTexts {

std::string NotFound(Id constructionId) {
  return fmt::format("Construction with id {} was not found", constructionId);
}

std::string DefinitionNotFound(Id definitionId) {
  return fmt::format("Construction definition with id {} was not found", definitionId);
}

std::string AlreadyCompleted(Id constructionId) {
  return fmt::format("Construction with id {} is already completed", constructionId);
}

std::string NotCompletedYet(Id constructionId) {
  return fmt::format("Construction with id {} doesnt have completed quest yet", constructionId);
}

// Zone and mini-zone are both views, so swapping them still compiles; the zone fills the second
// placeholder and the mini-zone the third.
std::string CantUnlockMiniZone(Id constructionId, std::string_view zone, std::string_view miniZone) {
  return fmt::format("Construction with id {} cant unlock mini zone name: {}, miniZone name: {}", constructionId, zone,
                     miniZone);
}

std::string NoSuchStage(Id constructionId, std::int64_t stageIndex) {
  return fmt::format("Construction with id {} has no stage with index {}", constructionId, stageIndex);
}

// The index is printed as passed, counted from zero: for site 7 and its first stage the text ends
// in "stage 0 yet".
std::string StageNotCompleted(Id constructionId, std::int64_t stageIndex) {
  return fmt::format("Construction with id {} has not completed stage {} yet", constructionId, stageIndex);
}

// The name opens the sentence, so an empty one leaves a text that starts with a space.
std::string TrainAlreadyCompleted(std::string_view trainName) {
  return fmt::format("{} already completed its task", trainName);
}

std::string NotAConstructionTrip(Id trainId) {
  return fmt::format("Train with id {} is not assigned to a construction", trainId);
}

std::string NotOnApiLevel(Id constructionId) {
  return fmt::format("construction with id {} was not found on api level", constructionId);
}

}  // namespace Tavrin::Lumex::ConstructionTexts
