/*
 * Writes a save's factory table from scratch, with one idle factory on the first continent that
 * the save's continent table lists. The save must therefore already contain that table with at
 * least one continent.
 */
#include "support/factory_save.h"

#include <fstream>

#include <boost/json.hpp>

#include "base/file_system.h"

namespace Tavrin::Testing {

void WriteStandingFactory(const std::filesystem::path& save) {
  const auto continents = boost::json::parse(ReadFile(save / "ContinentTable.json")).as_object();
  const auto continentId = continents.at("Data").as_object().begin()->value().at("Id");
  boost::json::array storage;
  // Slots 0 and 1 are unlocked, 2 and 3 locked, and all are empty.
  for (int index = 0; index < 4; ++index) {
    storage.push_back({{"SlotIndex", index}, {"Unlocked", index < 2}, {"Reward", nullptr}});
  }
  const boost::json::object idle{{"StartTime", "0001-01-01T00:00:00Z"},
                                 {"FinishTime", "0001-01-01T00:00:00Z"},
                                 {"FactoryRecipeDefinitionId", {{"DefinitionId", 0}}},
                                 {"IsActive", false}};
  const boost::json::object factory{{"Id", 1},
                                    {"Unlocked", true},
                                    {"DefinitionId", {{"DefinitionId", 861}}},
                                    {"ContinentId", continentId},
                                    {"SpawnInfo", {{"SpawnDefinitionSelection", {{"DefinitionId", 3007}}}}},
                                    {"QueueSlotsCount", 1},
                                    {"ProducingSlot", idle},
                                    {"QueueSlots", boost::json::array()},
                                    {"StorageSlots", storage}};
  // Replaces any earlier table. The key "1", the factory's Id and "lastId" must agree, as they
  // name the same entry.
  std::ofstream(save / "FactoryTable.json")
      << boost::json::serialize(boost::json::object{{"lastId", 1}, {"version", -1}, {"Data", {{"1", factory}}}});
}

}  // namespace Tavrin::Testing
