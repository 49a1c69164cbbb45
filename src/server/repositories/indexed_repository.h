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

#include "framework/content/data_repository.h"
#include "framework/services/log_manager.h"

namespace Tavrin::Lumex {

template <typename T, auto Key>
using KeyOf = std::remove_cvref_t<decltype(std::declval<const T&>().*Key)>;

// What a grouped repository logs when its index and its table disagree. The texts are log templates: the duplicate
// takes the record's id and then its key, the two removals the key and then the id.
struct GroupMessages {
  std::string Duplicate;
  std::string RemovedFromMissingGroup;
  std::string RemovedButMissing;
};

// The words of an index by map, or by another key whose group takes the name of its key ("User" for a user's
// currencies): "Error while caching mine with, id: 3, under map group with id: 4, possibly same mine id exist in
// collection".
inline GroupMessages GroupedByKeyMessages(std::string_view kind, std::string_view groupKind = "map") {
  return {
      .Duplicate = fmt::format("Error while caching {0} with, id: {{Id}}, under {1} group with id: {{{1}Id}}, possibly "
                               "same {0} id exist in collection",
                               kind, groupKind),
      .RemovedFromMissingGroup = fmt::format(
          "Trying to remove {0} from missing {1} group cache -> {1}Id: {{{1}Id}}, {0}Id: {{Id}}", kind, groupKind),
      .RemovedButMissing = fmt::format(
          "Trying to remove missing {0} from {1} group cache -> {1}Id: {{{1}Id}}, {0}Id: {{Id}}", kind, groupKind),
  };
}

// The words of an index by user that names its records by their type ("TrainDispatchingCenter").
inline GroupMessages GroupedByUserMessages(std::string_view typeName) {
  return {
      .Duplicate =
          fmt::format("Error while caching {0} with, id: {{Id}}, under user group with id: {{UserId}}", typeName),
      .RemovedFromMissingGroup = fmt::format(
          "Trying to remove {0} from missing user group cache -> userId: {{UserId}}, {0} Id: {{Id}}", typeName),
      .RemovedButMissing = fmt::format(
          "Trying to remove missing {0} from user group cache -> userId: {{UserId}}, {0} Id: {{Id}}", typeName),
  };
}

// Records grouped by a key field, such as the mines of each map. A group, once made, stays, also when it empties.
template <StoredRecord T, auto Key>
class GroupedRepository : public ADataRepository<T> {
 public:
  using Pointer = typename ADataRepository<T>::Pointer;
  using KeyType = KeyOf<T, Key>;
  // A group's records by id.
  using Group = std::map<Id, Pointer>;

  // `kind` names a record in the log ("mine"), `groupKind` what its key names ("map").
  GroupedRepository(std::shared_ptr<ITableSource> source, std::string_view kind, std::string_view groupKind = "map")
      : GroupedRepository(std::move(source), GroupedByKeyMessages(kind, groupKind)) {}

  GroupedRepository(std::shared_ptr<ITableSource> source, GroupMessages messages)
      : ADataRepository<T>(std::move(source)),
        messages(std::move(messages)),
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

  // The same, and the message logged at that level when no record of that key was ever filed. It takes the key.
  std::vector<Pointer> InGroup(const KeyType& key, LogLevel level, std::string_view absentGroupMessage) const {
    if (FindGroup(key) == nullptr) {
      logger.Write(level, absentGroupMessage, key);
    }
    return InGroup(key);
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
      logger.Error(messages.Duplicate, record->Id, key);
    }
  }

  void OnRemoved(const T& record) override {
    const KeyType& key = record.*Key;
    const auto group = groups.find(key);
    if (group == groups.end()) {
      logger.Error(messages.RemovedFromMissingGroup, key, record.Id);
      return;
    }
    const auto filed = group->second.find(record.Id);
    if (filed == group->second.end() || filed->second.get() != &record) {
      logger.Error(messages.RemovedButMissing, key, record.Id);
      return;
    }
    group->second.erase(filed);
  }

 private:
  GroupMessages messages;
  Logger logger;
  std::map<KeyType, Group> groups;
};

// What a repository of one record per key logs. The duplicate takes the key and then the record's id, the removal
// the key; an empty removal text logs nothing.
struct UniqueKeyMessages {
  std::string Duplicate;
  std::string RemovedButMissing;
};

// At most one record per key, such as the one continent of a user: the first filed stays, and a second of the same
// key is logged and not reachable by key, though the table keeps it.
template <StoredRecord T, auto Key>
class UniqueKeyRepository : public ADataRepository<T> {
 public:
  using Pointer = typename ADataRepository<T>::Pointer;
  using KeyType = KeyOf<T, Key>;

  // `kind` names a record in the log ("continent"), `keyName` its key ("user"):
  // "Error while caching continent with user: 4, id: 2".
  UniqueKeyRepository(std::shared_ptr<ITableSource> source, std::string_view kind, std::string_view keyName)
      : UniqueKeyRepository(
            std::move(source),
            UniqueKeyMessages{.Duplicate =
                                  fmt::format("Error while caching {} with {}: {{Key}}, id: {{Id}}", kind, keyName)}) {}

  UniqueKeyRepository(std::shared_ptr<ITableSource> source, UniqueKeyMessages messages)
      : ADataRepository<T>(std::move(source)),
        messages(std::move(messages)),
        logger(LogManager::GetLogger(ShortTypeName(typeid(T)) + "Repository")) {}

  // Null when there is none.
  Pointer ByKey(const KeyType& key) const {
    const auto found = records.find(key);
    return found == records.end() ? nullptr : found->second;
  }

 protected:
  const Logger& IndexLogger() const { return logger; }

  void OnLoadCompleted() override {
    records.clear();
    for (const Pointer& record : this->GetAll()) {
      OnAdded(record);
    }
  }

  void OnAdded(const Pointer& record) override {
    const KeyType& key = (*record).*Key;
    if (!records.try_emplace(key, record).second) {
      logger.Error(messages.Duplicate, key, record->Id);
    }
  }

  // Only the record that is filed under its key leaves the index.
  void OnRemoved(const T& record) override {
    const auto found = records.find(record.*Key);
    if (found == records.end()) {
      if (!messages.RemovedButMissing.empty()) {
        logger.Error(messages.RemovedButMissing, record.*Key);
      }
      return;
    }
    if (found->second.get() == &record) {
      records.erase(found);
    }
  }

 private:
  UniqueKeyMessages messages;
  Logger logger;
  std::map<KeyType, Pointer> records;
};

}  // namespace Tavrin::Lumex
