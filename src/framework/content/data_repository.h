// A repository holds one table in memory for the server's services: reads and writes act on memory, and Save hands the
// whole table to its source, which for a player's table stages it for the request's commit (table_store.h).
//
//   class MinesRepository final : public ADataRepository<Mine> {
//    public:
//     using ADataRepository::ADataRepository;  // MinesRepository mines(store.Table("MinesTable"));
//
//    private:
//     void OnLoadCompleted() override { /* build an index by map */ }
//   };
#pragma once

#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/content/data_table.h"
#include "framework/content/table_store.h"
#include "framework/protocol/model_serializer.h"

namespace Tavrin {

// What the host reloads when a request fails, so that memory matches the files again.
class IRepository {
 public:
  virtual ~IRepository() = default;

  virtual const std::string& TableName() const = 0;
  virtual void Load() = 0;
  // How many records it holds as loaded; a missing table holds none.
  virtual std::size_t Count() const = 0;
  // Whether the last load found no table at all: no file, an empty one or "null", as before a new game's first save.
  virtual bool Absent() const = 0;
};

// Whether a table's text holds no table: none at all, an empty one or "null".
inline bool IsNoTable(const std::optional<std::string>& text) {
  if (!text) {
    return true;
  }
  const auto first = text->find_first_not_of(" \t\r\n");
  if (first == std::string::npos) {
    return true;
  }
  const auto last = text->find_last_not_of(" \t\r\n");
  return std::string_view(*text).substr(first, last - first + 1) == "null";
}

// The text of a table as its table, and back. A missing text, an empty one and "null" give a new table; anything else
// that does not read throws DamagedTableError.
template <StoredRecord T>
SerializableDataTable<T> ReadTable(const std::string& name, const std::optional<std::string>& text) {
  if (IsNoTable(text)) {
    return {};
  }
  try {
    const auto json = ModelSerializer::Parse(*text);
    return ModelSerializer::Read<SerializableDataTable<T>>(json);
  } catch (const JsonError& error) {
    throw DamagedTableError(name + std::string(TableStore::Extension), error.what());
  }
}

template <StoredRecord T>
class ADataRepository : public IRepository {
 public:
  using Pointer = std::shared_ptr<T>;

  explicit ADataRepository(std::shared_ptr<ITableSource> source) : source(std::move(source)) {}

  const std::string& TableName() const override { return source->Name(); }
  std::size_t Count() const override { return table.Count(); }
  bool Absent() const override { return absent; }

  // A failed load keeps the table that was there.
  void Load() override {
    const auto text = source->Read();
    table = ReadTable<T>(source->Name(), text);
    absent = IsNoTable(text);
    OnLoadCompleted();
  }

  Pointer Get(Id id) const { return table.Get(id); }

  // One entry per id, in order, null where there is none.
  std::vector<Pointer> Get(std::span<const Id> ids) const {
    std::vector<Pointer> records;
    records.reserve(ids.size());
    for (const Id id : ids) {
      records.push_back(table.Get(id));
    }
    return records;
  }

  std::vector<Pointer> GetAll() const { return table.GetAll(); }

  // Gives the record its id.
  const Pointer& Add(Pointer record) {
    const Pointer& added = table.Add(std::move(record));
    OnAdded(added);
    return added;
  }

  void Update(Pointer record) {
    const Pointer replaced = record ? table.Get(record->Id) : nullptr;
    table.Update(record);
    if (replaced && replaced != record) {
      OnRemoved(*replaced);
      OnAdded(record);
    }
  }

  void Remove(Id id) {
    const Pointer removed = table.Get(id);
    table.Remove(id);
    if (removed) {
      OnRemoved(*removed);
    }
  }

  void Remove(const T& record) { Remove(record.Id); }

  void Save() { source->Save(ModelSerializer::Serialize(table)); }

  SerializableDataTable<T>& Table() { return table; }
  const SerializableDataTable<T>& Table() const { return table; }

 protected:
  // Where a repository builds its indexes, and keeps them in step with the table.
  virtual void OnLoadCompleted() {}
  virtual void OnAdded(const Pointer& /*record*/) {}
  virtual void OnRemoved(const T& /*record*/) {}

 private:
  std::shared_ptr<ITableSource> source;
  SerializableDataTable<T> table;
  bool absent = true;
};

}  // namespace Tavrin
