// The game definitions of one content data version: one table per kind of definition, found by the record type. Both
// sides look definitions up here by the id that a selection holds.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "base/types/id.h"
#include "framework/content/data_table.h"
#include "model/common/selection.h"

namespace Tavrin::Lumex {

class DefinitionSet {
 public:
  explicit DefinitionSet(std::int64_t dataVersion = -1) : dataVersion(dataVersion) {}

  std::int64_t DataVersion() const { return dataVersion; }

  // Replaces the table of that kind.
  template <typename Definition>
  void SetTable(SerializableDataTable<Definition> table) {
    tables[typeid(Definition)] = std::make_shared<SerializableDataTable<Definition>>(std::move(table));
  }

  // Adds one definition under its own id, for content built in code.
  template <typename Definition>
  void Put(Definition definition) {
    auto& table = TableOf<Definition>();
    const Id id = definition.Id;
    auto record = std::make_shared<Definition>(std::move(definition));
    auto records = table.Entries();
    records.insert_or_assign(id, std::move(record));
    table = SerializableDataTable<Definition>(std::move(records), std::max(table.LastId(), id), dataVersion);
  }

  // Null when there is none.
  template <typename Definition>
  const Definition* Find(Id id) const {
    const auto* table = Table<Definition>();
    if (table == nullptr) {
      return nullptr;
    }
    const auto found = table->Get(id);
    return found.get();
  }

  template <typename Definition>
  const Definition* Find(Selection<Definition> selection) const {
    return Find<Definition>(selection.DefinitionId);
  }

  template <typename Definition>
  std::vector<std::shared_ptr<Definition>> All() const {
    const auto* table = Table<Definition>();
    return table == nullptr ? std::vector<std::shared_ptr<Definition>>() : table->GetAll();
  }

 private:
  template <typename Definition>
  const SerializableDataTable<Definition>* Table() const {
    const auto found = tables.find(typeid(Definition));
    return found == tables.end()
               ? nullptr
               : std::any_cast<std::shared_ptr<SerializableDataTable<Definition>>>(found->second).get();
  }

  template <typename Definition>
  SerializableDataTable<Definition>& TableOf() {
    auto& slot = tables[typeid(Definition)];
    if (!slot.has_value()) {
      slot = std::make_shared<SerializableDataTable<Definition>>();
    }
    return *std::any_cast<std::shared_ptr<SerializableDataTable<Definition>>>(slot);
  }

  std::int64_t dataVersion;
  std::unordered_map<std::type_index, std::any> tables;
};

}  // namespace Tavrin::Lumex
