// The game definitions of one content data version: one table per kind of definition, named after its record type
// (MineDefinition), in the order they were added. Client and server both look definitions up here, and the whole set
// travels and is cached as {"Definitions":{"MineDefinition":<table>,...},"DataVersion":n,"IsEmpty":false,"Count":k}.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/json/json.h"
#include "framework/content/data_table.h"

namespace Tavrin {

// The name under which a kind of definition travels and is stored: its record type's name.
template <typename T>
const std::string& DefinitionName() {
  static const std::string name = ShortTypeName(typeid(T));
  return name;
}

// The kinds of definition that a reader knows, in an explicit list.
class DefinitionTypes {
 public:
  struct Kind {
    std::string Name;
    const std::type_info* Record = nullptr;
    const TypeInfo* Table = nullptr;
    std::shared_ptr<void> (*Create)() = nullptr;
  };

  template <StoredRecord T>
  DefinitionTypes& Add() {
    kinds.push_back({DefinitionName<T>(), &typeid(T), &TypeOf<SerializableDataTable<T>>(),
                     [] { return std::static_pointer_cast<void>(std::make_shared<SerializableDataTable<T>>()); }});
    return *this;
  }

  // Null when unknown.
  const Kind* Find(std::string_view name) const;

 private:
  std::vector<Kind> kinds;
};

class VersionContent {
 public:
  explicit VersionContent(std::int64_t dataVersion = -1) : dataVersion(dataVersion) {}

  std::int64_t DataVersion() const { return dataVersion; }
  bool IsEmpty() const { return tables.empty(); }
  // Of tables, not of definitions.
  std::size_t Count() const { return tables.size(); }

  // Makes a table of the rows under their own ids. Throws std::invalid_argument for two rows of one id, or for a
  // second table of the kind.
  template <StoredRecord T>
  VersionContent& Add(const std::vector<std::shared_ptr<T>>& rows) {
    typename SerializableDataTable<T>::Records records;
    Id lastId = 1;
    for (const auto& row : rows) {
      if (!records.try_emplace(row->Id, row).second) {
        throw std::invalid_argument("Two " + DefinitionName<T>() + " rows have the id " + std::to_string(row->Id));
      }
      lastId = std::max(lastId, row->Id);
    }
    return Add<T>(SerializableDataTable<T>(std::move(records), lastId, dataVersion));
  }

  template <StoredRecord T>
  VersionContent& Add(SerializableDataTable<T> table) {
    Insert({DefinitionName<T>(), &typeid(T), &TypeOf<SerializableDataTable<T>>(),
            std::make_shared<SerializableDataTable<T>>(std::move(table))});
    return *this;
  }

  // Keeps the data version.
  VersionContent& Clear() {
    tables.clear();
    return *this;
  }

  // Null when there is no table of the kind or no row of the id.
  template <StoredRecord T>
  std::shared_ptr<const T> TryGet(Id id) const {
    const auto* table = TableOf<T>();
    return table ? table->Get(id) : nullptr;
  }

  // By a selection: anything that holds a DefinitionId. Its data version takes no part.
  template <StoredRecord T, typename Selection>
    requires requires(const Selection& selection) {
      { selection.DefinitionId } -> std::convertible_to<Id>;
    }
  std::shared_ptr<const T> TryGet(const Selection& selection) const {
    return TryGet<T>(static_cast<Id>(selection.DefinitionId));
  }

  // Empty when there is no table of the kind.
  template <StoredRecord T>
  std::vector<std::shared_ptr<T>> GetAll() const {
    const auto* table = TableOf<T>();
    return table ? table->GetAll() : std::vector<std::shared_ptr<T>>();
  }

  template <StoredRecord T>
  bool Has() const {
    return TableOf<T>() != nullptr;
  }

  // The names of the tables, in order.
  std::vector<std::string> Names() const;

  std::string ToJson() const;

  // The tables alone, one member a table by its name, each on its own line: the form the local copy is stored in.
  std::string TablesToJson() const;

  // Throws JsonError for malformed text and for a table of a kind that `types` lacks; members whose names begin with
  // "$" are no tables and are passed over.
  static VersionContent FromJson(std::string_view json, const DefinitionTypes& types);
  // The same for text already parsed.
  static VersionContent FromJsonValue(const JsonValue& json, const DefinitionTypes& types);

 private:
  struct Table {
    std::string Name;
    const std::type_info* Record = nullptr;
    const TypeInfo* Type = nullptr;
    std::shared_ptr<void> Data;
  };

  void Insert(Table table);

  template <typename T>
  const SerializableDataTable<T>* TableOf() const {
    for (const auto& table : tables) {
      if (*table.Record == typeid(T)) {
        return static_cast<const SerializableDataTable<T>*>(table.Data.get());
      }
    }
    return nullptr;
  }

  std::int64_t dataVersion;
  std::vector<Table> tables;
};

}  // namespace Tavrin
