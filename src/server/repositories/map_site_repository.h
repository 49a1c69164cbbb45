// The tables of what stands on a player's maps (mines, refineries, quest stations, building sites, generators, trade
// destinations, branch offices), indexed by map. Their lookups are the same for every kind: the records of a map, and
// those of a continent in table order. A record names itself in the index's log by its type ("questStation").
#pragma once

#include <cctype>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "server/repositories/indexed_repository.h"

namespace Tavrin::Lumex {

// Whether a map that has none of a kind's records is noted in the log. For most kinds a lookup of such a map is
// ordinary and says nothing; the trade destinations and branch offices note it for debugging.
enum class AbsentMapNote { Silent, Debug };

template <StoredRecord T, AbsentMapNote Note = AbsentMapNote::Silent>
class MapSiteRepository final : public GroupedRepository<T, &T::MapId> {
  using Base = GroupedRepository<T, &T::MapId>;

 public:
  using Pointer = typename Base::Pointer;

  explicit MapSiteRepository(std::shared_ptr<ITableSource> source)
      : Base(std::move(source), KindName()),
        absentMapMessage(ShortTypeName(typeid(T)) + " Group under map id : {MapId}, does not exist") {}

  std::vector<Pointer> GetByMapId(Id mapId) const {
    if constexpr (Note == AbsentMapNote::Debug) {
      return this->InGroup(mapId, LogLevel::Debug, absentMapMessage);
    } else {
      return this->InGroup(mapId);
    }
  }

  // In table order.
  std::vector<Pointer> GetByContinentId(Id continentId) const {
    std::vector<Pointer> found;
    for (const Pointer& record : this->GetAll()) {
      if (record->ContinentId == continentId) {
        found.push_back(record);
      }
    }
    return found;
  }

 private:
  // "QuestStation" is "questStation".
  static std::string KindName() {
    std::string name = ShortTypeName(typeid(T));
    if (!name.empty()) {
      name.front() = static_cast<char>(std::tolower(static_cast<unsigned char>(name.front())));
    }
    return name;
  }

  std::string absentMapMessage;
};

}  // namespace Tavrin::Lumex
