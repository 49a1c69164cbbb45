// What every destination service does alike around its table: the records whose key field holds a value (the
// continent's sites, the user's slots), a record by id that counts as found only on the session's continent or only
// when the player owns it, the record found with its definition, and a refusal that answers its text and logs it
// under the action's name.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/types/id.h"
#include "framework/protocol/records.h"
#include "framework/services/log_manager.h"
#include "model/common/definition_set.h"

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

// The words of a destination lookup's two refusals: no such destination, by the id asked for, and no definition of
// it, by the definition's id.
struct LookupWords {
  std::function<std::string(Id id)> NotFound;
  std::function<std::string(Id definitionId)> NoDefinition;
};

// The destination that a lookup found, null when it found none, with the definition that its `definitionField` names,
// as the service's `Located`, whose first two members are the record and its definition; the first that is missing is
// the refusal.
template <typename Located, typename Record, typename Field>
DataResult<Located> WithDefinition(std::shared_ptr<Record> record, Id id, const DefinitionSet& definitions,
                                   Field Record::* definitionField, const LookupWords& words) {
  using Definition = std::remove_cvref_t<decltype(*Located{}.Definition)>;
  if (!record) {
    return DataResult<Located>::Failure(words.NotFound(id));
  }
  const Selection<Definition> selected = (*record).*definitionField;
  const Definition* definition = definitions.Find(selected);
  if (definition == nullptr) {
    return DataResult<Located>::Failure(words.NoDefinition(selected.DefinitionId));
  }
  return DataResult<Located>::Success(Located{std::move(record), definition});
}

template <typename Answer>
Answer Refuse(const Logger& logger, std::string_view action, std::string error) {
  logger.Error("{Action}: {Error}", action, error);
  return Answer(std::move(error));
}

}  // namespace Tavrin::Lumex
