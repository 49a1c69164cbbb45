/*
 * Builds the refusal texts of the quest station feature by putting one id into a fixed sentence.
 * The functions look nothing up, so the caller must pass the kind of id that the sentence names: a
 * station, a definition, a train or a currency.
 */
#include "model/quest_station/quest_station_messages.h"

#include <fmt/format.h>

namespace Tavrin::Lumex::QuestStationTexts {

std::string NotFound(Id stationId) {
  return fmt::format("QuestStation with id {} was not found", stationId);
}

std::string DefinitionNotFound(Id definitionId) {
  return fmt::format("QuestStation definition with id {} was not found", definitionId);
}

std::string NotCompletedYet(Id stationId) {
  return fmt::format("QuestStation with id {} doesnt have completed quest yet", stationId);
}

std::string NotOnApiLevel(Id stationId) {
  return fmt::format("questStation with id {} was not found on api level", stationId);
}

// Takes the train's id, not the station's.
std::string NotAQuestStationTrip(Id trainId) {
  return fmt::format("Train with id {} is not assigned to a quest station", trainId);
}

// Takes the currency's id.
std::string NoBalance(Id currencyId) {
  return fmt::format("User does not have currency with id: {}", currencyId);
}

}  // namespace Tavrin::Lumex::QuestStationTexts
