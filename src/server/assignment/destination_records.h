// What every destination service does alike around its table: the records whose key field holds a value (the
// continent's sites, the user's slots), a record by id that counts as found only on the session's continent or only
// when the player owns it, and a refusal that answers its text and logs it under the action's name.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/types/id.h"
#include "framework/services/log_manager.h"

namespace Tavrin::Lumex {

// In table order.
template <typename Repository, typename Field, typename Value>
std::vector<typename Repository::Pointer> RecordsWhere(const Repository& table, Field field, const Value& value) {
  std::vector<typename Repository::Pointer> found;
  for (const auto& record : table.GetAll()) {
    if ((*record).*field == value) {
      found.push_back(record);
    }
  }
  return found;
}

// Null for another continent's record, as for one that does not exist.
template <typename Repository>
typename Repository::Pointer FindOnContinent(const Repository& table, Id id, Id continentId) {
  auto record = table.Get(id);
  return record && record->ContinentId == continentId ? record : nullptr;
}

// Null for another player's record, as for one that does not exist.
template <typename Repository>
typename Repository::Pointer FindOwned(const Repository& table, Id id, Id userId) {
  auto record = table.Get(id);
  return record && record->UserId == userId ? record : nullptr;
}

template <typename Answer>
Answer Refuse(const Logger& logger, std::string_view action, std::string error) {
  logger.Error("{Action}: {Error}", action, error);
  return Answer(std::move(error));
}

}  // namespace Tavrin::Lumex
