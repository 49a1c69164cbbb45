// Player tables with an index beside them, so that a service finds a map's mines, a user's balances or a continent's
// warehouse without scanning the table. The index holds the table's own records; it is built when the table loads and
// kept in step with every addition and removal, and it is never stored: each start builds it again from the table.
// A record's key is read when it is filed, so changing the key of a stored record moves nothing until the next load.
//
//   class MineRepository final : public GroupedRepository<Mine, &Mine::MapId> {
//    public:
//     explicit MineRepository(std::shared_ptr<ITableSource> source) : GroupedRepository(std::move(source), "mine") {}
//   };
#pragma once

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "framework/data_repository.h"
#include "framework/log_manager.h"

namespace Tavrin::Lumex {

template <typename T, auto Key>
using KeyOf = std::remove_cvref_t<decltype(std::declval<const T&>().*Key)>;

// Records grouped by a key field, such as the mines of each map. A group, once made, stays, also when it empties.
template <StoredRecord T, auto Key>
class GroupedRepository : public ADataRepository<T> {
 public:
  using Pointer = typename ADataRepository<T>::Pointer;
  using KeyType = KeyOf<T, Key>;
  // A group's records by id.
  using Group = std::map<Id, Pointer>;

  // `kind` names a record in the log ("mine"), `groupKind` what its key names ("map").
  GroupedRepository(std::shared_ptr<ITableSource> source, std::string kind, std::string groupKind = "map")
      : ADataRepository<T>(std::move(source)),
        kind(std::move(kind)),
        groupKind(std::move(groupKind)),
        logger(LogManager::GetLogger(ShortTypeName(typeid(T)) + "Repository")) {}

  // A new list of the group's records; empty when there is no such group.
  std::vector<Pointer> InGroup(const KeyType& key) const {
    std::vector<Pointer> records;
    if (const Group* group = FindGroup(key)) {
      for (const auto& [id, record] : *group) {
        records.push_back(record);
      }
    }
    return records;
  }

  // Null when no record of that key was ever filed.
  const Group* FindGroup(const KeyType& key) const {
    const auto found = groups.find(key);
    return found == groups.end() ? nullptr : &found->second;
  }

  // The records of every group, group by group.
  std::vector<Pointer> AllGrouped() const {
    std::vector<Pointer> records;
    for (const auto& [key, group] : groups) {
      for (const auto& [id, record] : group) {
        records.push_back(record);
      }
    }
    return records;
  }

 protected:
  void OnLoadCompleted() override {
    groups.clear();
    for (const Pointer& record : this->GetAll()) {
      OnAdded(record);
    }
  }

  void OnAdded(const Pointer& record) override {
    const KeyType& key = (*record).*Key;
    if (!groups[key].try_emplace(record->Id, record).second) {
      logger.Error(
          fmt::format("Error while caching {} with, id: {}, under {} group with id: {}, possibly same {} id "
                      "exist in collection",
                      kind, record->Id, groupKind, key, kind));
    }
  }

  void OnRemoved(const T& record) override {
    const KeyType& key = record.*Key;
    const auto group = groups.find(key);
    if (group == groups.end()) {
      logger.Error(fmt::format("Trying to remove {} from missing {} group cache -> {}Id: {}, {}Id: {}", kind, groupKind,
                               groupKind, key, kind, record.Id));
      return;
    }
    const auto filed = group->second.find(record.Id);
    if (filed == group->second.end() || filed->second.get() != &record) {
      logger.Error(fmt::format("Trying to remove missing {} from {} group cache -> {}Id: {}, {}Id: {}", kind, groupKind,
                               groupKind, key, kind, record.Id));
      return;
    }
    group->second.erase(filed);
  }

 private:
  std::string kind;
  std::string groupKind;
  Logger logger;
  std::map<KeyType, Group> groups;
};

// At most one record per key, such as the one continent of a user: the first filed stays, and a second of the same
// key is logged and not reachable by key, though the table keeps it.
template <StoredRecord T, auto Key>
class UniqueKeyRepository : public ADataRepository<T> {
 public:
  using Pointer = typename ADataRepository<T>::Pointer;
  using KeyType = KeyOf<T, Key>;

  // `kind` names a record in the log ("continent"), `keyName` its key ("user").
  UniqueKeyRepository(std::shared_ptr<ITableSource> source, std::string kind, std::string keyName)
      : ADataRepository<T>(std::move(source)),
        kind(std::move(kind)),
        keyName(std::move(keyName)),
        logger(LogManager::GetLogger(ShortTypeName(typeid(T)) + "Repository")) {}

  // Null when there is none.
  Pointer ByKey(const KeyType& key) const {
    const auto found = records.find(key);
    return found == records.end() ? nullptr : found->second;
  }

 protected:
  void OnLoadCompleted() override {
    records.clear();
    for (const Pointer& record : this->GetAll()) {
      OnAdded(record);
    }
  }

  void OnAdded(const Pointer& record) override {
    const KeyType& key = (*record).*Key;
    if (!records.try_emplace(key, record).second) {
      logger.Error(fmt::format("Error while caching {} with {}: {}, id: {}", kind, keyName, key, record->Id));
    }
  }

  // Only the record that is filed under its key leaves the index.
  void OnRemoved(const T& record) override {
    const auto found = records.find(record.*Key);
    if (found != records.end() && found->second.get() == &record) {
      records.erase(found);
    }
  }

 private:
  std::string kind;
  std::string keyName;
  Logger logger;
  std::map<KeyType, Pointer> records;
};

}  // namespace Tavrin::Lumex
