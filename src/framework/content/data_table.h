// A table of records keyed by a 64-bit id, with the last id handed out and the data version of its content. It is the
// one form of all stored data: each of the player's tables is one file, and each table of definitions is one asset.
// Its JSON is {"lastId":4,"version":-1,"Data":{"2":{"Id":2,...},...}}; records keep the order they were added in.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "base/json/json.h"
#include "base/types/ordered_map.h"
#include "framework/protocol/records.h"
#include "framework/services/log_manager.h"

namespace Tavrin {

template <StoredRecord T>
class SerializableDataTable {
 public:
  using Pointer = std::shared_ptr<T>;
  using Records = OrderedMap<Id, Pointer>;
  using Test = std::function<bool(Id id, const T& record)>;

  // A new table's first record gets the id 2.
  SerializableDataTable() = default;
  SerializableDataTable(Records records, Id lastId, std::int64_t version)
      : lastId(lastId), version(version), Data(std::move(records)) {}

  Id LastId() const { return lastId; }
  std::int64_t DataVersion() const { return version; }
  const Records& Entries() const { return Data; }
  std::size_t Count() const { return Data.size(); }

  std::vector<Pointer> GetAll() const {
    std::vector<Pointer> records;
    records.reserve(Data.size());
    for (const auto& [id, record] : Data) {
      records.push_back(record);
    }
    return records;
  }

  // Null when there is no such record.
  Pointer Get(Id id) const {
    const Pointer* found = Data.Find(id);
    return found ? *found : nullptr;
  }

  // Gives the record the table's next id, whatever it held, and stores it, over anything stored under that id.
  const Pointer& Add(Pointer record) {
    record->Id = ++lastId;
    Data.insert_or_assign(lastId, std::move(record));
    return Data.at(lastId);
  }

  // A record that is not in the table is logged and left out.
  void Update(Pointer record) {
    if (Pointer* stored = Data.Find(record->Id)) {
      *stored = std::move(record);
    } else {
      Log().Error("{TypeName} data with id: {Id} for update doesn't exist", RecordName(), record->Id);
    }
  }

  void Remove(Id id) {
    if (Data.erase(id) == 0) {
      Log().Error("{TypeName} Can't remove data with id: {Id}", RecordName(), id);
    }
  }

  // Ids start again from 2; the version stays.
  void Clear() {
    Data.clear();
    lastId = 1;
  }

  Pointer FirstOrDefault(const Test& passes) const {
    for (const auto& [id, record] : Data) {
      if (passes(id, *record)) {
        return record;
      }
    }
    return nullptr;
  }

  Records FindAll(const Test& passes) const {
    Records found;
    for (const auto& [id, record] : Data) {
      if (passes(id, *record)) {
        found.try_emplace(id, record);
      }
    }
    return found;
  }

  // A table whose "Data" holds a null record is damaged, and so is one whose "lastId" is below a record's id: its next
  // new record would take the place of that one.
  void OnDeserialize() const {
    for (const auto& [id, record] : Data) {
      if (!record) {
        throw JsonError("The record at Data." + std::to_string(id) + " is null");
      }
      if (id > lastId) {
        throw JsonError("lastId " + std::to_string(lastId) + " is below the id of the record at Data." +
                        std::to_string(id));
      }
    }
  }

 private:
  static std::string RecordName() { return ShortTypeName(typeid(T)); }
  static const Logger& Log() {
    static const Logger logger("SerializableDataTable<" + RecordName() + ">");
    return logger;
  }

  Id lastId = 1;
  std::int64_t version = -1;
  Records Data;

  BOOST_DESCRIBE_CLASS(SerializableDataTable, (), (), (), (lastId, version, Data))
};

}  // namespace Tavrin
